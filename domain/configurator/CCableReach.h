#pragma once
// Which partners of a nearest-first connect search a component's cables can reach at all. A
// connection needs at least the straight way between its two end connectors, its ends' least
// front extensions and the rack and floor distances; no candidate is longer than the longest
// cable chain the catalogue matches from the first end's connector types plus the placed cables
// on the paths of both ends' connector groups. A partner further away than that fails every
// attempt on the cable length before any rule runs: the search passes over it without building
// its candidates. The partners are indexed by where their end connectors lie along the row, so
// that a search looks only at those near enough.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Connection {
class CConnection;
}

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CCableReach {
public:
    // The partners are measured through their connector groups of the type (end 2), with their
    // cards when asked.
    CCableReach(CConfiguration* configuration, const std::vector<Component::IComponent*>& partners,
                const std::string& partnerType, bool partnerCards);

    // Starts the search of one component joining through the type (end 1, with its cards when
    // asked).
    void Begin(Component::IComponent* component, const std::string& type, bool cards);
    // The partners, by index, that may be within reach and were not handed out yet in this
    // search.
    void CollectNew(std::vector<size_t>& out);
    // Once connections were made with the partner: the partners they touch and the component
    // searched for are measured again, and the reach may grow.
    void Update(Component::IComponent* partner);

private:
    // Where a component's end connectors lie (a box holding them all), its rack, the longest
    // placed path of its groups, its least front extension.
    struct Ends {
        std::array<double, 3> low{};
        std::array<double, 3> high{};
        bool any = false;
        bool everywhere = false;
        int rack = -1;
        double path = 0.0;
        double extension = 0.0;
    };
    Ends Measure(Component::IComponent* component, int direction, const std::string& type, bool cards,
                 std::vector<std::string>* matchTypes) const;
    void MeasurePartner(size_t partner);
    void MeasureSearched();
    // The least length a connection between the component searched for and the partner needs.
    double LeastLength(const Ends& partner) const;

    CConfiguration* m_pConfiguration;
    std::vector<Component::IComponent*> m_partners;
    std::string m_type;
    bool m_bCards;
    std::vector<Ends> m_ends;
    // The partners by the low end of their box along x, with the box they were indexed with;
    // a partner whose ends left that box is looked at in every search.
    std::vector<std::pair<double, size_t>> m_byX;
    std::vector<Ends> m_indexed;
    std::vector<size_t> m_loose;
    std::vector<char> m_isLoose;
    double m_widest = 0.0;
    double m_leastRackDistance = 0.0;
    // The partner of every component measured with one (the partner, and its cards when asked).
    std::unordered_map<const Component::IComponent*, size_t> m_owner;
    // Bounds over every partner: they only grow, so that a partner measured again never leaves
    // a search assuming less.
    double m_partnerPath = 0.0;
    double m_partnerExtension = 0.0;
    // The search under way: its component, the partners handed out, and how far it reaches.
    Component::IComponent* m_pSearched = nullptr;
    std::string m_searchedType;
    bool m_bSearchedCards = false;
    Ends m_searched;
    double m_longest = 0.0;
    bool m_bBounded = false;
    unsigned m_nSearch = 0;
    std::vector<unsigned> m_handedOut;
    // The connections of the configuration already seen: new ones are appended after them.
    size_t m_nSeen = 0;
    const Connection::CConnection* m_pLastSeen = nullptr;
};

} // namespace TSLY::Domain::Configurator
