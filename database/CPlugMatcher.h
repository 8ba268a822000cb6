#pragma once
// Connector-type and plug matching over the catalogue's cables and adapters: which cables,
// alone or extended by at most two more cables or adapters, can join which connectors. The
// catalogue load runs it so that connecting needs no search of the catalogue later; the
// cabling engine offers the same matching to the model.
#include "database/CConnectorMatches.h"
#include "database/_TMATCH_CONNECTION_INFO.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TSLY::Services::Database {

// Matches held in place, in the order they were added, each at an address that stays while
// the store lives: lists of matches that are read and copied from but never handed on.
class CMatchStore {
public:
    const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO&
    Add(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match);
    std::size_t size() const { return m_nSize; }
    // Forgets the matches but keeps the first chunk's room, for a store used once per cable.
    void Clear();
    // Visits the matches in the order they were added.
    template <class F> void ForEach(F&& visit) const {
        for (const auto& chunk : m_chunks)
            for (const auto& match : chunk)
                visit(match);
    }

private:
    // Filled up to their reserved room, never beyond: the matches do not move.
    static constexpr std::size_t kFirstChunk = 16;
    static constexpr std::size_t kChunk = 128;
    std::vector<std::vector<TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO>> m_chunks;
    std::size_t m_nSize = 0;
};

class CPlugMatcher {
public:
    using PlugList = std::vector<CTPlugElement*>;

    // The active plug elements of a list, in list order, each with its connectors as a path
    // step meets them: only the last "from" connector stays on its side, the others join the
    // "to" side. Made once for many searches over the same list.
    class PreparedPlugs {
    public:
        explicit PreparedPlugs(const PlugList& plugElements);

        struct Plug {
            CTPlugElement* pPlug = nullptr;
            TSLY::Domain::Connection::TConnectorList from;
            TSLY::Domain::Connection::TConnectorList to;
        };
        const std::vector<Plug>& GetPlugs() const { return m_plugs; }

    private:
        std::vector<Plug> m_plugs;
    };

    // The matches already in an output list, found by what makes two matches the same, so that
    // a list grown by many calls is not searched whole for every new match.
    class MatchIndex {
    public:
        bool Contains(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match) const;
        // The match must stay alive and unchanged (but for its outer ends) while indexed.
        void Add(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match);
        // Forgets every match but keeps the room.
        void Clear();

    private:
        static std::size_t Hash(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match);
        void Grow();
        // Open addressing in one block: a match added costs no allocation of its own.
        struct Slot {
            std::size_t hash = 0;
            const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO* pMatch = nullptr;
        };
        std::vector<Slot> m_slots; // a power of two in size, at most half full
        std::size_t m_count = 0;
    };

    // Appends to output every match that the record's plug element offers between the
    // record's end-1 and end-2 connectors, alone or extended by the given plug elements.
    static void FindPlugMatches(const PlugList& plugElements,
                                const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                                TSLY::Domain::Connection::TMatchList& output);
    // The same, for an output list whose every match the index holds; adds the new ones to it.
    static void FindPlugMatches(const PlugList& plugElements,
                                const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                                TSLY::Domain::Connection::TMatchList& output, MatchIndex& index);
    static void FindPlugMatches(const PreparedPlugs& plugs,
                                const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                                TSLY::Domain::Connection::TMatchList& output, MatchIndex& index);
    // The same into a store, for matches only read from afterwards.
    static void FindPlugMatches(const PreparedPlugs& plugs,
                                const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                                CMatchStore& output, MatchIndex& index);
    // Appends to output a copy of every match of the list that joins connector type A at
    // end 1 to type B at end 2, once per pair of connectors that accept them.
    static bool AddConnectorTypeMatch(const std::string& typeA,
                                      const TSLY::Domain::Connection::TMatchList& matches,
                                      const std::string& typeB, TSLY::Domain::Connection::TMatchList& output);

    // The matches of every pair of connector types, in both directions, filled one match at a
    // time in the order the matches were found: a match need not outlive its cable's search.
    // Each list of a pair holds what AddConnectorTypeMatch would give from all the matches.
    class TypePairMatches {
    public:
        // types: the connector type names, in the order of the map's walk; names may repeat.
        explicit TypePairMatches(const std::vector<std::string>& types);
        // direction: 0 for a match found from the cable's "from" end, 1 for the other way round.
        void Add(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match, int direction);
        // The pairs with at least one match, by "<type A>" "<->" "<type B>"; empties this.
        std::unique_ptr<CMatchesMap> TakeMap();

    private:
        // The type positions a match's connectors accept: those of connector i are
        // positions[starts[i]] up to positions[starts[i + 1]], each once.
        struct ConnectorTypes {
            std::vector<std::size_t> positions;
            std::vector<std::size_t> starts;
        };
        void TypesOf(const TSLY::Domain::Connection::TConnectorList& connectors, ConnectorTypes& out) const;

        const std::vector<std::string>& m_types;
        // The first position of each name: a repeated name is the same type.
        std::unordered_map<std::string_view, std::size_t> m_typeIndex;
        // By first position * count + second position; made when a pair gets its first match.
        std::vector<std::unique_ptr<CConnectorMatches>> m_pairs;
        ConnectorTypes m_first;
        ConnectorTypes m_second;
    };

private:
    // The matches still to be extended; the last one added is taken first. Held in place: only
    // the matches kept get a block of their own.
    using WorkStack = std::vector<TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO>;
    // The match types of the connectors the path ends at (null where there is no connector).
    struct EndTypes {
        const std::string_view* pFirst = nullptr;
        const std::string_view* pSecond = nullptr;
    };

    // The search of FindPlugMatches; keep(match) stores a copy of a match found and gives it back.
    template <class Keep>
    static void Search(const PreparedPlugs& plugs,
                       const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record, MatchIndex& index,
                       Keep&& keep);
    template <class Keep>
    static void SplitMainAdapter(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                                 Keep&& keep);
    static void ExtendWith(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                           const PreparedPlugs::Plug& plug, const EndTypes& types, WorkStack& work);
    static bool TryExtension(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                             CTPlugElement* plug, const TSLY::Domain::Connection::TConnectorList& a,
                             const TSLY::Domain::Connection::TConnectorList& b, int end,
                             const std::string_view* type, WorkStack& work);
};

} // namespace TSLY::Services::Database
