#pragma once
// The cabling built-ins of the rule language: connection queries, connect and disconnect,
// chain and loop searches plug into its tables.
#include "domain/rules/CBuiltinSet.h"

namespace TSLY::Domain::Rules {

class CCablingRules : public CBuiltinSet<CCablingRules> {
public:
    explicit CCablingRules(CRuleInterpreter* interpreter) : CBuiltinSet(interpreter) {}

    static std::unordered_map<int, FunctionHandler> DefaultFunctions() { return {}; }
    static std::unordered_map<int, ProcedureHandler> DefaultProcedures() { return {}; }
};

} // namespace TSLY::Domain::Rules
