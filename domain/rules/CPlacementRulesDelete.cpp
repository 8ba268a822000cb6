// The deleting and grouping built-ins: components marked for the caller to delete, destroyed at
// once or queued; templates dropped from the memory; groups created, filled and dissolved.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/GridRecord.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CPlacementRules.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Domain::Rules {

using Arguments::TemplateOfKey;

namespace {

// Tests one bit of the external status. It serves as the std::erase_if predicate of this file, run
// before a condition is read, so an installed component is never a candidate there.
bool Installed(const IComponent* component) {
    return (component->GetExternalStatus() & Component::INSTALLED) != 0;
}

} // namespace

// Destroys nothing: the component's tree leaves the working memory, then the component itself goes
// on the auto-deleted list for the caller to act on.
void CPlacementRules::Mark(IComponent* component) {
    m_pInterpreter->RemoveTreeFromMemory(component);
    Memory()->AddAutoDeleted(component);
}

// Reads a condition and one optional tail: "[" opens a property test, "," must be followed by
// EMPTY. Either tail narrows the candidates further before the survivors are marked.
void CPlacementRules::Delete() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    ComponentList objects;
    memory->CollectObjects("COMPONENT", objects, 3, 29);
    std::erase_if(objects, Installed);
    ComponentList candidates;
    FilterByCondition(objects, candidates);
    // With no candidate the tail has nothing to work on, so the remaining arguments are passed
    // over; the cursor must still end where the caller expects it.
    if (candidates.empty()) {
        SkipArgumentsPassingBrackets();
        return;
    }
    const int code = rules.NextToken(0);
    if (code == OP_OPEN_BRACKET) {
        Arguments::KeepByPropertyTest(rules, candidates, [&rules](IComponent* candidate) {
            return rules.CompareTypedValues(candidate);
        });
    } else if (code == OP_COMMA) {
        if (rules.NextToken(0) == Keyword::EMPTY) {
            // EMPTY keeps the components that FilterNoOwnChildren lets through. The result is
            // built in a second list and swapped in, since the filter reads one list while it
            // fills the other.
            ComponentList kept;
            FilterNoOwnChildren(candidates, kept);
            candidates.swap(kept);
        } else {
            rules.ReportError();
        }
    } else {
        // The token belongs to whatever follows the condition, so it is given back unread.
        rules.PushBack();
    }
    // Candidates that already wait in the memory's list are passed over, so a component is not
    // marked on top of an earlier request.
    const ComponentList& toDelete = memory->GetComponentsToDelete();
    for (IComponent* candidate : candidates)
        if (std::find(toDelete.begin(), toDelete.end(), candidate) == toDelete.end())
            Mark(candidate);
}

// Handles one component per call: with three candidates the first is marked and detached, and the
// other two stay as they are. An empty list ends the call without an error.
void CPlacementRules::DeleteAutoAdded() {
    ComponentList added;
    ReadAutoAddedCandidates(added);
    if (added.empty())
        return;
    Mark(added.front());
    added.front()->DetachFromContainer();
}

// Takes two conditions: the first picks containers among the memory's objects, the second picks
// what to delete among the descendants of those containers. The containers themselves are not
// marked by being picked.
void CPlacementRules::DeleteComponentInto() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList objects;
    Memory()->CollectObjects("COMPONENT", objects, 3, 29);
    std::erase_if(objects, Installed);
    ComponentList containers;
    FilterByCondition(objects, containers);
    if (containers.empty()) {
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    // The second condition has to be read once for each container, so its start is remembered
    // here. Without the return to it, the second container would be tested against whatever
    // follows the condition.
    const CRuleInterpreter::Mark start = rules.Remember();
    ComponentList marked;
    for (IComponent* container : containers) {
        rules.Return(start);
        ComponentList descendants;
        container->CollectDescendants(descendants, 3, 29);
        std::erase_if(descendants, Installed);
        FilterByCondition(descendants, marked);
    }
    // Marking waits until the containers have all been searched, because Mark takes trees out of
    // the memory.
    for (IComponent* component : marked)
        Mark(component);
}

// Reads an optional INCLUDE_OPTIONS, the owner, a condition and an optional DELETE_NOW. The last
// word decides between queueing the matches for the caller and destroying them during the call.
void CPlacementRules::DeleteIn() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    bool options = false;
    int code = rules.NextToken(0);
    if (code == Keyword::INCLUDE_OPTIONS) {
        options = true;
        rules.NextToken(OP_COMMA);
        code = rules.NextToken(0);
    }
    bool known = false;
    IComponent* owner = ReadNamedComponent(code, true, known);
    if (!known) {
        rules.ReportError();
        rules.ReportError();
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    ComponentList candidates;
    // A known word may still name no component. The candidates then stay empty, but the condition
    // and the tail below are read all the same, which keeps the cursor in step.
    if (owner) {
        owner->CollectDescendants(candidates, Component::ALL_EXT, Component::ALL_INT);
        if (options) {
            // The owners are copied first because the candidates grow inside the loop, and
            // appending to a vector while iterating over it would invalidate the iterators.
            // Associated components added here are not asked for associated ones of their own.
            ComponentList owners{owner};
            owners.insert(owners.end(), candidates.begin(), candidates.end());
            std::unordered_set<const IComponent*> listed(candidates.begin(), candidates.end());
            for (IComponent* each : owners)
                for (IComponent* associated : each->GetAssociatedComponents(false))
                    if (listed.insert(associated).second)
                        candidates.push_back(associated);
        }
    }
    // Comes after the options are added, so installed associated components are dropped as well.
    std::erase_if(candidates, Installed);
    ComponentList kept;
    FilterByCondition(candidates, kept);
    bool now = false;
    if (rules.NextToken(0) == OP_COMMA)
        now = rules.NextToken(0) == Keyword::DELETE_NOW;
    else
        rules.PushBack();
    // A component destroyed with an earlier one's subtree is not touched again.
    ComponentList gone;
    // With DELETE_NOW a match may lie inside an earlier match. If a box and a card in it both
    // satisfy the condition, destroying the box takes the card along; the card is then found in
    // the list by its pointer alone and skipped.
    for (IComponent* component : kept) {
        if (std::find(gone.begin(), gone.end(), component) != gone.end())
            continue;
        m_pInterpreter->RemoveTreeFromMemory(component);
        if (!now) {
            memory->AddAutoDeleted(component);
            continue;
        }
        // The descendants have to be noted before the destruction, as the component can't be asked
        // for them afterwards.
        component->CollectDescendants(gone, Component::ALL_EXT, Component::ALL_INT);
        gone.push_back(component);
        if (!DestroyComponent(component))
            CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR, "Error in DeleteIn delete pComponent[%p]",
                                                 static_cast<const void*>(component));
    }
}

// Destroys at once, without marking: the components of an area that are of the given kind go
// through DestroyComponent. An unknown area is reported and leaves the list empty, while the comma
// and the kind are still read.
void CPlacementRules::DeleteAllFrom() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList area;
    bool known = false;
    CollectArea(rules.NextToken(0), area, known);
    if (!known)
        rules.ReportError();
    rules.NextToken(OP_COMMA);
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string kind = rules.GetTokenText();
    const ComponentList& toDelete = Memory()->GetComponentsToDelete();
    // The component at the head of the to-delete list is passed over when the loop reaches it.
    // Null when nothing waits there, and then no component is spared.
    IComponent* spared = toDelete.empty() ? nullptr : toDelete.front();
    ComponentList gone;
    for (IComponent* component : area) {
        if (component == spared || !component->IsKind(kind, false) ||
            std::find(gone.begin(), gone.end(), component) != gone.end())
            continue;
        component->CollectDescendants(gone, Component::ALL_EXT, Component::ALL_INT);
        gone.push_back(component);
        DestroyComponent(component);
    }
}

// Searches below the first component waiting to be deleted, lets CFinder turn the matches into
// kits, and hands those kits to the garbage collector. With nothing waiting, the arguments are
// passed over.
void CPlacementRules::DeleteKit() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    if (rules.NextToken(0) != Keyword::COMP_TO_DELETE)
        rules.ReportError();
    const ComponentList& toDelete = memory->GetComponentsToDelete();
    IComponent* owner = toDelete.empty() ? nullptr : toDelete.front();
    if (!owner) {
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    ComponentList descendants;
    owner->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    ComponentList kept;
    FilterByCondition(descendants, kept);
    ComponentList kits;
    Configurator::CFinder::GetInstance()->GetKitToDeleteList(kept, kits, true);
    for (IComponent* kit : kits) {
        // The members are read from the kit while it is still in use, so this has to precede
        // Garbage. They leave the working memory here, but the kit alone is handed to the
        // collector.
        for (IComponent* member : kit->GetAssociatedComponents(true))
            memory->RemoveObjectTree(member);
        memory->RemoveObjectTree(kit);
        Component::CGarbageCollector::GetInstance()->Garbage(kit);
    }
}

// Reads a comma-separated list of template conditions. Matches are removed before the next
// condition is read, so a later condition sees what the earlier ones left.
void CPlacementRules::DeleteIncompatible() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    if (memory->GetTemplates().empty()) {
        rules.SkipToCloseParen();
        return;
    }
    while (!rules.AtEnd()) {
        // A fresh list for each condition; the removal below walks this list and not the memory's
        // own, which shrinks meanwhile.
        TemplateList hit;
        FilterTemplatesByCondition(memory->GetTemplates(), hit);
        for (auto* templ : hit)
            memory->RemoveTemplate(templ);
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            return;
        }
    }
}

// Unlike DeleteIncompatible it takes a single condition, which a property test in brackets may
// narrow, and removes the templates through the interpreter instead of directly from the memory.
void CPlacementRules::DeleteTemplate() {
    CRuleInterpreter& rules = *m_pInterpreter;
    TemplateList kept;
    FilterTemplatesByCondition(Memory()->GetTemplates(), kept);
    if (kept.empty()) {
        rules.SkipToCloseParen();
        return;
    }
    if (rules.NextToken(0) == OP_OPEN_BRACKET) {
        Arguments::KeepByPropertyTest(rules, kept,
                                      [&rules](auto* templ) { return rules.CompareTemplateValues(templ); });
    } else {
        rules.PushBack();
    }
    for (auto* templ : kept)
        rules.RemoveTemplateFromMemory(templ);
}

// Grouping ---------------------------------------------------------------------------------------

void CPlacementRules::FillGroup(IComponent* group, bool top) {
    // Reads "[" condition "," count "]" and moves up to that many matching components from the
    // memory into the group. AddGroup and AddToGroup share it.
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_BRACKET);
    ComponentList objects;
    Memory()->CollectObjects("COMPONENT", objects, 3, 1);
    std::erase_if(objects, Installed);
    ComponentList candidates;
    FilterByCondition(objects, candidates);
    CheckInside(candidates);
    rules.NextToken(OP_COMMA);
    const int count = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_CLOSE_BRACKET);
    // The cast waits until the closing bracket is read, so a component that can't take members
    // still leaves the cursor behind its arguments.
    auto* members = dynamic_cast<Component::CGroupComponent*>(group);
    if (!members)
        return;
    // Bounded by both the count and the candidates: a count of 5 with 3 candidates tries 3, and a
    // count of zero or less tries none.
    for (int i = 0; i < count && i < static_cast<int>(candidates.size()); ++i) {
        IComponent* member = candidates[static_cast<size_t>(i)];
        member->DetachFromContainer();
        // A member leaves the working memory once the group has accepted it; a refused one stays
        // listed there.
        if (members->AddMember(member, !top))
            rules.RemoveTreeFromMemory(member);
    }
}

IComponent* CPlacementRules::ReadNewGroup() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    auto* templ = TemplateOfKey(rules.GetTokenText());
    // An unknown key and a failed creation both end as a null group, so one check covers them.
    IComponent* group =
        templ ? Component::CComponentFactory::GetInstance()->CreateBriselObject(templ, true, 1, nullptr)
              : nullptr;
    if (!group) {
        rules.SkipToCloseParen();
        return nullptr;
    }
    CRuleRunBudget::Made(group);
    Memory()->AddComponent(group);
    return group;
}

void CPlacementRules::AddGroup() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* group = ReadNewGroup();
    if (!group)
        return;
    while (!rules.AtEnd()) {
        // A comma or ADD announces a further bracket for FillGroup; another token ends the list
        // and is given back.
        const int code = rules.NextToken(0);
        if (code != OP_COMMA && code != Keyword::ADD) {
            rules.PushBack();
            return;
        }
        FillGroup(group, true);
    }
}

// FindGroupOf reads the kind, the condition and the count relation, and gives the first group that
// fits. The word after them must be ADD_TOP or ADD_BOTTOM, otherwise nothing is moved.
void CPlacementRules::AddToGroup() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* group = FindGroupOf();
    if (!group) {
        rules.SkipToCloseParen();
        return;
    }
    const int where = rules.NextToken(0);
    if (where != Keyword::ADD_TOP && where != Keyword::ADD_BOTTOM) {
        rules.SkipToCloseParen();
        return;
    }
    FillGroup(group, where == Keyword::ADD_TOP);
}

void CPlacementRules::CreateGroupGrid() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    IComponent* group = ReadNewGroup();
    if (!group)
        return;
    memory->AddAutoAddedShell(group);
    memory->AddAutoAdded(group);
    rules.NextToken(Keyword::GRID_DIMENSION);
    rules.NextToken(OP_OPEN_BRACKET);
    const int x = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_COMMA);
    const int y = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_COMMA);
    const int z = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_CLOSE_BRACKET);
    // The rule gives x, y, z but SetGridSize takes y first: GRID_DIMENSION [4, 2, 1] becomes
    // SetGridSize(2, 4, 1).
    if (auto* grid = dynamic_cast<Component::CGroupComponent*>(group))
        grid->SetGridSize(y, x, z);
}

void CPlacementRules::AddToGroupGrid() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* group = FirstMatchingObject();
    rules.NextToken(Keyword::ADD);
    rules.NextToken(OP_OPEN_PAREN);
    // Each pass reads one member, its placing word and its cells. A member that was placed leaves
    // the memory in its own pass, so a repeated condition can find the next one.
    while (!rules.AtEnd()) {
        IComponent* member = FirstMatchingObject();
        const int how = rules.NextToken(0);
        bool turned = false;
        if (how != Keyword::INGRID) {
            if (how != Keyword::INGRIDROTATE)
                rules.ReportError();
            // INGRIDROTATE switches between orientations 0 and 2. A member with another
            // orientation keeps it and does not count as turned.
            if (member && member->GetOrientation() == 0) {
                member->SetOrientation(2);
                turned = true;
            } else if (member && member->GetOrientation() == 2) {
                member->ResetOrientation();
                turned = true;
            }
        }
        rules.NextToken(OP_OPEN_BRACKET);
        Component::GridRecord cells;
        // The cells come as x (width), y (height) and z (depth).
        int* starts[] = {&cells.nWidthStart, &cells.nHeightStart, &cells.nDepthStart};
        int* spans[] = {&cells.nWidthCount, &cells.nHeightCount, &cells.nDepthCount};
        // An axis is a start with an optional SPAN, the span being 1 without it. "2 SPAN 3, 1, 1"
        // gives width start 2 and count 3, then start 1 and count 1 for height and depth.
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0)
                rules.NextToken(OP_COMMA);
            *starts[axis] = rules.ReadIntValue(nullptr);
            *spans[axis] = 1;
            if (rules.NextToken(0) == Keyword::SPAN)
                *spans[axis] = rules.ReadIntValue(nullptr);
            else
                rules.PushBack();
        }
        rules.NextToken(OP_CLOSE_BRACKET);
        // Stands for a missing group or member too, as PlaceChildInGrid is called when both exist.
        int result = Component::PLACE_REFUSED;
        if (group && member)
            result = group->PlaceChildInGrid(member, cells);
        if (member) {
            if (result != Component::PLACE_DONE && turned)
                member->ResetOrientation();
            else
                rules.RemoveTreeFromMemory(member);
        }
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            break;
        }
    }
    rules.NextToken(OP_CLOSE_PAREN);
}

void CPlacementRules::Ungroup() {
    CRuleMemory* memory = ReadMemoryArgument(true, false);
    if (!memory)
        return;
    ComponentList groups;
    memory->CollectObjects("VIRTUAL_GROUP", groups, Component::ALL_EXT, Component::ALL_INT);
    // The groups leave the memory before DissolveVirtualGroups gets them together with that
    // memory. Iterating over the collected list keeps the loop independent of the removals.
    for (IComponent* group : groups)
        memory->RemoveObject(group);
    ComponentList members;
    DissolveVirtualGroups(groups, memory, members);
}

} // namespace TSLY::Domain::Rules
