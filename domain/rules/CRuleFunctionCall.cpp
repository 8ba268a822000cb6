/*
 * Runs a named rule function or rule file once for a caller that has filled the interpreter's THIS
 * memory, and gives back the result code. Both ways count the run, offer it first to a replacement
 * if one is set, then resolve the name through CRuleManager and hand the tokenizer to the
 * interpreter. The replacement and the counter are static and shared by all instances.
 */
#include "domain/rules/CRuleFunctionCall.h"

#include "domain/rules/CRuleManager.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"

namespace TSLY::Domain::Rules {

namespace {

CRuleFunctionCall::Runner& Replacement() {
    static CRuleFunctionCall::Runner runner;
    return runner;
}

long& Runs() {
    static long runs = 0;
    return runs;
}

} // namespace

long CRuleFunctionCall::GetRunCount() {
    return Runs();
}

void CRuleFunctionCall::SetRunner(Runner runner) {
    Replacement() = std::move(runner);
}

CRuleFunctionCall::CRuleFunctionCall() : m_pRule(CRuleMemory::CreateInterpreter()) {
    // Borrowed: the interpreter deletes its memories when it is destroyed, so this pointer must
    // not be used after m_pRule is gone.
    m_pMemory = static_cast<CRuleMemory*>(m_pRule->GetMemory("THIS"));
}

CRuleFunctionCall::~CRuleFunctionCall() = default;

int CRuleFunctionCall::RunFunction(const std::string& function) {
    // Counted before the file is looked up, so a name without a rule file counts as well.
    ++Runs();
    if (Replacement()) {
        CRuleMemory::FillWaiting(); // what stands in for the rules may change the model
        if (const int result = Replacement()(function, *m_pMemory); result != RUN_REAL)
            return result;
    }
    CTokenizer* file = CRuleManager::GetInstance()->FindFunction(function);
    if (!file) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CRuleFunctionCall::RunFunction. No rule file implements %s", function);
        return RESULT_EMPTY;
    }
    return m_pRule->Run(file);
}

int CRuleFunctionCall::RunFile(const std::string& fileName) {
    ++Runs();
    if (Replacement()) {
        CRuleMemory::FillWaiting(); // what stands in for the rules may change the model
        if (const int result = Replacement()(fileName, *m_pMemory); result != RUN_REAL)
            return result;
    }
    CTokenizer* file = CRuleManager::GetInstance()->Lookup(fileName);
    if (!file) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CRuleFunctionCall::RunFile. No rule file %s",
                                             fileName);
        return RESULT_EMPTY;
    }
    return m_pRule->Run(file);
}

} // namespace TSLY::Domain::Rules
