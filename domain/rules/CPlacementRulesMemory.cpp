// Placement rules: moving components between rule memories, and creating components.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CSimpleData.h"
#include "domain/rules/CPlacementRules.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"

#include <algorithm>

namespace TSLY::Domain::Rules {

using Arguments::AsComponent;
using Arguments::TemplateOfKey;

namespace {

// Compares pointers, so two components with equal data still count as different entries.
bool Contains(const ComponentList& list, const IComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

} // namespace

// Memory transfer ------------------------------------------------------------------------------------

void CPlacementRules::TransferObjects(CRuleMemory* from, CRuleMemory* to) {
    // The caller has already read the word OBJECTS, so parsing starts at the open paren. Each way
    // out of this method reads the matching close paren, which leaves the interpreter at the same
    // place whether or not something moved.
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    // NextToken(0) is used where the code itself looks at what came. The RESULT form hands over
    // the result with its tree and takes nothing out of the source, unlike the filtered form
    // below.
    if (rules.NextToken(0) == Keyword::RESULT) {
        if (IComponent* result = from->GetResult())
            CRuleInterpreter::AddComponentAndTree(to, result);
        rules.NextToken(OP_CLOSE_PAREN);
        return;
    }
    // The token just read belongs to the condition, so it goes back before FilterByCondition
    // parses from there.
    rules.PushBack();
    // A separate list of the source's components. The later RemoveObject calls therefore do not
    // disturb a list that is being walked.
    ComponentList objects;
    for (CVisualObject* object : from->GetObjects())
        if (IComponent* component = AsComponent(object))
            objects.push_back(component);
    // With nothing to test, the condition is skipped unread. SkipToCloseParen stops before the
    // paren, which is why a NextToken for it follows.
    if (objects.empty()) {
        rules.SkipToCloseParen();
        rules.NextToken(OP_CLOSE_PAREN);
        return;
    }
    ComponentList kept;
    FilterByCondition(objects, kept);
    // For objects the bracketed part is required: without it nothing moves, even if components met
    // the condition. With no survivors the bracket is not even read, and the skip passes over it.
    if (kept.empty() || rules.NextToken(0) != OP_OPEN_BRACKET) {
        rules.SkipToCloseParen();
        rules.NextToken(OP_CLOSE_PAREN);
        return;
    }
    int code = rules.NextToken(0);
    // Zero means that placement does not matter. An optional PLACED or NOTPLACED comes before the
    // two relations, as in [PLACED, external, internal, AUTO_ADDED]; without it the first word is
    // already the external relation.
    int placement = 0;
    if (code == Keyword::PLACED || code == Keyword::NOTPLACED) {
        placement = code;
        rules.NextToken(OP_COMMA);
        code = rules.NextToken(0);
    }
    const int external = CRuleInterpreter::RelationMask(code);
    rules.NextToken(OP_COMMA);
    const int internal = CRuleInterpreter::RelationMask(rules.NextToken(0));
    // Three states: -1 applies no filter, 1 stands for the word AUTO_ADDED, and 0 for whatever
    // other word follows the comma.
    int autoAdded = -1;
    if (rules.NextToken(0) == OP_COMMA) {
        rules.NextToken(0);
        autoAdded = rules.GetTokenText() == "AUTO_ADDED" ? 1 : 0;
    } else {
        rules.PushBack();
    }
    rules.NextToken(OP_CLOSE_BRACKET);
    ComponentList moved;
    // The tests are joined by "and": a component moves only if it passes placement, both relations
    // and the added-by filter.
    for (IComponent* component : kept) {
        if (placement == Keyword::PLACED && !component->GetContainer())
            continue;
        if (placement == Keyword::NOTPLACED && component->GetContainer())
            continue;
        // Each status must share at least one bit with its mask. A status of 2 passes a mask of 6
        // (2 & 6 = 2) but not a mask of 5 (2 & 5 = 0), and a status of 0 passes none.
        if (!(component->GetExternalStatus() & external) || !(component->GetInternalStatus() & internal))
            continue;
        // The two added-by tests are not opposites: a component whose GetAddedBy is 2 fails both
        // and moves only when the filter is absent.
        if (autoAdded == 1 && component->GetAddedBy() != 1)
            continue;
        if (autoAdded == 0 && component->GetAddedBy() != 0)
            continue;
        moved.push_back(component);
    }
    for (IComponent* component : moved) {
        from->RemoveObject(component);
        to->AddComponent(component);
    }
    rules.NextToken(OP_CLOSE_PAREN);
}

// Works like TransferObjects, but has no RESULT form, and the bracketed relations are optional:
// without them each template that met the condition moves.
void CPlacementRules::TransferTemplates(CRuleMemory* from, CRuleMemory* to) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    if (from->GetTemplates().empty()) {
        rules.SkipToCloseParen();
        rules.NextToken(OP_CLOSE_PAREN);
        return;
    }
    // The survivors go into a list of their own, so removing templates from the source below does
    // not touch the list being walked.
    TemplateList kept;
    FilterTemplatesByCondition(from->GetTemplates(), kept);
    if (rules.NextToken(0) == OP_OPEN_BRACKET) {
        const int external = CRuleInterpreter::RelationMask(rules.NextToken(0));
        rules.NextToken(OP_COMMA);
        const int internal = CRuleInterpreter::RelationMask(rules.NextToken(0));
        rules.NextToken(OP_CLOSE_BRACKET);
        // Keeps a template only if both its statuses share a bit with their masks, the same test
        // as for components.
        std::erase_if(kept, [&](Services::Database::CTComponent* templ) {
            return !(templ->GetExternalStatus() & external) || !(templ->GetInternalStatus() & internal);
        });
    } else {
        rules.PushBack();
    }
    for (auto* templ : kept) {
        from->RemoveTemplate(templ);
        to->AddTemplate(templ);
    }
    rules.NextToken(OP_CLOSE_PAREN);
}

// Reads the source name, the target name and the word for what to move, then hands over that part.
// Most parts are appended to the target and cleared in the source; the target container and the
// configuration are only copied.
void CPlacementRules::TransferMemory() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(0);
    // Copied to a string of its own because the next tokens are read before the name is used.
    const std::string fromName = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    rules.NextToken(0);
    const std::string toName = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    CRuleMemory* from = NamedMemory(fromName);
    CRuleMemory* to = NamedMemory(toName);
    // Both names are checked before leaving, so two unknown names give two reports.
    if (!from)
        rules.ReportCannotTransferMemory(fromName);
    if (!to)
        rules.ReportCannotTransferMemory(toName);
    const int what = rules.NextToken(0);
    // One memory as source and target would append its lists to themselves: nothing moves.
    if (!from || !to || from == to) {
        rules.SkipToCloseParen();
        return;
    }
    switch (what) {
    case Keyword::ALL:
        CRuleInterpreter::TransferAll(from, to);
        return;
    case Keyword::OBJECTS:
        TransferObjects(from, to);
        return;
    case Keyword::TEMPLATES:
        TransferTemplates(from, to);
        return;
    // MODES may carry a parenthesised ALL. Another word there is reported, yet the strings are
    // still moved.
    case Keyword::MODES:
        if (rules.NextToken(0) == OP_OPEN_PAREN) {
            if (rules.NextToken(0) != Keyword::ALL)
                rules.ReportError();
            rules.SkipToCloseParen();
            rules.NextToken(OP_CLOSE_PAREN);
        } else {
            rules.PushBack();
        }
        to->AddArguments(from->GetStrings());
        from->GetStrings().clear();
        return;
    case Keyword::SIMPLE_DATA_OBJECTS:
        for (auto* record : from->GetSimpleData())
            to->AddSimpleData(record);
        from->GetSimpleData().clear();
        return;
    case Keyword::MATCHES:
        to->AddMatches(from->GetMatches());
        from->GetMatches().clear();
        return;
    case Keyword::MESSAGES:
        to->AddMessages(from->GetMessages());
        from->GetMessages().clear();
        return;
    case Keyword::COMP_FROM:
    case Keyword::COMP_TO: {
        // The source end is 1 for COMP_FROM and 2 for COMP_TO. If the source holds no component at
        // that end, the target keeps the one it has.
        const int end = what == Keyword::COMP_FROM ? 1 : 2;
        if (IComponent* component = from->GetConnectionEnd(end)) {
            to->SetConnectionEnd(end, component);
            from->SetConnectionEnd(end, nullptr);
        }
        return;
    }
    case Keyword::COMP_ADDED:
    case Keyword::COMP_SORTED:
    case Keyword::COMP_TO_DELETE:
    case Keyword::COMP_AUTO_ADDED:
    case Keyword::COMP_AUTO_ADDED_SHELL:
    case Keyword::COMP_AUTO_DELETED: {
        // ListOfWord can return null for words it does not serve, so the dereference relies on it
        // knowing each of the six words above. A word added to these cases must be known there
        // too.
        ComponentList& source = *Arguments::ListOfWord(*from, what);
        ComponentList& target = *Arguments::ListOfWord(*to, what);
        // Appends without looking for duplicates: moving [A, B] into [B] gives [B, A, B]. Source
        // and target must be different lists, which the from == to test above ensures.
        target.insert(target.end(), source.begin(), source.end());
        source.clear();
        return;
    }
    // This and CONFIGURATION leave the source as it is. A null value is passed on too and replaces
    // what the target had.
    case Keyword::TARGET_CONTAINER:
        to->SetTargetContainer(from->GetTargetContainer());
        return;
    case Keyword::CONFIGURATION:
        to->SetConfiguration(from->GetConfiguration());
        return;
    // An unknown word moves nothing and is not reported.
    default:
        return;
    }
}

// Takes components out of the lists of one memory. The components themselves are not deleted here;
// DeleteCompList does that.
void CPlacementRules::RemoveMemory() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = ReadMemoryArgument(true);
    if (!memory)
        return;
    const int code = rules.NextToken(0);
    // The flag decides whether the auto-added list is cleaned as well: RESULT and COMP_ADDED ask
    // for it, while COMP_TO_DELETE and a kind name leave that list alone.
    auto removeEverywhere = [memory](IComponent* component, bool autoAdded) {
        if (autoAdded)
            memory->RemoveAutoAdded(component);
        memory->RemoveAutoDeleted(component);
        memory->RemoveSorted(component);
        memory->RemoveObjectTree(component);
    };
    auto removeShells = [memory](IComponent* component) {
        ComponentList tree;
        component->CollectDescendants(tree, Component::ALL_EXT, Component::ALL_INT);
        // The component is added by hand so that its own shell entry goes along with those of its
        // descendants.
        tree.push_back(component);
        for (IComponent* each : tree)
            memory->RemoveAutoAddedShell(each);
    };
    if (code == Keyword::RESULT) {
        if (IComponent* result = memory->GetResult()) {
            removeEverywhere(result, true);
            removeShells(result);
        }
    } else if (code == Keyword::COMP_ADDED) {
        ComponentList& added = memory->GetComponentsAdded();
        // The list is emptied as it is worked through: each pass takes the front entry out first,
        // so the loop moves on whatever the removals below do.
        while (!added.empty()) {
            IComponent* component = added.front();
            added.erase(added.begin());
            // A kit takes its associated components along, so they leave the object, sorted and
            // automatic lists with it. Shell entries are removed for the tree of the listed
            // component only.
            ComponentList group{component};
            if (component->IsKind("KIT", false))
                for (IComponent* member : component->GetAssociatedComponents(true))
                    group.push_back(member);
            for (IComponent* each : group)
                removeEverywhere(each, true);
            removeShells(component);
        }
    } else if (code == Keyword::COMP_TO_DELETE) {
        // The to-delete list is walked directly, so removeEverywhere must not be extended to
        // change that list.
        for (IComponent* component : memory->GetComponentsToDelete())
            removeEverywhere(component, false);
    } else if (code == TOKEN_IDENTIFIER) {
        // An identifier is taken as a kind. The matches are gathered in a separate list first,
        // since the removals change the memory they came from.
        ComponentList kind;
        memory->CollectObjects(rules.GetTokenText(), kind, Component::ALL_EXT, Component::ALL_INT);
        for (IComponent* component : kind)
            removeEverywhere(component, false);
    } else {
        rules.ReportError();
    }
}

// Adds to the objects of a memory what that same memory already refers to through its result, a
// component list or its target container.
void CPlacementRules::SetMemory() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = ReadMemoryArgument(true);
    if (!memory)
        return;
    switch (rules.NextToken(0)) {
    case Keyword::RESULT:
        CRuleInterpreter::AddComponentAndTree(memory, memory->GetResult());
        return;
    case Keyword::COMP_ADDED:
        // Walks a copy, so the loop stays valid even if adding a tree changes the memory's own
        // list. The auto-added case does the same.
        for (IComponent* component : ComponentList(memory->GetComponentsAdded()))
            CRuleInterpreter::AddTreeToMemory(memory, component);
        return;
    case Keyword::COMP_AUTO_ADDED:
        for (IComponent* component : ComponentList(memory->GetAutoAdded()))
            CRuleInterpreter::AddTreeToMemory(memory, component);
        return;
    case Keyword::TARGET_CONTAINER: {
        CVisualObject* target = memory->GetTargetContainer();
        if (!target)
            return;
        // The container goes in ahead of its descendants; LoadConfigArea adds its area last.
        memory->AddComponent(target);
        ComponentList descendants;
        target->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        for (IComponent* child : descendants)
            memory->AddComponent(child);
        return;
    }
    default:
        rules.ReportError();
        return;
    }
}

// Puts a whole area, meaning the area object and its descendants, into the named memory.
void CPlacementRules::LoadConfigArea() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = ReadMemoryArgument(true);
    if (!memory)
        return;
    rules.NextToken(0);
    const std::string word = rules.GetTokenText();
    // The configuration comes from the current memory, not from the one named in the rule, which
    // only receives the components.
    Configurator::CConfiguration* configuration = Memory()->GetConfiguration();
    CVisualObject* area = nullptr;
    // UNCONFIGURED needs an active model context but no configuration. Without a context the area
    // stays null and the method ends with no report.
    if (word == "UNCONFIGURED") {
        Component::IModelContext* context = Component::IModelContext::GetActive();
        area = context ? context->GetUnConfigured() : nullptr;
    } else if (configuration && word == "SUITE") {
        area = configuration->GetSuite();
    } else if (configuration && word == "FLOOR") {
        area = configuration->GetFloor();
    } else {
        rules.ReportError();
    }
    if (!area)
        return;
    ComponentList descendants;
    area->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    for (IComponent* child : descendants)
        memory->AddComponent(child);
    memory->AddComponent(area);
}

// Empties one of the two deletion lists back into the objects of the same memory, each component
// with its tree.
void CPlacementRules::RestoreComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = ReadMemoryArgument(false);
    if (!memory)
        return;
    // The words in braces limit the lookup, so another list word gives null and is reported
    // instead of being emptied.
    ComponentList* list = Arguments::ListOfWord(*memory, rules.NextToken(0),
                                                {Keyword::COMP_TO_DELETE, Keyword::COMP_AUTO_DELETED});
    if (!list) {
        rules.ReportError();
        return;
    }
    while (!list->empty()) {
        IComponent* component = list->front();
        // The entry leaves the deletion list before its tree is added back, so the component is
        // not both pending deletion and restored through this entry.
        list->erase(list->begin());
        CRuleInterpreter::AddTreeToMemory(memory, component);
    }
}

// The configuration is taken from the current memory, even when the caller works on the lists of
// another one.
void CPlacementRules::DeleteFromDocument(IComponent* component) {
    Configurator::CLocator::DeleteAutoRemoved(Memory()->GetConfiguration(), component);
}

// Deletes the auto-added components by recursion, one list entry per call. If the front entry has
// a child that is not a BOX, the rest of the list is deleted before that child is handled. For [A,
// B], where A holds such a child, B goes first, then the child is sorted out, then A goes. If A
// has no such child, A goes first and the last line continues with B.
void CPlacementRules::DeleteAutoAddedList(CRuleMemory* memory) {
    ComponentList& list = memory->GetAutoAdded();
    if (list.empty())
        return;
    IComponent* component = list.front();
    // Must happen before the recursion, which would otherwise meet the same front entry again and
    // never end.
    list.erase(list.begin());
    memory->RemoveComponentAdded(component);
    memory->RemoveSorted(component);
    memory->RemoveObjectTree(component);
    // A copy, because detaching children and deleting the other entries can both change the live
    // child list.
    const ComponentList children(component->GetChildList());
    // Ensures that the rest of the list is handled once in this call, either inside the loop or
    // after it.
    bool restDone = false;
    for (IComponent* child : children) {
        if (!child->IsKind("BOX", false) && !restDone) {
            DeleteAutoAddedList(memory);
            restDone = true;
        }
        // A child deleted with one of the others is no longer held here.
        if (!Contains(component->GetChildList(), child))
            continue;
        // Built-in, integrated and auto-added shell children stay attached and go with the parent.
        // Other children are detached and put back into memory as objects, so they outlive it.
        const int status = child->GetInternalStatus();
        // Does two jobs: it drops the shell entry and tells whether there was one. It therefore
        // has to run for each child, not just when the status tests need it.
        const bool shell = memory->RemoveAutoAddedShell(child);
        if (status != Component::BUILT_IN && status != Component::INTEGRATED_IN && !shell) {
            child->DetachFromContainer();
            memory->AddComponent(child);
        }
    }
    // The interpreter drops its references before the deletion, so it is not left holding a
    // component that is gone.
    m_pInterpreter->ForgetComponent(component);
    DeleteFromDocument(component);
    if (!restDone)
        DeleteAutoAddedList(memory);
}

// COMP_AUTO_ADDED goes through DeleteAutoAddedList, which keeps independent children.
// COMP_AUTO_DELETED deletes each listed component without detaching its children first.
void CPlacementRules::DeleteCompList() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = ReadMemoryArgument(true);
    if (!memory)
        return;
    const int code = rules.NextToken(0);
    if (code == Keyword::COMP_AUTO_ADDED) {
        DeleteAutoAddedList(memory);
        return;
    }
    if (code != Keyword::COMP_AUTO_DELETED) {
        rules.ReportError();
        return;
    }
    ComponentList& list = memory->GetAutoDeleted();
    while (!list.empty()) {
        IComponent* component = list.front();
        list.erase(list.begin());
        memory->RemoveComponentAdded(component);
        memory->RemoveAutoAdded(component);
        memory->RemoveSorted(component);
        memory->RemoveObjectTree(component);
        // The tree is collected while the component still exists, so that the shell entries of its
        // descendants can be dropped before the deletion.
        ComponentList tree;
        component->CollectDescendants(tree, Component::ALL_EXT, Component::ALL_INT);
        tree.push_back(component);
        for (IComponent* each : tree)
            memory->RemoveAutoAddedShell(each);
        m_pInterpreter->ForgetComponent(component);
        DeleteFromDocument(component);
    }
}

// Component creation ---------------------------------------------------------------------------------

void CPlacementRules::AddToMemory() {
    // Creates a component from a catalogue key, optionally modelled on a reference named after
    // USE, and registers it as auto-added.
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    auto* templ = TemplateOfKey(rules.GetTokenText());
    IComponent* reference = nullptr;
    const int code = rules.NextToken(0);
    if (code == Keyword::USE) {
        const int which = rules.NextToken(0);
        bool known = false;
        // Only these three words can name a reference. Another word is reported, but creation goes
        // on without a reference.
        if (which == Keyword::RESULT || which == Keyword::COMP_ADDED || which == Keyword::TARGET_CONTAINER)
            reference = ReadNamedComponent(which, false, known);
        else
            rules.ReportError();
    } else if (code == OP_CLOSE_PAREN) {
        // No USE part was given. The paren goes back because the caller expects to read it.
        rules.PushBack();
    } else {
        rules.ReportError();
        rules.SkipToCloseParen();
        return;
    }
    // Checked only after the arguments are read, so an unknown key does not leave the interpreter
    // in the middle of the statement.
    if (!templ)
        return;
    // With a reference, the new component takes over its nomm use and global id. Without one it
    // gets 1 and a null key pointer, not a pointer to an empty string.
    const int nomm = reference ? reference->GetNommUse() : 1;
    const std::string key = reference ? reference->GetGlobalId() : std::string();
    IComponent* component = Component::CComponentFactory::GetInstance()->CreateBriselObject(
        templ, true, nomm, reference ? &key : nullptr);
    AddAutoAddedToMemory(component);
}

// Duplicates the first added component a given number of times and registers each copy as
// auto-added.
void CPlacementRules::CloneComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* source = nullptr;
    if (rules.NextToken(0) == Keyword::COMP_ADDED) {
        const ComponentList& added = Memory()->GetComponentsAdded();
        source = added.empty() ? nullptr : added.front();
    } else {
        // Parsing continues after the report, so the comma and the count are still consumed before
        // the method gives up.
        rules.ReportError();
    }
    rules.NextToken(OP_COMMA);
    // A count of zero or less makes no copies, since the loop does not start.
    const int count = rules.ReadIntValue(nullptr);
    if (!source)
        return;
    // The clipboard's own copy road (its in-memory payload); the system clipboard is never touched.
    for (int i = 0; i < count; ++i) {
        IComponent* copy = Component::CComponentFactory::GetInstance()->DuplicateComponent(source, 1);
        // One failed copy ends the loop; the copies made before it stay registered.
        if (!copy)
            return;
        AddAutoAddedToMemory(copy);
    }
}

// Deletes a number of automatically added components that share the global id of the first
// component marked for deletion.
void CPlacementRules::DeleteClonedComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    IComponent* component = nullptr;
    if (rules.NextToken(0) == Keyword::COMP_TO_DELETE) {
        const ComponentList& list = memory->GetComponentsToDelete();
        component = list.empty() ? nullptr : list.front();
    } else {
        rules.ReportError();
    }
    rules.NextToken(OP_COMMA);
    const int count = rules.ReadIntValue(nullptr);
    if (!component)
        return;
    // The marked component comes first, so it is also the first to go if it was itself added
    // automatically.
    ComponentList candidates{component};
    const std::string key = component->GetGlobalId();
    for (CVisualObject* object : memory->GetObjects())
        if (IComponent* other = AsComponent(object);
            other && other != component && other->GetGlobalId() == key)
            candidates.push_back(other);
    ComponentList copies;
    // Components not added automatically are never chosen here, not even the marked one.
    for (IComponent* candidate : candidates)
        if (candidate->GetAddedBy() == 1)
            copies.push_back(candidate);
    // All or nothing: with 2 copies and a count of 3 none is chosen, while with 3 copies and a
    // count of 2 the first two in list order are.
    if (static_cast<int>(copies.size()) >= count && count > 0)
        for (int i = 0; i < count; ++i) {
            copies[static_cast<size_t>(i)]->DetachFromContainer();
            memory->AddAutoDeleted(copies[static_cast<size_t>(i)]);
        }
    // Empties the whole auto-deleted list, including entries that were there before this call, and
    // does so even when no copy was chosen above.
    ComponentList& list = memory->GetAutoDeleted();
    while (!list.empty()) {
        IComponent* gone = list.front();
        list.erase(list.begin());
        memory->RemoveComponentAdded(gone);
        memory->RemoveAutoAdded(gone);
        memory->RemoveSorted(gone);
        memory->RemoveObjectTree(gone);
        m_pInterpreter->ForgetComponent(gone);
        DeleteFromDocument(gone);
    }
}

// Looks up catalogue parts of a category that fit the first added component, narrows them by the
// rule's condition and creates at most one of them.
void CPlacementRules::CreateCompatibleComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* component = nullptr;
    if (rules.NextToken(0) == Keyword::COMP_ADDED) {
        const ComponentList& added = Memory()->GetComponentsAdded();
        component = added.empty() ? nullptr : added.front();
    } else {
        rules.ReportError();
    }
    if (!component) {
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    // An empty kind later means that no USE_STANDARD part was given. This optional part names a
    // kind and the properties in which the new part has to match an existing one.
    std::string standardKind;
    StringList names;
    if (rules.NextToken(0) == Keyword::USE_STANDARD) {
        rules.NextToken(OP_OPEN_PAREN);
        rules.NextToken(TOKEN_IDENTIFIER);
        standardKind = rules.GetTokenText();
        rules.NextToken(OP_COMMA);
        ReadPropertyNames(names);
        rules.NextToken(OP_CLOSE_PAREN);
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string category = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    // The catalogue's parts of the category compatible with the component and its insides.
    std::vector<Services::Database::CTXmlBase*> rows;
    const Services::Database::CTComponent* own = component->GetTemplate();
    Configurator::CFinder::GetInstance()->GetCategoryComponents(
        component, category, rows, own != nullptr && own->GetNomenclature() != 0);
    TemplateList candidates;
    for (auto* row : rows)
        if (auto* templ = dynamic_cast<Services::Database::CTComponent*>(row))
            candidates.push_back(templ);
    TemplateList kept;
    FilterTemplatesByCondition(candidates, kept);
    Services::Database::CTComponent* chosen = nullptr;
    if (!standardKind.empty()) {
        ComponentList descendants;
        component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        // The standard is the first descendant that is both of the given kind and associated.
        auto standard = std::find_if(descendants.begin(), descendants.end(), [&](IComponent* child) {
            return child->IsKind(standardKind, false) && child->IsAssociated();
        });
        if (standard != descendants.end()) {
            // Read with the same names in the same order as the template values below, so that
            // position i in both lists is the same property.
            const StringList values = GetPropertyValues(*standard, names);
            for (auto* templ : kept) {
                StringList own;
                for (const std::string& name : names) {
                    std::string type;
                    std::string text;
                    GetTemplateProperty(templ, name, type, text);
                    // Pushed even if the lookup left the text empty; skipping it would shift the
                    // later values against those of the standard.
                    own.push_back(text);
                }
                if (SameLeadingValues(values, own)) {
                    chosen = templ;
                    // The first match in the order of the kept list wins. If no standard or no
                    // match is found, chosen stays null and nothing is created; there is no
                    // fallback to the first kept template.
                    break;
                }
            }
        }
    } else if (!kept.empty()) {
        // Without a standard the first template that met the condition is taken, so the order in
        // which the finder returns its rows decides the result.
        chosen = kept.front();
    }
    if (chosen)
        AddAutoAddedToMemory(
            Component::CComponentFactory::GetInstance()->CreateBriselObject(chosen, true, 1, nullptr));
}

} // namespace TSLY::Domain::Rules
