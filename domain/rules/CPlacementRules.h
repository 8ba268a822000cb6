#pragma once
// The placement built-ins of the rule language and the readers they share: finding, placing,
// deleting, grouping, status, memory transfer and component creation built-ins.
#include "domain/rules/CBuiltinSet.h"
#include "domain/rules/CTokenizer.h"
#include "domain/rules/IRuleMemory.h"

#include <string>

namespace TSLY::Domain::Configurator {
class CRackPreferencesDlg;
}

namespace TSLY::Domain::Rules {

class CRuleMemory;

class CPlacementRules : public CBuiltinSet<CPlacementRules> {
public:
    // Bezels one "AddBezels" may add; no rack holds that many, so only a container that never
    // runs out of room reaches it.
    static constexpr int MAX_BEZELS = 256;

    explicit CPlacementRules(CRuleInterpreter* interpreter) : CBuiltinSet(interpreter) {}

    static std::unordered_map<int, FunctionHandler> DefaultFunctions();
    static std::unordered_map<int, ProcedureHandler> DefaultProcedures();

    // A catalogue property of the component's template: its type ("varchar", "int", "float"
    // ...) and its text; false when the template has no such field.
    bool GetComponentProperty(IComponent* component, const std::string& name, std::string& type,
                              std::string& text) const;
    static bool GetTemplateProperty(Services::Database::CTComponent* templ, const std::string& name,
                                    std::string& type, std::string& text);
    // Reads a component condition at the cursor and keeps the items that satisfy it.
    void FilterByCondition(const ComponentList& items, ComponentList& kept);
    void FilterTemplatesByCondition(const TemplateList& items, TemplateList& kept);
    // The core of "Find": what the arguments at the cursor find, counted; the components found
    // go to the selection (the plain and "AUTO_ADDED" forms).
    bool Find(ComponentList* selection);
    // Only the selection of the plain form, without the count relation.
    void Find(ComponentList& selection);
    // The plain form compared with a whole number and nothing selected: the count is taken only
    // as far as the comparison can tell. False, nothing read, when the arguments are of another
    // form.
    bool CountCompared(bool& result);
    // A placement term inside a component condition ("CheckInside", "PLACED_AT",
    // "NOT_PLACED_AT", "EMPTY_SPACE"), read from its own name.
    bool ConditionTerm(IComponent* component);
    // "(" kind ")": the number of free spaces of that kind in the component's empty space.
    int EmptySpaceCount(IComponent* component);
    // Brings the power inputs of the target container up to date.
    void UpdatePowerConnectors();

    // Shared readers and selections.
    void CollectUnplaced(ComponentList& out);
    IComponent* FirstMatchingObject();
    // Objects of the kind, areas included: the suite and the floor take components too.
    void CollectContainers(const std::string& kind, VisualObjectList& out) const;
    void CollectComponentsOfKind(const std::string& kind, ComponentList& out) const;
    static void FilterAutoAdded(const ComponentList& list, ComponentList& out);
    static void FilterBuiltInOnly(const ComponentList& list, ComponentList& out);
    static void FilterNoOwnChildren(const ComponentList& list, ComponentList& out);
    void DissolveVirtualGroups(const ComponentList& list, CRuleMemory* memory, ComponentList& out);
    void FilterByLocation(const ComponentList& list, ComponentList& out);
    void FilterPlacedAt(ComponentList& list);
    IComponent* FindNeighbour(IComponent* component);
    bool CheckAdjacent(const ComponentList& list);
    void FilterByPosition(IComponent* component, ComponentList& out);
    bool CheckCriteria(IComponent* component);
    void FilterByCriteria(const ComponentList& list, ComponentList& out);
    bool ReadPropertyNames(StringList& names);
    StringList GetPropertyValues(IComponent* component, const StringList& names) const;
    static bool SameLeadingValues(const StringList& left, const StringList& right);
    void ReadStatus(IComponent* component);
    int ReadBays(int code) const;
    bool CheckGrouping(const ComponentList& found, const StringList& names, int quantity, bool allMatching);

    // Memory and model operations shared by the built-ins.
    void AddAutoAddedToMemory(IComponent* component);
    // Takes the component, detached and destroyed, out of every memory of the run; false when
    // destroying it failed.
    bool DestroyComponent(IComponent* component);
    // Detaches the component, then destroys it with what it holds; false when that failed.
    static bool DestroyDetached(IComponent* component);

private:
    void SkipParenthesis();
    void SkipToCloseBracket();
    void SkipArgumentsPassingBrackets();
    CRuleMemory* Memory() const;
    // The rack preferences of the configuration the rule works on (the current one when the
    // memory names none).
    Configurator::CRackPreferencesDlg* RackPreferences() const;
    CRuleMemory* NamedMemory(const std::string& name) const;
    // A memory argument ("THIS" or a variable) and, when more arguments follow, its ",". A name
    // that names no memory is reported and gives none; with skip the arguments are passed over.
    CRuleMemory* ReadMemoryArgument(bool skipWhenMissing, bool commaFollows = true);
    // [ "SUITE" "," ] test: the suite's descendants, or the memory's components, that satisfy
    // the test and were added by the rules.
    void ReadAutoAddedCandidates(ComponentList& added);
    // "RESULT" or a kind: each of those components, handed to the operation.
    void ForEachResultOrKind(void (CPlacementRules::*operation)(IComponent*));
    // identifier ("GID_" and a catalogue key): a new component of that template, added to the
    // memory's objects; none (and the arguments passed over) when the catalogue lacks the key.
    IComponent* ReadNewGroup();
    IComponent* ReadNamedComponent(int code, bool allowToDelete, bool& known);
    void CollectArea(int code, ComponentList& out, bool& known);

    // Placement terms.
    bool CheckInside(ComponentList& list);
    bool PlacedAt(IComponent* component, bool negate);
    bool EmptySpace(IComponent* component);

    // Placing.
    struct PlaceOptions {
        KindList spaceKinds;
        bool hasSpace = false;
        double lower = 0;
        double upper = 0;
        bool range = false;
        TokenPosition status = NO_POSITION;
    };
    void ReadPlaceOptions(PlaceOptions& options);
    void PlaceInto(ComponentList& candidates, const VisualObjectList& containers,
                   const PlaceOptions& options);
    void PlaceKinds(ComponentList& candidates, bool withPlacedAt);
    void SortByProperty(ComponentList& candidates);
    static void OrderStandardFirst(ComponentList& candidates);
    bool PlaceOneWhileWaiting();
    void PlaceOne(bool rotate);
    void PlaceAll();
    void Place() { PlaceOne(false); }
    void PlaceRotate() { PlaceOne(true); }
    void PlaceAllRotate();
    void PlaceAllAlt();
    void PlaceAllKit();
    void SendToFloor();
    void SortBy();
    void AddBezels();
    void AddShelf();
    void ExtractIntoMemory(IComponent* component);
    void ExtractBoxContents(IComponent* component);
    void Extract();
    void ExtractBoxes();
    void RemoveContainer();
    bool KeepLeavingWhileWaiting(const ComponentList& leaving);

    // Finding.
    bool FindBuiltin();
    bool FindInArea(bool grouping);
    bool FindIn() { return FindInArea(false); }
    bool FindGrouping() { return FindInArea(true); }
    IComponent* FindGroupOf();
    bool FindGroup() { return FindGroupOf() != nullptr; }
    bool FindTemplate();
    bool FindContainer();
    bool FindComponentProperty();
    bool FindMatchedComponent();
    bool FindInSelected();
    int CountReservedSpaces() const;
    int CountFreeSpaces() const;

    // Deleting.
    void Mark(IComponent* component);
    void Delete();
    void DeleteAutoAdded();
    void DeleteComponentInto();
    void DeleteIn();
    void DeleteAllFrom();
    void DeleteKit();
    void DeleteIncompatible();
    void DeleteTemplate();

    // Grouping.
    void FillGroup(IComponent* group, bool top);
    void AddGroup();
    void AddToGroup();
    void CreateGroupGrid();
    void AddToGroupGrid();
    void Ungroup();

    // Status, selection and configuration.
    bool NotPlaced();
    bool NotPlacedComponentAdded();
    bool ComponentAdded();
    bool ComponentToDelete();
    bool ComponentSelected();
    bool SlotContainer();
    bool ComponentStatus();
    bool TargetContainer();
    bool IsImported();
    bool Preference();
    bool IsDepicted();
    bool CountUsUsed();
    bool SelectedComponentsCompatible();
    bool UpgradeComponent();
    void SetTargetContainer();
    void SetComponentAdded();
    void AddToMemoryParent();
    void AddCompatible();
    void AddAllOption();

    // Memory transfer.
    void TransferMemory();
    void TransferObjects(CRuleMemory* from, CRuleMemory* to);
    void TransferTemplates(CRuleMemory* from, CRuleMemory* to);
    void RemoveMemory();
    void SetMemory();
    void LoadConfigArea();
    void RestoreComponent();
    void DeleteCompList();
    void DeleteAutoAddedList(CRuleMemory* memory);
    void DeleteFromDocument(IComponent* component);

    // Component creation.
    void AddToMemory();
    void CloneComponent();
    void DeleteClonedComponent();
    void CreateCompatibleComponent();
};

} // namespace TSLY::Domain::Rules
