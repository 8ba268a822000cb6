#pragma once
// Executes one loaded rule file against a working memory, token by token: statements,
// conditions, built-in calls and the argument readers every built-in shares.
#include "domain/rules/CCablingRules.h"
#include "domain/rules/CPlacementRules.h"
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/CTokenizer.h"
#include "domain/rules/CValidationRules.h"
#include "domain/rules/IRule.h"
#include "domain/rules/RuleCodes.h"

#include <map>
#include <memory>
#include <string>

namespace TSLY::Services::Database {
class CTConnector;
}

namespace TSLY::Domain::Rules {

class CRuleInterpreter : public IRule {
public:
    // Nesting of statements, conditions and message texts, and of RunRules, that a rule text
    // may reach; deeper text is refused (one box, and the file is read no further) so that no
    // file can exhaust the stack. Restarts are counted by the run's budget (CRuleRunBudget).
    static constexpr int MAX_NESTING = 256;
    static constexpr int MAX_RUN_NESTING = 32;

    // Counts one level of nesting while alive; Deep() tells that the limit is passed.
    class NestingGuard {
    public:
        explicit NestingGuard(CRuleInterpreter& rules) : m_rules(rules) { ++m_rules.m_nNesting; }
        ~NestingGuard() { --m_rules.m_nNesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        bool Deep() const { return m_rules.m_nNesting > MAX_NESTING; }

    private:
        CRuleInterpreter& m_rules;
    };

    CRuleInterpreter();
    ~CRuleInterpreter() override;
    CRuleInterpreter(const CRuleInterpreter&) = delete;
    CRuleInterpreter& operator=(const CRuleInterpreter&) = delete;

    int Run(CTokenizer* tokenizer) override;
    IRuleMemory* GetMemory(const std::string& scope) override;
    CRuleMemory* GetThisMemory() const { return m_pThis; }

    // The environment of named objects by scope; an existing entry is kept.
    void SetObject(const std::string& name, const std::string& scope, void* object);
    void* GetObject(const std::string& name, const std::string& scope) const;
    void RemoveObject(const std::string& name, const std::string& scope);
    void ReplaceThisMemory(CRuleMemory* memory);
    CTokenizer* GetTokenizer(const std::string& scope = "THIS") const;

    // Points the cursor at the file's first token without running it, so that a reader can be
    // evaluated on its own.
    void StartReading(CTokenizer* tokenizer);

    // Token services of the running file.
    int NextToken(int expected = 0);
    std::string GetTokenText() const;
    void PushBack() { m_bPushBack = true; }
    TokenPosition GetCursor() const { return m_cursor; }
    void SetCursor(TokenPosition cursor) { m_cursor = cursor; }
    bool GetPushBack() const { return m_bPushBack; }
    // Turns a pushed-back token into a cursor standing on it, so that a reader can come back to
    // that place after reading on (a push-back alone only repeats the token last read).
    void SettleCursor();
    void SetPushBack(bool flag) { m_bPushBack = flag; }
    // A place in the running file to read again from: Remember settles the cursor first.
    struct Mark {
        TokenPosition cursor;
        bool pushBack;
    };
    Mark Remember() {
        SettleCursor();
        return {m_cursor, m_bPushBack};
    }
    void Return(const Mark& mark) {
        m_cursor = mark.cursor;
        m_bPushBack = mark.pushBack;
    }
    // The same, with whether the file had been read to its end then.
    void Return(const Mark& mark, bool atEnd) {
        Return(mark);
        m_bEnd = atEnd;
    }
    // True once a read found the end of the running file.
    bool AtEnd() const { return m_bEnd; }

    void ReportError();
    // Past the nesting limit: one compilation error box, then the file is read no further.
    void RefuseTooDeep();
    void SkipToCloseParen();
    void SkipBlock();
    void ReportCannotCreateVariable(const std::string& name);
    void ReportCannotIncludeFile(const std::string& name);
    void ReportCannotRunFile(const std::string& name);
    void ReportCannotTransferMemory(const std::string& name);
    void ReportCannotAssignVariable(const std::string& name);

    // Shared readers.
    int ReadIntValue(IComponent* component);
    double ReadRealValue(IComponent* component);
    bool CompareInt(int value, IComponent* component);
    bool CompareReal(double value, int decimals, IComponent* component);
    bool ComponentTerm(IComponent* component, bool deep);
    bool ComponentCondition(IComponent* component, bool deep);
    // A component condition read once, to be tested on many components at the cost of their own
    // tests alone.
    struct ComponentChain {
        struct Term {
            int op = 0; // how it joins the value so far: "||" or "&&"; none for the first
            bool negate = false;
            int code = 0;
            std::string text; // of a kind, or the global id after "GID_"
            bool globalId = false;
        };
        std::vector<Term> terms;
    };
    // Reads the condition ahead as ComponentCondition does. False, the reading undone, when it
    // holds anything but plain terms (placement terms, a term it does not know) or meets the end.
    bool ReadComponentChain(ComponentChain& chain);
    // Reads ahead "condition IN kind )" of a placement whose condition is a chain of plain terms
    // and which names one kind without options; the reading is given back. False for any other
    // form.
    bool PeekPlainPlacement(ComponentChain& chain, std::string& kind);
    // What ComponentCondition answers for the component at the place the chain was read from.
    bool TestComponentChain(const ComponentChain& chain, IComponent* component, bool deep) const;
    // Reads one term, its "!" included; false when it is no plain term (nothing is given back).
    bool ReadPlainTerm(ComponentChain::Term& term);
    // Whether the component passes the term, its "!" left aside.
    bool TermHolds(const ComponentChain::Term& term, IComponent* component, bool deep) const;
    bool TemplateTerm(Services::Database::CTComponent* templ);
    bool TemplateCondition(Services::Database::CTComponent* templ);
    bool ConnectorTypeTerm(Services::Database::CTConnector* connector);
    bool ConnectorTypeCondition(Services::Database::CTConnector* connector);
    bool CompareTypedValues(IComponent* component);
    // A condition of built-in calls joined by "||" and "&&", read at the cursor.
    bool ReadCondition() { return Condition(); }
    bool CompareTemplateValues(Services::Database::CTComponent* templ);
    static int RelationMask(int code);

    // Shared tree operations.
    static void AddTreeToMemory(CRuleMemory* memory, IComponent* component);
    static void AddComponentAndTree(CRuleMemory* memory, IComponent* component);
    void RemoveTreeFromMemory(IComponent* component);
    void RemoveTemplateFromMemory(Services::Database::CTComponent* templ);
    static void TransferAll(CRuleMemory* from, CRuleMemory* to);
    // Takes a component that is about to be destroyed, with its descendants, out of every list
    // and reference of every memory of the run.
    void ForgetComponent(IComponent* component);

    CPlacementRules& Placement() { return *m_pPlacement; }
    CCablingRules& Cabling() { return *m_pCabling; }
    CValidationRules& Validation() { return *m_pValidation; }

    // A rule-text component word: "RESULT", "COMP_ADDED", "COMP_TO_DELETE" (when allowed) or
    // "TARGET_CONTAINER"; false for any other code.
    bool ReadComponentWord(int code, bool allowToDelete, IComponent*& component);

private:
    int RunFile(CTokenizer* tokenizer);
    void StopReading();
    int Statement();
    int Block();
    int IfStatement();
    int ReturnStatement();
    void IncludeStatement();
    void RunRulesStatement();
    int ForEachStatement();
    // The components a loop runs over, read by the finding built-ins.
    void FindForEach(TokenPosition start, ComponentList& components);
    // For a loop that can run one turn only: the first component that passes. False, nothing
    // read, when the loop is of another kind.
    bool FindFirstForSingleTurn(ComponentList& components);
    // True when the block ahead returns among its own statements, so that a turn of a loop over
    // it always ends the loop. Nothing is read.
    bool BlockEndsEveryTurn();
    template <typename ReadTerm, typename OtherCode> bool ReadChain(ReadTerm term, OtherCode other);
    bool Condition();
    bool Term();
    bool FunctionCall();
    void ProcedureCall();
    bool CallFunction(int code, bool& result);
    void CallProcedure(int code);
    void SkipBraces();
    void Restart();
    void DeleteEntry(const std::string& name, void* object);
    void ReportNamed(const char* key, const std::string& name, bool withLine);

    struct TypedValue {
        bool valid = false;
        std::string type;
        std::string text;
    };
    TypedValue ReadTypedValue(bool forTemplate);
    bool CompareTyped(const TypedValue& left, int relation, const TypedValue& right);

    // Built-ins served by the interpreter itself.
    bool CanExecuteRule();
    void DeleteRule();
    bool Mode();
    void CreateVar();
    void ResetVar();
    void SetVar();
    bool ReturnCode();
    CRuleMemory* ReadModeMemory();
    void AddMode();
    void RemoveMode();
    void FlushComponentModes();
    bool AskUser();
    void ShowMessage();
    void Trace();
    bool CurrentCountry();
    bool CurrentRegion();
    void SetNames();
    void UpdateConnectors();
    bool IsAssociatedComponent();
    bool MatchConn2Cables();

    bool m_bPushBack = false;
    std::unique_ptr<CCablingRules> m_pCabling;
    std::unique_ptr<CPlacementRules> m_pPlacement;
    TokenPosition m_cursor = NO_POSITION;
    std::map<std::string, std::map<std::string, void*>> m_environment;
    std::unique_ptr<CValidationRules> m_pValidation;
    CRuleMemory* m_pThis = nullptr;
    CTokenizer* m_pTokenizer = nullptr;
    bool m_bEnd = false;
    // Reading was given up (text nested too deep): every later read is the end of the file.
    bool m_bStopped = false;
    int m_nNesting = 0;
};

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

} // namespace TSLY::Domain::Rules
