#pragma once
// The placement built-ins of the rule language and the readers they share: finding, placing,
// deleting, grouping and status built-ins plug into its tables.
#include "domain/rules/CBuiltinSet.h"
#include "domain/rules/IRuleMemory.h"

#include <string>

namespace TSLY::Domain::Rules {

class CPlacementRules : public CBuiltinSet<CPlacementRules> {
public:
    explicit CPlacementRules(CRuleInterpreter* interpreter) : CBuiltinSet(interpreter) {}

    static std::unordered_map<int, FunctionHandler> DefaultFunctions() { return {}; }
    static std::unordered_map<int, ProcedureHandler> DefaultProcedures() { return {}; }

    // A catalogue property of the component's template: its type ("varchar", "int", "float"
    // ...) and its text; false when the template has no such field.
    bool GetComponentProperty(IComponent* component, const std::string& name, std::string& type,
                              std::string& text) const;
    // Reads a component condition at the cursor and keeps the items that satisfy it.
    void FilterByCondition(const ComponentList& items, ComponentList& kept);
    // The core of "Find": the objects of the "THIS" memory that satisfy the component
    // condition at the cursor, then the bracketed criteria when "[" follows.
    void Find(ComponentList& selection);
    // A placement term inside a component condition ("CheckInside", "PLACED_AT",
    // "NOT_PLACED_AT", "EMPTY_SPACE"), read from its own name.
    bool ConditionTerm(IComponent* component);
    // Brings the power inputs of the target container up to date.
    void UpdatePowerConnectors();

private:
    void SkipParenthesis();
};

} // namespace TSLY::Domain::Rules
