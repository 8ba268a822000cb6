/*
 * Narrows a connect search to the partners that cables could span to. The constructor boxes the
 * end connectors of each partner and sorts the boxes by their low x; Begin then measures the
 * searched component and derives the greatest length, and CollectNew compares the two. After
 * connections are made, Update measures again, and CollectNew can be called once more for partners
 * that came into reach. Lengths are taken at their least and the reach at its greatest, so that
 * doubt keeps a partner in.
 */
#include "domain/configurator/CCableReach.h"

#include "database/CDatabase.h"
#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCableLengthCalculator.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSegment.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/ComponentWalk.h"

#include <algorithm>
#include <limits>

namespace TSLY::Domain::Configurator {

using Component::IComponent;

namespace {

// No rounding of the lengths turns a candidate that fails by more than this (millimetres).
constexpr double SLACK_MM = 1.0;
// Stands for a length no cable has: a partner without end connectors gets FAR and fails every
// finite bound, one that needs no length gets -FAR and passes.
constexpr double FAR = std::numeric_limits<double>::infinity();

} // namespace

CCableReach::CCableReach(CConfiguration* configuration, const std::vector<IComponent*>& partners,
                         const std::string& partnerType, bool partnerCards)
    : m_pConfiguration(configuration), m_partners(partners), m_type(partnerType), m_bCards(partnerCards),
      m_ends(partners.size()), m_isLoose(partners.size(), 0), m_handedOut(partners.size(), 0) {
    for (size_t i = 0; i < partners.size(); ++i) {
        m_owner.emplace(partners[i], i);
        if (partnerCards)
            for (const IComponent* card : AllBelow(partners[i]))
                m_owner.emplace(card, i);
        MeasurePartner(i);
    }
    // Until this copy m_indexed is empty, which tells MeasurePartner not to compare yet; from here
    // on the copy stays fixed while m_ends follows the connections.
    m_indexed = m_ends;
    for (size_t i = 0; i < partners.size(); ++i) {
        const Ends& ends = m_ends[i];
        if (ends.everywhere) {
            m_isLoose[i] = 1;
            m_loose.push_back(i);
        } else if (ends.any) {
            // A partner with no end connector enters neither list; MeasurePartner makes it loose
            // once it gains one.
            m_byX.emplace_back(ends.low[0], i);
            m_widest = std::max(m_widest, ends.high[0] - ends.low[0]);
        }
    }
    std::sort(m_byX.begin(), m_byX.end());
    if (configuration) {
        m_nSeen = configuration->GetConnectionList().size();
        m_pLastSeen = m_nSeen ? configuration->GetConnectionList().back() : nullptr;
        const CCableLengthCalculator* lengths = CCableLengthCalculator::GetInstance();
        const int racks = configuration->GetSuite()
                              ? static_cast<int>(configuration->GetSuite()->GetChildList().size())
                              : 0;
        // The rack distance grows or shrinks with the racks apart: its least is at one end.
        m_leastRackDistance =
            std::min({0.0, lengths->GetLeastRackDistance(configuration, 0, -1),
                      lengths->GetLeastRackDistance(configuration, 0, 1),
                      lengths->GetLeastRackDistance(configuration, 0, std::max(1, racks - 1))});
    }
}

CCableReach::Ends CCableReach::Measure(IComponent* component, int direction, const std::string& type,
                                       bool cards, std::vector<std::string>* matchTypes) const {
    Ends ends;
    std::vector<IComponent*> members{component};
    if (cards)
        for (IComponent* card : AllBelow(component))
            members.push_back(card);
    const CFinder* finder = CFinder::GetInstance();
    for (size_t m = 0; m < members.size(); ++m) {
        IComponent* member = members[m];
        const int rack = CCableLengthCalculator::GetRackIndex(m_pConfiguration, member);
        // Ends in two racks: no rack distance is sure.
        ends.rack = m == 0 || rack == ends.rack ? rack : -1;
        // Starts from 0 and takes the least, so it is never positive and can only lower the least
        // length.
        ends.extension = std::min(ends.extension, CCableLengthCalculator::GetLeastExtension(member));
        Component::ConnectorGroupList groups;
        member->GetConnectorGroups(direction, groups, {}, type);
        for (Component::CConnectorGroup* group : groups) {
            double path = 0.0;
            for (const auto& element : group->GetPath())
                if (const auto* segment = dynamic_cast<const Connection::CConnectionSegment*>(element.get()))
                    if (const IComponent* cable = segment->GetComponent())
                        path += std::max(0.0, static_cast<double>(cable->GetCableLength()));
            ends.path = std::max(ends.path, path);
            if (matchTypes && group->GetFirst())
                matchTypes->push_back(group->GetFirst()->GetMatchCount());
            if (const Component::CConnector* end = group->GetSecond()) {
                const CFinder::Point point = finder->GetConnectorPoint(member, end);
                for (size_t axis = 0; axis < 3; ++axis) {
                    // The first point sets the box outright; the zeros it starts with would
                    // otherwise stretch it to the origin.
                    ends.low[axis] = ends.any ? std::min(ends.low[axis], point[axis]) : point[axis];
                    ends.high[axis] = ends.any ? std::max(ends.high[axis], point[axis]) : point[axis];
                }
                ends.any = true;
            } else {
                // A group without an end connector needs no length at all.
                ends.everywhere = true;
            }
            delete group;
        }
    }
    return ends;
}

void CCableReach::MeasurePartner(size_t partner) {
    Ends& ends = m_ends[partner];
    ends = Measure(m_partners[partner], 2, m_type, m_bCards, nullptr);
    m_partnerPath = std::max(m_partnerPath, ends.path);
    m_partnerExtension = std::min(m_partnerExtension, ends.extension);
    // A loose partner is looked at in every search already, and adding it again would list it
    // twice.
    if (m_isLoose[partner] || m_indexed.empty())
        return;
    const Ends& indexed = m_indexed[partner];
    bool inside = !ends.everywhere;
    // A partner that lost its ends counts as inside, since LeastLength then rules it out. With an
    // indexed x of 100 to 900, new ends at 200 to 800 stay inside, while 100 to 950 make it loose.
    if (inside && ends.any) {
        inside = indexed.any;
        for (size_t axis = 0; inside && axis < 3; ++axis)
            inside = indexed.low[axis] <= ends.low[axis] && ends.high[axis] <= indexed.high[axis];
    }
    if (!inside) {
        m_isLoose[partner] = 1;
        m_loose.push_back(partner);
    }
}

void CCableReach::MeasureSearched() {
    auto* database = Services::Database::CDatabase::GetInstance();
    std::vector<std::string> matchTypes;
    m_searched = Measure(m_pSearched, 1, m_searchedType, m_bSearchedCards, &matchTypes);
    // Without a configuration or a database, or when a group of the searched component has no end
    // connector, no bound holds and CollectNew offers every partner.
    m_bBounded = m_pConfiguration && database && !m_searched.everywhere;
    if (!m_bBounded)
        return;
    std::sort(matchTypes.begin(), matchTypes.end());
    matchTypes.erase(std::unique(matchTypes.begin(), matchTypes.end()), matchTypes.end());
    // With a chain of 3 m, 0.5 m placed on this side and at most 1.5 m on a partner's, the reach
    // is 1000 * 5 + 1 = 5001 mm.
    double chain = 0.0;
    for (const std::string& matchType : matchTypes)
        chain = std::max(chain, database->GetLongestChain(matchType));
    // Metres of cable against millimetres of way.
    m_longest = 1000.0 * (chain + m_searched.path + m_partnerPath) + SLACK_MM;
}

double CCableReach::LeastLength(const Ends& partner) const {
    if (partner.everywhere)
        return -FAR;
    if (!partner.any || !m_searched.any)
        return FAR;
    // Adds the gap between the boxes on each axis, 0 where they overlap: x from 100 to 300 against
    // 500 to 700 gives 200.
    double way = 0.0;
    for (size_t axis = 0; axis < 3; ++axis)
        way += std::max(
            {0.0, partner.low[axis] - m_searched.high[axis], m_searched.low[axis] - partner.high[axis]});
    return way + m_searched.extension + partner.extension +
           CCableLengthCalculator::GetInstance()->GetLeastRackDistance(m_pConfiguration, m_searched.rack,
                                                                       partner.rack);
}

void CCableReach::Begin(IComponent* component, const std::string& type, bool cards) {
    m_pSearched = component;
    m_searchedType = type;
    m_bSearchedCards = cards;
    // A new number voids the marks in m_handedOut without clearing them. They start at 0, so
    // before the first Begin CollectNew hands out nothing.
    ++m_nSearch;
    MeasureSearched();
}

void CCableReach::CollectNew(std::vector<size_t>& out) {
    const auto take = [&](size_t partner) {
        if (m_handedOut[partner] == m_nSearch)
            return;
        // A partner refused here stays unmarked, so it can still come after Update has lengthened
        // the reach.
        if (m_bBounded && !(LeastLength(m_ends[partner]) <= m_longest))
            return;
        m_handedOut[partner] = m_nSearch;
        out.push_back(partner);
    };
    if (!m_bBounded) {
        for (size_t i = 0; i < m_partners.size(); ++i)
            take(i);
        return;
    }
    if (m_searched.any) {
        // Along x alone the way is shorter still: the partners whose box starts too far on
        // either side are never looked at.
        const double along = m_longest - m_searched.extension - m_partnerExtension - m_leastRackDistance;
        // Boxes are sorted by low x, so the start steps back by the widest box to catch one that
        // begins far left but ends near. With along 5000, a searched x of 1000 to 1400 and a
        // widest box of 800, low ends from -4800 to 6400 are looked at.
        const double from = m_searched.low[0] - along - m_widest;
        const double to = m_searched.high[0] + along;
        auto it = std::lower_bound(m_byX.begin(), m_byX.end(), std::pair{from, size_t{0}});
        for (; it != m_byX.end() && it->first <= to; ++it)
            if (!m_isLoose[it->second])
                take(it->second);
    }
    // The partners whose ends left the box they were indexed with, or that need no length.
    for (const size_t partner : m_loose)
        take(partner);
}

void CCableReach::Update(IComponent* partner) {
    if (!m_pConfiguration)
        return;
    const auto& connections = m_pConfiguration->GetConnectionList();
    // The old last connection must still stand at its place; its pointer is compared here and
    // never followed. With 5 seen and 7 listed, entries 5 and 6 are new.
    const bool appended =
        m_nSeen <= connections.size() && (m_nSeen == 0 || connections[m_nSeen - 1] == m_pLastSeen);
    if (!appended) {
        // Connections went as well: every partner is measured again.
        for (size_t i = 0; i < m_partners.size(); ++i)
            MeasurePartner(i);
    } else {
        for (size_t n = m_nSeen; n < connections.size(); ++n)
            for (const int end : {1, 2})
                if (const auto owner = m_owner.find(connections[n]->GetComponent(end));
                    owner != m_owner.end())
                    MeasurePartner(owner->second);
    }
    if (const auto owner = m_owner.find(partner); owner != m_owner.end())
        MeasurePartner(owner->second);
    m_nSeen = connections.size();
    m_pLastSeen = m_nSeen ? connections.back() : nullptr;
    // Comes after the partners, because m_longest uses the m_partnerPath they may have raised.
    if (m_pSearched)
        MeasureSearched();
}

} // namespace TSLY::Domain::Configurator
