/*
 * Answers the rule language's questions about cabling and picks the match candidates a rule drops.
 * The interpreter finds a handler by code in the tables, and the handler reads its own arguments
 * from the token stream. Selection loads one candidate or connection at a time into the memory's
 * match record and evaluates the rule's conditions, whose record tests read that same record.
 * Because one piece of rule text is evaluated for many subjects, handlers remember the cursor, go
 * back to it for each subject and must leave it behind their arguments, even when there is nothing
 * to test.
 */
#include "domain/rules/CCablingRules.h"

#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionRecord.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/ComponentWalk.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CablingCodes.h"
#include "domain/rules/RuleArguments.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"
#include "foundation/PointerSet.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace TSLY::Domain::Rules {

using Component::CConnector;
using Configurator::CConfiguration;
using Configurator::CFinder;
using Configurator::CollectAllBelow;
using Connection::CConnection;
using Connection::CConnectionRecord;
using Connection::CConnectionSnapshot;
using namespace Cabling;

namespace {

namespace Fn = ::TSLY::Domain::Rules::Builtin;

using Place = CRuleInterpreter::Mark;

// A code that is none of the six relations makes the comparison false.
bool Relate(int relation, int a, int b) {
    switch (relation) {
    case OP_EQ:
        return a == b;
    case OP_NE:
        return a != b;
    case OP_LT:
        return a < b;
    case OP_LE:
        return a <= b;
    case OP_GT:
        return a > b;
    case OP_GE:
        return a >= b;
    default:
        return false;
    }
}

// A component without connections of its own still counts when anything below it has one. The walk
// over the descendants is made only when the component itself gives no answer.
bool HasConnectionsBelow(const IComponent* component) {
    if (component->HasConnections())
        return true;
    ComponentList descendants;
    CollectAllBelow(component, descendants);
    return std::any_of(descendants.begin(), descendants.end(),
                       [](const IComponent* c) { return c->HasConnections(); });
}

} // namespace

// Seeds the static table in CBuiltinSet::Functions() on its first use. The table is shared by all
// instances, and handlers registered later are added there, not here.
std::unordered_map<int, CCablingRules::FunctionHandler> CCablingRules::DefaultFunctions() {
    return {{Fn::COMP1, &CCablingRules::Comp1},
            {Fn::COMP2, &CCablingRules::Comp2},
            {Fn::COMP1_CONN, &CCablingRules::Comp1Conn},
            {Fn::COMP2_CONN, &CCablingRules::Comp2Conn},
            {Fn::CABLE_CONN1, &CCablingRules::CableConn1},
            {Fn::CABLE_CONN2, &CCablingRules::CableConn2},
            {Fn::NUM_CABLES, &CCablingRules::NumCables},
            {Fn::FIND_CABLE, &CCablingRules::FindCable},
            {Fn::FIND_MATCH, &CCablingRules::FindMatch},
            {Fn::FIND_CONNECTION, &CCablingRules::FindConnection},
            {Fn::FIND_CON_DEVICE, &CCablingRules::FindConDevice},
            {Fn::COMPONENT_CONNECTED, &CCablingRules::ComponentConnected},
            {Fn::SUM_CONNECTOR, &CCablingRules::SumConnector},
            {Fn::FIND_CABLES_PER_GROUP_USED, &CCablingRules::FindCablesPerGroupUsed},
            {Fn::FIND_LOOP, &CCablingRules::FindLoop},
            {Fn::FIND_LEVEL, &CCablingRules::FindLevel},
            {Fn::FIND_IN_CHAIN, &CCablingRules::FindInChain},
            {Fn::FIND_COMP_CONNECTED, &CCablingRules::FindCompConnected},
            {Fn::FIND_CHAINS_CONNECTED, &CCablingRules::FindChainsConnected}};
}

std::unordered_map<int, CCablingRules::ProcedureHandler> CCablingRules::DefaultProcedures() {
    return {{Fn::DELETE_MATCH, &CCablingRules::DeleteMatch},
            {Fn::CONNECT, &CCablingRules::Connect},
            {Fn::CONNECT_IT_SELF, &CCablingRules::ConnectItSelf},
            {Fn::CONNECT_REDUNDANT, &CCablingRules::ConnectRedundant},
            {Fn::CONNECT_VIRTUAL, &CCablingRules::ConnectVirtual},
            {Fn::DELETE_CONNECTION, &CCablingRules::DeleteConnection}};
}

std::string CCablingRules::CablePartNumber(const std::string& word) {
    // The argument is a set of characters, not a prefix: "PPN_7N" becomes "7N", as stripping stops
    // at the first other character. A word made only of these characters, such as "PN_", becomes
    // empty.
    const auto first = word.find_first_not_of("PN_");
    return first == std::string::npos ? std::string() : word.substr(first);
}

CConnectionRecord& CCablingRules::Record() {
    // This is a reference into the memory, so loading or reversing the record here is what the
    // record tests see when a condition calls them.
    return m_pInterpreter->GetThisMemory()->GetMatchInfo();
}

ComponentList CCablingRules::MemoryComponents() const {
    ComponentList list;
    // The cast is unchecked and relies on the kind test before it; null entries and objects of
    // other kinds are left out.
    for (CVisualObject* object : m_pInterpreter->GetThisMemory()->GetObjects())
        if (object && object->IsKind("COMPONENT", false))
            list.push_back(static_cast<IComponent*>(object));
    return list;
}

// Record tests -----------------------------------------------------------------------------

bool CCablingRules::Comp1() {
    // The condition is put to the board host found for this end, not to the recorded component
    // itself. The flag is the one CHECK_INSIDE turns on in FindConDevice.
    return m_pInterpreter->ComponentCondition(CFinder::GetInstance()->GetBoardHost(Record().m_pFromComponent),
                                              true);
}

bool CCablingRules::Comp2() {
    return m_pInterpreter->ComponentCondition(CFinder::GetInstance()->GetBoardHost(Record().m_pToComponent),
                                              true);
}

bool CCablingRules::Comp1Conn() {
    return m_pInterpreter->ConnectorTypeCondition(Record().m_pFromConnector);
}

bool CCablingRules::Comp2Conn() {
    return m_pInterpreter->ConnectorTypeCondition(Record().m_pToConnector);
}

bool CCablingRules::CableConn1() {
    // Comp1Conn tests the connector recorded for this end; this tests the path value recorded for
    // the same end.
    return m_pInterpreter->ConnectorTypeCondition(Record().m_pFromPathValue);
}

bool CCablingRules::CableConn2() {
    return m_pInterpreter->ConnectorTypeCondition(Record().m_pToPathValue);
}

int CCablingRules::CountCables(const std::string& word, bool negate) const {
    const CConnectionRecord& record = m_pInterpreter->GetThisMemory()->GetMatchInfo();
    const bool any = word == "CABLE";
    // Both sides lose their leading P, N and "_": part numbers may start with those letters too.
    const std::string number = CablePartNumber(word);
    int count = 0;
    for (const auto* element : record.m_path) {
        const auto* plug = dynamic_cast<const Services::Database::CTPlugElement*>(element);
        const bool match = any || (plug && CablePartNumber(plug->GetCablePartNumber()) == number);
        // Negation counts the elements that do not match. For a path with part numbers 1234, 1234
        // and 5678, the word "PN_1234" gives 2, and 1 when negated. An element that is no plug
        // matches no part number, so it counts under negation; "CABLE" matches every element and
        // gives 0 when negated.
        if (match != negate)
            ++count;
    }
    return count;
}

bool CCablingRules::CableTest() {
    CRuleInterpreter& rules = *m_pInterpreter;
    int code = rules.NextToken(0);
    bool negate = false;
    // NOT belongs to this one term: it turns round which elements are counted, not the result of
    // the comparison.
    if (code == OP_NOT) {
        negate = true;
        code = rules.NextToken(0);
    }
    const std::string word = rules.GetTokenText();
    return rules.CompareInt(CountCables(word, negate), nullptr);
}

bool CCablingRules::NumCables() {
    CRuleInterpreter& rules = *m_pInterpreter;
    // Unlike a term of FindCable, the word is taken as it stands, with no NOT before it.
    rules.NextToken(0);
    const std::string word = rules.GetTokenText();
    return rules.CompareInt(CountCables(word, false), nullptr);
}

bool CCablingRules::FindCable() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return Arguments::ReadJoinedTerms(rules, [this] { return CableTest(); });
}

// Match selection ---------------------------------------------------------------------------

bool CCablingRules::RecordPasses(bool allowReverse) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const Place start = rules.Remember();
    // The first pass tests the record as loaded, the second with its ends exchanged. Where the
    // conditions ask for a server at end 1 and a switch at end 2, a record running from switch to
    // server fails the first pass and can hold in the second.
    for (int pass = 0; pass < 2; ++pass) {
        rules.Return(start);
        bool all = true;
        while (true) {
            // The condition is read before it is combined: inside the && it would be skipped after
            // a first failure, and the cursor would stop in the middle of the list.
            const bool holds = rules.ReadCondition();
            all = all && holds;
            // The list ends at the first token that is not a comma, which goes back for the caller
            // to read.
            if (rules.AtEnd() || rules.NextToken(0) != OP_COMMA) {
                rules.PushBack();
                break;
            }
        }
        if (all || !allowReverse || pass == 1)
            return all;
        // The record stays reversed after the second pass, whatever the result; callers load it
        // anew for each candidate.
        Record().Reverse();
    }
    return false;
}

// Reads "[UNSWITCH ,] condition, condition ..." and returns the candidates that pass. UNSWITCH
// rules out the reversed pass. The memory's list is left as it is, so FindMatch can ask without
// changing anything.
std::vector<CConnectionSnapshot*> CCablingRules::SelectMatches() {
    CRuleInterpreter& rules = *m_pInterpreter;
    bool allowReverse = true;
    if (rules.NextToken(0) == Code::UNSWITCH) {
        allowReverse = false;
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    const Place start = rules.Remember();
    std::vector<CConnectionSnapshot*> passed;
    const MatchList candidates = rules.GetThisMemory()->GetMatches();
    // With no candidate the conditions are still read once, to bring the cursor past them. The
    // record is cleared first so that they do not see an earlier match, and their result is
    // dropped.
    if (candidates.empty()) {
        Record().Clear();
        RecordPasses(false);
        return passed;
    }
    Place end = start;
    for (CConnectionSnapshot* candidate : candidates) {
        rules.Return(start);
        Record().SetFromSnapshot(candidate);
        if (RecordPasses(allowReverse))
            passed.push_back(candidate);
        end = rules.Remember();
    }
    rules.Return(end);
    return passed;
}

bool CCablingRules::FindMatch() {
    // Every candidate is tested, even after one has passed, so the record ends up holding the last
    // one tested, not necessarily one that passed.
    return !SelectMatches().empty();
}

// The selection is complete before the first removal, so the list does not change while candidates
// are being tested.
void CCablingRules::DeleteMatch() {
    // The candidates leave the list; their owner (the cabling engine) deletes them.
    for (CConnectionSnapshot* candidate : SelectMatches())
        m_pInterpreter->GetThisMemory()->RemoveMatch(candidate);
}

bool CCablingRules::FindConnection() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    CConfiguration* configuration = memory->GetConfiguration();
    IComponent* from = memory->GetConnectionEnd(1);
    IComponent* to = memory->GetConnectionEnd(2);
    CConfiguration::ConnectionList connections;
    // ALL_CONNECTIONS takes everything joined to either end; without it only the connections
    // between the two ends are looked at. With 3 connections at one end and 2 at the other, 5
    // entries are tested.
    if (rules.NextToken(0) == Code::ALL_CONNECTIONS) {
        rules.NextToken(OP_COMMA);
        if (configuration) {
            // Listed once for each end: a connection between the two counts twice.
            CConfiguration::ConnectionList forTo;
            CConfiguration::ConnectionList forFrom;
            configuration->GetComponentConnections(to, forTo);
            configuration->GetComponentConnections(from, forFrom);
            connections = forTo;
            connections.insert(connections.end(), forFrom.begin(), forFrom.end());
        }
    } else {
        rules.PushBack();
        if (configuration)
            configuration->GetConnectionsBetween(from, to, connections, true);
    }
    const Place start = rules.Remember();
    int count = 0;
    // Without connections, or without a configuration, the conditions are read once only to reach
    // the comparison behind them. The count stays 0 and is still compared, so a rule can ask for
    // the absence of a connection.
    if (connections.empty()) {
        Record().Clear();
        RecordPasses(false);
    }
    Place end = start;
    for (CConnection* connection : connections) {
        rules.Return(start);
        Record().SetFromConnection(connection);
        // Reversal is always allowed here, and an entry that passes in either direction adds one.
        if (RecordPasses(true))
            ++count;
        end = rules.Remember();
    }
    if (!connections.empty())
        rules.Return(end);
    return rules.CompareInt(count, nullptr);
}

bool CCablingRules::FindConDevice() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    // Read once ahead of the terms, so CHECK_INSIDE applies to all of them.
    bool deep = false;
    if (rules.NextToken(0) == Code::CHECK_INSIDE) {
        deep = true;
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    // One term puts the same condition to both ends and compares how many satisfy it, from 0 to 2.
    // If only end 1 is a server, a condition for servers gives 1.
    auto endTest = [&]() {
        const Place start = rules.Remember();
        int count = rules.ComponentCondition(memory->GetConnectionEnd(1), deep) ? 1 : 0;
        // The second end needs the same text again; after it the cursor stands at the comparison.
        rules.Return(start);
        count += rules.ComponentCondition(memory->GetConnectionEnd(2), deep) ? 1 : 0;
        return rules.CompareInt(count, nullptr);
    };
    return Arguments::ReadJoinedTerms(rules, endTest);
}

bool CCablingRules::ComponentConnected() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const ComponentList components = MemoryComponents();
    const Place start = rules.Remember();
    bool found = false;
    Place end = start;
    // Nothing can be connected here; the condition is read only to get past it, and its result is
    // dropped.
    if (components.empty())
        rules.ComponentCondition(nullptr, false);
    for (IComponent* component : components) {
        rules.Return(start);
        const bool holds = rules.ComponentCondition(component, false);
        end = rules.Remember();
        // The walk below a component is made only when the condition holds. The place after the
        // condition is already kept, so stopping at the first hit still leaves the cursor right.
        if (holds && HasConnectionsBelow(component)) {
            found = true;
            break;
        }
    }
    if (!components.empty())
        rules.Return(end);
    return found;
}

// Reads one operand, "TARGET_CONTAINER or condition, CONNECTOR ( mode , type )", and sums the
// connectors of that type over the chosen components. SumConnector calls it once for each side of
// its relation.
int CCablingRules::ConnectorSum() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    ComponentList subjects;
    if (rules.NextToken(0) == Keyword::TARGET_CONTAINER) {
        CVisualObject* target = memory->GetTargetContainer();
        // A target that is missing or no component leaves no subject, so the sum is 0.
        if (target && target->IsKind("COMPONENT", false))
            subjects.push_back(static_cast<IComponent*>(target));
    } else {
        rules.PushBack();
        Arguments::KeepSatisfying(rules, MemoryComponents(), subjects);
    }
    rules.NextToken(OP_COMMA);
    rules.NextToken(Code::CONNECTOR);
    rules.NextToken(OP_OPEN_PAREN);
    const int mode = rules.NextToken(0);
    rules.NextToken(OP_COMMA);
    rules.NextToken(0);
    const std::string type = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    int sum = 0;
    for (const IComponent* subject : subjects) {
        // The mode picks free, all or used connectors: two subjects with 4 and 3 free ones give 7
        // for AVAILABLECON. Another mode adds nothing.
        if (mode == Code::AVAILABLECON)
            sum += subject->GetFreeConnectorCount(type);
        else if (mode == Code::ALL)
            sum += subject->GetConnectorCount(type);
        else if (mode == Code::USEDCON)
            sum += subject->GetUsedConnectorCount(type);
    }
    return sum;
}

bool CCablingRules::SumConnector() {
    // Each of these three steps reads on from where the one before stopped. They must stay
    // separate statements, since the order in which a call evaluates its arguments is not fixed.
    const int first = ConnectorSum();
    const int relation = m_pInterpreter->NextToken(0);
    const int second = ConnectorSum();
    return Relate(relation, first, second);
}

bool CCablingRules::FindCablesPerGroupUsed() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    rules.NextToken(0); // GROUPS_OF
    rules.NextToken(OP_OPEN_PAREN);
    ComponentList components;
    // The groups are formed from everything below the suite, not from the components in the
    // memory; without a suite there are none.
    if (CConfiguration* configuration = memory->GetConfiguration();
        configuration && configuration->GetSuite())
        CollectAllBelow(configuration->GetSuite(), components);
    ComponentList kept;
    Arguments::KeepSatisfying(rules, components, kept);
    const int satisfying = static_cast<int>(kept.size());
    rules.NextToken(OP_COMMA);
    const int size = rules.ReadIntValue(nullptr);
    int groups = 0;
    if (size <= 0) {
        // No group can be that small: the token is shown and no group counted.
        rules.ReportError();
        CBriselLog::GetInstance()->LogFormat(
            3, "CCablingRules::FindCablesPerGroupUsed. Group size %s refused", std::to_string(size));
    } else {
        // A partly filled group counts as a whole one: 10 components in groups of 4 make 2 + 1 = 3
        // groups, and 8 make 2.
        groups = satisfying / size + (satisfying % size ? 1 : 0);
    }
    rules.NextToken(OP_CLOSE_PAREN);
    rules.NextToken(OP_COMMA);
    rules.NextToken(0); // CABLES_PER_GROUP
    rules.NextToken(OP_OPEN_PAREN);
    ComponentList cables;
    Component::CComponentPool::GetInstance()->GetComponentsOfKind(cables, "CABLE");
    // The loop below reads the cable test at least once to get past it, so the case without cables
    // has to leave here, after reading up to the next closing parenthesis.
    if (cables.empty()) {
        while (!rules.AtEnd() && rules.NextToken(0) != OP_CLOSE_PAREN) {
        }
        return false;
    }
    const Place testStart = rules.Remember();
    CConnectionRecord& record = Record();
    // CableTest counts over the path of the shared record, so the record is borrowed for the loop
    // and put back afterwards for the tests that follow.
    const CConnectionRecord saved = record;
    int passing = 0;
    for (IComponent* cable : cables) {
        rules.Return(testStart);
        record.Clear();
        // The cable's template becomes a path of one element, so the count that CableTest compares
        // is 0 or 1.
        record.m_path.push_back(cable->GetTemplate());
        if (CableTest())
            ++passing;
        // The comma is read in each round, so that after the last one the cursor stands at the
        // number of cables per group.
        rules.NextToken(OP_COMMA);
    }
    record = saved;
    const int perGroup = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_CLOSE_PAREN);
    // With 3 groups and 2 cables per group, at least 6 cables must pass. With no group none is
    // needed, and the answer is true.
    return passing >= perGroup * groups;
}

} // namespace TSLY::Domain::Rules
