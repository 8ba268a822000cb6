#include "domain/rules/CRuleInterpreter.h"

#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TSLY::Domain::Rules {

namespace {

const char* const MEMORY = "Memory";
const char* const TOKENIZER = "Tokenizer";
const char* const RETURN_CODE = "ReturnCode";
const char* const CONFIGURATION = "Configuration";
const char* const THIS_SCOPE = "THIS";

bool IsRelation(int code) {
    return code == OP_EQ || code == OP_NE || code == OP_LT || code == OP_LE || code == OP_GT || code == OP_GE;
}

template <typename T> bool Relate(int relation, T left, T right) {
    switch (relation) {
    case OP_EQ:
        return left == right;
    case OP_NE:
        return left != right;
    case OP_LT:
        return left < right;
    case OP_LE:
        return left <= right;
    case OP_GT:
        return left > right;
    case OP_GE:
        return left >= right;
    default:
        return false;
    }
}

int ParseInt(const std::string& text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error != std::errc())
        return 0;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

double ParseReal(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

long long Truncate(double value) {
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

IComponent* AsComponent(CVisualObject* object) {
    return object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object) : nullptr;
}

} // namespace

// Construction and environment ---------------------------------------------------------------

CRuleInterpreter::CRuleInterpreter() {
    m_pThis = new CRuleMemory();
    SetObject(MEMORY, THIS_SCOPE, m_pThis);
    m_pCabling = std::make_unique<CCablingRules>(this);
    m_pPlacement = std::make_unique<CPlacementRules>(this);
    m_pValidation = std::make_unique<CValidationRules>(this);
}

CRuleInterpreter::~CRuleInterpreter() {
    for (auto& [name, scopes] : m_environment)
        for (auto& [scope, object] : scopes)
            DeleteEntry(name, object);
}

void CRuleInterpreter::DeleteEntry(const std::string& name, void* object) {
    if (name == MEMORY)
        delete static_cast<CRuleMemory*>(object);
    else if (name == RETURN_CODE)
        delete static_cast<int*>(object);
}

void CRuleInterpreter::SetObject(const std::string& name, const std::string& scope, void* object) {
    auto& scopes = m_environment[name];
    scopes.emplace(scope, object);
}

void* CRuleInterpreter::GetObject(const std::string& name, const std::string& scope) const {
    auto outer = m_environment.find(name);
    if (outer == m_environment.end())
        return nullptr;
    auto inner = outer->second.find(scope);
    return inner == outer->second.end() ? nullptr : inner->second;
}

void CRuleInterpreter::RemoveObject(const std::string& name, const std::string& scope) {
    auto outer = m_environment.find(name);
    if (outer != m_environment.end())
        outer->second.erase(scope);
}

void CRuleInterpreter::ReplaceThisMemory(CRuleMemory* memory) {
    RemoveObject(MEMORY, THIS_SCOPE);
    SetObject(MEMORY, THIS_SCOPE, memory);
    m_pThis = memory;
}

IRuleMemory* CRuleInterpreter::GetMemory(const std::string& scope) {
    return static_cast<CRuleMemory*>(GetObject(MEMORY, scope));
}

CTokenizer* CRuleInterpreter::GetTokenizer(const std::string& scope) const {
    return static_cast<CTokenizer*>(GetObject(TOKENIZER, scope));
}

// Run ----------------------------------------------------------------------------------------

int CRuleInterpreter::Run(CTokenizer* tokenizer) {
    if (!tokenizer)
        return RESULT_EMPTY;
    const std::string file = tokenizer->GetFileName();
    // A run inside another one (RunRules, a rule function run by a built-in) shares its budget.
    CRuleRunBudget::Scope budget(m_pThis->GetConfiguration());
    if (CRuleRunBudget::Spent())
        return RESULT_EMPTY;
    const int result = RunFile(tokenizer);
    if (budget.IsOutermost() && CRuleRunBudget::Spent()) {
        budget.EndNotDone(file, [this](IComponent* component) { ForgetComponent(component); });
        return RESULT_EMPTY;
    }
    return result;
}

int CRuleInterpreter::RunFile(CTokenizer* tokenizer) {
    SetObject(TOKENIZER, THIS_SCOPE, tokenizer);
    m_pTokenizer = GetTokenizer(THIS_SCOPE);
    m_cursor = m_pTokenizer->GetFirstPosition();
    m_bPushBack = false;
    m_bEnd = false;
    m_bStopped = false;
    while (true) {
        const int result = Statement();
        if (!(result & STOP_FLAG)) {
            if (!m_bEnd)
                continue;
            // A file that ends without a return must not read as a result; neither may one whose
            // reading was stopped.
            if (!m_bStopped && !CRuleRunBudget::Spent())
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_WARNING, "CRuleInterpreter::Run. The rule file %s ended without a return.",
                    m_pTokenizer->GetFileName());
            return RESULT_EMPTY;
        }
        if (result & 0x7FFF)
            return result & 0x7FFF;
        if (!CRuleRunBudget::Spend(m_pTokenizer->GetFileName()))
            return RESULT_EMPTY;
        Restart();
    }
}

void CRuleInterpreter::StopReading() {
    m_bStopped = true;
    m_bEnd = true;
    m_bPushBack = false;
    m_cursor = NO_POSITION;
}

void CRuleInterpreter::RefuseTooDeep() {
    ReportError();
    CBriselLog::GetInstance()->LogFormat(
        LEVEL_WARNING,
        "CRuleInterpreter::Run. The rule file %s nests too deep at line %s; it is read no further.",
        m_pTokenizer ? m_pTokenizer->GetFileName() : std::string(),
        m_pTokenizer ? m_pTokenizer->GetLineText() : std::string("0"));
    StopReading();
}

void CRuleInterpreter::StartReading(CTokenizer* tokenizer) {
    SetObject(TOKENIZER, THIS_SCOPE, tokenizer);
    m_pTokenizer = GetTokenizer(THIS_SCOPE);
    m_cursor = m_pTokenizer ? m_pTokenizer->GetFirstPosition() : NO_POSITION;
    m_bPushBack = false;
    m_bEnd = false;
}

void CRuleInterpreter::Restart() {
    m_cursor = m_pTokenizer->GetFirstPosition();
    m_bPushBack = false;
    m_bEnd = false;
    for (auto& [name, scopes] : m_environment) {
        if (name == CONFIGURATION)
            continue;
        for (auto it = scopes.begin(); it != scopes.end();) {
            if (it->first == THIS_SCOPE) {
                ++it;
                continue;
            }
            DeleteEntry(name, it->second);
            it = scopes.erase(it);
        }
    }
}

// Tokens -------------------------------------------------------------------------------------

int CRuleInterpreter::NextToken(int expected) {
    if (!m_pTokenizer || m_bStopped || CRuleRunBudget::Spent()) {
        m_bEnd = true;
        return 0;
    }
    if (!m_bPushBack && m_cursor == NO_POSITION) {
        m_bEnd = true;
        m_pTokenizer->NextToken(m_cursor, m_bPushBack, expected);
        return 0;
    }
    return m_pTokenizer->NextToken(m_cursor, m_bPushBack, expected);
}

void CRuleInterpreter::SettleCursor() {
    if (!m_bPushBack || !m_pTokenizer)
        return;
    const TokenPosition end = m_cursor == NO_POSITION ? m_pTokenizer->GetTokenCount() : m_cursor;
    if (end == 0)
        return;
    m_cursor = end - 1;
    m_bPushBack = false;
    m_bEnd = false;
}

std::string CRuleInterpreter::GetTokenText() const {
    return m_pTokenizer ? m_pTokenizer->GetTokenText() : std::string();
}

void CRuleInterpreter::ReportError() {
    if (m_pTokenizer && !m_bStopped && !CRuleRunBudget::Spent())
        m_pTokenizer->ReportCompilationError();
}

void CRuleInterpreter::SkipToCloseParen() {
    int depth = 1;
    while (true) {
        const int code = NextToken(0);
        if (m_bEnd)
            return;
        if (code == OP_OPEN_PAREN)
            ++depth;
        else if (code == OP_CLOSE_PAREN && --depth == 0) {
            PushBack();
            return;
        }
    }
}

void CRuleInterpreter::SkipBraces() {
    int depth = 1;
    while (depth > 0) {
        const int code = NextToken(0);
        if (m_bEnd)
            return;
        if (code == OP_OPEN_BRACE)
            ++depth;
        else if (code == OP_CLOSE_BRACE)
            --depth;
    }
}

void CRuleInterpreter::SkipBlock() {
    NextToken(OP_OPEN_BRACE);
    SkipBraces();
}

void CRuleInterpreter::ReportNamed(const char* key, const std::string& name, bool withLine) {
    if (m_bStopped || CRuleRunBudget::Spent())
        return;
    CMessageList* messages = CMessageList::GetInstance();
    std::string reinstall;
    messages->GetMessage("ERR_MSG_REINSTALL", reinstall);
    std::vector<std::string> arguments{name, m_pTokenizer ? m_pTokenizer->GetFileName() : std::string()};
    if (withLine)
        arguments.push_back(m_pTokenizer ? m_pTokenizer->GetLineText() : std::string("0"));
    arguments.push_back(reinstall);
    std::string text;
    messages->GetMessage(key, arguments, text);
    messages->DisplayErrorMessage(text);
}

void CRuleInterpreter::ReportCannotCreateVariable(const std::string& name) {
    ReportNamed("ERR_MSG_CAN_NOT_CREATE_VARIABLE", name, true);
}
void CRuleInterpreter::ReportCannotIncludeFile(const std::string& name) {
    ReportNamed("ERR_MSG_CAN_NOT_INCLUDE_FILE", name, true);
}
void CRuleInterpreter::ReportCannotRunFile(const std::string& name) {
    ReportNamed("ERR_MSG_CAN_NOT_RUN_FILE", name, false);
}
void CRuleInterpreter::ReportCannotTransferMemory(const std::string& name) {
    ReportNamed("ERR_MSG_CAN_NOT_TRANSFER_MEMORY", name, true);
}
void CRuleInterpreter::ReportCannotAssignVariable(const std::string& name) {
    ReportNamed("ERR_MSG_CAN_NOT_ASSIGN_VAR", name, true);
}

// Statements ---------------------------------------------------------------------------------

int CRuleInterpreter::Statement() {
    const NestingGuard nesting(*this);
    const int code = NextToken(0);
    if (m_bEnd)
        return 0;
    if (nesting.Deep()) {
        RefuseTooDeep();
        return 0;
    }
    switch (code) {
    case Keyword::RETURN:
        return ReturnStatement();
    case OP_HASH:
        PushBack();
        IncludeStatement();
        return 0;
    case OP_OPEN_BRACE:
        PushBack();
        return Block();
    case Keyword::IF:
        PushBack();
        return IfStatement();
    case Keyword::FOR_EACH:
        PushBack();
        return ForEachStatement();
    case Keyword::RUN_RULES:
        RunRulesStatement();
        return 0;
    default:
        break;
    }
    if (code & CLASS_BUILTIN && !(static_cast<unsigned>(code) & 0xC0000000u)) {
        PushBack();
        ProcedureCall();
    }
    return 0;
}

int CRuleInterpreter::Block() {
    NextToken(OP_OPEN_BRACE);
    int result = 0;
    while (true) {
        const int code = NextToken(0);
        if (m_bEnd)
            return 0;
        if (code == OP_CLOSE_BRACE)
            return result;
        PushBack();
        result = Statement();
        if (m_bEnd || (result & STOP_FLAG))
            return result;
    }
}

int CRuleInterpreter::IfStatement() {
    NextToken(Keyword::IF);
    NextToken(OP_OPEN_PAREN);
    const bool condition = Condition();
    NextToken(OP_CLOSE_PAREN);
    if (condition)
        return Statement();
    SkipBlock();
    return 0;
}

int CRuleInterpreter::ReturnStatement() {
    NextToken(0);
    int value = 0;
    if (auto* variable = static_cast<int*>(GetObject(RETURN_CODE, GetTokenText()))) {
        value = *variable;
    } else {
        PushBack();
        value = ReadIntValue(nullptr);
    }
    NextToken(OP_SEMICOLON);
    return value | STOP_FLAG;
}

void CRuleInterpreter::IncludeStatement() {
    NextToken(OP_HASH);
    if (NextToken(0) != Keyword::INCLUDE)
        return;
    NextToken(TOKEN_STRING);
    const std::string name = GetTokenText();
    if (GetObject(TOKENIZER, name))
        return;
    if (CTokenizer* file = CRuleManager::GetInstance()->Lookup(name))
        SetObject(TOKENIZER, name, file);
    else
        ReportCannotIncludeFile(name);
}

void CRuleInterpreter::RunRulesStatement() {
    NextToken(OP_OPEN_PAREN);
    NextToken(TOKEN_STRING);
    const std::string slave = GetTokenText();
    NextToken(OP_COMMA);
    NextToken(0);
    const std::string memoryName = GetTokenText();
    NextToken(OP_COMMA);
    NextToken(0);
    const std::string codeName = GetTokenText();

    auto* file = static_cast<CTokenizer*>(GetObject(TOKENIZER, slave));
    auto* memory = static_cast<CRuleMemory*>(GetObject(MEMORY, memoryName));
    auto* code = static_cast<int*>(GetObject(RETURN_CODE, codeName));
    static int running = 0; // nested RunRules on this thread, over every interpreter
    if (file && memory && code && running >= MAX_RUN_NESTING) {
        // A file that runs itself and restarts meets the limit again and again: one box a run.
        if (CRuleRunBudget::FirstTime("RunRules nesting " + slave)) {
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_WARNING, "CRuleInterpreter::RunRules. %s nests too deep; not run.", slave);
            ReportCannotRunFile(slave);
        }
    } else if (file && memory && code) {
        // Each file run this way takes a unit of the run's budget; once it is spent nothing runs
        // (and nothing more is read).
        if (!CRuleRunBudget::Spend(file->GetFileName()))
            return;
        ++running;
        CRuleInterpreter second;
        CRuleMemory* secondMemory = second.GetThisMemory();
        TransferAll(memory, secondMemory);
        secondMemory->AddArgument("SLAVE_FILE");
        secondMemory->SetConfiguration(m_pThis->GetConfiguration());
        *code = second.Run(file);
        secondMemory->RemoveArgument("SLAVE_FILE");
        TransferAll(secondMemory, memory);
        --running;
    } else if (!file || !memory) {
        ReportCannotRunFile(slave);
    } else {
        ReportError();
        ReportCannotRunFile(slave);
    }
    NextToken(OP_CLOSE_PAREN);
    NextToken(OP_SEMICOLON);
}

int CRuleInterpreter::ForEachStatement() {
    NextToken(Keyword::FOR_EACH);
    NextToken(OP_OPEN_PAREN);
    const TokenPosition start = m_cursor;
    const int form = NextToken(0);

    ComponentList components;
    SimpleDataList records;
    bool overRecords = false;
    if (form == Keyword::SIMPLE_DATA) {
        NextToken(OP_CLOSE_PAREN);
        records = m_pThis->GetSimpleData();
        overRecords = true;
    } else if (form == Keyword::COMP_SORTED) {
        NextToken(OP_CLOSE_PAREN);
        components = m_pThis->GetSorted();
    } else if (form == Keyword::CHILD_COMP) {
        NextToken(OP_OPEN_BRACKET);
        const TokenPosition condition = m_cursor;
        while (true) {
            const int code = NextToken(0);
            if (m_bEnd || code == OP_CLOSE_BRACKET)
                break;
        }
        NextToken(Keyword::IN);
        ComponentList descendants;
        if (NextToken(0) == Keyword::TARGET_CONTAINER) {
            if (CVisualObject* target = m_pThis->GetTargetContainer())
                target->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
        } else {
            ReportError();
        }
        const TokenPosition after = m_cursor;
        if (descendants.empty()) {
            m_cursor = condition;
            m_bPushBack = false;
            ComponentCondition(nullptr, false);
            // The condition gives back the token that ended it; the ")" is read from after "IN".
            m_cursor = after;
            m_bPushBack = false;
            NextToken(OP_CLOSE_PAREN);
        } else {
            for (IComponent* child : descendants) {
                m_cursor = condition;
                m_bPushBack = false;
                if (ComponentCondition(child, false))
                    components.push_back(child);
            }
            m_cursor = after;
            m_bPushBack = false;
            SkipToCloseParen();
            NextToken(OP_CLOSE_PAREN);
        }
    } else {
        m_cursor = start;
        m_bPushBack = false;
        m_pPlacement->Find(components);
        if (NextToken(0) == OP_COMMA) {
            if (NextToken(0) == Keyword::EMPTY_SPACE) {
                // Each component once for every free space of the kind it has.
                if (components.empty()) {
                    NextToken(OP_OPEN_PAREN);
                    SkipToCloseParen();
                    NextToken(OP_CLOSE_PAREN);
                } else {
                    const TokenPosition space = m_cursor;
                    ComponentList turns;
                    for (IComponent* component : components) {
                        m_cursor = space;
                        m_bPushBack = false;
                        turns.insert(turns.end(),
                                     static_cast<size_t>(m_pPlacement->EmptySpaceCount(component)),
                                     component);
                    }
                    components.swap(turns);
                }
            } else {
                PushBack();
            }
        } else {
            PushBack();
        }
        NextToken(OP_CLOSE_PAREN);
    }
    if (m_bEnd)
        return 0;

    const size_t count = overRecords ? records.size() : components.size();
    if (count == 0) {
        SkipBlock();
        return 0;
    }
    const TokenPosition body = m_cursor;
    int result = 0;
    for (size_t i = 0; i < count && result == 0; ++i) {
        if (overRecords)
            m_pThis->SetResultRecord(records[i]);
        else
            m_pThis->SetResult(components[i]);
        m_cursor = body;
        m_bPushBack = false;
        result = Block();
        if (m_bEnd)
            return result & STOP_FLAG ? result : 0;
    }
    return result;
}

// Conditions and calls -----------------------------------------------------------------------

// Terms joined by "||" and "&&", read left to right; both sides are always read, so every term's
// tokens are consumed whatever the value so far. Other codes go to the caller's handler, which
// answers whether it took the code.
template <typename ReadTerm, typename OtherCode>
bool CRuleInterpreter::ReadChain(ReadTerm term, OtherCode other) {
    bool value = term();
    while (!m_bEnd) {
        const int code = NextToken(0);
        if (m_bEnd)
            break;
        if (code == OP_OR) {
            const bool right = term();
            value = value || right;
        } else if (code == OP_AND) {
            const bool right = term();
            value = value && right;
        } else if (!other(code, value)) {
            PushBack();
            break;
        }
    }
    return value;
}

bool CRuleInterpreter::Condition() {
    return ReadChain([&] { return Term(); }, [](int, bool&) { return false; });
}

bool CRuleInterpreter::Term() {
    const NestingGuard nesting(*this);
    int code = NextToken(0);
    if (nesting.Deep()) {
        RefuseTooDeep();
        return false;
    }
    bool negate = false;
    if (code == OP_NOT) {
        negate = true;
        code = NextToken(0);
    }
    bool value = false;
    if (code == OP_OPEN_PAREN) {
        value = Condition();
        NextToken(OP_CLOSE_PAREN);
    } else {
        PushBack();
        value = FunctionCall();
    }
    return negate ? !value : value;
}

bool CRuleInterpreter::FunctionCall() {
    const int code = NextToken(0);
    NextToken(OP_OPEN_PAREN);
    bool result = false;
    if (!CallFunction(code, result))
        result = false;
    NextToken(OP_CLOSE_PAREN);
    return result;
}

void CRuleInterpreter::ProcedureCall() {
    const int code = NextToken(CLASS_BUILTIN);
    NextToken(OP_OPEN_PAREN);
    CallProcedure(code);
    NextToken(OP_CLOSE_PAREN);
    NextToken(OP_SEMICOLON);
}

bool CRuleInterpreter::CallFunction(int code, bool& result) {
    switch (code) {
    case Builtin::CAN_EXECUTE_RULE:
        result = CanExecuteRule();
        return true;
    case Builtin::MODE:
        result = Mode();
        return true;
    case Builtin::RETURN_CODE:
        result = ReturnCode();
        return true;
    case Builtin::ASK_USER:
        result = AskUser();
        return true;
    case Builtin::CURRENT_COUNTRY:
        result = CurrentCountry();
        return true;
    case Builtin::CURRENT_REGION:
        result = CurrentRegion();
        return true;
    case Builtin::IS_ASSOCIATED_COMPONENT:
        result = IsAssociatedComponent();
        return true;
    case Builtin::MATCH_CONN_2_CABLES:
        result = MatchConn2Cables();
        return true;
    default:
        break;
    }
    return m_pValidation->CallFunction(code, result) || m_pPlacement->CallFunction(code, result) ||
           m_pCabling->CallFunction(code, result);
}

void CRuleInterpreter::CallProcedure(int code) {
    switch (code) {
    case Builtin::DELETE_RULE:
        DeleteRule();
        return;
    case Builtin::CREATE_VAR:
        CreateVar();
        return;
    case Builtin::RESET_VAR:
        ResetVar();
        return;
    case Builtin::SET_VAR:
        SetVar();
        return;
    case Builtin::ADD_MODE:
        AddMode();
        return;
    case Builtin::REMOVE_MODE:
        RemoveMode();
        return;
    case Builtin::FLUSH_COMPONENT_MODES:
        FlushComponentModes();
        return;
    case Builtin::SHOW_MESSAGE:
        ShowMessage();
        return;
    case Builtin::TRACE:
        Trace();
        return;
    case Builtin::SET_NAMES:
        SetNames();
        return;
    case Builtin::UPDATE_CONNECTORS:
        UpdateConnectors();
        return;
    default:
        break;
    }
    if (!m_pValidation->CallProcedure(code) && !m_pPlacement->CallProcedure(code))
        m_pCabling->CallProcedure(code);
}

// Readers ------------------------------------------------------------------------------------

namespace {

// The component's lower or upper EIA limit in millimetres, for the two limit words; 0 without a
// component. False for any other word.
bool EiaLimit(int code, const IComponent* component, double& value) {
    if (code != Keyword::EIA_LOWER_LIMIT && code != Keyword::EIA_HIGHER_LIMIT)
        return false;
    value = 0;
    if (component && component->IsKind("COMPONENT", false))
        value =
            code == Keyword::EIA_LOWER_LIMIT ? component->GetEiaLowerLimit() : component->GetEiaUpperLimit();
    return true;
}

} // namespace

int CRuleInterpreter::ReadIntValue(IComponent* component) {
    const int code = NextToken(0);
    if (double limit = 0; EiaLimit(code, component, limit))
        return static_cast<int>(Truncate(limit));
    switch (code) {
    case TOKEN_INTEGER:
        return ParseInt(GetTokenText());
    case Keyword::EXIT:
        return RESULT_EXIT;
    case Keyword::HALT:
        return RESULT_HALT;
    case Keyword::CONTINUE:
        return RESULT_CONTINUE;
    case Keyword::EMPTY:
        return RESULT_EMPTY;
    default:
        return 0;
    }
}

double CRuleInterpreter::ReadRealValue(IComponent* component) {
    const int code = NextToken(0);
    if (code == TOKEN_REAL)
        return ParseReal(GetTokenText());
    if (double limit = 0; EiaLimit(code, component, limit))
        return limit;
    PushBack();
    return ReadIntValue(component);
}

bool CRuleInterpreter::CompareInt(int value, IComponent* component) {
    const NestingGuard nesting(*this);
    const int relation = NextToken(0);
    if (nesting.Deep()) {
        RefuseTooDeep();
        return false;
    }
    if (IsRelation(relation))
        return Relate(relation, value, ReadIntValue(component));
    if (relation == OP_PERCENT) {
        const int divisor = ReadIntValue(component);
        // A zero divisor has no remainder: the comparison is read and is false.
        const int remainder = (divisor == 0 || divisor == -1) ? 0 : value % divisor;
        const bool result = CompareInt(remainder, component);
        return divisor == 0 ? false : result;
    }
    PushBack();
    return value != 0;
}

bool CRuleInterpreter::CompareReal(double value, int decimals, IComponent* component) {
    const int relation = NextToken(0);
    if (!IsRelation(relation)) {
        PushBack();
        return value != 0;
    }
    const double other = ReadRealValue(component);
    const double factor = decimals > 0 ? std::pow(10.0, decimals) : 1.0;
    return Relate(relation, Truncate(value * factor), Truncate(other * factor));
}

bool CRuleInterpreter::ComponentTerm(IComponent* component, bool deep) {
    int code = NextToken(0);
    bool negate = false;
    if (code == OP_NOT) {
        negate = true;
        code = NextToken(0);
    }
    bool value = false;
    if (code == TOKEN_IDENTIFIER) {
        const std::string text = GetTokenText();
        if (!component)
            value = false;
        else if (text.rfind("GID_", 0) == 0)
            value = component->GetTemplate() && component->GetTemplate()->GetGlobalId() == text.substr(4);
        else
            value = component->IsKind(text, deep);
    } else if (code == Keyword::FWD_EXT) {
        value = component && component->GetTemplate() && component->GetTemplate()->GetForwardExtension() > 0;
    } else if (code == Keyword::RESULT) {
        value = component && component == m_pThis->GetResult();
    } else if (code == Keyword::TARGET_CONTAINER) {
        value = component && static_cast<CVisualObject*>(component) == m_pThis->GetTargetContainer();
    } else if (code == Keyword::IDENTITY) {
        value = component && static_cast<CVisualObject*>(component) == m_pThis->GetLastAdded();
    } else {
        PushBack();
        value = false;
    }
    return negate ? !value : value;
}

bool CRuleInterpreter::ComponentCondition(IComponent* component, bool deep) {
    // A placement term joins the chain without an operator, as an "and".
    return ReadChain([&] { return ComponentTerm(component, deep); },
                     [&](int code, bool& value) {
                         if (code != Builtin::CHECK_INSIDE && code != Keyword::PLACED_AT &&
                             code != Keyword::NOT_PLACED_AT && code != Keyword::EMPTY_SPACE)
                             return false;
                         PushBack();
                         const bool right = m_pPlacement->ConditionTerm(component);
                         value = value && right;
                         return true;
                     });
}

bool CRuleInterpreter::TemplateTerm(Services::Database::CTComponent* templ) {
    int code = NextToken(0);
    bool negate = false;
    if (code == OP_NOT) {
        negate = true;
        code = NextToken(0);
    }
    bool value = false;
    if (code == TOKEN_IDENTIFIER) {
        const std::string text = GetTokenText();
        if (!templ)
            value = false;
        else if (text.rfind("GID_", 0) == 0)
            value = templ->GetGlobalId() == text.substr(4);
        else
            value = templ->ContainsListValue(text);
    } else if (code == Keyword::FWD_EXT) {
        value = templ && templ->GetForwardExtension() > 0;
    } else {
        PushBack();
    }
    return negate ? !value : value;
}

bool CRuleInterpreter::TemplateCondition(Services::Database::CTComponent* templ) {
    return ReadChain([&] { return TemplateTerm(templ); }, [](int, bool&) { return false; });
}

bool CRuleInterpreter::ConnectorTypeTerm(Services::Database::CTConnector* connector) {
    int code = NextToken(0);
    bool negate = false;
    if (code == OP_NOT) {
        negate = true;
        code = NextToken(0);
    }
    if (code != TOKEN_IDENTIFIER)
        ReportError();
    if (!connector)
        return false;
    const bool value = connector->HasConnectorType(GetTokenText());
    return negate ? !value : value;
}

bool CRuleInterpreter::ConnectorTypeCondition(Services::Database::CTConnector* connector) {
    return ReadChain([&] { return ConnectorTypeTerm(connector); }, [](int, bool&) { return false; });
}

CRuleInterpreter::TypedValue CRuleInterpreter::ReadTypedValue(bool /*forTemplate*/) {
    TypedValue value;
    const int code = NextToken(0);
    IComponent* component = nullptr;
    switch (code) {
    case TOKEN_STRING:
        return {true, "varchar", GetTokenText()};
    case TOKEN_INTEGER:
        return {true, "int", GetTokenText()};
    case TOKEN_REAL:
        return {true, "float", GetTokenText()};
    case Keyword::RESULT:
        component = m_pThis->GetResult();
        break;
    case Keyword::COMP_ADDED:
        component = m_pThis->GetComponentsAdded().empty() ? nullptr : m_pThis->GetComponentsAdded().front();
        break;
    default:
        ReportError();
        return value;
    }
    if (NextToken(0) != OP_OPEN_PAREN) {
        PushBack();
        return value;
    }
    NextToken(TOKEN_IDENTIFIER);
    const std::string property = GetTokenText();
    NextToken(OP_CLOSE_PAREN);
    if (!component) {
        ReportError();
        return value;
    }
    value.valid = m_pPlacement->GetComponentProperty(component, property, value.type, value.text);
    return value;
}

bool CRuleInterpreter::CompareTyped(const TypedValue& left, int relation, const TypedValue& right) {
    if (!left.valid || !right.valid || left.type != right.type) {
        ReportError();
        return false;
    }
    if (left.type == "varchar") {
        if (relation == OP_EQ)
            return left.text == right.text;
        if (relation == OP_NE)
            return left.text != right.text;
        if (IsRelation(relation))
            ReportError();
        return false;
    }
    if (!IsRelation(relation)) {
        ReportError();
        return false;
    }
    if (left.type == "float" || left.type == "double")
        return Relate(relation, ParseReal(left.text), ParseReal(right.text));
    if (left.type == "int" || left.type == "long")
        return Relate(relation, ParseInt(left.text), ParseInt(right.text));
    ReportError();
    return false;
}

bool CRuleInterpreter::CompareTypedValues(IComponent* component) {
    TypedValue left;
    if (component) {
        NextToken(TOKEN_IDENTIFIER);
        left.valid = m_pPlacement->GetComponentProperty(component, GetTokenText(), left.type, left.text);
    } else {
        left = ReadTypedValue(false);
    }
    const int relation = NextToken(0);
    const TypedValue right = ReadTypedValue(false);
    NextToken(OP_CLOSE_PAREN);
    return CompareTyped(left, relation, right);
}

bool CRuleInterpreter::CompareTemplateValues(Services::Database::CTComponent* templ) {
    TypedValue left;
    if (templ) {
        NextToken(TOKEN_IDENTIFIER);
        const std::string name = GetTokenText();
        left.valid = templ->HasField(name);
        left.type = templ->GetFieldProperty(name, 3);
        left.text = templ->GetValue(name);
    } else {
        left = ReadTypedValue(true);
    }
    const int relation = NextToken(0);
    const TypedValue right = ReadTypedValue(true);
    NextToken(OP_CLOSE_PAREN);
    return CompareTyped(left, relation, right);
}

int CRuleInterpreter::RelationMask(int code) {
    switch (code) {
    case Keyword::ALL_EXT:
    case Keyword::ALL_INT:
        return 0x7FFFFFFF;
    case Keyword::NONE_EXT:
    case Keyword::NONE_INT:
        return static_cast<int>(0x80000000u);
    case Keyword::NEW:
    case Keyword::SIMPLE:
        return 1;
    case Keyword::EXISTING:
    case Keyword::BUILT_IN:
        return 2;
    case Keyword::INSTALLED:
    case Keyword::EMBEDDED_IN:
        return 4;
    case Keyword::INTEGRATED_IN:
        return 8;
    case Keyword::INSERTED_IN:
        return 16;
    default:
        return 0;
    }
}

bool CRuleInterpreter::ReadComponentWord(int code, bool allowToDelete, IComponent*& component) {
    component = nullptr;
    switch (code) {
    case Keyword::RESULT:
        component = m_pThis->GetResult();
        return true;
    case Keyword::COMP_TO_DELETE:
        if (!allowToDelete)
            return false;
        [[fallthrough]];
    case Keyword::COMP_ADDED: {
        const ComponentList& list = *Arguments::ListOfWord(*m_pThis, code);
        if (!list.empty())
            component = list.front();
        return true;
    }
    case Keyword::TARGET_CONTAINER:
        component = AsComponent(m_pThis->GetTargetContainer());
        return true;
    default:
        return false;
    }
}

// Tree operations ----------------------------------------------------------------------------

void CRuleInterpreter::AddTreeToMemory(CRuleMemory* memory, IComponent* component) {
    if (!memory || !component)
        return;
    ComponentList descendants;
    component->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
    for (IComponent* child : descendants)
        memory->AddComponent(child);
    memory->AddComponent(component);
}

void CRuleInterpreter::AddComponentAndTree(CRuleMemory* memory, IComponent* component) {
    if (!memory || !component)
        return;
    memory->AddComponent(component);
    ComponentList descendants;
    component->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
    for (IComponent* child : descendants)
        memory->AddComponent(child);
}

void CRuleInterpreter::RemoveTreeFromMemory(IComponent* component) {
    m_pThis->RemoveObjectTree(component);
}

void CRuleInterpreter::RemoveTemplateFromMemory(Services::Database::CTComponent* templ) {
    m_pThis->RemoveTemplate(templ);
}

void CRuleInterpreter::ForgetComponent(IComponent* component) {
    if (!component)
        return;
    ComponentList gone;
    component->CollectDescendants(gone, 0x7FFFFFFF, 0x7FFFFFFF);
    gone.push_back(component);
    std::vector<CRuleMemory*> memories{m_pThis};
    if (auto it = m_environment.find(MEMORY); it != m_environment.end())
        for (auto& [scope, object] : it->second)
            memories.push_back(static_cast<CRuleMemory*>(object));
    for (CRuleMemory* memory : memories)
        if (memory)
            for (IComponent* each : gone)
                memory->Forget(each);
    for (IComponent* each : gone)
        CRuleRunBudget::Forget(each);
}

void CRuleInterpreter::TransferAll(CRuleMemory* from, CRuleMemory* to) {
    if (!from || !to || from == to)
        return;
    VisualObjectList objects;
    objects.swap(from->GetObjects());
    to->AddComponents(objects);
    to->AddTemplates(from->GetTemplates());
    from->GetTemplates().clear();
    to->AddArguments(from->GetStrings());
    from->GetStrings().clear();
    for (auto* record : from->GetSimpleData())
        to->AddSimpleData(record);
    from->GetSimpleData().clear();
    to->AddMatches(from->GetMatches());
    from->GetMatches().clear();
    to->AddMessages(from->GetMessages());
    from->GetMessages().clear();
    to->SetConnectionEnd(1, from->GetConnectionEnd(1));
    to->SetConnectionEnd(2, from->GetConnectionEnd(2));
    from->SetConnectionEnd(1, nullptr);
    from->SetConnectionEnd(2, nullptr);
    for (IComponent* c : from->GetComponentsAdded())
        to->AddComponentAdded(c);
    from->GetComponentsAdded().clear();
    for (IComponent* c : from->GetAutoAdded())
        to->AddAutoAdded(c);
    from->GetAutoAdded().clear();
    for (IComponent* c : from->GetAutoAddedShell())
        to->AddAutoAddedShell(c);
    from->GetAutoAddedShell().clear();
    for (IComponent* c : from->GetAutoDeleted())
        to->AddAutoDeleted(c);
    from->GetAutoDeleted().clear();
    for (IComponent* c : from->GetSorted())
        to->AddSorted(c);
    from->GetSorted().clear();
    for (IComponent* c : from->GetComponentsToDelete())
        to->AddComponentToDelete(c);
    from->GetComponentsToDelete().clear();
    to->SetTargetContainer(from->GetTargetContainer());
    to->SetConfiguration(from->GetConfiguration());
}

} // namespace TSLY::Domain::Rules
