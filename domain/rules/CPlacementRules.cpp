// The placement built-ins' tables and the readers they share: conditions applied to many
// candidates, placement terms, and the location, neighbour, position and criteria filters.
#include "domain/rules/CPlacementRules.h"

#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"

#include <algorithm>
#include <charconv>

namespace TSLY::Domain::Rules {

using Arguments::AsComponent;

namespace {

// The rack unit a space stands for: the first of its names that reads as a number once its
// leading "U" characters are gone.
int UnitOf(const Component::CSpace* space) {
    // Zero means that no unit is known, whether the space is missing or its names hold no number.
    if (!space)
        return 0;
    for (const std::string& name : {space->GetName(), space->GetDescription()}) {
        // "U12" starts reading at index 1 and gives 12; "U_07" also steps over the underscore and
        // gives 7. A name made up only of "U" characters, or an empty one, has nothing left to
        // read and is passed over.
        size_t first = name.find_first_not_of('U');
        if (first == std::string::npos)
            continue;
        if (name[first] == '_')
            ++first;
        int value = 0;
        // Without a leading digit the value stays 0 and the next name is tried. Reading stops at
        // the first character that is not part of the number, so "U12A" still gives 12.
        std::from_chars(name.data() + first, name.data() + name.size(), value);
        if (value != 0)
            return value;
    }
    return 0;
}

} // namespace

// Tables --------------------------------------------------------------------------------------

std::unordered_map<int, CPlacementRules::FunctionHandler> CPlacementRules::DefaultFunctions() {
    using P = CPlacementRules;
    // The entries are pointers to members, so they need an object to be called on. A new function
    // needs its entry here as well as its method, and the map is built afresh on each call.
    return {
        {Builtin::FIND, &P::FindBuiltin},
        {Builtin::FIND_IN, &P::FindIn},
        {Builtin::FIND_GROUPING, &P::FindGrouping},
        {Builtin::FIND_GROUP, &P::FindGroup},
        {Builtin::FIND_TEMPLATE, &P::FindTemplate},
        {Builtin::FIND_CONTAINER, &P::FindContainer},
        {Builtin::FIND_COMPONENT_PROPERTY, &P::FindComponentProperty},
        {Builtin::FIND_MATCHED_COMPONENT, &P::FindMatchedComponent},
        {Builtin::FIND_IN_SELECTED, &P::FindInSelected},
        {Builtin::NOT_PLACED, &P::NotPlaced},
        {Builtin::NOT_PLACED_COMPONENT_ADDED, &P::NotPlacedComponentAdded},
        {Builtin::COMPONENT_ADDED, &P::ComponentAdded},
        {Builtin::COMPONENT_TO_DELETE, &P::ComponentToDelete},
        {Builtin::COMPONENT_SELECTED, &P::ComponentSelected},
        {Builtin::SLOT_CONTAINER, &P::SlotContainer},
        {Builtin::COMPONENT_STATUS, &P::ComponentStatus},
        {Builtin::TARGET_CONTAINER, &P::TargetContainer},
        {Builtin::IS_IMPORTED, &P::IsImported},
        {Builtin::PREFERENCE, &P::Preference},
        {Builtin::IS_DEPICTED, &P::IsDepicted},
        {Builtin::COUNT_US_USED, &P::CountUsUsed},
        {Builtin::SELECTED_COMPONENTS_COMPATIBLE, &P::SelectedComponentsCompatible},
        {Builtin::UPGRADE_COMPONENT, &P::UpgradeComponent},
    };
}

std::unordered_map<int, CPlacementRules::ProcedureHandler> CPlacementRules::DefaultProcedures() {
    using P = CPlacementRules;
    // NOT_PLACED_COMPONENT_ADDED stands in both tables: here it runs RestoreComponent, among the
    // functions NotPlacedComponentAdded. A code alone therefore does not tell which handler runs;
    // the table it is looked up in matters too.
    return {
        {Builtin::PLACE, &P::Place},
        {Builtin::PLACE_ALL, &P::PlaceAll},
        {Builtin::PLACE_ROTATE, &P::PlaceRotate},
        {Builtin::PLACE_ALL_ROTATE, &P::PlaceAllRotate},
        {Builtin::PLACE_ALL_ALT, &P::PlaceAllAlt},
        {Builtin::PLACE_ALL_KIT, &P::PlaceAllKit},
        {Builtin::SEND_TO_FLOOR, &P::SendToFloor},
        {Builtin::SORT_BY, &P::SortBy},
        {Builtin::ADD_BEZELS, &P::AddBezels},
        {Builtin::ADD_SHELF, &P::AddShelf},
        {Builtin::EXTRACT, &P::Extract},
        {Builtin::EXTRACT_BOXES, &P::ExtractBoxes},
        {Builtin::REMOVE_CONTAINER, &P::RemoveContainer},
        {Builtin::DELETE, &P::Delete},
        {Builtin::DELETE_AUTO_ADDED, &P::DeleteAutoAdded},
        {Builtin::DELETE_COMPONENT_INTO, &P::DeleteComponentInto},
        {Builtin::DELETE_IN, &P::DeleteIn},
        {Builtin::DELETE_ALL_FROM, &P::DeleteAllFrom},
        {Builtin::DELETE_KIT, &P::DeleteKit},
        {Builtin::DELETE_INCOMPATIBLE, &P::DeleteIncompatible},
        {Builtin::DELETE_TEMPLATE, &P::DeleteTemplate},
        {Builtin::ADD_GROUP, &P::AddGroup},
        {Builtin::ADD_TO_GROUP, &P::AddToGroup},
        {Builtin::CREATE_GROUP_GRID, &P::CreateGroupGrid},
        {Builtin::ADD_TO_GROUP_GRID, &P::AddToGroupGrid},
        {Builtin::UNGROUP, &P::Ungroup},
        {Builtin::SET_TARGET_CONTAINER, &P::SetTargetContainer},
        {Builtin::SET_COMPONENT_ADDED, &P::SetComponentAdded},
        {Builtin::ADD_TO_MEMORY_PARENT, &P::AddToMemoryParent},
        {Builtin::ADD_COMPATIBLE, &P::AddCompatible},
        {Builtin::ADD_ALL_OPTION, &P::AddAllOption},
        {Builtin::TRANSFER_MEMORY, &P::TransferMemory},
        {Builtin::REMOVE_MEMORY, &P::RemoveMemory},
        {Builtin::SET_MEMORY, &P::SetMemory},
        {Builtin::LOAD_CONFIG_AREA, &P::LoadConfigArea},
        {Builtin::NOT_PLACED_COMPONENT_ADDED, &P::RestoreComponent},
        {Builtin::DELETE_COMP_LIST, &P::DeleteCompList},
        {Builtin::ADD_TO_MEMORY, &P::AddToMemory},
        {Builtin::CLONE_COMPONENT, &P::CloneComponent},
        {Builtin::DELETE_CLONED_COMPONENT, &P::DeleteClonedComponent},
        {Builtin::CREATE_COMPATIBLE_COMPONENT, &P::CreateCompatibleComponent},
    };
}

// Small services -------------------------------------------------------------------------------

CRuleMemory* CPlacementRules::Memory() const {
    // Asked of the interpreter on each call and not kept here, so the answer follows whatever
    // memory the interpreter currently holds.
    return m_pInterpreter->GetThisMemory();
}

CRuleMemory* CPlacementRules::NamedMemory(const std::string& name) const {
    // The cast is not checked at run time, so it relies on the interpreter's memories being
    // CRuleMemory objects. A null result stays null.
    return static_cast<CRuleMemory*>(m_pInterpreter->GetMemory(name));
}

// Reads the name of a memory and looks it up. The comma is consumed only when the memory is found;
// on null the caller must stop reading its arguments as usual, and with skipWhenMissing the reader
// has already been moved on to the closing parenthesis.
CRuleMemory* CPlacementRules::ReadMemoryArgument(bool skipWhenMissing, bool commaFollows) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(0);
    CRuleMemory* memory = NamedMemory(rules.GetTokenText());
    if (!memory) {
        rules.ReportError();
        if (skipWhenMissing)
            rules.SkipToCloseParen();
        return nullptr;
    }
    if (commaFollows)
        rules.NextToken(OP_COMMA);
    return memory;
}

// An optional leading "SUITE" and comma widen the search from this memory's own components to the
// whole suite of its configuration. The condition that follows is applied first and the auto-added
// test second, and the result is appended to the list.
void CPlacementRules::ReadAutoAddedCandidates(ComponentList& added) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    ComponentList candidates;
    if (rules.NextToken(0) == TOKEN_IDENTIFIER && rules.GetTokenText() == "SUITE") {
        rules.NextToken(OP_COMMA);
        // Without a configuration the candidates stay empty, but the filters below still run in
        // the same order.
        if (Configurator::CConfiguration* configuration = memory->GetConfiguration())
            configuration->GetSuite()->CollectDescendants(candidates, Component::ALL_EXT, Component::ALL_INT);
    } else {
        // The word belonged to the condition, so it goes back for FilterByCondition to read.
        rules.PushBack();
        memory->CollectObjects("COMPONENT", candidates, Component::ALL_EXT, Component::ALL_INT);
    }
    ComponentList kept;
    FilterByCondition(candidates, kept);
    FilterAutoAdded(kept, added);
}

// The components are all gathered before the first call and the list is not rebuilt between calls,
// so what the operation adds to the model is not visited.
void CPlacementRules::ForEachResultOrKind(void (CPlacementRules::*operation)(IComponent*)) {
    ComponentList components;
    if (!Arguments::ReadComponents(*m_pInterpreter, {Keyword::RESULT, TOKEN_IDENTIFIER}, components)) {
        m_pInterpreter->ReportError();
        m_pInterpreter->SkipToCloseParen();
        return;
    }
    for (IComponent* component : components)
        (this->*operation)(component);
}

// The parenthesis is optional: any other token is put back and nothing is consumed. When there is
// one, the closing parenthesis is consumed too.
void CPlacementRules::SkipParenthesis() {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != OP_OPEN_PAREN) {
        rules.PushBack();
        return;
    }
    rules.SkipToCloseParen();
    rules.NextToken(OP_CLOSE_PAREN);
}

// Consumes the bracket itself, unlike SkipToCloseParen, after which callers still read the ")".
// The end test keeps an unclosed bracket from looping for ever.
void CPlacementRules::SkipToCloseBracket() {
    CRuleInterpreter& rules = *m_pInterpreter;
    while (true) {
        const int code = rules.NextToken(0);
        if (rules.AtEnd() || code == OP_CLOSE_BRACKET)
            return;
    }
}

// Up to the ")" that closes the built-in's arguments (left for the caller), passing over any
// bracketed part on the way.
void CPlacementRules::SkipArgumentsPassingBrackets() {
    m_pInterpreter->SkipToCloseParen();
}

// The result and the flag answer different questions: the flag passes on whether the word was
// recognised, so a null component must not be taken by itself for an unknown word.
IComponent* CPlacementRules::ReadNamedComponent(int code, bool allowToDelete, bool& known) {
    IComponent* component = nullptr;
    known = m_pInterpreter->ReadComponentWord(code, allowToDelete, component);
    return component;
}

bool CPlacementRules::GetComponentProperty(IComponent* component, const std::string& name, std::string& type,
                                           std::string& text) const {
    // A missing component is passed on as a missing template, which gives false.
    return GetTemplateProperty(component ? component->GetTemplate() : nullptr, name, type, text);
}

bool CPlacementRules::GetTemplateProperty(Services::Database::CTComponent* templ, const std::string& name,
                                          std::string& type, std::string& text) {
    if (!templ)
        return false;
    // The text is tried as a field key first and as a field name second, so a key wins when both
    // would match. Type and text are left untouched when neither is found.
    if (templ->HasField(name)) {
        type = templ->GetFieldProperty(name, 3);
        text = templ->GetValue(name);
        return true;
    }
    if (templ->HasFieldByName(name)) {
        type = templ->GetFieldPropertyByName(name, 3);
        text = templ->GetValueByName(name);
        return true;
    }
    return false;
}

// Candidate filtering ------------------------------------------------------------------------

void CPlacementRules::FilterByCondition(const ComponentList& items, ComponentList& kept) {
    Arguments::KeepSatisfying(*m_pInterpreter, items, kept, false);
}

void CPlacementRules::FilterTemplatesByCondition(const TemplateList& items, TemplateList& kept) {
    CRuleInterpreter& rules = *m_pInterpreter;
    // The mark is the start of the condition. Each template rewinds to it and evaluates the same
    // text again, and the last pass leaves the reader behind the condition.
    const CRuleInterpreter::Mark start = rules.Remember();
    if (items.empty()) {
        // With nothing to test, the condition is still read once so that the reader moves past it.
        rules.TemplateCondition(nullptr);
        return;
    }
    for (auto* item : items) {
        rules.Return(start);
        if (rules.TemplateCondition(item))
            kept.push_back(item);
    }
}

void CPlacementRules::CollectUnplaced(ComponentList& out) {
    const VisualObjectList& objects = Memory()->GetObjects();
    // A plain condition (read once when there is more than one candidate) tests the component
    // alone, so what a container holds, left out in the end, is not looked at: in a memory that
    // holds a whole suite that is nearly everything.
    std::size_t count = 0;
    // Counting stops at 2, since all that matters is whether there is more than one candidate.
    for (auto it = objects.begin(); it != objects.end() && count < 2; ++it)
        count += AsComponent(*it) ? 1 : 0;
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleInterpreter::ComponentChain chain;
    if (count > 1 && rules.ReadComponentChain(chain)) {
        // The container is tested before the conversion and the condition, so placed objects cost
        // almost nothing here.
        for (CVisualObject* object : objects)
            if (object && !object->GetContainer())
                if (IComponent* component = AsComponent(object);
                    component && rules.TestComponentChain(chain, component, false))
                    out.push_back(component);
        return;
    }
    // Reached with fewer than two candidates, or when the condition could not be read as a chain.
    // The condition is then evaluated from the text for each candidate, placed ones included, and
    // those are dropped afterwards.
    ComponentList candidates;
    for (CVisualObject* object : objects)
        if (IComponent* component = AsComponent(object))
            candidates.push_back(component);
    ComponentList kept;
    FilterByCondition(candidates, kept);
    for (IComponent* component : kept)
        if (!component->GetContainer())
            out.push_back(component);
}

IComponent* CPlacementRules::FirstMatchingObject() {
    ComponentList kept;
    Arguments::KeepSatisfyingObjects(*m_pInterpreter, Memory()->GetObjects(), kept);
    // Only the front of the kept list is used, and null means that nothing matched.
    return kept.empty() ? nullptr : kept.front();
}

void CPlacementRules::CollectContainers(const std::string& kind, VisualObjectList& out) const {
    Memory()->CollectObjectsOfKind(kind, out);
}

// Unlike CollectContainers, this leaves out visual objects that are not components, and it appends
// to whatever the list already holds.
void CPlacementRules::CollectComponentsOfKind(const std::string& kind, ComponentList& out) const {
    VisualObjectList objects;
    Memory()->CollectObjectsOfKind(kind, objects);
    for (CVisualObject* object : objects)
        if (IComponent* component = AsComponent(object))
            out.push_back(component);
}

void CPlacementRules::FilterAutoAdded(const ComponentList& list, ComponentList& out) {
    // An added-by value of 1 is what counts as auto added. Null entries are dropped here, while
    // the two filters below need a list without them.
    for (IComponent* component : list)
        if (component && component->GetAddedBy() == 1)
            out.push_back(component);
}

void CPlacementRules::FilterBuiltInOnly(const ComponentList& list, ComponentList& out) {
    for (IComponent* component : list) {
        ComponentList descendants;
        component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        // A component without descendants passes, as the test holds for an empty list. With three
        // descendants, one of them not built in, the component is left out.
        if (std::all_of(descendants.begin(), descendants.end(),
                        [](IComponent* child) { return child->GetInternalStatus() == Component::BUILT_IN; }))
            out.push_back(component);
    }
}

void CPlacementRules::FilterNoOwnChildren(const ComponentList& list, ComponentList& out) {
    for (IComponent* component : list) {
        ComponentList own;
        // The two numbers stand where the filter above passes ALL_EXT and ALL_INT, so only the
        // descendants they select count against a component; it may still hold others and pass.
        component->CollectDescendants(own, 7, 29);
        if (own.empty())
            out.push_back(component);
    }
}

// Replaces each virtual group by its members, in place: A, a group of B and C, then D becomes A,
// B, C, D. Only one level is opened, so a member that is itself a virtual group is passed on as it
// is. The dissolved groups are destroyed, so callers must go on with the output list and not with
// the one they passed in.
void CPlacementRules::DissolveVirtualGroups(const ComponentList& list, CRuleMemory* memory,
                                            ComponentList& out) {
    for (IComponent* component : list) {
        if (!component->IsKind("VIRTUAL_GROUP", false)) {
            out.push_back(component);
            continue;
        }
        ComponentList members;
        // The members are copied to a list of their own first, because detaching them changes what
        // the group holds.
        component->CollectChildren(members, 3, 1);
        for (IComponent* member : members) {
            // A member leaves the group before the memory takes it, so it is a free object by the
            // time the group is destroyed.
            member->DetachFromContainer();
            memory->AddComponent(member);
            out.push_back(member);
        }
        // The memory must let go of the group before it is destroyed, or it would keep a pointer
        // to a dead object.
        memory->RemoveObject(component);
        DestroyComponent(component);
    }
}

// Placement terms --------------------------------------------------------------------------------

bool CPlacementRules::ConditionTerm(IComponent* component) {
    // Reads one term and tells whether it holds for the component. A word that is not a term is
    // put back and also gives false. With a null component the terms still read their arguments,
    // so the reader ends up in the same place.
    CRuleInterpreter& rules = *m_pInterpreter;
    const int code = rules.NextToken(0);
    switch (code) {
    case Builtin::CHECK_INSIDE: {
        // CheckInside reads its own keyword, so it goes back first. The other terms begin at their
        // opening parenthesis.
        rules.PushBack();
        ComponentList list;
        if (component)
            list.push_back(component);
        // CheckInside must come first in this test: for a null component it still has to read its
        // arguments.
        return CheckInside(list) && component;
    }
    case Keyword::PLACED_AT:
        return PlacedAt(component, false);
    case Keyword::NOT_PLACED_AT:
        return PlacedAt(component, true);
    case Keyword::EMPTY_SPACE:
        return EmptySpace(component);
    default:
        rules.PushBack();
        return false;
    }
}

// Narrows the list in place to the components with the right number of descendants that meet the
// condition. If the comparison asks for more than 2, a component with 3 such descendants stays and
// one with 2 goes. Without the keyword the list is untouched and the result is true; otherwise it
// tells whether anything is left.
bool CPlacementRules::CheckInside(ComponentList& list) {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != Builtin::CHECK_INSIDE) {
        rules.PushBack();
        return true;
    }
    rules.NextToken(OP_OPEN_PAREN);
    const CRuleInterpreter::Mark start = rules.Remember();
    ComponentList kept;
    // Nothing to count, but the condition and the comparison are read once so that the closing
    // parenthesis comes next.
    if (list.empty()) {
        rules.ComponentCondition(nullptr, false);
        rules.CompareInt(0, nullptr);
    }
    for (IComponent* component : list) {
        // The condition and the comparison are both read again for each component, from just after
        // the opening parenthesis.
        rules.Return(start);
        ComponentList descendants;
        component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        ComponentList inside;
        FilterByCondition(descendants, inside);
        if (rules.CompareInt(static_cast<int>(inside.size()), component))
            kept.push_back(component);
    }
    rules.NextToken(OP_CLOSE_PAREN);
    list.swap(kept);
    return !list.empty();
}

// A null component gives false for both keywords, so negation does not turn a missing component
// into a match.
bool CPlacementRules::PlacedAt(IComponent* component, bool negate) {
    if (!component) {
        SkipParenthesis();
        return false;
    }
    // The location filter works on lists, so the single component goes in as a list of one and an
    // empty result means that it is not there.
    ComponentList list{component};
    ComponentList out;
    FilterByLocation(list, out);
    const bool placed = !out.empty();
    return negate ? !placed : placed;
}

bool CPlacementRules::EmptySpace(IComponent* component) {
    return EmptySpaceCount(component) > 0;
}

int CPlacementRules::EmptySpaceCount(IComponent* component) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string kind = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    // Tested only after the whole argument has been read, so a component without empty space
    // leaves the reader where any other would.
    if (!component || !component->GetEmptySpace())
        return 0;
    Component::SpaceList free;
    component->GetEmptySpace()->GetFreeSpacesOfKind(kind, free);
    return static_cast<int>(free.size());
}

// Location, neighbours and positions -------------------------------------------------------------

void CPlacementRules::FilterByLocation(const ComponentList& list, ComponentList& out) {
    // The requirements are read once, before any component is looked at, and then applied to each
    // in turn. With (RACK, SHELF) a component must have both a RACK and a SHELF container. Empty
    // parentheses let every component through.
    CRuleInterpreter& rules = *m_pInterpreter;
    KindList containers;
    std::string spaceKind;
    rules.NextToken(OP_OPEN_PAREN);
    while (true) {
        const int code = rules.NextToken(0);
        if (rules.AtEnd() || code == OP_CLOSE_PAREN)
            break;
        if (code == OP_COMMA)
            continue;
        if (code == TOKEN_IDENTIFIER) {
            containers.push_back(rules.GetTokenText());
        } else if (code == Keyword::IN) {
            // Container kinds add up, but there is only one space kind: a later IN replaces an
            // earlier one.
            rules.NextToken(Keyword::SPACE);
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(TOKEN_IDENTIFIER);
            spaceKind = rules.GetTokenText();
            rules.NextToken(OP_CLOSE_PAREN);
        } else {
            // On an unexpected word the rest of the argument is skipped up to and including the
            // closing parenthesis; the requirements read before it still apply.
            rules.ReportError();
            rules.SkipToCloseParen();
            rules.NextToken(OP_CLOSE_PAREN);
            break;
        }
    }
    for (IComponent* component : list) {
        bool inside = true;
        for (const std::string& kind : containers)
            if (!component->GetContainer(kind)) {
                inside = false;
                break;
            }
        if (!inside)
            continue;
        if (!spaceKind.empty()) {
            Component::SpaceList spaces;
            component->GetOccupiedSpaces(spaces);
            // A component that occupies no spaces fails here too, as none of an empty list has the
            // kind.
            if (std::none_of(spaces.begin(), spaces.end(), [&spaceKind](const Component::CSpace* space) {
                    return space->HasKind(spaceKind);
                }))
                continue;
        }
        out.push_back(component);
    }
}

void CPlacementRules::FilterPlacedAt(ComponentList& list) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const int code = rules.NextToken(0);
    // The term is optional: without it the token goes back and the list stays whole.
    if (code != Keyword::PLACED_AT && code != Keyword::NOT_PLACED_AT) {
        rules.PushBack();
        return;
    }
    if (list.empty()) {
        SkipParenthesis();
        return;
    }
    // The mark lies after the keyword, which is therefore kept in a variable and passed on as the
    // negation each time.
    const CRuleInterpreter::Mark start = rules.Remember();
    ComponentList kept;
    for (IComponent* component : list) {
        rules.Return(start);
        if (PlacedAt(component, code == Keyword::NOT_PLACED_AT))
            kept.push_back(component);
    }
    list.swap(kept);
}

// Finds the sibling next to the component in its container and returns it only if it meets the
// condition in parentheses. With siblings A, B, C and component B, "above" is C and "below" is A,
// so the result depends on the order in which the container lists its children.
IComponent* CPlacementRules::FindNeighbour(IComponent* component) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const int direction = rules.NextToken(0);
    if (direction != Keyword::CHECK_ABOVE && direction != Keyword::CHECK_BELOW)
        return nullptr;
    IComponent* neighbour = nullptr;
    if (component && component->GetContainer()) {
        ComponentList siblings;
        component->GetContainer()->CollectChildren(siblings, 3, 1);
        auto at = std::find(siblings.begin(), siblings.end(), component);
        if (at != siblings.end()) {
            if (direction == Keyword::CHECK_ABOVE && at + 1 != siblings.end())
                neighbour = *(at + 1);
            else if (direction == Keyword::CHECK_BELOW && at != siblings.begin())
                neighbour = *(at - 1);
        }
    }
    rules.NextToken(OP_OPEN_PAREN);
    const CRuleInterpreter::Mark start = rules.Remember();
    if (neighbour && rules.ComponentCondition(neighbour, false)) {
        // Consumes the token that ends the condition, to match the failing path below.
        rules.NextToken(0);
        return neighbour;
    }
    // The condition may not have been read at all, so the reader returns to its start and passes
    // over it up to and including a closing parenthesis or a comma.
    rules.Return(start);
    while (true) {
        const int code = rules.NextToken(0);
        if (rules.AtEnd() || code == OP_CLOSE_PAREN || code == OP_COMMA)
            break;
    }
    return nullptr;
}

bool CPlacementRules::CheckAdjacent(const ComponentList& list) {
    CRuleInterpreter& rules = *m_pInterpreter;
    bool negate = false;
    if (rules.NextToken(0) == OP_NOT)
        negate = true;
    else
        rules.PushBack();
    // An empty list is not adjacent to anything, and the result is false even after a NOT.
    if (list.empty()) {
        rules.SkipToCloseParen();
        rules.NextToken(OP_CLOSE_PAREN);
        return false;
    }
    const CRuleInterpreter::Mark start = rules.Remember();
    bool all = true;
    for (IComponent* component : list) {
        rules.Return(start);
        // The direction is only looked at here, for the unit arithmetic below; FindNeighbour reads
        // it again itself.
        const int direction = rules.NextToken(0);
        rules.PushBack();
        IComponent* neighbour = FindNeighbour(component);
        int gap = 0;
        // The gap is optional and defaults to 0. It is read before the neighbour is tested, so a
        // missing neighbour does not leave it unread.
        if (rules.NextToken(0) == Keyword::U_GAP) {
            rules.NextToken(OP_OPEN_BRACKET);
            gap = rules.ReadIntValue(component);
            rules.NextToken(OP_CLOSE_BRACKET);
        } else {
            rules.PushBack();
        }
        if (!neighbour) {
            all = false;
            continue;
        }
        Component::SpaceList own;
        Component::SpaceList other;
        component->GetOccupiedSpaces(own);
        neighbour->GetOccupiedSpaces(other);
        if (own.empty() || other.empty()) {
            all = false;
            continue;
        }
        // Measures from the facing ends of the two, which counts on spaces being listed from the
        // lowest unit up. A component in units 10 and 11 with its upper neighbour starting at 14
        // gives 14 - 11 = 3, which matches a gap of 2; direct contact gives 1 and matches a gap of
        // 0.
        const int difference = direction == Keyword::CHECK_ABOVE ? UnitOf(other.front()) - UnitOf(own.back())
                                                                 : UnitOf(own.front()) - UnitOf(other.back());
        if (difference != gap + 1)
            all = false;
    }
    // NOT turns the result for the whole list, so it gives true as soon as one component fails.
    return negate ? !all : all;
}

void CPlacementRules::FilterByPosition(IComponent* component, ComponentList& out) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const int axis = rules.NextToken(0);
    // A standalone component is measured by the shelf that holds it, though it is the component
    // itself that is passed on. Without a shelf there is nothing to measure and it is left out.
    IComponent* measured = component;
    if (component && component->IsKind("STANDALONE", false))
        measured = AsComponent(component->GetContainer(std::string("SHELF")));
    double value = 0;
    if (measured) {
        if (axis == Keyword::YPOSITION)
            value = measured->GetY();
        else if (axis == Keyword::XPOSITION)
            value = measured->GetX();
        else if (axis == Keyword::ZPOSITION)
            value = measured->GetPositionZ();
    }
    // The coordinate is raised by one rack unit before comparing, so a position of 0 is compared
    // as RACK_UNIT. The comparison runs even with nothing to measure, because it also reads the
    // operand from the text.
    const bool holds = rules.CompareReal(value + Component::RACK_UNIT, 0, component);
    if (!measured || !holds)
        return;
    // The component cannot be null from here on, since a measured object exists only when there is
    // one.
    if (!component->IsKind("COMPONENT", false) || component->IsKind("RACK", false) ||
        component->GetInternalStatus() == Component::BUILT_IN)
        return;
    if (component->GetContainer() && component->GetContainer()->IsKind("SIDE_COMP", false))
        return;
    // Boards are left out for the vertical axis only; they can still match on the other two.
    if (axis == Keyword::YPOSITION && component->IsKind("BOARD_COMPONENT", false))
        return;
    out.push_back(component);
}

// Reads the criteria up to and including the closing bracket and requires all of them. A failed
// criterion does not end the loop, as the rest must still be read; an empty list of criteria
// accepts the component.
bool CPlacementRules::CheckCriteria(IComponent* component) {
    CRuleInterpreter& rules = *m_pInterpreter;
    bool accepted = true;
    while (!rules.AtEnd()) {
        int code = rules.NextToken(0);
        if (code == OP_CLOSE_BRACKET)
            break;
        if (code == OP_COMMA)
            continue;
        bool all = false;
        // Only AVAILABLECON makes use of this prefix; the other criteria ignore it.
        if (code == Keyword::ALL) {
            all = true;
            code = rules.NextToken(0);
        }
        if (code == Keyword::AVAILABLECON) {
            rules.NextToken(OP_COMMA);
            const int source = rules.NextToken(0);
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(TOKEN_IDENTIFIER);
            const std::string type = rules.GetTokenText();
            int count = component ? component->GetFreeConnectorCount(type) : 0;
            if (component && source == Keyword::ADAPTERCONN) {
                // Free cable ends behind the used connectors count as well, each once.
                Component::ConnectorList used;
                Component::ConnectorList behind;
                component->GetUsedConnectors(type, used);
                for (const Component::CConnector* connector : used)
                    Configurator::CFinder::GetInstance()->GetFreePathConnectors(component, connector, behind);
                count += static_cast<int>(behind.size());
            }
            // With ALL, a partly used set counts as nothing: 3 free out of 4 becomes 0, while 4
            // out of 4 stays 4.
            if (all && component && count < component->GetConnectorCount(type))
                count = 0;
            // Kept apart from the test below, which would otherwise skip the comparison, and so
            // its text, once an earlier criterion had failed.
            const bool holds = rules.CompareInt(count, component);
            rules.NextToken(OP_CLOSE_PAREN);
            accepted = accepted && component && holds;
        } else if (code == Keyword::USEDCON) {
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(TOKEN_IDENTIFIER);
            const std::string type = rules.GetTokenText();
            const bool holds =
                rules.CompareInt(component ? component->GetUsedConnectorCount(type) : 0, component);
            rules.NextToken(OP_CLOSE_PAREN);
            accepted = accepted && component && holds;
        } else if (code == Keyword::POSITION) {
            // The filter reports through a list, so an empty one means that the position does not
            // match.
            rules.NextToken(OP_OPEN_PAREN);
            ComponentList out;
            FilterByPosition(component, out);
            rules.NextToken(OP_CLOSE_PAREN);
            accepted = accepted && !out.empty();
        } else {
            // An unknown word rejects the component whatever the earlier criteria gave, and the
            // reader still ends up behind the bracket.
            rules.ReportError();
            SkipToCloseBracket();
            return false;
        }
    }
    return accepted;
}

void CPlacementRules::FilterByCriteria(const ComponentList& list, ComponentList& out) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const CRuleInterpreter::Mark start = rules.Remember();
    // Looks ahead at the first word only, then rewinds, as each component's check reads the
    // criteria from the start.
    int first = rules.NextToken(0);
    if (first == Keyword::ALL)
        first = Keyword::AVAILABLECON;
    rules.Return(start);
    ComponentList candidates;
    // The first word alone decides whether built-in components are tried: if USEDCON comes first
    // they are left out, even when POSITION follows.
    for (IComponent* component : list)
        if (first == Keyword::POSITION || component->GetInternalStatus() != Component::BUILT_IN)
            candidates.push_back(component);
    // With no candidates CheckCriteria never runs, so the bracket has to be passed over here.
    if (candidates.empty()) {
        SkipToCloseBracket();
        return;
    }
    for (IComponent* component : candidates) {
        rules.Return(start);
        if (CheckCriteria(component))
            out.push_back(component);
    }
}

} // namespace TSLY::Domain::Rules
