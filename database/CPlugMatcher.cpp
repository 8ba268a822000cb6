/*
 * Finds chains of cables and adapters that fit together connector by connector, and groups
 * finished matches by the connector types at their two ends. PreparedPlugs sorts the connectors of
 * the usable plug elements once; Search then grows a starting record on a work stack through
 * ExtendWith and TryExtension and hands new matches to a callback that stores them. MatchIndex
 * refuses repeats and holds only the addresses of stored matches, so these must stay in place
 * while the index is in use. TypePairMatches collects matches through Add until TakeMap moves the
 * groups out.
 */
#include "database/CPlugMatcher.h"

#include "database/CTConnector.h"
#include "database/CTPlugElement.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace TSLY::Services::Database {

using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::_TMATCH_PLUG_INFO;
using TSLY::Domain::Connection::TConnectorList;
using TSLY::Domain::Connection::TMatchList;

namespace {
// A path has at most this many cables and adapters.
constexpr std::size_t kMaxPathSteps = 3;

// The running seed enters each step, so the order of the pointers counts as well as their values.
// Null is accepted, and Hash uses it as a separator.
void HashIn(std::size_t& seed, const void* pointer) {
    seed ^= std::hash<const void*>()(pointer) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

// Keeps the plug elements whose "active" value is "true" and regroups their connectors: the last
// "from" connector stands alone on one side and the others join the "to" side. From {A, B, C} and
// to {D} become from {C} and to {D, A, B}.
CPlugMatcher::PreparedPlugs::PreparedPlugs(const PlugList& plugElements) {
    static const std::string active = "active";
    std::string scratch;
    m_plugs.reserve(plugElements.size());
    for (CTPlugElement* plug : plugElements) {
        if (!plug || plug->ValueView(active, scratch) != "true")
            continue;
        const auto& from = plug->GetConnectorFrom();
        const auto& to = plug->GetConnectorTo();
        Plug& prepared = m_plugs.emplace_back();
        prepared.pPlug = plug;
        prepared.to.assign(to.begin(), to.end());
        if (!from.empty()) {
            prepared.from.push_back(from.back());
            prepared.to.insert(prepared.to.end(), from.begin(), from.end() - 1);
        }
    }
}

// Hashes exactly what IsSameMatch compares: the outer ends of the path are left out.
std::size_t CPlugMatcher::MatchIndex::Hash(const _TMATCH_CONNECTION_INFO& match) {
    std::size_t seed = match.m_path.size();
    HashIn(seed, match.m_pPlugElement);
    for (CTConnector* connector : match.m_firstConnectors)
        HashIn(seed, connector);
    // Marks where the first list ends, so that {A, B} with {C} feeds the hash differently from {A}
    // with {B, C}.
    HashIn(seed, nullptr);
    for (CTConnector* connector : match.m_secondConnectors)
        HashIn(seed, connector);
    std::size_t i = 0;
    for (const auto& step : match.m_path) {
        HashIn(seed, step.m_pPlugElement);
        // The first step's start and the last step's end are skipped because Search rewrites them
        // for each pair of candidates. In a path of one step both are skipped and just the plug
        // element counts.
        if (i > 0)
            HashIn(seed, step.m_pConnectorFrom);
        if (i + 1 < match.m_path.size())
            HashIn(seed, step.m_pConnectorTo);
        ++i;
    }
    return seed;
}

bool CPlugMatcher::MatchIndex::Contains(const _TMATCH_CONNECTION_INFO& match) const {
    // Needed before the mask is computed: an index that has not grown yet has no slots, and size()
    // - 1 would wrap round.
    if (m_count == 0)
        return false;
    const std::size_t hash = Hash(match);
    const std::size_t mask = m_slots.size() - 1;
    // Walks on from the hash position until an empty slot. Add keeps at least half of the slots
    // empty, so the walk ends. The stored hash is compared first to spare most of the full
    // comparisons.
    for (std::size_t i = hash & mask; m_slots[i].pMatch; i = (i + 1) & mask)
        if (m_slots[i].hash == hash && m_slots[i].pMatch->IsSameMatch(match))
            return true;
    return false;
}

void CPlugMatcher::MatchIndex::Add(const _TMATCH_CONNECTION_INFO& match) {
    // Grows before the table would be more than half full: with 32 slots the 17th match makes 34 >
    // 32 and doubles it to 64. The first match finds no slots and gets 32.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const std::size_t hash = Hash(match);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].pMatch) {
        if (m_slots[i].hash == hash && m_slots[i].pMatch->IsSameMatch(match))
            return; // held already
        i = (i + 1) & mask;
    }
    // The address of the match is stored, so the match must outlive the index or the next Clear.
    m_slots[i] = Slot{hash, &match};
    ++m_count;
}

// The slots are emptied but kept, so an index used again does not have to grow anew.
void CPlugMatcher::MatchIndex::Clear() {
    if (m_count == 0)
        return;
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

// Sizes run 32, 64, 128 and so on; the masks used for probing rely on a power of two. Entries are
// placed anew by their stored hash, and no comparison is needed because they are known to differ.
void CPlugMatcher::MatchIndex::Grow() {
    std::vector<Slot> old(m_slots.empty() ? 32 : m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.pMatch)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].pMatch)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

// For callers without an index of their own: one is built from the matches already in the output,
// so that Search does not add them again.
void CPlugMatcher::FindPlugMatches(const PlugList& plugElements, const _TMATCH_CONNECTION_INFO& record,
                                   TMatchList& output) {
    // Every match found has the record's plug element; no other can be the same as one.
    MatchIndex index;
    for (const auto& match : output)
        if (match->m_pPlugElement == record.m_pPlugElement)
            index.Add(*match);
    FindPlugMatches(plugElements, record, output, index);
}

// The plug elements are prepared for this one call. To search many records against the same list,
// prepare it once and use the overloads that take PreparedPlugs.
void CPlugMatcher::FindPlugMatches(const PlugList& plugElements, const _TMATCH_CONNECTION_INFO& record,
                                   TMatchList& output, MatchIndex& index) {
    FindPlugMatches(PreparedPlugs(plugElements), record, output, index);
}

// Keeps the memory of the first chunk for the next use. All references given out by Add end here,
// so an index filled from this store has to be cleared as well.
void CMatchStore::Clear() {
    if (m_chunks.size() > 1)
        m_chunks.resize(1);
    if (!m_chunks.empty())
        m_chunks.front().clear();
    m_nSize = 0;
}

// A chunk is not filled beyond its reserved capacity, so its matches do not move and the returned
// reference can go into a MatchIndex. The size is read after the new chunk has been added, so 1
// means the first chunk, which gets the smaller reserve.
const _TMATCH_CONNECTION_INFO& CMatchStore::Add(const _TMATCH_CONNECTION_INFO& match) {
    // A store of a single cable's matches stays small.
    if (m_chunks.empty() || m_chunks.back().size() == m_chunks.back().capacity())
        m_chunks.emplace_back().reserve(m_chunks.size() == 1 ? kFirstChunk : kChunk);
    ++m_nSize;
    return m_chunks.back().emplace_back(match);
}

void CPlugMatcher::FindPlugMatches(const PreparedPlugs& plugs, const _TMATCH_CONNECTION_INFO& record,
                                   TMatchList& output, MatchIndex& index) {
    // The callback returns the stored copy and not its argument, because the index keeps that
    // address. The list holds pointers, so its growth does not move the matches.
    Search(plugs, record, index,
           [&output](const _TMATCH_CONNECTION_INFO& match) -> const _TMATCH_CONNECTION_INFO& {
               output.push_back(std::make_unique<_TMATCH_CONNECTION_INFO>(match));
               return *output.back();
           });
}

void CPlugMatcher::FindPlugMatches(const PreparedPlugs& plugs, const _TMATCH_CONNECTION_INFO& record,
                                   CMatchStore& output, MatchIndex& index) {
    Search(plugs, record, index,
           [&output](const _TMATCH_CONNECTION_INFO& match) -> const _TMATCH_CONNECTION_INFO& {
               return output.Add(match);
           });
}

template <class Keep>
void CPlugMatcher::Search(const PreparedPlugs& plugs, const _TMATCH_CONNECTION_INFO& record,
                          MatchIndex& index, Keep&& keep) {
    // A main adapter is not extended by other plug elements; its connectors are merely divided
    // between the two ends in different ways.
    if (record.m_pPlugElement && record.m_pPlugElement->IsMainAdapter()) {
        SplitMainAdapter(record, keep);
        return;
    }
    // Kept from search to search: the catalogue load runs thousands of them.
    thread_local WorkStack work;
    thread_local std::vector<std::string_view> secondTypes;
    work.clear();
    work.push_back(record);
    while (!work.empty()) {
        // A copy: extending it adds to the stack, which may move what the stack holds.
        _TMATCH_CONNECTION_INFO current(work.back());
        work.pop_back();
        const std::size_t steps = current.m_path.size();
        if (steps > 0) {
            // A full path takes no further step, and then the ends' types are not needed.
            const bool extensible = steps < kMaxPathSteps && !plugs.GetPlugs().empty();
            if (extensible) {
                secondTypes.clear();
                for (CTConnector* second : current.m_secondConnectors)
                    secondTypes.push_back(second ? second->MatchCountView() : std::string_view());
            }
            std::string_view firstType;
            // Both outer ends are set before extending, because an added step turns one of them
            // into an inner joint that must name its connector. The same extension at the first
            // end arises once for each second connector, with just the outer end differing; the
            // index drops those repeats.
            for (CTConnector* first : current.m_firstConnectors) {
                current.m_path.front().m_pConnectorFrom = first;
                if (extensible && first)
                    firstType = first->MatchCountView();
                std::size_t j = 0;
                for (CTConnector* second : current.m_secondConnectors) {
                    current.m_path.back().m_pConnectorTo = second;
                    if (extensible) {
                        // A null type marks an end without a connector, at which TryExtension adds
                        // nothing.
                        const EndTypes types{first ? &firstType : nullptr,
                                             second ? &secondTypes[j] : nullptr};
                        for (const PreparedPlugs::Plug& plug : plugs.GetPlugs())
                            ExtendWith(current, plug, types, work);
                    }
                    ++j;
                }
            }
        }
        // The record itself is kept too, not just its extensions, even when its path is empty. Its
        // outer ends are those of the last pair tried.
        if (!index.Contains(current))
            index.Add(keep(current));
    }
}

// Starts with the last first connector alone against all the others, then moves them over one at a
// time until one is left on the second side. First {A, B} and second {C} give {B} with {C, A},
// then {B, C} with {A}.
template <class Keep>
void CPlugMatcher::SplitMainAdapter(const _TMATCH_CONNECTION_INFO& record, Keep&& keep) {
    // Each split is kept as it is; the index does not learn of them.
    _TMATCH_CONNECTION_INFO split(record);
    TConnectorList& first = split.m_firstConnectors;
    TConnectorList& second = split.m_secondConnectors;
    first.clear();
    second = record.m_secondConnectors;
    if (!record.m_firstConnectors.empty()) {
        first.push_back(record.m_firstConnectors.back());
        second.insert(second.end(), record.m_firstConnectors.begin(), record.m_firstConnectors.end() - 1);
    }
    keep(split);
    while (second.size() > 1) {
        first.push_back(second.front());
        second.erase(second.begin());
        keep(split);
    }
}

// Tries the plug element at both ends of the path, 1 being the front and 2 the back. At each end
// the reversed direction is tried only if the first one added nothing.
void CPlugMatcher::ExtendWith(const _TMATCH_CONNECTION_INFO& record, const PreparedPlugs::Plug& plug,
                              const EndTypes& types, WorkStack& work) {
    if (!TryExtension(record, plug.pPlug, plug.from, plug.to, 1, types.pFirst, work))
        TryExtension(record, plug.pPlug, plug.to, plug.from, 1, types.pFirst, work);
    if (!TryExtension(record, plug.pPlug, plug.from, plug.to, 2, types.pSecond, work))
        TryExtension(record, plug.pPlug, plug.to, plug.from, 2, types.pSecond, work);
}

// Pushes one extended copy for each connector in b that has the wanted type. That connector is
// used up by the joint, and the rest of b joins a as the open connectors of that end: a {C}, b {D,
// A} and mate D leave {C, A}. The result tells ExtendWith whether to try the other direction.
bool CPlugMatcher::TryExtension(const _TMATCH_CONNECTION_INFO& record, CTPlugElement* plug,
                                const TConnectorList& a, const TConnectorList& b, int end,
                                const std::string_view* type, WorkStack& work) {
    if (!type)
        return false;
    bool added = false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        CTConnector* mate = b[i];
        if (!mate || !mate->HasConnectorType(*type))
            continue;
        _TMATCH_CONNECTION_INFO& copy = work.emplace_back(record);
        // The plug element's other connectors become the candidates of that end.
        TConnectorList& others = end == 1 ? copy.m_firstConnectors : copy.m_secondConnectors;
        others = a;
        for (std::size_t j = 0; j < b.size(); ++j)
            if (j != i)
                others.push_back(b[j]);
        _TMATCH_PLUG_INFO step;
        step.m_pPlugElement = plug;
        // The mate faces the existing path, so it is the new step's end at the front and its start
        // at the back. The step's outer side stays unset until Search takes the copy from the
        // stack.
        if (end == 1) {
            step.m_pConnectorTo = mate;
            copy.m_path.push_front(step);
        } else {
            step.m_pConnectorFrom = mate;
            copy.m_path.push_back(step);
        }
        added = true;
    }
    return added;
}

namespace {
// A copy of the match whose path leaves by first and arrives at second.
std::unique_ptr<_TMATCH_CONNECTION_INFO> CopyBetween(const _TMATCH_CONNECTION_INFO& match, CTConnector* first,
                                                     CTConnector* second) {
    // The path must not be empty, since front() and back() need a step; both callers skip such
    // matches beforehand.
    auto copy = std::make_unique<_TMATCH_CONNECTION_INFO>(match);
    copy->m_path.front().m_pConnectorFrom = first;
    copy->m_path.back().m_pConnectorTo = second;
    return copy;
}
} // namespace

// Adds a copy for each pair of end connectors that has typeA at the first end and typeB at the
// second, so one match can give several. The output is added to, not emptied, and the result tells
// whether anything was added.
bool CPlugMatcher::AddConnectorTypeMatch(const std::string& typeA, const TMatchList& matches,
                                         const std::string& typeB, TMatchList& output) {
    bool added = false;
    for (const auto& match : matches) {
        if (match->m_path.empty())
            continue;
        for (CTConnector* first : match->m_firstConnectors) {
            if (!first || !first->HasConnectorType(typeA))
                continue;
            for (CTConnector* second : match->m_secondConnectors) {
                if (!second || !second->HasConnectorType(typeB))
                    continue;
                output.push_back(CopyBetween(*match, first, second));
                added = true;
            }
        }
    }
    return added;
}

// With n types there are n * n cells, one for each ordered pair. If a name is listed twice,
// emplace keeps its first position, and that position is used throughout.
CPlugMatcher::TypePairMatches::TypePairMatches(const std::vector<std::string>& types)
    : m_types(types), m_pairs(types.size() * types.size()) {
    for (std::size_t i = 0; i < types.size(); ++i)
        m_typeIndex.emplace(types[i], i);
}

// Puts the known types of all connectors into one flat list, with the start of each connector's
// part beside it. Types {0, 2}, a null connector and {1} give positions 0, 2, 1 and starts 0, 2,
// 2, 3; the closing entry lets Add read the range from i to i + 1 for the last connector too.
void CPlugMatcher::TypePairMatches::TypesOf(const TConnectorList& connectors, ConnectorTypes& out) const {
    out.positions.clear();
    out.starts.clear();
    for (const CTConnector* connector : connectors) {
        const std::size_t from = out.positions.size();
        out.starts.push_back(from);
        if (!connector)
            continue;
        for (const std::string& tag : connector->GetTagList()) {
            const auto found = m_typeIndex.find(tag);
            // The search begins at this connector's own part, so a tag repeated on one connector
            // counts once while another connector may have the same type.
            if (found != m_typeIndex.end() &&
                std::find(out.positions.begin() + static_cast<std::ptrdiff_t>(from), out.positions.end(),
                          found->second) == out.positions.end())
                out.positions.push_back(found->second);
        }
    }
    out.starts.push_back(out.positions.size());
}

// Files a copy of the match under each pair of types its ends can offer, as forward for direction
// 0 and as backward otherwise. The type lists are members reused from call to call, so calls on
// one object must not overlap.
void CPlugMatcher::TypePairMatches::Add(const _TMATCH_CONNECTION_INFO& match, int direction) {
    if (match.m_path.empty())
        return;
    TypesOf(match.m_firstConnectors, m_first);
    if (m_first.positions.empty())
        return;
    TypesOf(match.m_secondConnectors, m_second);
    const std::size_t count = m_types.size();
    // First connector outermost, as AddConnectorTypeMatch copies them.
    for (std::size_t i = 0; i < match.m_firstConnectors.size(); ++i)
        for (std::size_t j = 0; j < match.m_secondConnectors.size(); ++j)
            for (std::size_t a = m_first.starts[i]; a < m_first.starts[i + 1]; ++a)
                for (std::size_t b = m_second.starts[j]; b < m_second.starts[j + 1]; ++b) {
                    // Row by first type, column by second: with 3 types, first 2 and second 1 give
                    // cell 2 * 3 + 1 = 7. The cell is created on its first match, so unused pairs
                    // stay null.
                    auto& pair = m_pairs[m_first.positions[a] * count + m_second.positions[b]];
                    if (!pair)
                        pair = std::make_unique<CConnectorMatches>();
                    (direction == 0 ? pair->GetForward() : pair->GetBackward())
                        .push_back(
                            CopyBetween(match, match.m_firstConnectors[i], match.m_secondConnectors[j]));
                }
}

// Moves the groups out, so the object is used up afterwards. Keys have the form "A<->B", and pairs
// without matches get no entry. A name listed twice leads to the same cell, which is already null
// by then and is skipped.
std::unique_ptr<CMatchesMap> CPlugMatcher::TypePairMatches::TakeMap() {
    auto map = std::make_unique<CMatchesMap>(10);
    const std::size_t count = m_types.size();
    // Each pair goes in at the first place its names take in the walk.
    for (const std::string& typeA : m_types)
        for (const std::string& typeB : m_types) {
            auto& pair = m_pairs[m_typeIndex.at(typeA) * count + m_typeIndex.at(typeB)];
            if (pair && !pair->IsEmpty())
                map->SetAt(typeA + "<->" + typeB, std::move(pair));
        }
    return map;
}

} // namespace TSLY::Services::Database
