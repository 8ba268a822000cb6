#pragma once
// A set of built-ins of the rule language, dispatched by code. Each owner class keeps one
// table of function handlers (answering true or false inside conditions) and one of procedure
// handlers (statements); a code missing from a table has no handler: as a function it yields
// false, as a procedure it does nothing.
#include <unordered_map>

namespace TSLY::Domain::Rules {

class CRuleInterpreter;

template <typename Owner> class CBuiltinSet {
public:
    using FunctionHandler = bool (Owner::*)();
    using ProcedureHandler = void (Owner::*)();

    explicit CBuiltinSet(CRuleInterpreter* interpreter) : m_pInterpreter(interpreter) {}

    // False when the code has no function handler here.
    bool CallFunction(int code, bool& result) {
        auto it = Functions().find(code);
        if (it == Functions().end())
            return false;
        result = (static_cast<Owner*>(this)->*(it->second))();
        return true;
    }
    bool CallProcedure(int code) {
        auto it = Procedures().find(code);
        if (it == Procedures().end())
            return false;
        (static_cast<Owner*>(this)->*(it->second))();
        return true;
    }

    // The handler tables; built-ins that come later register themselves here.
    static std::unordered_map<int, FunctionHandler>& Functions() {
        static std::unordered_map<int, FunctionHandler> table = Owner::DefaultFunctions();
        return table;
    }
    static std::unordered_map<int, ProcedureHandler>& Procedures() {
        static std::unordered_map<int, ProcedureHandler> table = Owner::DefaultProcedures();
        return table;
    }

protected:
    CRuleInterpreter* m_pInterpreter;
};

} // namespace TSLY::Domain::Rules
