// The cabling built-ins that follow connections: loops, levels, chains and what a component reaches.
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

#include "domain/rules/CablingCodes.h"

namespace TSLY::Domain::Rules {

using Component::CConnector;
using Configurator::CConfiguration;
using Configurator::CFinder;
using Connection::CConnection;
using Connection::CConnectionRecord;
using Connection::CConnectionSnapshot;
using namespace Cabling;
using Place = CRuleInterpreter::Mark;

// Loops -------------------------------------------------------------------------------------

bool CCablingRules::FindLoop() {
    // The whole argument list is read before the first return, so the interpreter stands after the
    // closing FOLLOWCHAIN parenthesis whatever the answer is. The walk itself is depth first, from
    // one end of the connection towards the other.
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
    // SelectEnds gives two ends only for a PLUS or OR pair that fits. A lone end or no fit
    // therefore answers false here.
    if (ends.size() != 2)
        return false;
    // SelectEnds orders a pair as connection end 2, then end 1, so the walk runs from end 1 to end
    // 2. Both are non-null, because its fit test rejects null.
    IComponent* target = ends[0];
    IComponent* start = ends[1];
    if (start == target)
        return true;
    CFinder* finder = CFinder::GetInstance();
    // A component is marked when it is pushed, so none enters the stack twice and the walk ends
    // even when the cabling is circular.
    std::unordered_set<const IComponent*> visited{start};
    std::vector<IComponent*> stack{start};
    while (!stack.empty()) {
        // The top stays on the stack while its neighbours are explored. Each return to it scans
        // its connections again and picks the next unvisited one, so no position has to be stored.
        IComponent* current = stack.back();
        IComponent* next = nullptr;
        Component::ConnectorList connectors;
        current->GetUsedConnectors(type, connectors);
        for (const CConnector* connector : connectors) {
            for (const CConnection* connection : connector->GetConnections()) {
                IComponent* far = finder->GetBoardHost(CFinder::GetOtherEnd(connection, connector));
                // The target is tested before the follow kind, so it may be of another kind than
                // the components in between. The scan also goes on after next is chosen, so a
                // direct link to the target is found before the walk goes deeper.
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
            // Dead end: drop this component and resume with the one that led here.
            stack.pop_back();
        }
    }
    return false;
}

// Reads a kind and, if present, its PLACED_AT ( place ) part. Without that part placed is left
// untouched, so callers pass in an empty string and take empty to mean any place.
void CCablingRules::ReadPlacedKind(std::string& kind, std::string& placed) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(0);
    kind = rules.GetTokenText();
    if (rules.NextToken(0) == Code::PLACED_AT) {
        rules.NextToken(OP_OPEN_PAREN);
        rules.NextToken(0);
        placed = rules.GetTokenText();
        rules.NextToken(OP_CLOSE_PAREN);
    } else {
        // The token read ahead belongs to the caller, for example the PLUS that SelectEnds looks
        // for next.
        rules.PushBack();
    }
}

// Picks which ends of the current connection the rule speaks about and reports the joining word in
// connective. An empty list means nothing fitted. The tokens are consumed all the same, so callers
// must go on reading their arguments and turn the empty list into false themselves.
ComponentList CCablingRules::SelectEnds(int& connective) {
    CRuleInterpreter& rules = *m_pInterpreter;
    CRuleMemory* memory = rules.GetThisMemory();
    IComponent* from = memory->GetConnectionEnd(1);
    IComponent* to = memory->GetConnectionEnd(2);
    // W1 [PLACED_AT ( P1 )] then PLUS / OR W2 [PLACED_AT ( P2 )], or ONLY, or nothing more.
    auto fits = [](const IComponent* c, const std::string& kind, const std::string& placed) {
        // The place is tested only when one was given. The null check comes first because an end
        // may be missing.
        return c && c->IsKind(kind, false) && (placed.empty() || c->GetContainer(placed));
    };
    std::string w1, p1, w2, p2;
    ReadPlacedKind(w1, p1);
    ComponentList ends;
    connective = rules.NextToken(0);
    if (connective == Code::PLUS || connective == Code::OR) {
        ReadPlacedKind(w2, p2);
        // The words may match the ends either way round, but the result order is fixed: with W1
        // fitting end 1 and W2 fitting end 2, the list is still end 2, end 1. FindLoop takes its
        // direction from this order.
        if ((fits(from, w1, p1) && fits(to, w2, p2)) || (fits(to, w1, p1) && fits(from, w2, p2)))
            ends = {to, from};
    } else if (connective == Code::ONLY) {
        // With ONLY a single end is returned, and end 2 wins when both fit.
        if (fits(to, w1, p1))
            ends = {to};
        else if (fits(from, w1, p1))
            ends = {from};
    } else {
        // No joining word followed, so the token goes back and connective becomes 0, which keeps a
        // stray token code from reaching the callers. The object is then looked up in the rule
        // memory instead of being matched against the connection ends.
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

// Compares the chain level between two ends with the numbers in the rule. The two connector types
// are read in fixed order, COMP1_CONN then COMP2_CONN.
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
    // Runs once per joined term. Each term brings its own kind and comparison, while ends, types
    // and keyword are shared.
    auto levelTest = [&]() {
        rules.NextToken(0);
        const std::string kind = rules.GetTokenText();
        int level = 0;
        if (ends.size() == 2 && keyword == Code::SEARCHLEVEL) {
            // The finder gets a copy, so ends stays the same for the terms that follow.
            ComponentList pair = ends;
            level = CFinder::GetInstance()->GetChainLevel(pair, types[0], types[1], kind);
        }
        // The comparison is read even without a pair, since its tokens must be consumed. The size
        // check afterwards stops a level of 0 from satisfying a rule such as "equals 0" when there
        // was nothing to measure.
        const bool holds = rules.CompareInt(level, nullptr);
        return ends.size() == 2 && holds;
    };
    const bool value = Arguments::ReadJoinedTerms(rules, levelTest);
    rules.NextToken(OP_CLOSE_PAREN);
    return value;
}

// Collects what the given ends reach, one search per end, then merges by connective. The full ends
// list goes into every search along with the end being searched.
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
            // Keeps the components that the second search finds too. The searches differ only in
            // their last argument, so this narrows the result only when mode is SINGLE.
            std::erase_if(found, [&direct](const IComponent* c) {
                return std::find(direct.begin(), direct.end(), c) == direct.end();
            });
        }
        // OR takes the larger of the per-end results, and the earlier end wins a tie. Any other
        // connective forms a union without duplicates. If one end reaches 2 components and the
        // other 3, with one in common, OR gives 3 and PLUS gives 4.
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

// Evaluates one term: an optional SAMECONNFAMILY, a word, then a comparison. The keyword decides
// what is counted for the word, and the shared ending compares that count. SEARCHMULTIPLECONNECTED
// does its own comparisons and returns early.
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
        // Only SEARCHCONNTYPE with SAME lets the finder derive the count from the connection
        // types. Otherwise the components found are counted.
        count = keyword == Code::SEARCHCONNTYPE && mode == Code::SAME
                    ? finder->SearchByConnectionType(found, type, word)
                    : static_cast<int>(found.size());
        break;
    }
    case Code::SEARCHCABLE: {
        // The cables of the kind on the connections of every component along the chain.
        ComponentList along;
        finder->SearchComponents(ends, type, follow, placedAt, "COMPONENT", along);
        // A set, because a cable between two components of the chain is met once from each side
        // but must count once.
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
        // If either end of the current connection is among the chains found, the term is false
        // whatever the count says.
        spoiled = std::find(found.begin(), found.end(), memory->GetConnectionEnd(1)) != found.end() ||
                  std::find(found.begin(), found.end(), memory->GetConnectionEnd(2)) != found.end();
        break;
    }
    case Code::SEARCHMULTIPLECONNECTED: {
        // Word and comparison pairs, tested for each end on its own.
        const Place start = rules.Remember();
        bool any = false;
        Place end = start;
        // With no ends, one null subject still drives the loop once, so that the tokens are
        // consumed. Its value never counts.
        const ComponentList subjects = ends.empty() ? ComponentList{nullptr} : ends;
        for (IComponent* subject : subjects) {
            rules.Return(start);
            // The first word lies before the mark and is not read again, so it has to be restored
            // for each end.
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
                // Terms combine strictly left to right with no precedence: A OR B AND C is (A OR
                // B) AND C. The comparison has already been read by then, so short-circuiting
                // skips no tokens.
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
            // One end that satisfies the whole expression is enough. Conditions met partly by one
            // end and partly by the other do not add up.
            any = any || (subject && value);
            end = rules.Remember();
        }
        rules.Return(end);
        return any && !ends.empty();
    }
    default:
        break;
    }
    // The comparison is read before the other conditions are looked at, so the token position does
    // not depend on the outcome. Without ends the term is false even if a count of 0 would satisfy
    // it.
    const bool holds = rules.CompareInt(count, nullptr);
    return holds && !spoiled && !ends.empty();
}

// Every joined term shares the ends, mode and types, but reads its own SAMECONNFAMILY, word and
// comparison.
bool CCablingRules::SearchTerms(int keyword, int mode, const ComponentList& ends, int connective,
                                const std::string& type, const std::string& follow,
                                const std::string& placedAt) {
    CRuleInterpreter& rules = *m_pInterpreter;
    return Arguments::ReadJoinedTerms(
        rules, [&] { return SearchTerm(keyword, mode, ends, connective, type, follow, placedAt); });
}

namespace {

// Reads an optional mode and its comma. When the token is no mode it is pushed back for
// SearchTerm, and SINGLE applies.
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

// The common frame of the three searches below: ends, connector type, a middle part, then keyword
// ( terms ). The callbacks supply what differs. readMiddle must consume its own trailing comma,
// because the keyword is read straight after it.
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
    // Must come after the opening parenthesis and before the terms, since a mode word stands first
    // inside the parentheses.
    const int mode = modeOf(keyword);
    const bool value = SearchTerms(keyword, mode, ends, connective, type, follow, placedAt);
    rules.NextToken(OP_CLOSE_PAREN);
    return value;
}

// The middle part is FOLLOWCHAIN ( kind [PLACED_AT ( place )] ). A mode is looked for only after
// SEARCHCONNTYPE; for other keywords the first token already belongs to the term.
bool CCablingRules::FindInChain() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return SearchConnected(
        [this, &rules](std::string& follow, std::string& placedAt) {
            rules.NextToken(Code::FOLLOWCHAIN);
            rules.NextToken(OP_OPEN_PAREN);
            ReadPlacedKind(follow, placedAt);
            rules.NextToken(OP_CLOSE_PAREN);
            rules.NextToken(OP_COMMA);
        },
        [&rules](int keyword) { return keyword == Code::SEARCHCONNTYPE ? ReadMode(rules) : Code::SINGLE; });
}

// There is no middle part, so follow and placedAt stay empty and the keyword comes directly after
// the connector type. An optional mode is accepted for every keyword except SEARCHCABLE.
bool CCablingRules::FindCompConnected() {
    CRuleInterpreter& rules = *m_pInterpreter;
    return SearchConnected(
        [](std::string&, std::string&) {},
        [&rules](int keyword) { return keyword != Code::SEARCHCABLE ? ReadMode(rules) : Code::SINGLE; });
}

// The middle part is FOREIGN_CHAIN ( word ), handed on in the follow slot with placedAt left
// empty. The mode is fixed to SINGLE and no token is read for it.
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

} // namespace TSLY::Domain::Rules
