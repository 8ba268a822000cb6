#pragma once
// One configuration of the document: its suite and floor for its whole life, and its active area.
// TODO: the connection list, registry, preferences and component handling come with the
// configurator; this holds the areas and the calls the component model makes.
#include "domain/configurator/CComponentRegistry.h"
#include "platform/ProcessIdentity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class CSpace;
class CVisualObject;
class CFloor;
class CSuite;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {

class CConfiguration {
public:
    explicit CConfiguration(const std::string& name);
    virtual ~CConfiguration();
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    const std::string& GetName() const { return m_strName; }
    // This configuration's number within the run; payloads name their configuration by it.
    std::uint64_t GetSerial() const { return m_nSerial; }
    void SetName(const std::string& name) { m_strName = name; }
    // Runs the naming rule on the component.
    int ApplyNaming(Component::IComponent* component);

    // Adds a picked component: to the current rack of the suite, the suite itself for an
    // "OPTIONSUITE" part, else the active area's selection or the area; the host must be
    // compatible and pass the filter, else the user is told and nothing is placed (0x10000001 or
    // the filter's own result).
    int AddComponent(Component::IComponent* component);
    // Places the component through the rules; on success the configuration is modified and the
    // component selected.
    int DropComponent(Component::IComponent* component, Component::CVisualObject* target,
                      Component::CSpace* dropSpace);
    // The drag-over test of the views: true when the component could be dropped there. It
    // changes nothing in the model.
    bool MoveComponent(Component::IComponent* component, Component::CVisualObject* target,
                       Component::CSpace* dropSpace, const std::vector<std::string>* arguments);
    // True when the rule deleted it.
    bool DeleteComponent(Component::IComponent* component, const std::vector<std::string>* arguments);
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }
    // Told whenever an operation modified the configuration; the document marks itself.
    void SetModifiedListener(std::function<void()> listener) { m_onModified = std::move(listener); }

    // Automatic arrangement of the suite's racks.
    bool IsAutoArrange() const { return m_bAutoArrange; }
    void SetAutoArrange(bool on) { m_bAutoArrange = on; }
    // Whether a deletion asks about the component's connections; a deletion that asked sets it again.
    bool IsAskConnections() const { return m_bAskConnections; }
    void SetAskConnections(bool ask) { m_bAskConnections = ask; }
    Component::IComponent* GetSelected() const { return m_pSelected; }
    void SetSelected(Component::IComponent* component) { m_pSelected = component; }
    // What to show after a change: the given component.
    void SelectAfterChange(Component::IComponent* component) { m_pSelected = component; }

    CComponentRegistry& GetRegistry() { return m_registry; }
    // Deletes the records of a component that the document deletes.
    void RemoveComponentData(Component::IComponent* component) { m_registry.RemoveComponentData(component); }

    Component::CSuite* GetSuite() const { return m_pSuite.get(); }
    Component::CFloor* GetFloor() const { return m_pFloor.get(); }
    Component::CConfigArea* GetActiveArea() const { return m_pActiveArea; }
    void SetActiveArea(Component::CConfigArea* area) { m_pActiveArea = area; }
    // Empties the suite and the floor and gives them their sizes and places again.
    void Reset();

private:
    std::string m_strName;
    const std::uint64_t m_nSerial = TSLY::Platform::NextSerial();
    std::unique_ptr<Component::CSuite> m_pSuite;
    std::unique_ptr<Component::CFloor> m_pFloor;
    Component::CConfigArea* m_pActiveArea = nullptr;
    CComponentRegistry m_registry;
    bool m_bAutoArrange = true;
    bool m_bAskConnections = true;
    Component::IComponent* m_pSelected = nullptr;
    bool m_bModified = false;
    std::function<void()> m_onModified;

    void MarkModified();
};

} // namespace TSLY::Domain::Configurator
