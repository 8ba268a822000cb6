// The cabling built-ins that make and remove connections: ordering partners, pairing their
// connectors, redundant and virtual connections.
#include "domain/rules/CCablingRules.h"

#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCableReach.h"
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
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_set>

#include "domain/rules/CablingCodes.h"

namespace TSLY::Domain::Rules {

using Component::CConnector;
using Configurator::AllBelow;
using Configurator::CConfiguration;
using Configurator::CFinder;
using Connection::CConnection;
using Connection::CConnectionRecord;
using Connection::CConnectionSnapshot;
using namespace Cabling;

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

void CCablingRules::OrderSide(Side& side) const {
    if (side.order == Code::LOWEST_TO_HIGHEST)
        CFinder::GetInstance()->SortMeasuredByYAscending(side.components, side.centres);
    else
        OrderWhole(side.order, side.components);
}

void CCablingRules::SkipRestOfCall() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.SkipToCloseParen(); // the side's own parenthesis
    rules.NextToken(OP_CLOSE_PAREN);
    rules.SkipToCloseParen(); // up to the call's closing parenthesis, left for the caller
}

void CCablingRules::ReadSide(Side& side, const ComponentList& memory, bool skipWhenEmpty, bool& skipped) {
    CRuleInterpreter& rules = *m_pInterpreter;
    skipped = false;
    side.order = rules.NextToken(0);
    rules.NextToken(OP_OPEN_PAREN);
    Arguments::KeepSatisfying(rules, memory, side.components);
    // The centres the ordering measures are those a nearest-first search starts from: kept.
    side.centres.clear();
    if (side.order == Code::LOWEST_TO_HIGHEST)
        for (const IComponent* component : side.components)
            side.centres.push_back(CFinder::GetInstance()->GetCentre(component));
    OrderSide(side);
    if (skipWhenEmpty && side.components.empty()) {
        SkipRestOfCall();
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
    const ComponentList firstCards = one.includeCards ? AllBelow(r) : ComponentList{};
    const ComponentList secondCards = two.includeCards ? AllBelow(c) : ComponentList{};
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

namespace {
// The partners by distance from one component, nearest first and equal distances in list order,
// handed out one at a time: a component rarely tries more than its first few partners, so the
// rest are never put in order.
class NearestFirst {
public:
    NearestFirst(const CFinder::Point& from, const std::vector<CFinder::Point>& centres)
        : m_from(from), m_centres(centres) {}
    void Add(const std::vector<size_t>& partners) {
        for (const size_t index : partners) {
            const Key key(Distance(index), index);
            // Those before the last handed out had their turn already.
            if (!m_handedOut || m_last < key)
                m_heap.push_back(key);
        }
        std::make_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    }
    bool Next(size_t& index) {
        if (m_heap.empty())
            return false;
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        m_last = m_heap.back();
        m_handedOut = true;
        index = m_last.second;
        m_heap.pop_back();
        return true;
    }

private:
    using Key = std::pair<double, size_t>;
    double Distance(size_t index) const {
        const CFinder::Point& to = m_centres[index];
        return std::fabs(m_from[0] - to[0]) + std::fabs(m_from[1] - to[1]) + std::fabs(m_from[2] - to[2]);
    }
    CFinder::Point m_from;
    const std::vector<CFinder::Point>& m_centres;
    std::vector<Key> m_heap;
    Key m_last{};
    bool m_handedOut = false;
};
} // namespace

void CCablingRules::Pair(Mode mode, Side& one, Side& two, int limit, bool allowSame) {
    // A partner without a connector of the type to join, free or on a free branch of a cable it
    // is joined through, fails every attempt. Connecting only uses connectors and branches up, so
    // it stays unable for the rest of the call: it is passed over without being sorted again.
    PointerSet unable;
    // Connecting never moves a partner: with the nearest order each centre is taken once, and
    // the partners out of every cable's reach are passed over (see CCableReach).
    const bool nearest = two.order == Code::CLOSEST;
    std::vector<CFinder::Point> centres;
    std::optional<Configurator::CCableReach> reach;
    if (nearest) {
        centres.reserve(two.components.size());
        for (IComponent* partner : two.components)
            centres.push_back(CFinder::GetInstance()->GetCentre(partner));
        // Only a cable's length can fail a connection there; the other modes know no length.
        if (CConfiguration* configuration = m_pInterpreter->GetThisMemory()->GetConfiguration();
            configuration && mode == Mode::Nearest)
            reach.emplace(configuration, two.components, two.type, two.includeCards);
    }
    std::vector<size_t> within;
    const bool measured = one.centres.size() == one.components.size();
    for (size_t at = 0; at < one.components.size(); ++at) {
        IComponent* r = one.components[at];
        // Without a limit a component takes at most as many connections as it has connectors
        // of the type, so that attempts that keep succeeding still end.
        int cap = limit;
        if (cap < 0) {
            cap = r->GetConnectorCount(one.type);
            if (one.includeCards)
                for (const IComponent* card : AllBelow(r))
                    cap += card->GetConnectorCount(one.type);
        }
        int made = 0;
        const auto tryPartner = [&](IComponent* c) {
            if (c == r && !allowSame)
                return false;
            if (!OffersConnector(c, two)) {
                unable.insert(c);
                return false;
            }
            bool any = false;
            while (made < cap && Attempt(mode, r, one, c, two, allowSame, false)) {
                ++made;
                any = true;
                if (reach)
                    reach->Update(c);
            }
            return any;
        };
        if (nearest) {
            // Connecting moves nothing: the centre measured when the side was ordered holds.
            NearestFirst partners(measured ? one.centres[at] : CFinder::GetInstance()->GetCentre(r), centres);
            // The partners within reach and not unable; what was made may reach further, and
            // those newly in reach join after the last one tried, as in the order of all.
            const auto addOpen = [&] {
                within.clear();
                if (reach) {
                    reach->CollectNew(within);
                } else {
                    for (size_t i = 0; i < two.components.size(); ++i)
                        within.push_back(i);
                }
                std::erase_if(within, [&](size_t index) { return unable.contains(two.components[index]); });
                partners.Add(within);
            };
            if (reach)
                reach->Begin(r, one.type, one.includeCards);
            addOpen();
            size_t index = 0;
            while (made < cap && partners.Next(index))
                if (tryPartner(two.components[index]) && reach && made < cap)
                    addOpen();
            continue;
        }
        ComponentList partners;
        partners.reserve(two.components.size());
        for (IComponent* c : two.components)
            if (!unable.contains(c))
                partners.push_back(c);
        // The orders are stable: the partners left keep the order they have among all.
        OrderFor(two.order, r, partners);
        for (IComponent* c : partners) {
            if (made >= cap)
                break;
            tryPartner(c);
        }
    }
}

bool CCablingRules::OffersConnector(IComponent* component, const Side& side) {
    const CConnector::TypeKey key = CConnector::KeyOf(side.type);
    const auto offers = [&side, &key](const IComponent* each) {
        // A free connector of the type always makes a group: the walk along the used ones is
        // needed only without one.
        if (const Component::CBasicDevice* device = each->GetDevice())
            for (const CConnector* connector : device->GetConnectorList())
                if (!connector->IsConnected() && connector->IsEnabled() && connector->AcceptsType(key))
                    return true;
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
        for (const IComponent* card : AllBelow(component))
            if (offers(card))
                return true;
    return false;
}

bool CCablingRules::PeekSideEnd(Side& side) {
    CRuleInterpreter& rules = *m_pInterpreter;
    int code = rules.NextToken(0);
    if (code == OP_COMMA) {
        if (rules.NextToken(0) != Code::CONNECTOR || rules.NextToken(0) != OP_OPEN_PAREN)
            return false;
        rules.NextToken(0);
        side.type = rules.GetTokenText();
        code = rules.NextToken(0);
        if (code == OP_COMMA) {
            if (rules.NextToken(0) != Code::INCLUDE_CARDS)
                return false;
            side.includeCards = true;
            code = rules.NextToken(0);
        }
        if (code != OP_CLOSE_PAREN)
            return false;
        code = rules.NextToken(0);
    }
    return code == OP_CLOSE_PAREN && !rules.AtEnd();
}

std::optional<bool> CCablingRules::ReadTwoPlainSides(Side& one, Side& two, bool skipWhenFirstEmpty) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const bool wasEnd = rules.AtEnd();
    const CRuleInterpreter::Mark start = rules.Remember();
    const auto giveBack = [&]() -> std::optional<bool> {
        rules.Return(start, wasEnd);
        return std::nullopt;
    };
    const VisualObjectList& objects = m_pInterpreter->GetThisMemory()->GetObjects();
    if (!Arguments::HoldsTwoComponents(objects))
        return giveBack();
    Side first;
    Side second;
    CRuleInterpreter::ComponentChain firstChain;
    CRuleInterpreter::ComponentChain secondChain;
    first.order = rules.NextToken(0);
    if (rules.NextToken(0) != OP_OPEN_PAREN || !rules.ReadComponentChain(firstChain))
        return giveBack();
    const bool endAfterFirst = rules.AtEnd();
    const CRuleInterpreter::Mark afterFirst = rules.Remember();
    if (!PeekSideEnd(first) || rules.NextToken(0) != OP_COMMA)
        return giveBack();
    second.order = rules.NextToken(0);
    if (rules.NextToken(0) != OP_OPEN_PAREN || !rules.ReadComponentChain(secondChain) || !PeekSideEnd(second))
        return giveBack();

    // Both conditions and, for an order by height, the centres, in one pass over the memory: it
    // holds the whole suite, which no longer fits in the caches once it is large.
    CFinder* finder = CFinder::GetInstance();
    const bool measureFirst = first.order == Code::LOWEST_TO_HIGHEST;
    const bool measureSecond = second.order == Code::LOWEST_TO_HIGHEST;
    for (CVisualObject* object : objects) {
        IComponent* component = Arguments::AsComponent(object);
        if (!component)
            continue;
        if (rules.TestComponentChain(firstChain, component, false)) {
            first.components.push_back(component);
            if (measureFirst)
                first.centres.push_back(finder->GetCentre(component));
        }
        if (rules.TestComponentChain(secondChain, component, false)) {
            second.components.push_back(component);
            if (measureSecond)
                second.centres.push_back(finder->GetCentre(component));
        }
    }
    OrderSide(first);
    OrderSide(second);
    if (skipWhenFirstEmpty && first.components.empty()) {
        // As a side read alone: the type stays unread, the call is passed over.
        one.order = first.order;
        rules.Return(afterFirst, endAfterFirst);
        SkipRestOfCall();
        return false;
    }
    one = std::move(first);
    two = std::move(second);
    return true;
}

bool CCablingRules::ReadTwoSides(Side& one, Side& two, bool skipWhenFirstEmpty) {
    if (const std::optional<bool> read = ReadTwoPlainSides(one, two, skipWhenFirstEmpty))
        return *read;
    // Reading the first side changes nothing in the memory: both choose among the same list.
    const ComponentList memory = MemoryComponents();
    bool skipped = false;
    ReadSide(one, memory, skipWhenFirstEmpty, skipped);
    if (skipped)
        return false;
    m_pInterpreter->NextToken(OP_COMMA);
    ReadSide(two, memory, false, skipped);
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
                    // An attempt reads a side's type and cards alone.
                    Side plainOne;
                    Side plainTwo;
                    plainOne.type = one.type;
                    plainTwo.type = two.type;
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
