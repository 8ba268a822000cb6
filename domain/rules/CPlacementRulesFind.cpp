// The finding built-ins: functions that count what the working memory, an area or a subtree
// holds by a condition, group, template, container or property, and change nothing.
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CPlacementRules.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"
#include "domain/rules/RuleInterpreterText.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace TSLY::Domain::Rules {

using Arguments::AsComponent;
using InterpreterText::IsRelation;
using InterpreterText::ParseInt;

namespace {

// Appends the components associated with those already listed, each at most once. With A and B
// listed, A linked to C, and B linked to C and A, the list becomes A, B, C. Owners are copied
// because the list grows during the loop; what is appended is not followed further.
void AddAssociated(ComponentList& list) {
    ComponentList owners = list;
    std::unordered_set<const IComponent*> listed(list.begin(), list.end());
    for (IComponent* owner : owners)
        for (IComponent* associated : owner->GetAssociatedComponents(false))
            if (listed.insert(associated).second)
                list.push_back(associated);
}

} // namespace

// Appends to the selection and leaves the count relation unread for the caller.
void CPlacementRules::Find(ComponentList& selection) {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList found;
    Arguments::KeepSatisfyingObjects(rules, Memory()->GetObjects(), found);
    // A bracket after the condition holds criteria, and FilterByCriteria then decides what is
    // selected.
    if (rules.NextToken(0) == OP_OPEN_BRACKET)
        FilterByCriteria(found, selection);
    else {
        // Here the token is normally the relation that the caller's CompareInt is about to read,
        // so it must go back.
        rules.PushBack();
        selection.insert(selection.end(), found.begin(), found.end());
    }
}

// The first token picks the form. Tokens that can open a component condition lead to the plain
// form; the keywords below have forms of their own. The answer is the comparison of the count with
// the relation at the cursor.
bool CPlacementRules::Find(ComponentList* selection) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    const int first = rules.NextToken(0);
    if (first == TOKEN_IDENTIFIER || first == OP_NOT || first == Keyword::FWD_EXT ||
        first == Keyword::RESULT || first == Keyword::TARGET_CONTAINER || first == Keyword::IDENTITY) {
        rules.PushBack();
        // The shortcut stops counting early and so can't supply a full list; it is tried when the
        // caller wants no selection. If it declines, the ordinary path below reads the same
        // arguments.
        if (bool result = false; !selection && CountCompared(result))
            return result;
        ComponentList found;
        Find(found);
        if (selection)
            selection->insert(selection->end(), found.begin(), found.end());
        return rules.CompareInt(static_cast<int>(found.size()), nullptr);
    }
    switch (first) {
    // Reads its condition in parentheses, then keeps what FilterAutoAdded lets through. The
    // relation follows the closing parenthesis.
    case Keyword::AUTO_ADDED: {
        rules.NextToken(OP_OPEN_PAREN);
        ComponentList candidates;
        memory->CollectObjects("COMPONENT", candidates, Component::ALL_EXT, Component::ALL_INT);
        ComponentList kept;
        FilterByCondition(candidates, kept);
        rules.NextToken(OP_CLOSE_PAREN);
        ComponentList found;
        FilterAutoAdded(kept, found);
        if (selection)
            selection->insert(selection->end(), found.begin(), found.end());
        return rules.CompareInt(static_cast<int>(found.size()), nullptr);
    }
    case Keyword::ASSOC_COMPONENT: {
        rules.NextToken(OP_OPEN_PAREN);
        ComponentList candidates;
        memory->CollectObjects("COMPONENT", candidates, Component::ALL_EXT, Component::ALL_INT);
        ComponentList kept;
        FilterByCondition(candidates, kept);
        rules.NextToken(OP_CLOSE_PAREN);
        // Counts a component that is associated itself, or a kit member that has a linked
        // component. This form adds nothing to the selection.
        const auto count = std::count_if(kept.begin(), kept.end(), [](IComponent* component) {
            return component->IsAssociated() || (component->IsKitMember() && component->GetLinkedComponent());
        });
        return rules.CompareInt(static_cast<int>(count), nullptr);
    }
    case Keyword::SIMPLE_DATA:
        return rules.CompareInt(static_cast<int>(memory->GetSimpleData().size()), nullptr);
    case Keyword::RESERVED_SPACES:
    case Keyword::FREE_SPACES: {
        const int count = first == Keyword::RESERVED_SPACES ? CountReservedSpaces() : CountFreeSpaces();
        if (count > 0)
            return true;
        return rules.CompareInt(0, nullptr);
    }
    // Another word finds nothing, but its relation is still read and compared with zero, so a test
    // for zero holds.
    default:
        return rules.CompareInt(0, nullptr);
    }
}

// Answers a plain count test without building a list. The cursor and the result are left as the
// ordinary path would leave them.
bool CPlacementRules::CountCompared(bool& result) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const VisualObjectList& objects = Memory()->GetObjects();
    // As the selection would read it: a plain condition, read once, over two components or more.
    const CRuleInterpreter::Mark start = rules.Remember();
    // The condition is parsed once into this chain and then tested against the objects, instead of
    // being read from the tokens for each of them.
    CRuleInterpreter::ComponentChain chain;
    // The object check comes first, so with fewer than two components the chain is not even read.
    if (!Arguments::HoldsTwoComponents(objects) || !rules.ReadComponentChain(chain))
        return false;
    // Past the number compared with, every count compares alike: "FF_RACK >= 1" is settled by
    // the first two components met, not by a pass over a whole suite.
    const CRuleInterpreter::Mark afterChain = rules.Remember();
    // No criteria in brackets: the relation follows the condition.
    const bool plain = IsRelation(rules.NextToken(0)) && rules.NextToken(0) == TOKEN_INTEGER;
    const int compared = plain ? ParseInt(rules.GetTokenText()) : 0;
    // The greatest int is refused because the limit below adds 1 and would overflow. Negative
    // numbers and tails of another shape are refused too; the cursor then returns to the start for
    // the ordinary path.
    if (!plain || compared < 0 || compared == std::numeric_limits<int>::max()) {
        rules.Return(start);
        return false;
    }
    // The look ahead consumed the relation and the number, which CompareInt has to read itself.
    // Going back behind the condition, then reading and returning one token, repeats what the
    // plain Find does when it looks for a bracket.
    rules.Return(afterChain);
    rules.NextToken(0);
    rules.PushBack();
    // One more than the number settles any relation. For a test against 3 the count stops at 4:
    // whether 4 or 400 match, the count is greater than 3 and not equal to it.
    const int enough = compared + 1;
    int count = 0;
    // The increment stands last in the condition, so it runs for objects that are components and
    // pass the chain, and the loop ends when the limit is reached.
    for (CVisualObject* object : objects)
        if (IComponent* component = AsComponent(object);
            component && rules.TestComponentChain(chain, component, false) && ++count == enough)
            break;
    result = rules.CompareInt(count, nullptr);
    return true;
}

bool CPlacementRules::FindBuiltin() {
    // The null selection is what allows Find to take the CountCompared shortcut.
    return Find(static_cast<ComponentList*>(nullptr));
}

int CPlacementRules::CountReservedSpaces() const {
    return m_pInterpreter->Validation().GetReservedSpaceCount();
}

int CPlacementRules::CountFreeSpaces() const {
    return m_pInterpreter->Validation().GetFreeSpaceCount();
}

// Turns an area word into the components below it. SUITE, FLOOR and UNCONFIGURED are recognised by
// their text before other identifiers are taken as kinds, so they can't serve as kinds here.
void CPlacementRules::CollectArea(int code, ComponentList& out, bool& known) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    Configurator::CConfiguration* configuration = memory->GetConfiguration();
    // Tells whether the word was understood, not whether anything was found: SUITE without a
    // configuration gives an empty list and stays known.
    known = true;
    const std::string word = code == TOKEN_IDENTIFIER ? rules.GetTokenText() : std::string();
    if (word == "SUITE") {
        if (configuration) {
            configuration->GetSuite()->CollectDescendants(out, Component::ALL_EXT, Component::ALL_INT);
            // The attached components are added separately, after the suite's descendants.
            for (IComponent* attached : configuration->GetSuite()->GetAttachedList())
                out.push_back(attached);
        }
        return;
    }
    if (word == "FLOOR") {
        if (configuration)
            configuration->GetFloor()->CollectDescendants(out, Component::ALL_EXT, Component::ALL_INT);
        return;
    }
    if (word == "UNCONFIGURED") {
        Component::IModelContext* context = Component::IModelContext::GetActive();
        if (context && context->GetUnConfigured())
            context->GetUnConfigured()->CollectDescendants(out, Component::ALL_EXT, Component::ALL_INT);
        return;
    }
    switch (code) {
    case Keyword::RESULT:
    case Keyword::TARGET_CONTAINER:
    case Keyword::COMP_ADDED: {
        // A local flag whose outcome is dropped: these three words count as known even when no
        // component stands behind them at the moment.
        bool word = false;
        if (IComponent* component = ReadNamedComponent(code, false, word))
            component->CollectDescendants(out, Component::ALL_EXT, Component::ALL_INT);
        return;
    }
    case TOKEN_IDENTIFIER:
        // Any other identifier is a kind: the children of the memory's objects of that kind form
        // the area.
        memory->CollectChildrenOfObjects(rules.GetTokenText(), out, Component::ALL_EXT, Component::ALL_INT);
        return;
    default:
        known = false;
        return;
    }
}

// Runs the ordinary Find over an area instead of the working memory. FindIn may continue with an
// adjacency test, FindGrouping continues with property names and a group size.
bool CPlacementRules::FindInArea(bool grouping) {
    CRuleInterpreter& rules = *m_pInterpreter;
    bool options = false;
    int code = rules.NextToken(0);
    if (code == Keyword::INCLUDE_OPTIONS) {
        options = true;
        rules.NextToken(OP_COMMA);
        code = rules.NextToken(0);
    }
    ComponentList area;
    IComponent* owner = nullptr;
    bool known = false;
    if (grouping) {
        owner = ReadNamedComponent(code, true, known);
        if (owner)
            owner->CollectDescendants(area, Component::ALL_EXT, Component::ALL_INT);
    } else {
        CollectArea(code, area, known);
        // CollectArea gives the contents but not the component itself, which the options step
        // below needs.
        if (code == Keyword::RESULT || code == Keyword::TARGET_CONTAINER || code == Keyword::COMP_ADDED)
            owner = ReadNamedComponent(code, false, known);
    }
    if (!known)
        rules.ReportError();
    // The owner joins the list so that its own associated components are gathered too, then leaves
    // it, as it is not part of its area. AddAssociated appends at the end, so the owner is still
    // the first element.
    if (options) {
        if (owner)
            area.insert(area.begin(), owner);
        AddAssociated(area);
        if (owner)
            area.erase(area.begin());
    }
    rules.NextToken(OP_COMMA);

    // Find reads its objects from the current memory, so the area is wrapped in a temporary one.
    // Configuration and target container are carried over for the terms that use them.
    CRuleMemory temporary;
    for (IComponent* component : area)
        temporary.AddComponent(component);
    temporary.SetConfiguration(Memory()->GetConfiguration());
    temporary.SetTargetContainer(Memory()->GetTargetContainer());
    // Must be taken before the replacement, since it is what gets restored afterwards.
    CRuleMemory* working = Memory();
    rules.ReplaceThisMemory(&temporary);
    ComponentList found;
    // Passing a selection keeps Find off the shortcut, so the list is complete for the adjacency
    // and grouping checks.
    const bool held = Find(&found);
    // Restored before further arguments are read; the temporary memory ends with this function and
    // must not stay in use.
    rules.ReplaceThisMemory(working);

    if (!grouping) {
        // CheckAdjacent stands before held so that its arguments are read even when the count
        // relation failed.
        if (rules.NextToken(0) == OP_COMMA)
            return CheckAdjacent(found) && held;
        rules.PushBack();
        return held;
    }
    if (!held) {
        rules.SkipToCloseParen();
        return false;
    }
    rules.NextToken(OP_COMMA);
    StringList names;
    ReadPropertyNames(names);
    rules.NextToken(OP_COMMA);
    rules.NextToken(Keyword::QTY_GROUPING);
    rules.NextToken(OP_OPEN_PAREN);
    int quantity = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_CLOSE_PAREN);
    // A group needs at least two members, so a smaller number is reported and 2 is used in its
    // place.
    if (quantity <= 1) {
        rules.ReportError();
        quantity = 2;
    }
    rules.NextToken(OP_COMMA);
    const bool allMatching = rules.NextToken(0) == Keyword::ALL_MATCHING;
    return CheckGrouping(found, names, quantity, allMatching);
}

// Reads kind "," condition relation and gives the first group whose matching children satisfy the
// relation, or null. The arguments are passed over when the memory has no such group.
IComponent* CPlacementRules::FindGroupOf() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string kind = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    ComponentList groups;
    Memory()->CollectObjects(kind, groups, 3, 1);
    if (groups.empty()) {
        rules.SkipToCloseParen();
        return nullptr;
    }
    const CRuleInterpreter::Mark start = rules.Remember();
    IComponent* result = nullptr;
    for (IComponent* group : groups) {
        // Condition and relation are read again for each group, so the cursor goes back to their
        // start.
        rules.Return(start);
        ComponentList members;
        group->CollectChildren(members, 3, 1);
        ComponentList kept;
        FilterByCondition(members, kept);
        // The comparison stands first because it also moves the cursor past the relation; the loop
        // goes on after a hit for the same reason. Groups with 1, 3 and 4 matches tested for at
        // least 3 give the second one.
        if (rules.CompareInt(static_cast<int>(kept.size()), group) && !result)
            result = group;
    }
    return result;
}

bool CPlacementRules::FindTemplate() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const int first = rules.NextToken(0);
    int count = 0;
    // Without the start of a condition the count stays zero, and that zero is compared.
    if (first == TOKEN_IDENTIFIER || first == OP_NOT) {
        rules.PushBack();
        TemplateList kept;
        FilterTemplatesByCondition(Memory()->GetTemplates(), kept);
        count = static_cast<int>(kept.size());
    }
    return rules.CompareInt(count, nullptr);
}

bool CPlacementRules::FindContainer() {
    CRuleInterpreter& rules = *m_pInterpreter;
    bool known = false;
    IComponent* component = ReadNamedComponent(rules.NextToken(0), true, known);
    if (!known)
        rules.ReportError();
    rules.NextToken(OP_COMMA);
    rules.NextToken(TOKEN_IDENTIFIER);
    // The kind is read before the component is checked, so the arguments are consumed even when
    // the name gave no component.
    return component && component->GetContainer(rules.GetTokenText()) != nullptr;
}

// Compares property values among the components found in a named owner or in the memory. EQUAL
// asks whether they all agree; a number asks for that many with the same values.
bool CPlacementRules::FindComponentProperty() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    if (rules.NextToken(0) == Keyword::IN) {
        bool known = false;
        IComponent* owner = ReadNamedComponent(rules.NextToken(0), false, known);
        if (!known)
            rules.ReportError();
        if (owner)
            owner->CollectDescendants(candidates, Component::ALL_EXT, Component::ALL_INT);
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
        Memory()->CollectObjects("COMPONENT", candidates, Component::ALL_EXT, Component::ALL_INT);
    }
    ComponentList kept;
    FilterByCondition(candidates, kept);
    // Fewer than two components have nothing to disagree with, so the answer is true and the names
    // are not read.
    if (kept.size() < 2) {
        rules.SkipToCloseParen();
        return true;
    }
    rules.NextToken(OP_COMMA);
    StringList names;
    ReadPropertyNames(names);
    rules.NextToken(OP_COMMA);
    const int how = rules.NextToken(0);
    const bool equalOnly = how == Keyword::EQUAL;
    const int wanted = equalOnly ? 0 : std::atoi(rules.GetTokenText().c_str());
    bool result = true;
    // Each pass takes the first component out and compares it with the rest; pairs already
    // compared don't come up again.
    while (kept.size() > 1) {
        IComponent* taken = kept.front();
        kept.erase(kept.begin());
        const StringList own = GetPropertyValues(taken, names);
        // Starts at 1 for the component taken out. With values A, B, A, A and 3 wanted, the first
        // pass counts 1, meets two more A and returns true at 3.
        int equal = 1;
        result = true;
        for (IComponent* other : kept) {
            if (SameLeadingValues(own, GetPropertyValues(other, names)))
                ++equal;
            else
                result = false;
        }
        // For EQUAL one pass is enough: the others are all measured against the first component.
        if (equalOnly)
            break;
        if (equal >= wanted)
            return true;
    }
    return result;
}

// Tells whether the components at the listed locations share the named property values. The first
// location supplies the values that the others are compared with.
bool CPlacementRules::FindMatchedComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList objects;
    Memory()->CollectObjects("COMPONENT", objects, Component::ALL_EXT, Component::ALL_INT);
    ComponentList candidates;
    FilterByCondition(objects, candidates);
    StringList names;
    ReadPropertyNames(names);
    rules.NextToken(Keyword::PLACED_AT);
    rules.NextToken(OP_OPEN_BRACKET);
    ComponentList first;
    FilterByLocation(candidates, first);
    // An empty first location leaves nothing to compare with, so the answer is false and the rest
    // of the bracket is passed over.
    if (first.empty()) {
        SkipToCloseBracket();
        return false;
    }
    const StringList values = GetPropertyValues(first.front(), names);
    bool result = true;
    // Goes on after a mismatch, because the remaining locations still have to be read up to the
    // closing bracket.
    while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd()) {
        ComponentList here;
        FilterByLocation(candidates, here);
        // An empty location counts as a mismatch; testing it first also keeps front() from being
        // called on an empty list.
        if (here.empty() || !SameLeadingValues(values, GetPropertyValues(here.front(), names)))
            result = false;
    }
    // The token that ended the list is "]".
    return result;
}

bool CPlacementRules::FindInSelected() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* host = Configurator::CFinder::GetInstance()->GetBoardHost(Memory()->GetSelected());
    ComponentList descendants;
    // Without a host the list stays empty, but the condition is still read and a count of zero is
    // compared.
    if (host)
        host->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    ComponentList kept;
    FilterByCondition(descendants, kept);
    return rules.CompareInt(static_cast<int>(kept.size()), nullptr);
}

} // namespace TSLY::Domain::Rules
