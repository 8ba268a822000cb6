#pragma once
// The one road of every caller of a named rule function: create an interpreter with its
// working memory, fill the memory, resolve the function's file for the current solution, run
// it once, read what it left, delete the interpreter with its memory (on destruction).
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/IRule.h"

#include <functional>
#include <memory>
#include <string>

namespace TSLY::Domain::Rules {

class CRuleFunctionCall {
public:
    // What a run returns can be replaced, for tests only: given the function (or file) name and
    // the filled memory, the replacement gives the result and may fill the memory as a rule
    // would. An empty function restores the real runs; a replacement that answers RUN_REAL lets
    // the real rule run for that name.
    using Runner = std::function<int(const std::string& name, CRuleMemory& memory)>;
    static constexpr int RUN_REAL = -0x7FFF0000;
    static void SetRunner(Runner runner);
    // How many runs (real or replaced) were made since start, for measurements.
    static long GetRunCount();

    CRuleFunctionCall();
    ~CRuleFunctionCall();
    CRuleFunctionCall(const CRuleFunctionCall&) = delete;
    CRuleFunctionCall& operator=(const CRuleFunctionCall&) = delete;

    // The "THIS" memory to fill before the run and to read after it.
    CRuleMemory& Memory() { return *m_pMemory; }

    // Runs the master file of the rule function; not done (not 7) when it has none.
    int RunFunction(const std::string& function);
    // Runs a rule file of the current solution by its registered name.
    int RunFile(const std::string& fileName);

private:
    std::unique_ptr<IRule> m_pRule;
    CRuleMemory* m_pMemory = nullptr;
};

} // namespace TSLY::Domain::Rules
