#pragma once
// The rule-driven placement service: each entry point fills a fresh working memory with the
// component, the target, the configuration and its argument words, runs one named rule function
// of the current solution and hands the rule's result back. It decides nothing itself.
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
}

namespace TSLY::Domain::Component {
class CSpace;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Rules {
class CRuleMemory;
}

namespace TSLY::Domain::Configurator {

class CConfiguration;

// Where a drag-over test put the copy of the component: inside the container, at a position
// relative to the container's own (whole millimetres summed level by level, as the drawing places
// children), with the size the copy covers there. No container: the test placed nothing there.
struct PlacementLanding {
    const Component::CVisualObject* container = nullptr;
    int x = 0;
    int y = 0;
    double width = 0;
    double height = 0;
};

class CLocator {
public:
    using StringList = std::vector<std::string>;
    using SpaceList = std::vector<Component::CSpace*>;
    using ComponentList = std::vector<Component::IComponent*>;
    using VisualObjectList = std::vector<Component::CVisualObject*>;
    using TemplateList = std::vector<Services::Database::CTComponent*>;

    static CLocator* GetInstance();
    static void Destroy();
    virtual ~CLocator() = default;

    int Naming(CConfiguration* configuration, Component::IComponent* component);
    // The target is the area's host when the area is a component, else the area itself.
    int ApplyAutoArrangeOn(CConfiguration* configuration, Component::CVisualObject* area);
    // The container in which adding or deleting really takes place, as the rule leaves it.
    Component::CVisualObject* ValidTargetContainer(CConfiguration* configuration,
                                                   Component::CVisualObject* target,
                                                   Component::IComponent* component, bool deleting);
    // Places the component into the model; 0x10000001 when there is no valid container.
    int DropComponent(CConfiguration* configuration, Component::IComponent* component,
                      Component::CVisualObject* target, Component::CSpace* dropSpace,
                      const StringList* arguments);
    // The drag-over test: the same rule on copies, so the model never changes. When it answers
    // true and landing is given, landing tells where the copy went in the real container. Into
    // the suite, which has no copy, it answers true without a landing.
    bool Place(CConfiguration* configuration, Component::IComponent* component,
               Component::CVisualObject* target, Component::CSpace* dropSpace, const StringList* arguments,
               PlacementLanding* landing = nullptr);
    // 8 for a component built or integrated into its host; 7 when nothing holds it.
    int Delete(CConfiguration* configuration, Component::IComponent* component, const StringList* arguments);
    // The rule filters both lists in place; a null list is left alone.
    int FilterCompatible(TemplateList* templates, VisualObjectList* components,
                         Component::CVisualObject* target, const StringList* arguments);
    bool Compatible(Component::IComponent* component, Component::CVisualObject* target);

    // Narrows the container's free spaces to the gap at the drop position; the spaces marked
    // occupied are appended to masked, for the caller to free again after the run.
    static void MaskSpacesForDrop(SpaceList& masked, Component::CVisualObject* container,
                                  const Component::IComponent* component, const Component::CSpace* dropSpace);
    static void FreeMasked(SpaceList& masked);

    // Deletes a component that the rules took out of the model as the document deletes one: the
    // rule "Delete" runs for it while it still has a container, then it is destroyed.
    static void DeleteAutoRemoved(CConfiguration* configuration, Component::IComponent* component);
    // After a run that placed or deleted (7), what the rules left in "COMP_AUTO_DELETED" goes.
    static void DeleteLeftOver(CConfiguration* configuration, Rules::CRuleMemory& memory, int result);

private:
    CLocator() = default;

    static CLocator* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
