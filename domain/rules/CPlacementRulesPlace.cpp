// The placing built-ins: components of the working memory go into containers of the model,
// rotated, into bays, as kits or onto the floor; sorting for later placement; bezels, shelves
// and extraction.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/DescendantWalk.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/rules/CPlacementRules.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"

#include <algorithm>
#include <cstdlib>

namespace TSLY::Domain::Rules {

using Arguments::AsComponent;
using Arguments::TemplateOfKey;

using Component::IsPlaced;

namespace {

// SortByProperty compares values as numbers only under these type names; as soon as two candidates
// are compared, another type makes it report an error and leave the order alone.
bool IsNumericType(const std::string& type) {
    return type == "int" || type == "float" || type == "double";
}

// What was placed leaves the candidates and the run's memory.
void ForgetPlaced(CRuleInterpreter& rules, ComponentList& candidates, const ComponentList& placed) {
    // Callers gather the placed ones in a list of their own and call this after their loops,
    // because erasing from the candidates while walking them would break the walk.
    for (IComponent* component : placed) {
        std::erase(candidates, component);
        rules.RemoveTreeFromMemory(component);
    }
}

} // namespace

// The clauses are optional but come in a fixed order: SPACE, RANGE, SET_STATUS. A clause that is
// missing leaves its defaults in place. Each test looks at the token that the one before did not
// use, and the last unused token is pushed back so that the caller can test it for a comma.
void CPlacementRules::ReadPlaceOptions(PlaceOptions& options) {
    CRuleInterpreter& rules = *m_pInterpreter;
    int code = rules.NextToken(0);
    if (code == Keyword::SPACE) {
        rules.NextToken(OP_OPEN_PAREN);
        rules.NextToken(TOKEN_IDENTIFIER);
        options.spaceKinds = {rules.GetTokenText()};
        options.hasSpace = true;
        rules.NextToken(OP_CLOSE_PAREN);
        code = rules.NextToken(0);
    }
    if (code == Keyword::RANGE) {
        rules.NextToken(OP_OPEN_PAREN);
        options.lower = rules.ReadRealValue(nullptr);
        rules.NextToken(OP_COMMA);
        options.upper = rules.ReadRealValue(nullptr);
        options.range = true;
        rules.NextToken(OP_CLOSE_PAREN);
        code = rules.NextToken(0);
    }
    if (code == Keyword::SET_STATUS) {
        // Only the position of the parenthesis is kept here. PlaceInto goes back to it for each
        // component, so the status value is worked out anew for each of them.
        options.status = rules.GetCursor();
        SkipParenthesis();
        code = rules.NextToken(0);
    }
    rules.PushBack();
}

// Candidates are served in their order, and each takes the first container that accepts it, so
// earlier candidates and earlier containers have preference. The placed ones are erased from the
// caller's list, which leaves only the rest for a next kind of container.
void CPlacementRules::PlaceInto(ComponentList& candidates, const VisualObjectList& containers,
                                const PlaceOptions& options) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const KindList* kinds = options.hasSpace ? &options.spaceKinds : nullptr;
    ComponentList placed;
    for (IComponent* candidate : candidates) {
        for (CVisualObject* container : containers) {
            // A candidate that already hangs in a container is offered to no other; the check
            // after this loop then counts it as placed.
            if (candidate->GetContainer())
                break;
            if (IsPlaced(container->AddChild(candidate, kinds, static_cast<int>(options.lower),
                                             static_cast<int>(options.upper), options.range ? 1 : 0)))
                break;
        }
        if (candidate->GetContainer())
            placed.push_back(candidate);
    }
    ForgetPlaced(rules, candidates, placed);
    if (options.status == NO_POSITION)
        return;
    // Replaying the status clause moves the cursor back, so the place where the statement goes on
    // is kept and restored at the end.
    const CRuleInterpreter::Mark after = rules.Remember();
    // The status goes to placed and unplaced components alike, the placed ones first. The
    // candidates no longer hold the placed ones at this point, so nothing is listed twice.
    ComponentList everyone = placed;
    everyone.insert(everyone.end(), candidates.begin(), candidates.end());
    for (IComponent* component : everyone) {
        // Each round starts again at the opening parenthesis of the clause. The push-back must be
        // cleared too: ReadPlaceOptions ends with a token pushed back, which would otherwise be
        // read in place of the parenthesis.
        rules.SetCursor(options.status);
        rules.SetPushBack(false);
        ReadStatus(component);
    }
    rules.Return(after);
}

// "IN" kind [ "PLACED_AT" location ] [options] { "," kind ... } for the candidates still unplaced.
void CPlacementRules::PlaceKinds(ComponentList& candidates, bool withPlacedAt) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(Keyword::IN);
    // Each round handles one kind with the candidates the earlier kinds left over. For "IN A, B",
    // a component that fits into A is not offered to B. The list may be empty, and the kinds are
    // still read to the end.
    while (!rules.AtEnd()) {
        rules.NextToken(TOKEN_IDENTIFIER);
        VisualObjectList containers;
        CollectContainers(rules.GetTokenText(), containers);
        // The token is only looked at: FilterPlacedAt or ReadPlaceOptions reads it again after the
        // push-back.
        const int next = rules.NextToken(0);
        rules.PushBack();
        if (withPlacedAt && (next == Keyword::PLACED_AT || next == Keyword::NOT_PLACED_AT)) {
            // FilterPlacedAt works on components, so containers that are not components drop out
            // once a location is given.
            ComponentList located;
            for (CVisualObject* container : containers)
                if (IComponent* component = AsComponent(container))
                    located.push_back(component);
            FilterPlacedAt(located);
            containers.assign(located.begin(), located.end());
        }
        PlaceOptions options;
        ReadPlaceOptions(options);
        PlaceInto(candidates, containers, options);
        // The token after the last kind belongs to whoever reads on after this built-in, so it is
        // pushed back.
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            return;
        }
    }
}

// The memory may owe the walk of a whole suite, which a single placement seldom needs: its one
// candidate is the first unplaced object that passes, and objects held before the walk come
// first; the containers of a kind that no component has are areas, which the walk meets only as
// its container. Placing into an area adds the candidate to the area's lists and changes nothing
// else a walk reads, and the candidate's tree leaves the memory at once: a walk made later, which
// passes over what left the memory, gives what the walk owed now would have given.
bool CPlacementRules::PlaceOneWhileWaiting() {
    // All the tests come before the first token is consumed. A false return therefore leaves the
    // statement unread, and PlaceOne can still take it the general way.
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    if (!memory->IsOnlyOneWaiting() || memory->HasChildLeftWhileWaiting())
        return false;
    CVisualObject* waiting = memory->GetWaitingSubtree();
    const VisualObjectList& held = memory->GetObjectsSoFar();
    if (!dynamic_cast<Component::CConfigArea*>(waiting) || memory->RemovedWhileWaiting(waiting) ||
        std::find(held.begin(), held.end(), waiting) != held.end())
        return false;
    CRuleInterpreter::ComponentChain chain;
    std::string kind;
    if (!rules.PeekPlainPlacement(chain, kind) || IComponent::AnyHasKind(kind))
        return false;
    // IDENTITY asks for the last object added, which only the walk knows.
    if (std::any_of(chain.terms.begin(), chain.terms.end(),
                    [](const auto& term) { return term.code == Keyword::IDENTITY; }))
        return false;
    // CollectUnplaced reads the condition as a chain only when the objects hold more than one
    // component; a child of the area that the walk adds counts.
    const auto walked = [&](IComponent* child) {
        // True for a child that the walk would newly bring in: a component that is walked, has not
        // left the memory and is not yet held. One already held must not be counted twice.
        return child && AsComponent(child) && Component::WalkLists(child) &&
               !memory->RemovedWhileWaiting(child) &&
               std::find(held.begin(), held.end(), child) == held.end();
    };
    const auto components =
        std::count_if(held.begin(), held.end(), [](CVisualObject* o) { return AsComponent(o); });
    const ComponentList& children = waiting->GetChildList();
    // With one component held, a single child that the walk would add makes two, which is enough
    // for a chain. With none held there is no candidate to be found here, so the children do not
    // matter.
    if (components == 0 || (components == 1 && std::none_of(children.begin(), children.end(), walked)))
        return false;
    IComponent* candidate = nullptr;
    for (CVisualObject* object : held)
        if (IComponent* component = AsComponent(object);
            component && !component->GetContainer() && rules.TestComponentChain(chain, component, false)) {
            candidate = component;
            break;
        }
    if (!candidate)
        return false;
    VisualObjectList containers;
    for (CVisualObject* object : held)
        if (object && object->IsKind(kind, false)) {
            // A held object of this kind that is not an area goes beyond what this shortcut
            // covers, so the general way takes over.
            if (!dynamic_cast<Component::CConfigArea*>(object))
                return false;
            containers.push_back(object);
        }
    // The waiting area comes last, after the held objects, which is the order the finished walk
    // would give.
    if (waiting->IsKind(kind, false))
        containers.push_back(waiting);
    // The statement is read as PlaceKinds reads it.
    CRuleInterpreter::ComponentChain read;
    // From here on the tokens that were only peeked at are consumed, so there is no way back to
    // the general route.
    rules.ReadComponentChain(read);
    rules.NextToken(Keyword::IN);
    rules.NextToken(TOKEN_IDENTIFIER);
    // Reading one token on and pushing it back leaves the interpreter as PlaceKinds leaves it
    // after its last kind.
    rules.NextToken(0);
    rules.PushBack();
    ComponentList candidates{candidate};
    PlaceInto(candidates, containers, PlaceOptions{});
    return true;
}

// Only the first unplaced component is tried. With rotation it gets orientation 2 before it is
// offered to a container, and gets its orientation reset if no container takes it.
void CPlacementRules::PlaceOne(bool rotate) {
    if (!rotate && PlaceOneWhileWaiting())
        return;
    // The model changes: the memories walk what they still owe first.
    CRuleMemory::FillWaiting();
    ComponentList unplaced;
    CollectUnplaced(unplaced);
    ComponentList candidates;
    if (!unplaced.empty())
        candidates.push_back(unplaced.front());
    if (rotate && !candidates.empty())
        candidates.front()->SetOrientation(2);
    // PlaceKinds erases a placed component from the candidates, so the pointer is kept apart for
    // the check afterwards.
    IComponent* single = candidates.empty() ? nullptr : candidates.front();
    // This also runs without a candidate, because the kinds of the statement still have to be read
    // over.
    PlaceKinds(candidates, false);
    if (rotate && single && !single->GetContainer())
        single->ResetOrientation();
}

// The two ordering clauses are optional and come in this order. OrderStandardFirst keeps the order
// within each of its halves, so a sort by property made before it still holds inside both.
void CPlacementRules::PlaceAll() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    CollectUnplaced(candidates);
    int code = rules.NextToken(0);
    if (code == Keyword::SORT_BY_PROPERTY) {
        SortByProperty(candidates);
        code = rules.NextToken(0);
    }
    if (code == Keyword::PLACE_STANDARD_FIRST) {
        OrderStandardFirst(candidates);
        code = rules.NextToken(0);
    }
    rules.PushBack();
    PlaceKinds(candidates, true);
}

// An insertion sort into a separate list. The candidates are rewritten only after the last one has
// found its place, so the early return on an error leaves them untouched.
void CPlacementRules::SortByProperty(ComponentList& candidates) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string property = rules.GetTokenText();
    // Any token is accepted here. The direction is checked only when two values are compared, so
    // with fewer than two candidates an unknown word passes without a report.
    const int order = rules.NextToken(0);
    rules.NextToken(OP_CLOSE_PAREN);
    struct Entry {
        IComponent* component;
        std::string type;
        double value;
    };
    std::vector<Entry> sorted;
    for (IComponent* candidate : candidates) {
        std::string type;
        std::string text;
        GetComponentProperty(candidate, property, type, text);
        // A text that does not start with a number, such as an empty one, counts as 0.
        const Entry entry{candidate, type, std::atof(text.c_str())};
        auto at = sorted.end();
        for (auto it = sorted.begin(); it != sorted.end(); ++it) {
            // The first entry is met in every search, so all candidates must share its type, and
            // that type must be numeric.
            if (it->type != entry.type || !IsNumericType(entry.type)) {
                // Values that cannot be ordered leave the candidates as they came.
                rules.ReportError();
                return;
            }
            // Equal values are ordered by rising linked id. With 5 (id 7) in the list, a new 5 (id
            // 3) goes before it, since 7 >= 3; a new 5 (id 9) goes behind. With equal ids too, the
            // newcomer goes first.
            const bool equalFirst =
                it->value == entry.value && it->component->GetLinkedId() >= candidate->GetLinkedId();
            bool before = equalFirst;
            // The new entry goes before the first one that must follow it. Ascending, with 10 and
            // 30 in the list, a 20 passes 10 and stops at 30, which gives 10, 20, 30.
            if (order == Keyword::ASCENDANT)
                before = before || it->value > entry.value;
            else if (order == Keyword::DESCENDANT)
                before = before || it->value < entry.value;
            else
                rules.ReportError();
            if (before) {
                at = it;
                break;
            }
        }
        // If no entry has to follow the new one, the position is still the end and the entry is
        // appended.
        sorted.insert(at, entry);
    }
    candidates.clear();
    for (const Entry& entry : sorted)
        candidates.push_back(entry.component);
}

// Components without a price object go first, those with one after them, each group in the order
// it came.
void CPlacementRules::OrderStandardFirst(ComponentList& candidates) {
    ComponentList standard;
    ComponentList priced;
    for (IComponent* candidate : candidates) {
        // A kit member is judged by the component it is linked to, so members linked to the same
        // one land in the same group.
        IComponent* owner = candidate;
        if (candidate->IsKitMember() && candidate->GetLinkedComponent())
            owner = candidate->GetLinkedComponent();
        (owner->GetPriceObject() ? priced : standard).push_back(candidate);
    }
    candidates = standard;
    candidates.insert(candidates.end(), priced.begin(), priced.end());
}

void CPlacementRules::PlaceAllRotate() {
    CRuleInterpreter& rules = *m_pInterpreter;
    // A filter of 0 lets containers through whatever their bays. A set value of -1 means the
    // clause gave none, and the rack preferences supply it further down.
    int filterBays = 0;
    int setBays = -1;
    if (rules.NextToken(0) == Builtin::FILTER_BY_BAY) {
        rules.NextToken(OP_OPEN_PAREN);
        filterBays = ReadBays(rules.NextToken(0));
        rules.NextToken(OP_COMMA);
        rules.NextToken(Keyword::SET);
        rules.NextToken(OP_OPEN_PAREN);
        setBays = ReadBays(rules.NextToken(0));
        rules.NextToken(OP_CLOSE_PAREN);
        rules.NextToken(OP_CLOSE_PAREN);
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    ComponentList candidates;
    CollectUnplaced(candidates);
    // All candidates are turned before any is offered. Those still unplaced at the end are turned
    // back by the last loop.
    for (IComponent* candidate : candidates)
        candidate->SetOrientation(2);
    TokenPosition checkNot = NO_POSITION;
    if (rules.NextToken(0) == Keyword::CHECKNOT) {
        rules.NextToken(OP_OPEN_PAREN);
        // The condition is skipped for now and read again from here for each pair of candidate and
        // container.
        checkNot = rules.GetCursor();
        rules.SkipToCloseParen();
        rules.NextToken(OP_CLOSE_PAREN);
    } else {
        rules.PushBack();
    }
    if (setBays < 0)
        setBays = ReadBays(0);
    rules.NextToken(Keyword::IN);
    while (!rules.AtEnd()) {
        rules.NextToken(TOKEN_IDENTIFIER);
        VisualObjectList containers;
        CollectContainers(rules.GetTokenText(), containers);
        // An empty container stays whatever its bay count, since its first child sets that anew.
        // With a filter of 3, an occupied container with 2 bays is dropped and an empty one with 2
        // bays is kept.
        if (filterBays)
            std::erase_if(containers, [filterBays](CVisualObject* container) {
                return !container->GetChildList().empty() && container->GetBayCount() != filterBays;
            });
        PlaceOptions options;
        ReadPlaceOptions(options);
        // Checking the CHECKNOT condition moves the cursor, so the place after the options is kept
        // and restored before the comma is looked for.
        const CRuleInterpreter::Mark after = rules.Remember();
        ComponentList placed;
        for (IComponent* candidate : candidates) {
            for (CVisualObject* container : containers) {
                if (candidate->GetContainer())
                    break;
                // One child that meets the condition rules the container out for this candidate.
                // The check is repeated for each candidate, because those placed before may have
                // added such a child.
                if (checkNot != NO_POSITION) {
                    ComponentList children(container->GetChildList());
                    rules.SetCursor(checkNot);
                    rules.SetPushBack(false);
                    ComponentList hit;
                    FilterByCondition(children, hit);
                    if (!hit.empty())
                        continue;
                }
                // This must be read before AddChild, after which a container that took the
                // candidate is no longer empty.
                const bool wasEmpty = container->GetChildList().empty();
                if (IsPlaced(container->AddChild(candidate, options.hasSpace ? &options.spaceKinds : nullptr,
                                                 0, 0, 0))) {
                    // Only the first child fixes the bay count; later ones join a container whose
                    // count is already set.
                    if (wasEmpty)
                        container->SetBayCount(setBays);
                    break;
                }
            }
            if (candidate->GetContainer())
                placed.push_back(candidate);
        }
        rules.Return(after);
        ForgetPlaced(rules, candidates, placed);
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            break;
        }
    }
    // Only unplaced components are left in the list here, so the placed ones keep their rotation.
    for (IComponent* candidate : candidates)
        candidate->ResetOrientation();
}

// Like PlaceAll without the ordering clauses, but the rack preferences decide which form of
// AddChild is used: with its default arguments or with explicit zeros. Without preferences, mode 1
// applies and the zeros are passed.
void CPlacementRules::PlaceAllAlt() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    CollectUnplaced(candidates);
    const Configurator::CRackPreferencesDlg* preferences = RackPreferences();
    const int mode = preferences ? preferences->GetRsmMode() : 1;
    rules.NextToken(Keyword::IN);
    while (!rules.AtEnd()) {
        rules.NextToken(TOKEN_IDENTIFIER);
        VisualObjectList containers;
        CollectContainers(rules.GetTokenText(), containers);
        PlaceOptions options;
        ReadPlaceOptions(options);
        const KindList* kinds = options.hasSpace ? &options.spaceKinds : nullptr;
        bool byDefault = mode == 3;
        // In mode 2 the first container decides for the whole kind, by the children it has before
        // anything is placed: 2 or 4 children choose the defaults, while 0, 1 or 3 choose the
        // zeros.
        if (mode == 2 && !containers.empty()) {
            const size_t children = containers.front()->GetChildList().size();
            byDefault = children != 0 && children % 2 == 0;
        }
        ComponentList placed;
        for (IComponent* candidate : candidates) {
            for (CVisualObject* container : containers) {
                const int result = byDefault ? container->AddChild(candidate, kinds)
                                             : container->AddChild(candidate, kinds, 0, 0, 0);
                if (IsPlaced(result))
                    break;
            }
            if (candidate->GetContainer())
                placed.push_back(candidate);
        }
        ForgetPlaced(rules, candidates, placed);
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            break;
        }
    }
}

// All candidates go to the first container of the kind; further containers of that kind are not
// tried.
void CPlacementRules::PlaceAllKit() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    CollectUnplaced(candidates);
    rules.NextToken(Keyword::IN);
    rules.NextToken(TOKEN_IDENTIFIER);
    VisualObjectList containers;
    CollectContainers(rules.GetTokenText(), containers);
    if (containers.empty())
        return;
    for (IComponent* candidate : candidates)
        containers.front()->AddChild(candidate, nullptr, 0, 0, 0);
}

// The kind is read before the configuration is checked, so the statement is consumed even when
// there is no floor to send to. Only components that the floor accepts leave the run's memory.
void CPlacementRules::SendToFloor() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string kind = rules.GetTokenText();
    Configurator::CConfiguration* configuration = Memory()->GetConfiguration();
    if (!configuration)
        return;
    ComponentList components;
    CollectComponentsOfKind(kind, components);
    for (IComponent* component : components)
        if (IsPlaced(configuration->GetFloor()->AddChild(component, nullptr, 0, 0, 0)))
            rules.RemoveTreeFromMemory(component);
}

// Builds the memory's sorted list from a bracketed list of conditions. Each condition picks from
// what the earlier ones left, so the order of the conditions is the order of the result, and a
// component that meets two of them stands where the first one put it.
void CPlacementRules::SortBy() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    const int how = rules.NextToken(0);
    rules.NextToken(OP_COMMA);
    bool dissolve = false;
    if (rules.NextToken(0) == OP_GT) {
        dissolve = true;
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    ComponentList candidates;
    memory->CollectObjects("COMPONENT", candidates, 3, 1);
    // Installed components are taken out before any condition is read and so never reach the
    // sorted list.
    std::erase_if(candidates, [](IComponent* c) { return c->GetExternalStatus() & Component::INSTALLED; });
    memory->ClearSorted();
    rules.NextToken(OP_OPEN_BRACKET);
    while (!rules.AtEnd()) {
        ComponentList hit;
        FilterByCondition(candidates, hit);
        for (IComponent* component : hit) {
            memory->AddSorted(component);
            std::erase(candidates, component);
        }
        const int code = rules.NextToken(0);
        if (code == OP_COMMA)
            continue;
        // The conditions may stop being read once no candidate is left; the rest of the statement
        // is then skipped. A closing parenthesis that was already read is pushed back instead, as
        // it belongs to the caller.
        if (code != OP_CLOSE_BRACKET && candidates.empty() && code != OP_CLOSE_PAREN)
            rules.SkipToCloseParen();
        else if (code == OP_CLOSE_PAREN)
            rules.PushBack();
        break;
    }
    if (how == Keyword::DENSITY) {
        ComponentList& sorted = memory->GetSorted();
        // The greatest weight per unit comes first. The sort is stable, so components of equal
        // density keep the order the conditions gave them.
        std::stable_sort(sorted.begin(), sorted.end(), [](IComponent* a, IComponent* b) {
            return a->GetWeightPerUnit() > b->GetWeightPerUnit();
        });
    }
    if (dissolve) {
        // The result is built in a list of its own, because the sorted list is still the input
        // while the groups are dissolved.
        ComponentList out;
        DissolveVirtualGroups(memory->GetSorted(), memory, out);
        memory->GetSorted() = out;
    }
}

// Makes bezels one by one and offers each to the kinds in turn, until one finds no place, the
// factory makes none or MAX_BEZELS is reached.
void CPlacementRules::AddBezels() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    rules.NextToken(TOKEN_IDENTIFIER);
    auto* templ = TemplateOfKey(rules.GetTokenText());
    rules.NextToken(Keyword::IN);
    ComponentList possible;
    IComponent* target = AsComponent(memory->GetTargetContainer());
    if (rules.NextToken(0) != Keyword::TARGET_CONTAINER)
        rules.ReportError();
    else if (target)
        target->CollectDescendants(possible, Component::ALL_EXT, Component::ALL_INT);
    // The list of kinds starts here and is read again from this position for each new bezel.
    const CRuleInterpreter::Mark kinds = rules.Remember();
    if (!templ) {
        // No bezel in the catalogue: the kinds are read over, nothing is made.
        rules.SkipToCloseParen();
        return;
    }
    const std::string targetKey = target ? target->GetGlobalId() : std::string();
    for (int made = 0; made < MAX_BEZELS; ++made) {
        rules.Return(kinds);
        IComponent* bezel = Component::CComponentFactory::GetInstance()->CreateBriselObject(
            templ, true, target ? target->GetNommUse() : 1, target ? &targetKey : nullptr);
        if (!bezel) {
            rules.SkipToCloseParen();
            return;
        }
        ComponentList candidates{bezel};
        // Once a kind has taken the bezel the candidates are empty, but the remaining kinds are
        // still read, so the cursor ends behind the list in every round.
        while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd()) {
            rules.NextToken(TOKEN_IDENTIFIER);
            const std::string kind = rules.GetTokenText();
            VisualObjectList containers;
            for (IComponent* each : possible)
                if (each->IsKind(kind, false))
                    containers.push_back(each);
            PlaceOptions options;
            ReadPlaceOptions(options);
            PlaceInto(candidates, containers, options);
        }
        rules.PushBack();
        // A bezel that fits nowhere ends the loop. It never entered the memory, so DestroyDetached
        // is enough and the interpreter has nothing to forget.
        if (!bezel->GetContainer()) {
            DestroyDetached(bezel);
            return;
        }
        // The bezel enters the memory only after PlaceInto, which removes what it places from the
        // memory and would take it out again.
        CRuleRunBudget::Made(bezel);
        memory->AddComponent(bezel);
    }
}

// The identifier leads to a component added earlier, and that one's auxiliary component is the key
// of the shelf's template. If either is not found, nothing is made.
void CPlacementRules::AddShelf() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    IComponent* added = Memory()->FindComponentAdded(rules.GetTokenText());
    if (!added)
        return;
    auto* templ = TemplateOfKey(added->GetAuxComponent());
    if (!templ)
        return;
    if (IComponent* shelf =
            Component::CComponentFactory::GetInstance()->CreateBriselObject(templ, true, 1, nullptr)) {
        // Its parts come out of it and go on their own.
        ComponentList parts;
        // The parts are listed before the extraction, since those it detaches can no longer be
        // reached from the shelf.
        shelf->CollectDescendants(parts, Component::ALL_EXT, Component::ALL_INT);
        for (IComponent* part : parts)
            CRuleRunBudget::Made(part);
        CRuleRunBudget::Made(shelf);
        ExtractIntoMemory(shelf);
    }
}

// Takes a component apart into the memory. The descendants are collected first, because detaching
// cuts the links that the collecting follows. Built-in parts stay attached but still enter the
// memory as objects of their own.
void CPlacementRules::ExtractIntoMemory(IComponent* component) {
    CRuleMemory* memory = Memory();
    ComponentList descendants;
    component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    for (IComponent* child : descendants)
        if (child->GetInternalStatus() != Component::BUILT_IN)
            child->DetachFromContainer();
    for (IComponent* child : descendants) {
        memory->AddComponent(child);
        memory->AddAutoAddedShell(child);
    }
    memory->AddComponent(component);
    memory->AddAutoAddedShell(component);
    // Only the component itself counts as auto-added; its descendants are recorded just as shells.
    memory->AddAutoAdded(component);
}

void CPlacementRules::ExtractBoxContents(IComponent* component) {
    // A copy is walked, because detaching a child changes the container's own list.
    ComponentList children(component->GetChildList());
    for (IComponent* child : children) {
        if (child->IsKind("BOX", false)) {
            const int status = child->GetInternalStatus();
            // Built-in and integrated boxes stay where they are. Boxes are not searched further,
            // detached or not, so a box inside a box stays in it; other children are searched to
            // any depth.
            if (status != Component::BUILT_IN && status != Component::INTEGRATED_IN) {
                child->DetachFromContainer();
                Memory()->AddComponent(child);
            }
            continue;
        }
        ExtractBoxContents(child);
    }
}

void CPlacementRules::Extract() {
    ForEachResultOrKind(&CPlacementRules::ExtractIntoMemory);
}

void CPlacementRules::ExtractBoxes() {
    ForEachResultOrKind(&CPlacementRules::ExtractBoxContents);
}

void CPlacementRules::RemoveContainer() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList components;
    if (!Arguments::ReadComponents(
            rules, {Keyword::RESULT, Keyword::COMP_ADDED, Keyword::COMP_SORTED, Keyword::COMP_TO_DELETE},
            components)) {
        // The token was none of the list words, so it is the start of a condition and must be read
        // again by FilterByCondition.
        rules.PushBack();
        ComponentList candidates;
        Memory()->CollectObjects("COMPONENT", candidates, 3, 53);
        FilterByCondition(candidates, components);
        if (components.empty())
            rules.SkipToCloseParen();
    }
    ComponentList leaving;
    // Installed components stay in their containers, however they were chosen.
    for (IComponent* component : components)
        if (!(component->GetExternalStatus() & Component::INSTALLED))
            leaving.push_back(component);
    // The model changes: the memories walk what they still owe first, unless only racks leave
    // the one area still waiting, which keeps what their walks gave.
    if (!KeepLeavingWhileWaiting(leaving))
        CRuleMemory::FillWaiting();
    for (IComponent* component : leaving)
        component->DetachFromContainer();
}

// A child that leaves its area with no connection changes nothing else a walk of the area
// reads: its own walk, made now, stands in its place when the area's walk is made.
bool CPlacementRules::KeepLeavingWhileWaiting(const ComponentList& leaving) {
    CRuleMemory* memory = Memory();
    if (leaving.empty() || !memory->IsOnlyOneWaiting())
        return false;
    CVisualObject* waiting = memory->GetWaitingSubtree();
    // All components are checked before any is kept, so one that hangs elsewhere or has
    // connections sends the whole list the general way. This relies on the caller detaching only
    // afterwards, while the container can still be compared.
    for (IComponent* component : leaving)
        if (component->GetContainer() != waiting || component->HasConnections())
            return false;
    // A child that cannot be kept leaves the others kept: their walks are still the walk owed.
    return std::all_of(leaving.begin(), leaving.end(),
                       [memory](IComponent* component) { return memory->KeepChildWhileWaiting(component); });
}

} // namespace TSLY::Domain::Rules
