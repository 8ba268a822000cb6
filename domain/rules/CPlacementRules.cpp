#include "domain/rules/CPlacementRules.h"

#include "database/CTComponent.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"

namespace TSLY::Domain::Rules {

bool CPlacementRules::GetComponentProperty(IComponent* component, const std::string& name, std::string& type,
                                           std::string& text) const {
    Services::Database::CTComponent* templ = component ? component->GetTemplate() : nullptr;
    if (!templ || !templ->HasField(name))
        return false;
    type = templ->GetFieldProperty(name, 3);
    text = templ->GetValue(name);
    return true;
}

void CPlacementRules::FilterByCondition(const ComponentList& items, ComponentList& kept) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const TokenPosition start = rules.GetCursor();
    const bool pushBack = rules.GetPushBack();
    if (items.empty()) {
        rules.ComponentCondition(nullptr, false);
        return;
    }
    TokenPosition end = start;
    bool endPushBack = pushBack;
    for (IComponent* item : items) {
        rules.SetCursor(start);
        rules.SetPushBack(pushBack);
        if (rules.ComponentCondition(item, false))
            kept.push_back(item);
        end = rules.GetCursor();
        endPushBack = rules.GetPushBack();
    }
    rules.SetCursor(end);
    rules.SetPushBack(endPushBack);
}

void CPlacementRules::Find(ComponentList& selection) {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList candidates;
    for (CVisualObject* object : rules.GetThisMemory()->GetObjects())
        if (object && object->IsKind("COMPONENT", false))
            candidates.push_back(static_cast<IComponent*>(object));
    FilterByCondition(candidates, selection);
    if (rules.NextToken(0) == OP_OPEN_BRACKET) {
        // The bracketed criteria come with the finding built-ins; they are read over.
        while (true) {
            const int code = rules.NextToken(0);
            if (rules.AtEnd() || code == OP_CLOSE_BRACKET)
                break;
        }
    } else {
        rules.PushBack();
    }
}

void CPlacementRules::SkipParenthesis() {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != OP_OPEN_PAREN) {
        rules.PushBack();
        return;
    }
    rules.SkipToCloseParen();
    rules.NextToken(OP_CLOSE_PAREN);
}

bool CPlacementRules::ConditionTerm(IComponent* /*component*/) {
    // The placement terms come with the placement readers; until then the term is read over
    // and does not hold.
    m_pInterpreter->NextToken(0);
    SkipParenthesis();
    return false;
}

void CPlacementRules::UpdatePowerConnectors() {
    // The power inputs are brought up to date by the status built-ins, which are not here yet.
}

} // namespace TSLY::Domain::Rules
