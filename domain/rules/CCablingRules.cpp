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

namespace {

// Codes the cabling built-ins read.
namespace Code {
constexpr int PLUS = 0x4000000A;
constexpr int FOLLOWCHAIN = 0x4000000B;
constexpr int CONNECTOR = 0x4000000C;
constexpr int AVAILABLECON = 0x4000000F;
constexpr int ONLY = 0x40000010;
constexpr int ALL = 0x40000011;
constexpr int HIGHEST_TO_LOWEST = 0x40000012;
constexpr int LOWEST_TO_HIGHEST = 0x40000013;
constexpr int LEFT_TO_RIGHT = 0x40000014;
constexpr int RIGHT_TO_LEFT = 0x40000015;
constexpr int CENTER_OUT = 0x40000016;
constexpr int HIGHEST = 0x40000017;
constexpr int LOWEST = 0x40000018;
constexpr int RIGHT_MOST = 0x40000019;
constexpr int LEFT_MOST = 0x4000001A;
constexpr int CLOSEST = 0x4000001B;
constexpr int CLOSEST_BELOW = 0x4000001C;
constexpr int CLOSEST_ABOVE = 0x4000001D;
constexpr int CLOSEST_LEFT = 0x4000001E;
constexpr int CLOSEST_RIGHT = 0x4000001F;
constexpr int CENTRAL = 0x40000020;
constexpr int USEDCON = 0x40000027;
constexpr int UNSWITCH = 0x40000038;
constexpr int OR = 0x4000003A;
constexpr int ALL_CONNECTIONS = 0x4000003D;
constexpr int CONNECT = 0x40000041;
constexpr int INCLUDE_CARDS = 0x40000043;
constexpr int CHECK_INSIDE = 0x4000005A;
constexpr int PLACED_AT = 0x4000009F;
constexpr int SEARCHCOMP = 0x4000000D;
constexpr int SEARCHCABLE = 0x4000000E;
constexpr int SEARCHLEVEL = 0x40000034;
constexpr int COMP1_CONN = 0x40000035;
constexpr int COMP2_CONN = 0x40000036;
constexpr int SEARCHCONNECTED = 0x40000039;
constexpr int SINGLE = 0x4000003B;
constexpr int MULTIPLE = 0x4000003C;
constexpr int SAME = 0x40000044;
constexpr int SEARCHCHAINS = 0x40000045;
constexpr int FOREIGN_CHAIN = 0x40000046;
constexpr int SEARCHMULTIPLECONNECTED = 0x40000047;
constexpr int SEARCHCONNTYPE = 0x40000049;
constexpr int SAMECONNFAMILY = 0x4000004B;
} // namespace Code

namespace Fn {
constexpr int DELETE_MATCH = 0x20000018;
constexpr int FIND_CONNECTION = 0x20000019;
constexpr int FIND_LOOP = 0x2000001B;
constexpr int FIND_CON_DEVICE = 0x2000001C;
constexpr int CONNECT = 0x2000001E;
constexpr int FIND_MATCH = 0x2000001F;
constexpr int DELETE_CONNECTION = 0x20000020;
constexpr int CONNECT_REDUNDANT = 0x20000021;
constexpr int COMP1 = 0x20000028;
constexpr int COMP1_CONN = 0x20000029;
constexpr int COMP2 = 0x2000002A;
constexpr int COMP2_CONN = 0x2000002B;
constexpr int FIND_CABLE = 0x2000002C;
constexpr int CABLE_CONN1 = 0x2000002D;
constexpr int CABLE_CONN2 = 0x2000002E;
constexpr int FIND_CABLES_PER_GROUP_USED = 0x20000032;
constexpr int CONNECT_IT_SELF = 0x20000037;
constexpr int NUM_CABLES = 0x2000003F;
constexpr int CONNECT_VIRTUAL = 0x2000005C;
constexpr int SUM_CONNECTOR = 0x2000005F;
constexpr int COMPONENT_CONNECTED = 0x20000065;
constexpr int FIND_IN_CHAIN = 0x2000001A;
constexpr int FIND_LEVEL = 0x20000030;
constexpr int FIND_COMP_CONNECTED = 0x20000031;
constexpr int FIND_CHAINS_CONNECTED = 0x20000038;
} // namespace Fn

using Place = CRuleInterpreter::Mark;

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

bool HasConnectionsBelow(const IComponent* component) {
    if (component->HasConnections())
        return true;
    ComponentList descendants;
    CollectAllBelow(component, descendants);
    return std::any_of(descendants.begin(), descendants.end(),
                       [](const IComponent* c) { return c->HasConnections(); });
}

ComponentList Descendants(IComponent* component) {
    ComponentList list;
    if (component)
        CollectAllBelow(component, list);
    return list;
}

} // namespace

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
    const auto first = word.find_first_not_of("PN_");
    return first == std::string::npos ? std::string() : word.substr(first);
}

CConnectionRecord& CCablingRules::Record() {
    return m_pInterpreter->GetThisMemory()->GetMatchInfo();
}

ComponentList CCablingRules::MemoryComponents() const {
    ComponentList list;
    for (CVisualObject* object : m_pInterpreter->GetThisMemory()->GetObjects())
        if (object && object->IsKind("COMPONENT", false))
            list.push_back(static_cast<IComponent*>(object));
    return list;
}

// Record tests -----------------------------------------------------------------------------

bool CCablingRules::Comp1() {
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
        if (match != negate)
            ++count;
    }
    return count;
}

bool CCablingRules::CableTest() {
    CRuleInterpreter& rules = *m_pInterpreter;
    int code = rules.NextToken(0);
    bool negate = false;
    if (code == OP_NOT) {
        negate = true;
        code = rules.NextToken(0);
    }
    const std::string word = rules.GetTokenText();
    return rules.CompareInt(CountCables(word, negate), nullptr);
}

bool CCablingRules::NumCables() {
    CRuleInterpreter& rules = *m_pInterpreter;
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
    for (int pass = 0; pass < 2; ++pass) {
        rules.Return(start);
        bool all = true;
        while (true) {
            const bool holds = rules.ReadCondition();
            all = all && holds;
            if (rules.AtEnd() || rules.NextToken(0) != OP_COMMA) {
                rules.PushBack();
                break;
            }
        }
        if (all || !allowReverse || pass == 1)
            return all;
        Record().Reverse();
    }
    return false;
}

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
    return !SelectMatches().empty();
}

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
    if (connections.empty()) {
        Record().Clear();
        RecordPasses(false);
    }
    Place end = start;
    for (CConnection* connection : connections) {
        rules.Return(start);
        Record().SetFromConnection(connection);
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
    bool deep = false;
    if (rules.NextToken(0) == Code::CHECK_INSIDE) {
        deep = true;
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    auto endTest = [&]() {
        const Place start = rules.Remember();
        int count = rules.ComponentCondition(memory->GetConnectionEnd(1), deep) ? 1 : 0;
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
    if (components.empty())
        rules.ComponentCondition(nullptr, false);
    for (IComponent* component : components) {
        rules.Return(start);
        const bool holds = rules.ComponentCondition(component, false);
        end = rules.Remember();
        if (holds && HasConnectionsBelow(component)) {
            found = true;
            break;
        }
    }
    if (!components.empty())
        rules.Return(end);
    return found;
}

int CCablingRules::ConnectorSum() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    ComponentList subjects;
    if (rules.NextToken(0) == Keyword::TARGET_CONTAINER) {
        CVisualObject* target = memory->GetTargetContainer();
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
        groups = satisfying / size + (satisfying % size ? 1 : 0);
    }
    rules.NextToken(OP_CLOSE_PAREN);
    rules.NextToken(OP_COMMA);
    rules.NextToken(0); // CABLES_PER_GROUP
    rules.NextToken(OP_OPEN_PAREN);
    ComponentList cables;
    Component::CComponentPool::GetInstance()->GetComponentsOfKind(cables, "CABLE");
    if (cables.empty()) {
        while (!rules.AtEnd() && rules.NextToken(0) != OP_CLOSE_PAREN) {
        }
        return false;
    }
    const Place testStart = rules.Remember();
    CConnectionRecord& record = Record();
    const CConnectionRecord saved = record;
    int passing = 0;
    for (IComponent* cable : cables) {
        rules.Return(testStart);
        record.Clear();
        record.m_path.push_back(cable->GetTemplate());
        if (CableTest())
            ++passing;
        rules.NextToken(OP_COMMA);
    }
    record = saved;
    const int perGroup = rules.ReadIntValue(nullptr);
    rules.NextToken(OP_CLOSE_PAREN);
    return passing >= perGroup * groups;
}

// Loops -------------------------------------------------------------------------------------

bool CCablingRules::FindLoop() {
    CRuleInterpreter& rules = *m_pInterpreter;
    int connective = 0;
    const ComponentList ends = SelectEnds(connective);
    rules.NextToken(OP_COMMA);
    rules.NextToken(Code::CONNECTOR);
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(0);
    const std::string type = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    rules.NextToken(OP_COMMA);
    rules.NextToken(Code::FOLLOWCHAIN);
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(0);
    const std::string follow = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    if (ends.size() != 2)
        return false;
    IComponent* target = ends[0];
    IComponent* start = ends[1];
    if (start == target)
        return true;
    CFinder* finder = CFinder::GetInstance();
    std::unordered_set<const IComponent*> visited{start};
    std::vector<IComponent*> stack{start};
    while (!stack.empty()) {
        IComponent* current = stack.back();
        IComponent* next = nullptr;
        Component::ConnectorList connectors;
        current->GetUsedConnectors(type, connectors);
        for (const CConnector* connector : connectors) {
            for (const CConnection* connection : connector->GetConnections()) {
                IComponent* far = finder->GetBoardHost(CFinder::GetOtherEnd(connection, connector));
                if (far == target)
                    return true;
                if (!next && far && !visited.count(far) && far->IsKind(follow, false))
                    next = far;
            }
        }
        if (next) {
            visited.insert(next);
            stack.push_back(next);
        } else {
            stack.pop_back();
        }
    }
    return false;
}

ComponentList CCablingRules::SelectEnds(int& connective) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    IComponent* from = memory->GetConnectionEnd(1);
    IComponent* to = memory->GetConnectionEnd(2);
    // W1 [PLACED_AT ( P1 )] then PLUS / OR W2 [PLACED_AT ( P2 )], or ONLY, or nothing more.
    auto readKind = [&rules](std::string& kind, std::string& placed) {
        rules.NextToken(0);
        kind = rules.GetTokenText();
        if (rules.NextToken(0) == Code::PLACED_AT) {
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(0);
            placed = rules.GetTokenText();
            rules.NextToken(OP_CLOSE_PAREN);
        } else {
            rules.PushBack();
        }
    };
    auto fits = [](const IComponent* c, const std::string& kind, const std::string& placed) {
        return c && c->IsKind(kind, false) && (placed.empty() || c->GetContainer(placed));
    };
    std::string w1, p1, w2, p2;
    readKind(w1, p1);
    ComponentList ends;
    connective = rules.NextToken(0);
    if (connective == Code::PLUS || connective == Code::OR) {
        readKind(w2, p2);
        if ((fits(from, w1, p1) && fits(to, w2, p2)) || (fits(to, w1, p1) && fits(from, w2, p2)))
            ends = {to, from};
    } else if (connective == Code::ONLY) {
        if (fits(to, w1, p1))
            ends = {to};
        else if (fits(from, w1, p1))
            ends = {from};
    } else {
        rules.PushBack();
        connective = 0;
        if (IComponent* first = memory->FindObject(w1))
            ends = {first};
    }
    return ends;
}

std::string CCablingRules::ReadConnectorType() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_COMMA);
    rules.NextToken(Code::CONNECTOR);
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(0);
    const std::string type = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    return type;
}

bool CCablingRules::FindLevel() {
    CRuleInterpreter& rules = *m_pInterpreter;
    int connective = 0;
    const ComponentList ends = SelectEnds(connective);
    std::string types[2];
    for (int i = 0; i < 2; ++i) {
        rules.NextToken(OP_COMMA);
        rules.NextToken(i == 0 ? Code::COMP1_CONN : Code::COMP2_CONN);
        rules.NextToken(OP_OPEN_PAREN);
        rules.NextToken(0);
        types[i] = rules.GetTokenText();
        rules.NextToken(OP_CLOSE_PAREN);
    }
    rules.NextToken(OP_COMMA);
    const int keyword = rules.NextToken(0);
    rules.NextToken(OP_OPEN_PAREN);
    auto levelTest = [&]() {
        rules.NextToken(0);
        const std::string kind = rules.GetTokenText();
        int level = 0;
        if (ends.size() == 2 && keyword == Code::SEARCHLEVEL) {
            ComponentList pair = ends;
            level = CFinder::GetInstance()->GetChainLevel(pair, types[0], types[1], kind);
        }
        const bool holds = rules.CompareInt(level, nullptr);
        return ends.size() == 2 && holds;
    };
    const bool value = Arguments::ReadJoinedTerms(rules, levelTest);
    rules.NextToken(OP_CLOSE_PAREN);
    return value;
}

ComponentList CCablingRules::ConnectedTo(const ComponentList& ends, int connective, int mode, bool sameFamily,
                                         const std::string& kind, const std::string& type) const {
    CFinder* finder = CFinder::GetInstance();
    ComponentList result;
    for (IComponent* end : ends) {
        ComponentList found;
        finder->GetConnectedComponents(end, true, type, kind, ends, found, mode == Code::SINGLE);
        if (sameFamily) {
            // Only what the end reaches directly through the type.
            ComponentList direct;
            finder->GetConnectedComponents(end, true, type, kind, ends, direct, false);
            std::erase_if(found, [&direct](const IComponent* c) {
                return std::find(direct.begin(), direct.end(), c) == direct.end();
            });
        }
        if (connective == Code::OR) {
            if (found.size() > result.size())
                result = found;
        } else {
            for (IComponent* component : found)
                if (std::find(result.begin(), result.end(), component) == result.end())
                    result.push_back(component);
        }
    }
    return result;
}

bool CCablingRules::SearchTerm(int keyword, int mode, const ComponentList& ends, int connective,
                               const std::string& type, const std::string& follow,
                               const std::string& placedAt) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    CFinder* finder = CFinder::GetInstance();
    bool sameFamily = false;
    if (rules.NextToken(0) == Code::SAMECONNFAMILY) {
        sameFamily = true;
        rules.NextToken(OP_COMMA);
    } else {
        rules.PushBack();
    }
    rules.NextToken(0);
    const std::string word = rules.GetTokenText();
    int count = 0;
    bool spoiled = false;
    switch (keyword) {
    case Code::SEARCHCOMP:
    case Code::SEARCHCONNTYPE: {
        ComponentList found;
        finder->SearchComponents(ends, type, follow, placedAt, word, found);
        count = keyword == Code::SEARCHCONNTYPE && mode == Code::SAME
                    ? finder->SearchByConnectionType(found, type, word)
                    : static_cast<int>(found.size());
        break;
    }
    case Code::SEARCHCABLE: {
        // The cables of the kind on the connections of every component along the chain.
        ComponentList along;
        finder->SearchComponents(ends, type, follow, placedAt, "COMPONENT", along);
        std::unordered_set<const IComponent*> cables;
        for (const IComponent* component : along) {
            Component::ConnectorList used;
            component->GetUsedConnectors(type, used);
            for (const CConnector* connector : used)
                for (const CConnection* connection : connector->GetConnections())
                    if (connection->GetCable() && connection->GetCable()->IsKind(word, false))
                        cables.insert(connection->GetCable());
        }
        count = static_cast<int>(cables.size());
        break;
    }
    case Code::AVAILABLECON: {
        Component::ConnectorList free;
        finder->SearchAvailableConnectors(ends, type, follow, word, free);
        count = static_cast<int>(free.size());
        break;
    }
    case Code::SEARCHCONNECTED: {
        ComponentList result = ConnectedTo(ends, connective, mode, sameFamily, word, type);
        count = mode == Code::SAME ? finder->SearchByConnectionType(result, type, word)
                                   : static_cast<int>(result.size());
        break;
    }
    case Code::SEARCHCHAINS: {
        ComponentList found;
        count = finder->SearchConnected(ends, type, word, found);
        spoiled = std::find(found.begin(), found.end(), memory->GetConnectionEnd(1)) != found.end() ||
                  std::find(found.begin(), found.end(), memory->GetConnectionEnd(2)) != found.end();
        break;
    }
    case Code::SEARCHMULTIPLECONNECTED: {
        // Word and comparison pairs, tested for each end on its own.
        const Place start = rules.Remember();
        bool any = false;
        Place end = start;
        const ComponentList subjects = ends.empty() ? ComponentList{nullptr} : ends;
        for (IComponent* subject : subjects) {
            rules.Return(start);
            std::string kind = word;
            bool value = false;
            bool first = true;
            int op = 0;
            while (true) {
                int n = 0;
                if (subject) {
                    ComponentList result = ConnectedTo({subject}, 0, mode, sameFamily, kind, type);
                    n = mode == Code::SAME ? finder->SearchByConnectionType(result, type, kind)
                                           : static_cast<int>(result.size());
                }
                const bool holds = rules.CompareInt(n, nullptr);
                value = first ? holds : op == OP_OR ? (value || holds) : (value && holds);
                first = false;
                op = rules.NextToken(0);
                if (op != OP_OR && op != OP_AND) {
                    rules.PushBack();
                    break;
                }
                rules.NextToken(0);
                kind = rules.GetTokenText();
            }
            any = any || (subject && value);
            end = rules.Remember();
        }
        rules.Return(end);
        return any && !ends.empty();
    }
    default:
        break;
    }
    const bool holds = rules.CompareInt(count, nullptr);
    return holds && !spoiled && !ends.empty();
}

bool CCablingRules::SearchTerms(int keyword, int mode, const ComponentList& ends, int connective,
                                const std::string& type, const std::string& follow,
                                const std::string& placedAt) {
    CRuleInterpreter& rules = *m_pInterpreter;
    return Arguments::ReadJoinedTerms(
        rules, [&] { return SearchTerm(keyword, mode, ends, connective, type, follow, placedAt); });
}

namespace {

int ReadMode(CRuleInterpreter& rules) {
    const int code = rules.NextToken(0);
    if (code == Code::SINGLE || code == Code::MULTIPLE || code == Code::SAME) {
        rules.NextToken(OP_COMMA);
        return code;
    }
    rules.PushBack();
    return Code::SINGLE;
}

} // namespace

bool CCablingRules::SearchConnected(
    const std::function<void(std::string& follow, std::string& placedAt)>& readMiddle,
    const std::function<int(int keyword)>& modeOf) {
    CRuleInterpreter& rules = *m_pInterpreter;
    int connective = 0;
    const ComponentList ends = SelectEnds(connective);
    const std::string type = ReadConnectorType();
    rules.NextToken(OP_COMMA);
    std::string follow;
    std::string placedAt;
    readMiddle(follow, placedAt);
    const int keyword = rules.NextToken(0);
    rules.NextToken(OP_OPEN_PAREN);
    const int mode = modeOf(keyword);
    const bool value = SearchTerms(keyword, mode, ends, connective, type, follow, placedAt);
    rules.NextToken(OP_CLOSE_PAREN);
    return value;
}

bool CCablingRules::FindInChain() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return SearchConnected(
        [&rules](std::string& follow, std::string& placedAt) {
            rules.NextToken(Code::FOLLOWCHAIN);
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(0);
            follow = rules.GetTokenText();
            if (rules.NextToken(0) == Code::PLACED_AT) {
                rules.NextToken(OP_OPEN_PAREN);
                rules.NextToken(0);
                placedAt = rules.GetTokenText();
                rules.NextToken(OP_CLOSE_PAREN);
            } else {
                rules.PushBack();
            }
            rules.NextToken(OP_CLOSE_PAREN);
            rules.NextToken(OP_COMMA);
        },
        [&rules](int keyword) { return keyword == Code::SEARCHCONNTYPE ? ReadMode(rules) : Code::SINGLE; });
}

bool CCablingRules::FindCompConnected() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return SearchConnected(
        [](std::string&, std::string&) {},
        [&rules](int keyword) { return keyword != Code::SEARCHCABLE ? ReadMode(rules) : Code::SINGLE; });
}

bool CCablingRules::FindChainsConnected() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return SearchConnected(
        [&rules](std::string& foreign, std::string&) {
            rules.NextToken(Code::FOREIGN_CHAIN);
            rules.NextToken(OP_OPEN_PAREN);
            rules.NextToken(0);
            foreign = rules.GetTokenText();
            rules.NextToken(OP_CLOSE_PAREN);
            rules.NextToken(OP_COMMA);
        },
        [](int) { return static_cast<int>(Code::SINGLE); });
}

// Connect and disconnect ---------------------------------------------------------------------

void CCablingRules::OrderWhole(int keyword, ComponentList& list) const {
    CFinder* finder = CFinder::GetInstance();
    auto reduce = [&list](IComponent* one) {
        list.clear();
        if (one)
            list.push_back(one);
    };
    switch (keyword) {
    case Code::HIGHEST_TO_LOWEST:
        finder->SortByYDescending(list);
        break;
    case Code::LOWEST_TO_HIGHEST:
        finder->SortByYAscending(list);
        break;
    case Code::LEFT_TO_RIGHT:
        finder->SortByXAscending(list);
        break;
    case Code::RIGHT_TO_LEFT:
        finder->SortByXDescending(list);
        break;
    case Code::CENTER_OUT:
        finder->SortByDistanceToCentroid(list);
        break;
    case Code::HIGHEST:
        reduce(finder->TakeMaxY(list));
        break;
    case Code::LOWEST:
        reduce(finder->TakeMinY(list));
        break;
    case Code::RIGHT_MOST:
        reduce(finder->TakeMaxX(list));
        break;
    case Code::LEFT_MOST:
        reduce(finder->TakeMinX(list));
        break;
    case Code::CENTRAL:
        reduce(finder->GetNearestToCentroid(list));
        break;
    default:
        break;
    }
}

void CCablingRules::OrderFor(int keyword, const IComponent* reference, ComponentList& list) const {
    CFinder* finder = CFinder::GetInstance();
    switch (keyword) {
    case Code::CLOSEST:
        finder->SortByDistance(reference, list);
        break;
    case Code::CLOSEST_BELOW:
        finder->SortByYBefore(reference, list);
        break;
    case Code::CLOSEST_ABOVE:
        finder->SortByYAfter(reference, list);
        break;
    case Code::CLOSEST_LEFT:
        finder->SortByXAfter(reference, list);
        break;
    case Code::CLOSEST_RIGHT:
        finder->SortByXBefore(reference, list);
        break;
    default:
        break;
    }
}

void CCablingRules::ReadConnectorSpec(Side& side) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(Code::CONNECTOR);
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(0);
    side.type = rules.GetTokenText();
    if (rules.NextToken(0) == OP_COMMA) {
        rules.NextToken(Code::INCLUDE_CARDS);
        side.includeCards = true;
    } else {
        rules.PushBack();
    }
    rules.NextToken(OP_CLOSE_PAREN);
}

void CCablingRules::ReadSide(Side& side, bool skipWhenEmpty, bool& skipped) {
    CRuleInterpreter& rules = *m_pInterpreter;
    skipped = false;
    side.order = rules.NextToken(0);
    rules.NextToken(OP_OPEN_PAREN);
    Arguments::KeepSatisfying(rules, MemoryComponents(), side.components);
    OrderWhole(side.order, side.components);
    if (skipWhenEmpty && side.components.empty()) {
        rules.SkipToCloseParen(); // the side's own parenthesis
        rules.NextToken(OP_CLOSE_PAREN);
        rules.SkipToCloseParen(); // up to the call's closing parenthesis, left for the caller
        skipped = true;
        return;
    }
    if (rules.NextToken(0) == OP_COMMA)
        ReadConnectorSpec(side);
    else
        rules.PushBack();
    rules.NextToken(OP_CLOSE_PAREN);
}

int CCablingRules::ReadLimit(bool literalRequired) {
    CRuleInterpreter& rules = *m_pInterpreter;
    if (rules.NextToken(0) != OP_COMMA) {
        rules.PushBack();
        return -1;
    }
    rules.NextToken(Code::CONNECT);
    rules.NextToken(OP_OPEN_PAREN);
    int limit = -1;
    if (rules.NextToken(literalRequired ? TOKEN_INTEGER : 0) == TOKEN_INTEGER)
        limit = std::stoi(rules.GetTokenText());
    rules.NextToken(OP_CLOSE_PAREN);
    return limit;
}

bool CCablingRules::TryOnce(Mode mode, IComponent* r, const std::string& type1, IComponent* c,
                            const std::string& type2, bool allowSame, bool checkCapacity) {
    CRuleMemory* memory = m_pInterpreter->GetThisMemory();
    const StringList& arguments = memory->GetStrings();
    if (mode == Mode::Virtual)
        return Configurator::CCabler::GetInstance()->VirtualConnectNearest(arguments, r, type1, c, type2,
                                                                           allowSame) == 0;
    CConfiguration* configuration = memory->GetConfiguration();
    if (!configuration)
        return false;
    if (mode == Mode::Power)
        return configuration->ConnectPower(r, arguments, type1, c, type2, checkCapacity) == 0;
    return configuration->ConnectNearest(r, arguments, type1, c, type2, allowSame) == 0;
}

bool CCablingRules::Attempt(Mode mode, IComponent* r, const Side& one, IComponent* c, const Side& two,
                            bool allowSame, bool checkCapacity) {
    const ComponentList firstCards = one.includeCards ? Descendants(r) : ComponentList{};
    const ComponentList secondCards = two.includeCards ? Descendants(c) : ComponentList{};
    IComponent* current = r;
    size_t next = 0;
    while (true) {
        if (TryOnce(mode, current, one.type, c, two.type, allowSame, checkCapacity))
            return true;
        for (IComponent* card : secondCards)
            if (TryOnce(mode, current, one.type, card, two.type, allowSame, checkCapacity))
                return true;
        if (next >= firstCards.size())
            return false;
        current = firstCards[next++];
    }
}

void CCablingRules::Pair(Mode mode, Side& one, Side& two, int limit, bool allowSame) {
    // A partner without a connector of the type to join, free or on a free branch of a cable it
    // is joined through, fails every attempt. Connecting only uses connectors and branches up, so
    // it stays unable for the rest of the call: it is passed over without being sorted again.
    PointerSet unable;
    for (IComponent* r : one.components) {
        // Without a limit a component takes at most as many connections as it has connectors
        // of the type, so that attempts that keep succeeding still end.
        int cap = limit;
        if (cap < 0) {
            cap = r->GetConnectorCount(one.type);
            if (one.includeCards)
                for (const IComponent* card : Descendants(r))
                    cap += card->GetConnectorCount(one.type);
        }
        ComponentList partners;
        partners.reserve(two.components.size());
        for (IComponent* c : two.components)
            if (!unable.contains(c))
                partners.push_back(c);
        // The orders are stable: the partners left keep the order they have among all.
        OrderFor(two.order, r, partners);
        int made = 0;
        for (IComponent* c : partners) {
            if (made >= cap)
                break;
            if (c == r && !allowSame)
                continue;
            if (!OffersConnector(c, two)) {
                unable.insert(c);
                continue;
            }
            while (made < cap && Attempt(mode, r, one, c, two, allowSame, false))
                ++made;
        }
    }
}

bool CCablingRules::OffersConnector(IComponent* component, const Side& side) {
    const auto offers = [&side](const IComponent* each) {
        Component::ConnectorGroupList groups;
        each->GetConnectorGroups(2, groups, {}, side.type);
        const bool any = !groups.empty();
        for (auto* group : groups)
            delete group;
        return any;
    };
    if (offers(component))
        return true;
    if (side.includeCards)
        for (const IComponent* card : Descendants(component))
            if (offers(card))
                return true;
    return false;
}

bool CCablingRules::ReadTwoSides(Side& one, Side& two, bool skipWhenFirstEmpty) {
    bool skipped = false;
    ReadSide(one, skipWhenFirstEmpty, skipped);
    if (skipped)
        return false;
    m_pInterpreter->NextToken(OP_COMMA);
    ReadSide(two, false, skipped);
    return true;
}

void CCablingRules::Connect() {
    Side one;
    Side two;
    if (!ReadTwoSides(one, two, true))
        return;
    const int limit = ReadLimit(false);
    Pair(Mode::Nearest, one, two, limit, false);
}

void CCablingRules::ConnectItSelf() {
    Side one;
    Side two;
    ReadTwoSides(one, two, false);
    const int limit = ReadLimit(false);
    Pair(Mode::Nearest, one, two, limit, true);
}

void CCablingRules::ConnectRedundant() {
    Side one;
    Side two;
    ReadTwoSides(one, two, false);
    bool rightFirst = true;
    for (IComponent* r : one.components) {
        ComponentList pool = two.components;
        OrderFor(two.order, r, pool);
        std::erase(pool, r);
        bool right = rightFirst;
        while (!pool.empty()) {
            ComponentList picks = pool;
            OrderFor(right ? Code::CLOSEST_RIGHT : Code::CLOSEST_LEFT, r, picks);
            right = !right;
            if (picks.empty())
                break;
            bool decided = false;
            for (IComponent* c : picks) {
                const bool redundant =
                    r->GetPowerRedundancyType() == 4 ||
                    (r->GetPowerRedundancyType() != 0 && r->GetRedundantPowerInputCount() > 0);
                if (redundant) {
                    decided = Attempt(Mode::Power, r, one, c, two, false, false);
                } else {
                    Side plainOne = one;
                    Side plainTwo = two;
                    plainOne.includeCards = false;
                    plainTwo.includeCards = false;
                    int guard = r->GetConnectorCount(one.type);
                    while (guard-- > 0 && Attempt(Mode::Nearest, r, plainOne, c, plainTwo, false, false))
                        rightFirst = !rightFirst;
                    decided = Attempt(Mode::Power, r, one, c, two, false, true);
                }
                if (decided)
                    break;
                std::erase(pool, c);
            }
            // Every partner on this side failed: the other side's still get their turn.
        }
    }
}

void CCablingRules::ConnectVirtual() {
    CRuleInterpreter& rules = *m_pInterpreter;
    Side one;
    const ComponentList components = MemoryComponents();
    Arguments::KeepSatisfying(rules, components, one.components);
    if (one.components.empty()) {
        rules.SkipToCloseParen();
        return;
    }
    rules.NextToken(OP_COMMA);
    ReadConnectorSpec(one);
    rules.NextToken(OP_COMMA);
    Side two;
    Arguments::KeepSatisfying(rules, components, two.components);
    rules.NextToken(OP_COMMA);
    ReadConnectorSpec(two);
    const int limit = ReadLimit(true);
    Pair(Mode::Virtual, one, two, limit, false);
}

void CCablingRules::DeleteConnection() {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    ComponentList candidates;
    for (IComponent* component : MemoryComponents())
        // Built-in parts keep their connections.
        if ((component->GetInternalStatus() & CRuleInterpreter::RelationMask(Keyword::BUILT_IN)) == 0)
            candidates.push_back(component);
    if (candidates.empty()) {
        rules.SkipToCloseParen();
        return;
    }
    ComponentList kept;
    Arguments::KeepSatisfying(rules, candidates, kept, true);
    rules.NextToken(OP_COMMA);
    rules.NextToken(Code::CONNECTOR);
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(0);
    const std::string type = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    CConfiguration* configuration = memory->GetConfiguration();
    if (!configuration)
        return;
    auto* pool = Component::CComponentPool::GetInstance();
    std::vector<int> ids;
    for (const IComponent* component : kept)
        ids.push_back(component->GetRunTimeID());
    for (size_t i = 0; i < kept.size(); ++i) {
        IComponent* component = kept[i];
        // A release may have deleted a cable of the list already.
        ComponentList alive;
        pool->GetComponentsById(ids[i], alive);
        if (std::find(alive.begin(), alive.end(), component) != alive.end())
            configuration->DisconnectComponent(component, type);
    }
}

} // namespace TSLY::Domain::Rules
