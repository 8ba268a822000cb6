// The interpreter's readers of values and conditions, and its tree operations.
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

// The control words come back as RESULT_ constants among ordinary ints, so a caller cannot tell
// one from a literal of equal value. An unknown word gives 0 and stays consumed.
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
    // Asked here and not left to ReadIntValue, which would pass the limit through Truncate; a
    // limit of 12.7 has to reach CompareReal with its fraction.
    if (double limit = 0; EiaLimit(code, component, limit))
        return limit;
    PushBack();
    return ReadIntValue(component);
}

// Without a relation or OP_PERCENT the token is handed back and a non-zero value counts as true.
// For 7, OP_PERCENT, 4, OP_EQ, 3 the remainder 3 goes into a second call, which compares 3 with 3;
// for 7, OP_PERCENT, 7 with nothing after it, the remainder 0 gives false.
bool CRuleInterpreter::CompareInt(int value, IComponent* component) {
    const NestingGuard nesting(*this);
    const int relation = NextToken(0);
    // Each OP_PERCENT in a row adds one recursive call, so the rule text sets the depth and the
    // guard has to end the descent.
    if (nesting.Deep()) {
        RefuseTooDeep();
        return false;
    }
    if (IsRelation(relation))
        return Relate(relation, value, ReadIntValue(component));
    if (relation == OP_PERCENT) {
        // A divisor of -1 is singled out together with 0: its remainder is 0 for every value,
        // while the smallest int % -1 overflows in C++.
        const int divisor = ReadIntValue(component);
        // A zero divisor has no remainder: the comparison is read and is false.
        const int remainder = (divisor == 0 || divisor == -1) ? 0 : value % divisor;
        // Called for a zero divisor too, so that the relation and its right side leave the token
        // stream before the caller reads on.
        const bool result = CompareInt(remainder, component);
        return divisor == 0 ? false : result;
    }
    PushBack();
    return value != 0;
}

// Both sides are multiplied by ten to the power of decimals and pass through Truncate: with
// decimals 2, the values 1.239 and 1.231 get there as 123.9 and 123.1. Without a relation the
// unscaled value is tested for non-zero, so 0.004 is true whatever decimals says.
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

// Reads one term that TermHolds can judge without further tokens. On false the last token is still
// consumed: ComponentTerm pushes it back, and ReadComponentChain rewinds to its mark.
bool CRuleInterpreter::ReadPlainTerm(ComponentChain::Term& term) {
    term.code = NextToken(0);
    if (term.code == OP_NOT) {
        term.negate = true;
        term.code = NextToken(0);
    }
    if (m_bEnd)
        return false;
    if (term.code == TOKEN_IDENTIFIER) {
        term.text = GetTokenText();
        // The prefix chooses the test and is cut off: GID_A1 is matched as global id A1, while A1
        // alone is matched as a kind.
        if (term.text.rfind("GID_", 0) == 0) {
            term.globalId = true;
            term.text = term.text.substr(4);
        }
        return true;
    }
    return term.code == Keyword::FWD_EXT || term.code == Keyword::RESULT ||
           term.code == Keyword::TARGET_CONTAINER || term.code == Keyword::IDENTITY;
}

// Gives the bare truth of a term; the callers apply negate. A null component fails each term here,
// so a negated term holds for it.
bool CRuleInterpreter::TermHolds(const ComponentChain::Term& term, IComponent* component, bool deep) const {
    if (!component)
        return false;
    switch (term.code) {
    case TOKEN_IDENTIFIER:
        return term.globalId
                   ? component->GetTemplate() && component->GetTemplate()->GetGlobalId() == term.text
                   : component->IsKind(term.text, deep);
    case Keyword::FWD_EXT:
        return component->GetTemplate() && component->GetTemplate()->GetForwardExtension() > 0;
    case Keyword::RESULT:
        return component == m_pThis->GetResult();
    case Keyword::TARGET_CONTAINER:
        return static_cast<CVisualObject*>(component) == m_pThis->GetTargetContainer();
    case Keyword::IDENTITY:
        return static_cast<CVisualObject*>(component) == m_pThis->GetLastAdded();
    default:
        return false;
    }
}

bool CRuleInterpreter::ComponentTerm(IComponent* component, bool deep) {
    ComponentChain::Term term;
    if (!ReadPlainTerm(term)) {
        // An unknown word is left for the caller and reads as false.
        PushBack();
        return term.negate;
    }
    return TermHolds(term, component, deep) != term.negate;
}

bool CRuleInterpreter::ComponentCondition(IComponent* component, bool deep) {
    // A placement term joins the chain without an operator, as an "and".
    return ReadChain([&] { return ComponentTerm(component, deep); },
                     [&](int code, bool& value) {
                         if (code != Builtin::CHECK_INSIDE && code != Keyword::PLACED_AT &&
                             code != Keyword::NOT_PLACED_AT && code != Keyword::EMPTY_SPACE)
                             return false;
                         PushBack();
                         // Evaluated before the and, not inside it: with value already false, a
                         // short-circuit would skip the call and leave the term's tokens unread.
                         const bool right = m_pPlacement->ConditionTerm(component);
                         value = value && right;
                         return true;
                     });
}

// Reads a chain into data so that TestComponentChain can apply it to many components without going
// through the tokens again. It is all or nothing: on failure the position and end flag are
// restored and the chain is emptied. Terms are appended, so the caller passes an empty chain.
bool CRuleInterpreter::ReadComponentChain(ComponentChain& chain) {
    const Mark start = Remember();
    const bool wasEnd = m_bEnd;
    const auto undo = [&] {
        Return(start);
        m_bEnd = wasEnd;
        chain.terms.clear();
        return false;
    };
    int op = 0;
    while (true) {
        ComponentChain::Term term;
        term.op = op;
        if (!ReadPlainTerm(term))
            return undo();
        chain.terms.push_back(std::move(term));
        const int next = NextToken(0);
        if (m_bEnd)
            return undo();
        if (next == OP_OR || next == OP_AND) {
            op = next;
            continue;
        }
        // ComponentCondition joins a placement word as one more condition, which a stored term
        // cannot express; ending the chain before the word would drop that condition.
        if (next == Builtin::CHECK_INSIDE || next == Keyword::PLACED_AT || next == Keyword::NOT_PLACED_AT ||
            next == Keyword::EMPTY_SPACE)
            return undo();
        PushBack();
        return true;
    }
}

// Looks ahead for a chain, Keyword::IN, one identifier and the closing parenthesis, then goes back
// to the start in either case, so the tokens are still to be read after true. Use chain and kind
// after true only; on false they may be partly filled.
bool CRuleInterpreter::PeekPlainPlacement(ComponentChain& chain, std::string& kind) {
    const Mark start = Remember();
    const bool wasEnd = m_bEnd;
    bool plain = ReadComponentChain(chain) && NextToken(0) == Keyword::IN && NextToken(0) == TOKEN_IDENTIFIER;
    if (plain) {
        kind = GetTokenText();
        plain = NextToken(0) == OP_CLOSE_PAREN && !m_bEnd;
    }
    Return(start);
    m_bEnd = wasEnd;
    return plain;
}

// Folds the terms from left to right, so and does not bind tighter than or: true OP_OR false
// OP_AND false runs true, true, false. A step refused by the run budget gives the same false as a
// chain that does not hold, and so does an empty chain.
bool CRuleInterpreter::TestComponentChain(const ComponentChain& chain, IComponent* component,
                                          bool deep) const {
    if (!CRuleRunBudget::Step())
        return false;
    bool value = false;
    for (const ComponentChain::Term& term : chain.terms) {
        const bool holds = TermHolds(term, component, deep) != term.negate;
        if (term.op == OP_OR)
            value = value || holds;
        else if (term.op == OP_AND)
            value = value && holds;
        else
            value = holds;
    }
    return value;
}

// A null template makes the bare term false and so its negation true. An unknown word is handed
// back, but a NOT in front of it stays consumed.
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
    // Checked after the word is consumed, so the stream moves on alike without a connector. The
    // answer is then false even under NOT, unlike in TemplateTerm.
    if (!connector)
        return false;
    const bool value = connector->HasConnectorType(GetTokenText());
    return negate ? !value : value;
}

bool CRuleInterpreter::ConnectorTypeCondition(Services::Database::CTConnector* connector) {
    return ReadChain([&] { return ConnectorTypeTerm(connector); }, [](int, bool&) { return false; });
}

// Reads a literal, or a property written as a component word with the property name in
// parentheses. CompareTyped goes by the type strings set here, so both have to agree on them.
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
    // Reported after the property and the closing parenthesis are read, so the position is the
    // same as after a successful read.
    if (!component) {
        ReportError();
        return value;
    }
    value.valid = m_pPlacement->GetComponentProperty(component, property, value.type, value.text);
    return value;
}

// The type names have to be equal before the texts are parsed: an int 3 against a float 3.0 is
// reported and false, not converted. An ordering relation between texts is reported too.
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

// With a component the left side is the bare name of one of its properties; without one it is a
// full typed value. The closing parenthesis is consumed here.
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
        // Field property 3 serves as the type name, so it has to be one that CompareTyped knows
        // and that the right side also carries.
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

// ALL_EXT and ALL_INT share a mask, as do NEW and SIMPLE, so the mask alone does not tell which
// status it is for. 0 marks an unknown word.
int CRuleInterpreter::RelationMask(int code) {
    switch (code) {
    case Keyword::ALL_EXT:
    case Keyword::ALL_INT:
        return 0x7FFFFFFF;
    case Keyword::NONE_EXT:
    case Keyword::NONE_INT:
        // The sign bit alone: non-zero, so not mistaken for an unknown word, yet sharing no bit
        // with 0x7FFFFFFF or the masks 1 to 16.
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

// The return value tells whether the word is accepted, not whether there is a component: component
// may be null after true, for instance with an empty added list.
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
    // The component goes in after its descendants, so if new it ends up as the last added object,
    // which Keyword::IDENTITY compares with. AddComponentAndTree uses the other order.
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

// Takes the component and its descendants out of this interpreter's memory, the memories in its
// environment and the run budget. The component has to be alive still, as its tree is walked.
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

// Each add method applies its own rule: texts and component lists take a value once, templates and
// messages keep repeats, and matches go in front in reverse order. Disabled rules, the result and
// the selection are not handed over. A memory given to itself would clear what it had just added.
void CRuleInterpreter::TransferAll(CRuleMemory* from, CRuleMemory* to) {
    if (!from || !to || from == to)
        return;
    to->TakeObjects(*from);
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
    // Both ends are overwritten even by null, as are the target container and configuration below;
    // those two also stay set in the source.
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
