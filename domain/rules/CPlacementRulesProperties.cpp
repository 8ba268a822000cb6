// The placement built-ins' readers of catalogue properties, the status setter, the bay count and
// the memory's model.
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

// Properties, statuses and bays ------------------------------------------------------------------

bool CPlacementRules::ReadPropertyNames(StringList& names) {
    // Reads "PROPERTIES ( name , name ... )" and appends the names in their order. Between the
    // parentheses, any token that is neither a comma nor the closing one is taken as a name. Names
    // already in the list are kept.
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != Keyword::PROPERTIES) {
        rules.ReportError();
        return false;
    }
    rules.NextToken(OP_OPEN_PAREN);
    while (!rules.AtEnd()) {
        const int code = rules.NextToken(0);
        if (code == OP_CLOSE_PAREN)
            break;
        if (code == OP_COMMA)
            continue;
        names.push_back(rules.GetTokenText());
    }
    return true;
}

// Gives exactly one value for each name, in the same order, so two results for the same names can
// be compared position by position. The strings are new in each round, so no value carries over to
// the next name.
StringList CPlacementRules::GetPropertyValues(IComponent* component, const StringList& names) const {
    StringList values;
    for (const std::string& name : names) {
        std::string type;
        std::string text;
        GetComponentProperty(component, name, type, text);
        values.push_back(text);
    }
    return values;
}

// Only as many values as the shorter list has are compared: "a, b" matches "a", but not "b". An
// empty list matches nothing, not even another empty one.
bool CPlacementRules::SameLeadingValues(const StringList& left, const StringList& right) {
    if (left.empty() || right.empty())
        return false;
    const size_t count = std::min(left.size(), right.size());
    return std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(count), right.begin());
}

// Reads "( INTERN , value )" or "( EXTERN , value )" and sets that status. Without a component the
// clause is still read to its end; with another first word it is skipped and nothing is set.
void CPlacementRules::ReadStatus(IComponent* component) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    const int which = rules.NextToken(0);
    if (which == Keyword::INTERN || which == Keyword::EXTERN) {
        rules.NextToken(OP_COMMA);
        const int value = rules.ReadIntValue(component);
        if (component) {
            if (which == Keyword::INTERN)
                component->SetInternalStatus(value);
            else
                component->SetExternalStatus(value);
        }
    }
    rules.SkipToCloseParen();
    rules.NextToken(OP_CLOSE_PAREN);
}

// The three keywords give 2, 3 or 4. Any other code, such as the 0 that PlaceAllRotate passes,
// gives the quantity of the rack preferences, or 0 without them.
int CPlacementRules::ReadBays(int code) const {
    switch (code) {
    case Keyword::TWO_BAYS:
        return 2;
    case Keyword::THREE_BAYS:
        return 3;
    case Keyword::FOUR_BAYS:
        return 4;
    default:
        break;
    }
    const Configurator::CRackPreferencesDlg* preferences = RackPreferences();
    return preferences ? preferences->GetBayQty() : 0;
}

// A configuration in the memory decides alone, even if it has no preferences to give; the active
// model context is asked only when there is no configuration.
Configurator::CRackPreferencesDlg* CPlacementRules::RackPreferences() const {
    if (const Configurator::CConfiguration* configuration = Memory()->GetConfiguration())
        return configuration->GetRackPreferencesDlg();
    const Component::IModelContext* context = Component::IModelContext::GetActive();
    return context ? context->GetRackPreferencesDlg() : nullptr;
}

// Components with equal values for the names form a group, and a group passes if its size is a
// multiple of the quantity. For values A, A, B and a quantity of 2, A passes with 2 and B fails
// with 1, so the result is false if all must match and true otherwise.
bool CPlacementRules::CheckGrouping(const ComponentList& found, const StringList& names, int quantity,
                                    bool allMatching) {
    // A quantity of 0 must stop here, as the remainder below would divide by it.
    if (found.empty() || quantity <= 0)
        return false;
    for (IComponent* component : found) {
        const StringList own = GetPropertyValues(component, names);
        const auto count = std::count_if(found.begin(), found.end(), [&](IComponent* other) {
            return GetPropertyValues(other, names) == own;
        });
        const bool multiple = count % quantity == 0;
        if (allMatching && !multiple)
            return false;
        if (!allMatching && multiple)
            return true;
    }
    // Reaching this point means that every group passed if all had to match, or that none did if
    // one was enough.
    return allMatching;
}

// Memory and model --------------------------------------------------------------------------------

void CPlacementRules::AddAutoAddedToMemory(IComponent* component) {
    if (!component)
        return;
    // The tree enters the memory whole and nothing is detached, unlike in ExtractIntoMemory. The
    // top component is recorded as auto-added, and it and all its descendants as shells.
    CRuleMemory* memory = Memory();
    CRuleRunBudget::Made(component);
    component->SetAddedBy(1);
    CRuleInterpreter::AddTreeToMemory(memory, component);
    memory->AddAutoAdded(component);
    memory->AddAutoAddedShell(component);
    ComponentList descendants;
    component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    for (IComponent* child : descendants)
        memory->AddAutoAddedShell(child);
}

bool CPlacementRules::DestroyComponent(IComponent* component) {
    if (!component)
        return true;
    // The interpreter must drop its references while the component still exists; after the next
    // call the pointer may no longer be used.
    m_pInterpreter->ForgetComponent(component);
    return DestroyDetached(component);
}

// For components that the interpreter does not hold; DestroyComponent is the way for the others.
// The garbage collector and the run's budget forget the component before it is deleted, so neither
// keeps a pointer to freed memory.
bool CPlacementRules::DestroyDetached(IComponent* component) {
    if (!component)
        return true;
    if (Component::CGarbageCollector::HasInstance())
        Component::CGarbageCollector::GetInstance()->Forget(component);
    CRuleRunBudget::Forget(component);
    // An exception while detaching skips the delete and is reported to the caller as false.
    try {
        component->DetachFromContainer();
        delete component;
        return true;
    } catch (...) {
        return false;
    }
}

void CPlacementRules::UpdatePowerConnectors() {
    CVisualObject* target = Memory()->GetTargetContainer();
    // The kind test comes before the cast, which is unchecked and relies on an object of kind BOX
    // being a component. Without a target, or with one of another kind, nothing happens.
    if (target && target->IsKind("BOX", false))
        static_cast<IComponent*>(target)->UpdatePowerInputs();
}

} // namespace TSLY::Domain::Rules
