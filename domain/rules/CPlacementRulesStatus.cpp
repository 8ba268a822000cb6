// The status, selection and configuration built-ins.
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

// Functions ---------------------------------------------------------------------------------------

bool CPlacementRules::NotPlaced() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList objects;
    Memory()->CollectObjects("COMPONENT", objects, 7, 61);
    // With nothing to test, the rest of the arguments is passed over by hand. SkipToCloseParen
    // gives the closing parenthesis back, because CRuleInterpreter::FunctionCall reads it after
    // the built-in returns.
    if (objects.empty()) {
        rules.SkipToCloseParen();
        return false;
    }
    ComponentList kept;
    FilterByCondition(objects, kept);
    // A component without a container counts as not placed; one such match is enough, and an empty
    // list gives false.
    return std::any_of(kept.begin(), kept.end(), [](IComponent* c) { return !c->GetContainer(); });
}

// CRuleInterpreter::CallFunction treats this built-in as one that only reads, so an owed subtree
// walk may still be waiting while it runs. A change to the model made here would come before that
// walk and could alter what it finds.
bool CPlacementRules::NotPlacedComponentAdded() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const ComponentList& added = Memory()->GetComponentsAdded();
    if (added.empty()) {
        rules.SkipToCloseParen();
        return false;
    }
    ComponentList kept;
    FilterByCondition(added, kept);
    return std::any_of(kept.begin(), kept.end(), [](IComponent* c) { return !c->GetContainer(); });
}

bool CPlacementRules::ComponentAdded() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const ComponentList added = Memory()->GetComponentsAdded();
    if (added.empty()) {
        rules.SkipToCloseParen();
        return false;
    }
    ComponentList kept;
    FilterByCondition(added, kept);
    // An optional second argument, EMPTY, narrows the matches to those that FilterBuiltInOnly lets
    // through. Another word after the comma is reported, but the matches of the condition still
    // decide the result.
    if (rules.NextToken(0) == OP_COMMA) {
        if (rules.NextToken(0) == Keyword::EMPTY) {
            ComponentList empty;
            FilterBuiltInOnly(kept, empty);
            kept.swap(empty);
        } else {
            rules.ReportError();
        }
    } else {
        // The token read to look for a comma belongs to the caller, which expects the closing
        // parenthesis next.
        rules.PushBack();
    }
    return !kept.empty();
}

bool CPlacementRules::ComponentToDelete() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList kept;
    FilterByCondition(Memory()->GetComponentsToDelete(), kept);
    ComponentList first;
    if (!kept.empty())
        first.push_back(kept.front());
    bool result = !first.empty();
    // CheckAdjacent stands to the left of && so that it runs even when nothing matched; with the
    // operands swapped the call would be skipped and the text after the comma left unread.
    if (rules.NextToken(0) == OP_COMMA)
        result = CheckAdjacent(first) && result;
    else
        rules.PushBack();
    return result;
}

bool CPlacementRules::ComponentSelected() {
    return m_pInterpreter->ComponentCondition(Memory()->GetSelected(), false);
}

bool CPlacementRules::SlotContainer() {
    IComponent* host = Configurator::CFinder::GetInstance()->GetBoardHost(Memory()->GetSelected());
    // The condition comes first so that its text is read even when there is no host. A null host
    // then makes the answer false, whatever the condition said about it.
    return m_pInterpreter->ComponentCondition(host, false) && host;
}

bool CPlacementRules::ComponentStatus() {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != Keyword::COMP_ADDED) {
        rules.ReportError();
        rules.SkipToCloseParen();
        return false;
    }
    rules.NextToken(OP_COMMA);
    const int external = CRuleInterpreter::RelationMask(rules.NextToken(0));
    rules.NextToken(OP_COMMA);
    const int internal = CRuleInterpreter::RelationMask(rules.NextToken(0));
    const ComponentList& added = Memory()->GetComponentsAdded();
    // Tested only after both masks are read, so that the cursor ends in the same place whether or
    // not a component was added.
    if (added.empty() || !added.front())
        return false;
    // One shared bit per mask is enough, but both masks need one: a status of 4 against a mask of
    // 6 leaves 4 and passes, against a mask of 3 it leaves 0 and fails.
    return (added.front()->GetExternalStatus() & external) && (added.front()->GetInternalStatus() & internal);
}

bool CPlacementRules::TargetContainer() {
    CRuleInterpreter& rules = *m_pInterpreter;
    IComponent* target = AsComponent(Memory()->GetTargetContainer());
    const bool holds = rules.ComponentCondition(target, false) && target;
    // The bracketed property test is optional. When present, its answer replaces that of the
    // condition, which must already hold.
    if (rules.NextToken(0) != OP_OPEN_BRACKET) {
        rules.PushBack();
        return holds;
    }
    // Since holds includes the null test, CompareTypedValues below gets a real component. The skip
    // counts the property's own parentheses, so it stops at the one that closes the built-in.
    if (!holds) {
        rules.SkipToCloseParen();
        return false;
    }
    rules.NextToken(Builtin::PROPERTY);
    rules.NextToken(OP_OPEN_PAREN);
    const bool property = rules.CompareTypedValues(target);
    rules.NextToken(OP_CLOSE_BRACKET);
    return property;
}

bool CPlacementRules::IsImported() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    ComponentList objects;
    CollectComponentsOfKind(rules.GetTokenText(), objects);
    Configurator::CFinder* finder = Configurator::CFinder::GetInstance();
    return std::any_of(objects.begin(), objects.end(),
                       [finder](IComponent* c) { return finder->IsOutsideRackMode(c); });
}

bool CPlacementRules::Preference() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(0);
    const Configurator::CRackPreferencesDlg* preferences = RackPreferences();
    return preferences && preferences->IsOptionSet(rules.GetTokenText());
}

bool CPlacementRules::IsDepicted() {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != Keyword::RESULT)
        return false;
    // ForEachStatement sets this record at each turn over SIMPLE_DATA; with no record the answer
    // is false.
    const Configurator::CSimpleData* record = Memory()->GetResultRecord();
    return record && record->IsMounted();
}

bool CPlacementRules::CountUsUsed() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList objects;
    Memory()->CollectObjects("COMPONENT", objects, Component::ALL_EXT, Component::ALL_INT);
    ComponentList kept;
    FilterByCondition(objects, kept);
    int units = 0;
    // Components without a template add nothing. Heights of 2, 2 and 1 give 5, and with no match 0
    // is compared, since CompareInt still has to read the rest of the arguments.
    for (IComponent* component : kept)
        if (component->GetTemplate())
            units += component->GetTemplate()->GetHeightUnits();
    return rules.CompareInt(units, nullptr);
}

bool CPlacementRules::SelectedComponentsCompatible() {
    CRuleMemory* memory = Memory();
    IComponent* target = AsComponent(memory->GetTargetContainer());
    IComponent* added = memory->FindComponentAdded("COMPONENT");
    if (!memory->GetTargetContainer() || !added)
        return false;
    ComponentList candidates;
    // The target container need not be a component; then only its descendants are candidates and
    // nomm stays 0.
    if (target)
        candidates.push_back(target);
    memory->GetTargetContainer()->CollectDescendants(candidates, Component::ALL_EXT, Component::ALL_INT);
    const int nomm = target && target->GetTemplate() ? target->GetTemplate()->GetNomenclature() : 0;
    Services::Database::CDatabase* database = Services::Database::CDatabase::GetInstance();
    for (IComponent* candidate : candidates)
        if (database->IsCompatible(candidate->GetGlobalId(), added->GetGlobalId(), nomm))
            return true;
    return false;
}

bool CPlacementRules::UpgradeComponent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    if (rules.NextToken(0) != Keyword::COMP_AUTO_ADDED) {
        rules.ReportError();
        rules.SkipToCloseParen();
        return false;
    }
    rules.NextToken(OP_COMMA);
    ComponentList added;
    ReadAutoAddedCandidates(added);
    if (added.empty()) {
        rules.SkipToCloseParen();
        return false;
    }
    IComponent* old = added.front();
    rules.NextToken(OP_COMMA);
    rules.NextToken(TOKEN_IDENTIFIER);
    auto* templ = TemplateOfKey(rules.GetTokenText());
    if (!templ)
        return false;
    IComponent* fresh =
        Component::CComponentFactory::GetInstance()->CreateBriselObject(templ, true, 1, nullptr);
    if (!fresh)
        return false;
    // Registered with the run's budget before a step that can still fail, so the component is
    // known there on both ways out.
    CRuleRunBudget::Made(fresh);
    fresh->SetAddedBy(1);
    CVisualObject* holder = old->GetContainer();
    auto* container = AsComponent(holder);
    // The memory follows the model: the new tree is entered and the old one taken out only after
    // ReplaceChild answers PLACE_DONE.
    if (container && container->ReplaceChild(old, fresh) == Component::PLACE_DONE) {
        CRuleInterpreter::AddTreeToMemory(memory, fresh);
        memory->AddAutoAdded(fresh);
        rules.RemoveTreeFromMemory(old);
        memory->AddAutoDeleted(old);
        return true;
    }
    // The replacement failed or was not tried, so the new component goes to the deleted list. The
    // old one is put back only if it lost its container on the way; when holder is no component,
    // it was not touched.
    memory->AddAutoDeleted(fresh);
    if (holder && !old->GetContainer())
        holder->AddChild(old, nullptr, 0, 0, 0);
    return false;
}

// Procedures --------------------------------------------------------------------------------------

void CPlacementRules::SetTargetContainer() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    bool use = false;
    IComponent* chosen = nullptr;
    // An optional "USE which," prefix picks the component from which the new target is looked up.
    if (rules.NextToken(0) == Keyword::USE) {
        use = true;
        const int which = rules.NextToken(0);
        if (which == Keyword::COMP_TO_DELETE) {
            if (!memory->GetComponentsToDelete().empty())
                chosen = memory->GetComponentsToDelete().front();
        } else if (which == Keyword::TARGET_CONTAINER) {
            chosen = AsComponent(memory->GetTargetContainer());
        } else {
            rules.ReportError();
        }
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    const int code = rules.NextToken(0);
    if (code == Keyword::RESULT) {
        // RESULT is stored even if it is null, while the other forms leave the old target in place
        // when they find nothing.
        memory->SetTargetContainer(memory->GetResult());
        return;
    }
    CVisualObject* found = nullptr;
    if (code == TOKEN_IDENTIFIER || code == OP_NOT) {
        // After USE the identifier is passed to GetContainer of the chosen component. Without USE
        // the token is the start of a condition and must be given back before FirstMatchingObject
        // reads it.
        if (use) {
            found = chosen ? chosen->GetContainer(rules.GetTokenText()) : nullptr;
        } else {
            rules.PushBack();
            found = FirstMatchingObject();
        }
    } else if (code == Keyword::EXTERNAL_COMPONENT && use) {
        found = Configurator::CFinder::GetInstance()->GetHostComponent(chosen);
    } else {
        rules.ReportError();
    }
    if (found)
        memory->SetTargetContainer(found);
}

void CPlacementRules::SetComponentAdded() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(0);
    CRuleMemory* named = NamedMemory(rules.GetTokenText());
    // The first argument names the memory that receives the component, while the component itself
    // is looked up in the current one; an unknown name makes the statement do nothing.
    if (!named) {
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    const int code = rules.NextToken(0);
    IComponent* component = nullptr;
    if (code == Keyword::RESULT) {
        component = Memory()->GetResult();
    } else if (code == TOKEN_IDENTIFIER || code == OP_NOT) {
        rules.PushBack();
        component = FirstMatchingObject();
    } else {
        rules.ReportError();
        rules.SkipToCloseParen();
        return;
    }
    if (component)
        named->AddComponentAdded(component);
}

void CPlacementRules::AddToMemoryParent() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = Memory();
    const int code = rules.NextToken(0);
    IComponent* component = nullptr;
    if (code == Keyword::COMP_TO_DELETE) {
        if (!memory->GetComponentsToDelete().empty())
            component = memory->GetComponentsToDelete().front();
    } else if (code == Keyword::TARGET_CONTAINER) {
        component = AsComponent(memory->GetTargetContainer());
    } else if (code == TOKEN_IDENTIFIER || code == OP_NOT) {
        rules.PushBack();
        component = FirstMatchingObject();
    } else {
        rules.ReportError();
    }
    // Read even when no component was found, to keep the cursor in step with the statement.
    rules.NextToken(OP_COMMA);
    rules.NextToken(TOKEN_IDENTIFIER);
    if (component)
        memory->AddComponent(component->GetContainer(rules.GetTokenText()));
}

void CPlacementRules::AddCompatible() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_STRING);
    const auto* compatible =
        Services::Database::CDatabase::GetInstance()->GetCompPtrList(rules.GetTokenText());
    TemplateList candidates;
    if (compatible)
        for (const auto& row : *compatible) {
            auto* templ = dynamic_cast<Services::Database::CTComponent*>(row.get());
            if (templ && templ->GetValue("active") == "true" && templ->GetInternalStatus() != 4)
                candidates.push_back(templ);
        }
    if (candidates.empty()) {
        rules.SkipToCloseParen();
        return;
    }
    // Each condition after a comma is tested against the full candidate list, not against the
    // previous matches, so the conditions add up like an "or" and a template that meets two of
    // them is passed to AddTemplate twice.
    while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd()) {
        TemplateList kept;
        FilterTemplatesByCondition(candidates, kept);
        for (auto* templ : kept)
            Memory()->AddTemplate(templ);
    }
    rules.PushBack();
}

void CPlacementRules::AddAllOption() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    CollectUnplaced(candidates);
    rules.NextToken(Keyword::IN);
    bool known = false;
    IComponent* owner = ReadNamedComponent(rules.NextToken(0), false, known);
    if (owner && known)
        owner->AdoptComponents(candidates);
}

} // namespace TSLY::Domain::Rules
