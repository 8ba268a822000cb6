#pragma once
// One configuration of the document: its suite and floor for its whole life, and its active area.
// TODO: the connection list, registry, preferences and component handling come with the
// configurator; this holds the areas and the calls the component model makes.
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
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

namespace TSLY::Domain::Connection {
class CConnection;
class CConnectionSnapshot;
} // namespace TSLY::Domain::Connection

namespace TSLY::Domain::Configurator {

class CRackPreferencesDlg;
struct PlacementLanding;

class CConfiguration {
public:
    explicit CConfiguration(const std::string& name);
    virtual ~CConfiguration();
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    const std::string& GetName() const { return m_strName; }
    // The solution the configuration was made for.
    const std::string& GetSolution() const { return m_strSolution; }
    void SetSolution(const std::string& solution) { m_strSolution = solution; }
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
    // The drag-over test of the views: true when the component could be dropped there, and then
    // where it would land when landing is given. It changes nothing in the model.
    bool MoveComponent(Component::IComponent* component, Component::CVisualObject* target,
                       Component::CSpace* dropSpace, const std::vector<std::string>* arguments,
                       PlacementLanding* landing = nullptr);
    // True when the rule deleted it; a deleted rack leaves the suite at once and the remaining
    // racks close up.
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
    // The active area's current component.
    Component::IComponent* GetSelectedComponent() const;
    Component::IComponent* GetSelected() const { return GetSelectedComponent(); }
    // Selects the component in the area that holds it; none clears the active area's selection.
    void SetSelected(Component::IComponent* component);
    // Chooses what to show after a change of the component: for an area its first descendant,
    // for a component its first rack unit below it (or below its rack when it holds nothing),
    // else the rack or the component itself. None clears the selection.
    void SelectAfterChange(Component::CVisualObject* component);
    // The external status of the selected component, climbed past built-in parts (mask 14);
    // 0x80000000 when nothing is selected.
    int GetSelectedStatus() const;
    // Kind 1 new, 2 existing (both also for the associated components, deeply), 4 toggles
    // installed on the component alone; applied to the selected component climbed as above.
    void SetSelectedStatus(int kind);
    static void ChangeStatus(Component::IComponent* component, int kind);
    // True when neither the floor nor the suite holds anything.
    bool IsEmpty() const;
    // The suite's, then the floor's components that match the masks.
    void GetComponents(std::vector<Component::IComponent*>& list, int statusMask, int kindMask) const;
    // The suite's direct children, then the floor's.
    void GetAreaContents(std::vector<Component::IComponent*>& list) const;
    // Switches the suite to automatic arrangement through the rules; on success arrangement is
    // on and the configuration modified.
    int ApplyAutoArrangeOn();

    CComponentRegistry& GetRegistry() { return m_registry; }
    // Deletes the records of a component that the document deletes.
    void RemoveComponentData(Component::IComponent* component) { m_registry.RemoveComponentData(component); }

    Component::CSuite* GetSuite() const { return m_pSuite.get(); }
    Component::CFloor* GetFloor() const { return m_pFloor.get(); }
    Component::CConfigArea* GetActiveArea() const { return m_pActiveArea; }
    void SetActiveArea(Component::CConfigArea* area) { m_pActiveArea = area; }
    // Empties the suite and the floor, gives them their sizes and places again and makes the suite
    // the active area.
    void Reset();

    // Connections and power (CConfigurationConnections.cpp). ------------------------------------
    using ConnectionList = std::vector<Connection::CConnection*>;
    using ComponentList = std::vector<Component::IComponent*>;

    // The live connections; the configuration owns them.
    const ConnectionList& GetConnectionList() const { return m_connections; }
    // Grows with every connection added to or taken from the list: equal counts mean an
    // unchanged list, which a count of connections or the last one's address cannot tell.
    unsigned long GetConnectionChanges() const { return m_connectionChanges; }
    // Takes a released connection out of the list (its owner deletes it).
    void RemoveFromConnectionList(Connection::CConnection* connection);
    // The fifteen auto-connect options of this configuration.
    CAutoConnectPreferencesDlg* GetAutoConnectPreferencesDlg();
    // The rack layout options of this configuration, for its whole life.
    CRackPreferencesDlg* GetRackPreferencesDlg() const { return m_pRackPreferences.get(); }
    // Raised while the auto-connect rule runs.
    bool IsPlacing() const { return m_bPlacing; }
    void SetPlacing(bool placing) { m_bPlacing = placing; }
    // Tells the document that the configuration changed.
    void NotifyModified() { MarkModified(); }

    int DoAutoConnect();
    int ConnectByType(int kind, Component::IComponent* component,
                      std::vector<std::unique_ptr<Connection::CConnectionSnapshot>>& candidates);
    // A connection from the candidate, appended to the list; with connect, further connections
    // through a shared cable. 0.
    int AddConnection(Connection::CConnectionSnapshot* candidate, bool connect);
    int ConnectThroughCable(Connection::CConnection* connection);
    bool IsSharedCable(const Connection::CConnection* connection, Component::IComponent** cable) const;
    // The best candidate between the two made real; 0x10000004 when there is none.
    int ConnectNearest(Component::IComponent* component, const std::vector<std::string>& arguments,
                       const std::string& connectorType, Component::IComponent* other,
                       const std::string& otherType, bool allowSameHost);
    void DisconnectComponent(Component::IComponent* component, const std::string& connectorType);
    // Removes the connections whose cables became too short; 0x10000005 when one went, else 0.
    int ReviewConnections();
    void GetEndConnections(const Component::IComponent* component, int end, ConnectionList& out) const;
    void GetSubtreeConnections(Component::IComponent* component, int end, ConnectionList& out) const;
    void GetComponentConnections(const Component::IComponent* component, ConnectionList& out) const;
    void GetConnectionsBetween(Component::IComponent* first, Component::IComponent* second,
                               ConnectionList& out, bool liftBoardItems) const;

    float GetPowerRating(const Component::IComponent* component) const;
    int GetVoltageType(const Component::IComponent* component) const;
    float GetPowerDraw(const Component::IComponent* component) const;
    float GetCurrentDraw(const Component::IComponent* component, int voltage) const;
    float GetCurrent(const Component::IComponent* component, int voltage) const;
    float GetChainPowerDraw(Component::IComponent* component) const;
    float GetChainCurrentDraw(Component::IComponent* component, int voltage) const;
    float GetRemainingPowerCapacity(Component::IComponent* component) const;
    float GetRemainingCurrentCapacity(Component::IComponent* component, int voltage) const;
    int ConnectPower(Component::IComponent* component, const std::vector<std::string>& arguments,
                     const std::string& componentType, Component::IComponent* other,
                     const std::string& otherType, bool checkCapacity);
    bool CanAddCurrentLoad(int voltage, Component::IComponent* source, Component::IComponent* consumer) const;

private:
    float GetChainDraw(Component::IComponent* component, int kind, int voltage) const;
    // The same, over the component's downstream chain already followed.
    float GetChainDraw(Component::IComponent* component, const std::vector<Component::IComponent*>& chain,
                       int kind, int voltage) const;
    float GetRemainingCapacity(Component::IComponent* component, int kind, int voltage) const;
    // The same, with the component's own chain draw already known.
    float GetRemainingCapacity(Component::IComponent* component, int kind, int voltage, float own) const;
    bool PassesPowerInputTest(Component::IComponent* source, Component::IComponent* consumer) const;
    // Disconnects and deletes every connection.
    void DeleteConnections();

private:
    std::string m_strName;
    std::string m_strSolution;
    const std::uint64_t m_nSerial = TSLY::Platform::NextSerial();
    std::unique_ptr<Component::CSuite> m_pSuite;
    std::unique_ptr<Component::CFloor> m_pFloor;
    std::unique_ptr<CRackPreferencesDlg> m_pRackPreferences;
    Component::CConfigArea* m_pActiveArea = nullptr;
    CComponentRegistry m_registry;
    bool m_bAutoArrange = true;
    bool m_bAskConnections = true;
    bool m_bModified = false;
    std::function<void()> m_onModified;

    void MarkModified();

    // Declared last so that the connections go before the areas whose components they join.
    struct ConnectionHolder {
        CConfiguration* pOwner = nullptr;
        ~ConnectionHolder();
    };
    ConnectionList m_connections;
    unsigned long m_connectionChanges = 0;
    std::unique_ptr<CAutoConnectPreferencesDlg> m_pAutoConnectPreferences;
    bool m_bPlacing = false;
    ConnectionHolder m_connectionHolder{this};
};

} // namespace TSLY::Domain::Configurator
