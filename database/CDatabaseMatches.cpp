// The connector types of the catalogue and the matches between its connectors: which plug
// fits which, directly or through a cable.
#include "database/CDatabase.h"

#include "database/CPlugMatcher.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "foundation/CBriselLog.h"

#include <algorithm>

namespace TSLY::Services::Database {

using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::_TMATCH_PLUG_INFO;
using TSLY::Domain::Connection::TMatchList;

// Keeps plain pointers to rows that the table owns, so it has to run again whenever those rows are
// replaced. It also has to run before LoadPartialMatches, which takes the type names from this
// list.
void CDatabase::LoadConnectorTypes() {
    m_connectorTypes.clear();
    if (const CTOwnedRows* rows = GetCompPtrList("ConnectorTypes"))
        for (const auto& row : *rows)
            if (auto* type = dynamic_cast<CTConnectorType*>(row.get()))
                m_connectorTypes.push_back(type);
}

// Null means the table is missing, while an empty vector means it holds no plug elements. The
// loaders below rely on the difference: null is logged as a warning, an empty list simply yields
// no matches.
std::unique_ptr<std::vector<CTPlugElement*>> CDatabase::GetPlugElements(const std::string& name) const {
    const CTOwnedRows* rows = GetCompPtrList(name);
    if (!rows)
        return nullptr;
    auto plugs = std::make_unique<std::vector<CTPlugElement*>>();
    for (const auto& row : *rows)
        if (auto* plug = dynamic_cast<CTPlugElement*>(row.get()))
            plugs->push_back(plug);
    return plugs;
}

void CDatabase::LoadPartialMatches() {
    const auto cables = GetPlugElements("Cables");
    const auto assocCables = GetPlugElements("CablesAssociated");
    const auto adapters = GetPlugElements("Adapters");
    const auto assocAdapters = GetPlugElements("AdaptersAssociated");
    // Stands in for a missing adapter table, so the search still runs with cables alone.
    const std::vector<CTPlugElement*> none;

    std::vector<CTPlugElement*> allAdapters;
    std::vector<CTPlugElement*> allCables;
    for (const auto* list : {adapters.get(), assocAdapters.get()})
        if (list)
            allAdapters.insert(allAdapters.end(), list->begin(), list->end());
    // Associated adapters are in both lists: here as pieces a search starts from, and in
    // allAdapters as pieces that can extend one.
    for (const auto* list : {assocCables.get(), assocAdapters.get()})
        if (list)
            allCables.insert(allCables.end(), list->begin(), list->end());

    // Read once: each cable shipped with a part gets a search of its own.
    std::vector<std::string> typeNames;
    typeNames.reserve(m_connectorTypes.size());
    for (CTConnectorType* type : m_connectorTypes)
        typeNames.push_back(type->GetValue("cnttyp"));

    // The remembered lengths were measured on the maps about to be replaced, so they must go with
    // them.
    m_longestChains.clear();
    // The first map pools the matches of all catalogue cables; the other two keep a separate map
    // for each cable, so that the matches of one shipped cable can be looked at alone.
    m_pMatchesMap = LoadPartialMatches(cables.get(), adapters ? *adapters : none, typeNames);
    m_pAssocCablesMap = LoadPartialMatchesByCable(assocCables.get(), adapters ? *adapters : none, typeNames);
    m_pAssocCablesAndAdaptersMap = LoadPartialMatchesByCable(&allCables, allAdapters, typeNames);
}

std::unique_ptr<CMatchesMap> CDatabase::LoadPartialMatches(const std::vector<CTPlugElement*>* cables,
                                                           const std::vector<CTPlugElement*>& adapters,
                                                           const std::vector<std::string>& typeNames) {
    if (!cables) {
        CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                       "CDatabase::LoadPartialMatches. Could not find cables.");
        return nullptr;
    }
    // A cable's matches all name it, so none can be the same as another cable's: the store and
    // the index serve one search at a time, and each match found goes to its pairs of types at
    // once.
    CMatchStore found;
    CPlugMatcher::MatchIndex index;
    CPlugMatcher::TypePairMatches pairs(typeNames);
    const CPlugMatcher::PreparedPlugs prepared(adapters);
    _TMATCH_CONNECTION_INFO work;
    static const std::string active = "active";
    std::string scratch;
    for (CTPlugElement* cable : *cables) {
        // A cable whose "active" value is not exactly "true" is left out of the search.
        if (cable->ValueView(active, scratch) != "true")
            continue;
        work.m_pPlugElement = cable;
        // The work record is reused from cable to cable, so its path is reset to this cable alone.
        // Having the cable as first step also makes its own length count in GetLongestChain.
        work.m_path.clear();
        _TMATCH_PLUG_INFO step;
        step.m_pPlugElement = cable;
        work.m_path.push_back(step);
        const auto& from = cable->GetConnectorFrom();
        const auto& to = cable->GetConnectorTo();
        // Each cable is searched from both ends: direction 0 runs from its "from" connectors to
        // its "to" connectors, and direction 1 swaps them.
        for (int direction : {0, 1}) {
            const auto& first = direction == 0 ? from : to;
            const auto& second = direction == 0 ? to : from;
            work.m_firstConnectors.assign(first.begin(), first.end());
            work.m_secondConnectors.assign(second.begin(), second.end());
            // Both must be emptied before each search; otherwise matches left from the previous
            // direction or cable would be handed to pairs a second time.
            found.Clear();
            index.Clear();
            CPlugMatcher::FindPlugMatches(prepared, work, found, index);
            found.ForEach([&](const _TMATCH_CONNECTION_INFO& match) { pairs.Add(match, direction); });
        }
    }
    return pairs.TakeMap();
}

std::unique_ptr<CDatabase::CMatchesByCableMap>
CDatabase::LoadPartialMatchesByCable(const std::vector<CTPlugElement*>* cables,
                                     const std::vector<CTPlugElement*>& adapters,
                                     const std::vector<std::string>& typeNames) {
    if (!cables) {
        CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                       "CDatabase::LoadPartialMatchesByCable. Could not find cables.");
        return nullptr;
    }
    auto map = std::make_unique<CMatchesByCableMap>();
    // A list of one lets the ordinary search serve a single cable. It is reused with its only
    // element replaced, and its address is never null, so the missing-cables warning cannot come
    // up here. An inactive cable still gets an entry in the map.
    std::vector<CTPlugElement*> one(1);
    for (CTPlugElement* cable : *cables) {
        one.front() = cable;
        (*map)[cable] = LoadPartialMatches(&one, adapters, typeNames);
    }
    return map;
}

// The returned list belongs to the loaded map, so callers must not delete it or keep it across
// another LoadPartialMatches. Null covers maps not loaded, an unknown key and a direction other
// than 0 or 1.
TMatchList* CDatabase::GetMatches(const std::string& key, int direction) const {
    if (!m_pMatchesMap)
        return nullptr;
    const std::unique_ptr<CConnectorMatches>* matches = m_pMatchesMap->Lookup(key);
    // Two tests, because the key may be absent or its entry may hold no object.
    if (!matches || !*matches)
        return nullptr;
    if (direction == 0)
        return &(*matches)->GetForward();
    if (direction == 1)
        return &(*matches)->GetBackward();
    return nullptr;
}

// Adds up the cable lengths along each match that starts at the type and returns the largest sum,
// or 0 when there is no match. The scan covers all loaded maps, so its result is kept per type
// until LoadPartialMatches clears it.
double CDatabase::GetLongestChain(const std::string& firstType) const {
    if (const auto known = m_longestChains.find(firstType); known != m_longestChains.end())
        return known->second;
    // The separator is part of the prefix so that a type does not match longer names: "A<->" fits
    // "A<->B" but not "AB<->C".
    const std::string prefix = firstType + "<->";
    double longest = 0.0;
    const auto measure = [&](const CMatchesMap& map) {
        map.ForEach([&](const std::string& key, const std::unique_ptr<CConnectorMatches>& matches) {
            if (!matches || key.compare(0, prefix.size(), prefix) != 0)
                return;
            for (const TMatchList* list : {&matches->GetForward(), &matches->GetBackward()})
                for (const auto& match : *list) {
                    // A length below zero would only shorten a chain: it counts as none.
                    double chain = 0.0;
                    // Steps of 2, -1 and 3 give 2 + 0 + 3 = 5; a step without a plug element adds
                    // nothing.
                    for (const _TMATCH_PLUG_INFO& step : match->m_path)
                        if (step.m_pPlugElement)
                            chain +=
                                std::max(0.0, static_cast<double>(step.m_pPlugElement->GetCableLength()));
                    longest = std::max(longest, chain);
                }
        });
    };
    if (m_pMatchesMap)
        measure(*m_pMatchesMap);
    // Either map may be missing, and so may the map of a single cable, hence a test at both
    // levels.
    for (const CMatchesByCableMap* byCable : {m_pAssocCablesMap.get(), m_pAssocCablesAndAdaptersMap.get()})
        if (byCable)
            for (const auto& [cable, map] : *byCable)
                if (map)
                    measure(*map);
    // A result of 0 is stored too, so a type without matches is not scanned again.
    m_longestChains.emplace(firstType, longest);
    return longest;
}

} // namespace TSLY::Services::Database
