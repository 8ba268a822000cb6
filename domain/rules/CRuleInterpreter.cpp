/*
 * Reads rule files token by token and carries them out as it reads. Run applies the budget,
 * RunFile repeats Statement until a return ends the pass, and the statement methods call each
 * other recursively while Condition, Term and FunctionCall work out the tests. They share one
 * cursor, a one-token push-back flag and an end flag, so a method must leave the cursor where its
 * caller expects it. Built-ins not handled here go to the validation, placement and cabling
 * helpers. A return of 0 starts the file over with a cleared environment.
 */
#include "domain/rules/CRuleInterpreter.h"

#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"
#include "domain/rules/RuleInterpreterText.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TSLY::Domain::Rules {

using Arguments::AsComponent;
using namespace InterpreterText;

// Construction and environment ---------------------------------------------------------------

CRuleInterpreter::CRuleInterpreter() {
    // The environment owns this memory and the destructor deletes it there; m_pThis is a second
    // pointer to it. It is registered before the three rule helpers are made, since they are given
    // this interpreter.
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

// Only memories and return codes belong to the environment; tokenizers and other entries are left
// alone. The cast back to the real type is needed because deleting through a void pointer is
// undefined.
void CRuleInterpreter::DeleteEntry(const std::string& name, void* object) {
    if (name == MEMORY)
        delete static_cast<CRuleMemory*>(object);
    else if (name == RETURN_CODE)
        delete static_cast<int*>(object);
}

void CRuleInterpreter::SetObject(const std::string& name, const std::string& scope, void* object) {
    auto& scopes = m_environment[name];
    // emplace leaves an existing entry as it is and ignores the new object, so replacing one takes
    // a RemoveObject first, as ReplaceThisMemory does.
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

// The old memory is unhooked but not deleted, so the caller has to keep hold of it. The
// environment and m_pThis change together, because statements use one and GetMemory the other.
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
    // A budget that ran out on the way overrides the result just read. A nested run returns its
    // own and leaves the ending to the outermost run, which finds the same budget spent.
    if (budget.IsOutermost() && CRuleRunBudget::Spent()) {
        CRuleMemory::FillWaiting();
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
        // The low 15 bits hold the returned number. "return 7" arrives as 7 with the stop flag and
        // gives 7; "return 0" leaves nothing and means another pass over the file, as would 32768,
        // whose low 15 bits are zero.
        if (result & 0x7FFF)
            return result & 0x7FFF;
        // Each restart costs a unit of the budget, which is what ends a file that keeps returning
        // 0.
        if (!CRuleRunBudget::Spend(m_pTokenizer->GetFileName()))
            return RESULT_EMPTY;
        Restart();
    }
}

void CRuleInterpreter::StopReading() {
    // The end flag alone would not hold, since SettleCursor and the look-ahead methods can reset
    // it. m_bStopped keeps NextToken at 0 until RunFile clears it.
    m_bStopped = true;
    m_bEnd = true;
    m_bPushBack = false;
    m_cursor = NO_POSITION;
}

void CRuleInterpreter::RefuseTooDeep() {
    // The error is reported before StopReading, because ReportError is silent once reading has
    // stopped.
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
    // Drops what the pass left behind, so that the next one starts with only the THIS entries and
    // the configuration. Included files and named variables go as well and are set up again by the
    // statements that make them.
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
    // Each token read is counted against the budget. A caller that loops over tokens must test
    // m_bEnd, because the 0 returned here is repeated from then on.
    if (!m_pTokenizer || m_bStopped || !CRuleRunBudget::Step()) {
        m_bEnd = true;
        return 0;
    }
    // A token pushed back at the end of the file is still to be read, so the end is declared only
    // when none is waiting.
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
    // Turns a pending push-back into a plain position one token back: 12 becomes 11, and past the
    // end of a file of 40 tokens the cursor becomes 39. The end flag is cleared, as there is a
    // token to read again.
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
    // The opening parenthesis was read before the call, so the count starts at 1. For "a(b)c)" it
    // goes 1, 2, 1, 0, and the last parenthesis is given back for the caller to read.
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
    // Unlike SkipToCloseParen this reads the closing brace as well, so the cursor ends after the
    // block, as it does when Block runs it through.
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
    // Met again at every pass of a restarting file: shown once in a run for each place that
    // raises it, so that two statements failing alike still show a box each.
    const std::string place = m_pTokenizer ? m_pTokenizer->GetPlace() : std::string();
    if (CRuleRunBudget::FirstTime(place + "\n" + text))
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
    // Statement calls itself through Block, IfStatement and ForEachStatement, so the guard limits
    // how far a rule file can drive the C++ stack.
    const NestingGuard nesting(*this);
    const int code = NextToken(0);
    if (m_bEnd)
        return 0;
    if (nesting.Deep()) {
        RefuseTooDeep();
        return 0;
    }
    // A keyword whose handler reads it again is given back first; ReturnStatement and
    // RunRulesStatement start after theirs.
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
    // Only a built-in code with the two highest bits clear starts a procedure call. A token that
    // fails this test is dropped and counts as an empty statement.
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
        // A return leaves the cursor in the middle of the block; nothing reads on from there,
        // since RunFile ends or goes back to the first token.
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
    // A word that names a return code variable gives that variable's value; otherwise the token is
    // given back and read as an integer.
    if (auto* variable = static_cast<int*>(GetObject(RETURN_CODE, GetTokenText()))) {
        value = *variable;
    } else {
        PushBack();
        value = ReadIntValue(nullptr);
    }
    NextToken(OP_SEMICOLON);
    // The flag tells "return 0" from a plain statement, which also gives 0.
    return value | STOP_FLAG;
}

void CRuleInterpreter::IncludeStatement() {
    NextToken(OP_HASH);
    if (NextToken(0) != Keyword::INCLUDE)
        return;
    NextToken(TOKEN_STRING);
    const std::string name = GetTokenText();
    // Including only registers the file under its name for RunRules; nothing in it is run here. A
    // second include of the same name is ignored.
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

    // The three names must have been set up by earlier statements: the file by an include, the
    // memory and the return code in this environment. A missing one is reported, and the slave is
    // not run.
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
        // The slave gets an interpreter and environment of its own, so it does not see this file's
        // named variables. What the two share goes through the memory transferred before and after
        // the run, the configuration and the return code.
        CRuleInterpreter second;
        CRuleMemory* secondMemory = second.GetThisMemory();
        TransferAll(memory, secondMemory);
        secondMemory->AddArgument("SLAVE_FILE");
        secondMemory->SetConfiguration(m_pThis->GetConfiguration());
        *code = second.Run(file);
        // Removed before the transfer back, so the mark does not reach the caller's memory.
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
    // Kept so that the plain form can read its condition from the start, after form has used up
    // the first token of it.
    const TokenPosition start = m_cursor;
    const int form = NextToken(0);

    ComponentList components;
    SimpleDataList records;
    bool overRecords = false;
    if (form == Keyword::SIMPLE_DATA) {
        NextToken(OP_CLOSE_PAREN);
        // The loop works on copies of the memory's lists, so a body that changes those lists does
        // not alter the turns.
        records = m_pThis->GetSimpleData();
        overRecords = true;
    } else if (form == Keyword::COMP_SORTED) {
        NextToken(OP_CLOSE_PAREN);
        components = m_pThis->GetSorted();
    } else if (form == Keyword::CHILD_COMP) {
        CRuleMemory::FillWaiting();
        NextToken(OP_OPEN_BRACKET);
        // The condition stands before the "IN" part that says where the components come from. It
        // is skipped at first and then read again from here for each descendant.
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
        if (!FindFirstForSingleTurn(components))
            FindForEach(start, components);
    }
    if (m_bEnd)
        return 0;

    const size_t count = overRecords ? records.size() : components.size();
    // With no turns the block has to be skipped, so that the statement ends after it just as when
    // turns were made.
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
        // The block is read anew at each turn from its opening brace. A nonzero result, that is a
        // return, ends the loop and is passed on.
        m_cursor = body;
        m_bPushBack = false;
        result = Block();
        if (m_bEnd)
            return result & STOP_FLAG ? result : 0;
    }
    return result;
}

void CRuleInterpreter::FindForEach(TokenPosition start, ComponentList& components) {
    CRuleMemory::FillWaiting();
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
                // EmptySpaceCount reads the kind from the text at each call, so the cursor goes
                // back every time. Spaces of 2, 0 and 1 for A, B and C give the turns A, A, C.
                const TokenPosition space = m_cursor;
                ComponentList turns;
                for (IComponent* component : components) {
                    m_cursor = space;
                    m_bPushBack = false;
                    turns.insert(turns.end(), static_cast<size_t>(m_pPlacement->EmptySpaceCount(component)),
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

// The memory may still owe the walk of a large subtree: a loop that ends in its first turn needs
// only the first component that passes, and a plain condition tests nothing but the component,
// so the others are left untested and the walk is made only when the objects held so far hold
// no component that passes.
bool CRuleInterpreter::FindFirstForSingleTurn(ComponentList& components) {
    if (!m_pThis->HasWaitingSubtree())
        return false;
    // Everything up to the check of the block is a trial reading. If the condition is no plain
    // chain, or the block may go on to a second turn, cursor and end flag are put back and
    // FindForEach reads it all again.
    const Mark start = Remember();
    const bool wasEnd = m_bEnd;
    ComponentChain chain;
    if (!ReadComponentChain(chain) || NextToken(0) != OP_CLOSE_PAREN || m_bEnd || !BlockEndsEveryTurn()) {
        Return(start);
        m_bEnd = wasEnd;
        return false;
    }
    const VisualObjectList& objects = m_pThis->GetObjectsSoFar();
    // objects is a reference to a list that Fill can lengthen, hence an index and no iterator.
    // With 5 objects and no match, i reaches 5, Fill adds 4, and the loop goes on with 5 to 8.
    // Returning true with nothing found means a finished search and a loop without turns.
    for (std::size_t i = 0;; ++i) {
        if (i == objects.size()) {
            if (!m_pThis->HasWaitingSubtree())
                return true;
            m_pThis->Fill();
            if (i == objects.size())
                return true;
        }
        IComponent* component = Arguments::AsComponent(objects[i]);
        if (component && TestComponentChain(chain, component, false)) {
            components.push_back(component);
            return true;
        }
    }
}

bool CRuleInterpreter::BlockEndsEveryTurn() {
    const Mark start = Remember();
    const bool wasEnd = m_bEnd;
    bool returns = false;
    if (NextToken(0) == OP_OPEN_BRACE) {
        // A "return" that opens a statement of the block itself: after "{", ";" or "}". One that
        // follows an "if (...)" without braces may be passed over, and is not counted.
        int depth = 1;
        int previous = OP_OPEN_BRACE;
        while (depth > 0 && !returns) {
            const int code = NextToken(0);
            if (m_bEnd)
                break;
            if (code == OP_OPEN_BRACE)
                ++depth;
            else if (code == OP_CLOSE_BRACE)
                --depth;
            else if (depth == 1 && code == Keyword::RETURN &&
                     (previous == OP_OPEN_BRACE || previous == OP_CLOSE_BRACE || previous == OP_SEMICOLON))
                returns = true;
            previous = code;
        }
    }
    Return(start);
    m_bEnd = wasEnd;
    return returns;
}

// Conditions and calls -----------------------------------------------------------------------

bool CRuleInterpreter::Condition() {
    return ReadChain([&] { return Term(); }, [](int, bool&) { return false; });
}

bool CRuleInterpreter::Term() {
    // Parentheses lead back through Condition into Term, so they come under a nesting guard just
    // as statements do.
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
    // A code that no handler knows counts as false, so with a NOT in front the term is true.
    if (!CallFunction(code, result))
        result = false;
    // Read here and not by the built-in, which is why built-ins give back a closing parenthesis
    // they have met.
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

namespace {

// Built-ins that only read the memory and the model: a walk still owed, made later, sees what
// it would have seen now.
bool OnlyReads(int function) {
    switch (function) {
    case Builtin::MODE:
    case Builtin::TARGET_CONTAINER:
    case Builtin::COMPONENT_ADDED:
    case Builtin::NOT_PLACED_COMPONENT_ADDED:
    case Builtin::COMPONENT_TO_DELETE:
        return true;
    // A built-in not listed gets the walk first, so a new one works without an entry; list it only
    // if it changes nothing.
    default:
        return false;
    }
}

} // namespace

bool CRuleInterpreter::CallFunction(int code, bool& result) {
    // A built-in may change the model: the memories walk what they still owe first.
    if (!OnlyReads(code))
        CRuleMemory::FillWaiting();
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
    // The first helper that knows the code handles it and the others are not asked. The return
    // value says whether the code was known, result what the built-in answered.
    return m_pValidation->CallFunction(code, result) || m_pPlacement->CallFunction(code, result) ||
           m_pCabling->CallFunction(code, result);
}

void CRuleInterpreter::CallProcedure(int code) {
    // "Place" and "RemoveContainer" see for themselves whether the walk can wait
    // (CPlacementRules::PlaceOne, CPlacementRules::RemoveContainer).
    if (code != Builtin::PLACE && code != Builtin::REMOVE_CONTAINER)
        CRuleMemory::FillWaiting();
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
    // The answer of the last helper is not looked at, so a code that none of them knows passes
    // without a report from here.
    if (!m_pValidation->CallProcedure(code) && !m_pPlacement->CallProcedure(code))
        m_pCabling->CallProcedure(code);
}

} // namespace TSLY::Domain::Rules
