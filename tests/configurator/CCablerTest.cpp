// Connector matching at catalogue load: which cables, alone or extended by adapters, join
// which connectors, and which of those join two connector types.
#include "domain/configurator/CCabler.h"
#include "database/CConnectorMatches.h"
#include "database/CDatabase.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace TSLY::Services::Database;
using TSLY::Domain::Configurator::CCabler;
using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::_TMATCH_PLUG_INFO;
using TSLY::Domain::Connection::TConnectorList;
using TSLY::Domain::Connection::TMatchList;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Rows use the plain name as their tag, and the field's long name gets the suffix "Field" so that
// the two differ. Fields are optional, so a row may leave one out.
std::string Field(const std::string& name, const std::string& type = "varchar") {
    return "<FIELD name=\"" + name + "Field\" shortName=\"" + name + "\" type=\"" + type +
           "\" optional=\"true\"/>\n";
}

// A primary key is written as unique. A secondary one is written as multi, so that several rows
// may share a value, as the connectors of one group do under cgKey.
std::string Key(const std::string& name, const std::string& field, bool primary = true) {
    return "<KEY name=\"" + name + "\" keyField=\"" + field + "\" type=\"" + (primary ? "unique" : "multi") +
           "\"" + (primary ? " priority=\"primary\"" : "") + "/>\n";
}

// Cables and adapters share this layout. Both foreign keys lead to cgKey, the key by group, so one
// end of a plug element can stand for several connectors.
std::string PlugTable(const std::string& name, const std::string& rows) {
    return CatalogueTestEnv::Table(
        name, "CTPlugElement",
        Field("gid") + Field("optpn") + Field("desc") + Field("active") + Field("mainadpt") + Field("cfgrp") +
            Field("ctgrp") + Key("pKey", "gid") +
            "<FOREIGNKEY keyField=\"cfgrp\" foreignFile=\"Connectors\" foreignKey=\"cgKey\" "
            "name=\"connectorfrom\"/>\n"
            "<FOREIGNKEY keyField=\"ctgrp\" foreignFile=\"Connectors\" foreignKey=\"cgKey\" "
            "name=\"connectorto\"/>",
        rows);
}

// A cable or adapter from the connectors of one group to those of another.
std::string Plug(const std::string& gid, const std::string& from, const std::string& to,
                 const std::string& active = "true", const std::string& mainAdapter = "false") {
    // The part number and description are derived from the gid. The active flag is passed on as
    // text because the tests depend on its exact spelling.
    return "<ROW><gid>" + gid + "</gid><optpn>" + gid + "-PN</optpn><desc>" + gid + "</desc><active>" +
           active + "</active><mainadpt>" + mainAdapter + "</mainadpt><cfgrp>" + from + "</cfgrp><ctgrp>" +
           to + "</ctgrp></ROW>\n";
}

// Connector types: "AP" plugs mate "AJ" jacks, and so on.
void WriteCablingCatalogue(const CatalogueTestEnv& env, const std::string& cables,
                           const std::string& adapters) {
    // The plug tables are indexed globally by gid and Connectors is not, which is why PlugOf and
    // ConnectorOf look up their rows in different ways.
    env.WriteIndex("<Table name=\"ConnectorTypes.xml\"/>\n<Table name=\"Connectors.xml\"/>\n"
                   "<Table name=\"Cables.xml\" globalIndexField=\"gid\"/>\n"
                   "<Table name=\"Adapters.xml\" globalIndexField=\"gid\"/>\n");
    std::string types;
    // Each family gives two rows that name each other, so A yields AP with match AJ and AJ with
    // match AP, and mating works from either side.
    for (const char* family : {"A", "B", "C"})
        types += std::string("<ROW><cnttyp>") + family + "P</cnttyp><matchcnt>" + family +
                 "J</matchcnt></ROW>" + "<ROW><cnttyp>" + family + "J</cnttyp><matchcnt>" + family +
                 "P</matchcnt></ROW>\n";
    env.WriteMini("Database/common/ConnectorTypes.xml",
                  CatalogueTestEnv::Table("ConnectorTypes", "CTConnectorType",
                                          Field("cnttyp") + Field("matchcnt") + Key("pKey", "cnttyp"),
                                          types));
    // G-BJ is the only group with a jack. Joints in these tests are therefore between a BP plug
    // and a BJ jack, and the AP and CP ends stay open.
    std::string connectors;
    for (const auto& [group, list] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"G-AP", {"AP"}},
                                                                       {"G-AP2", {"AP", "AP"}},
                                                                       {"G-BP", {"BP"}},
                                                                       {"G-BJ", {"BJ"}},
                                                                       {"G-CP", {"CP"}},
                                                                       {"G-M1", {"AP", "AP"}},
                                                                       {"G-M2", {"BP", "BP"}}}) {
        // Numbering restarts for each group, so G-AP2 gives the connectors G-AP2-1 and G-AP2-2.
        // The tests look connectors up by these ids.
        int n = 0;
        for (const std::string& type : list)
            connectors += "<ROW><gid>" + group + "-" + std::to_string(++n) + "</gid><cngrp>" + group +
                          "</cngrp><cnttyp>" + type + "</cnttyp></ROW>\n";
    }
    // The group key is not unique because G-AP2, G-M1 and G-M2 have two connectors each. The
    // foreign key leads from a connector to its type row and so to the type it mates with.
    env.WriteMini(
        "Database/common/Connectors.xml",
        CatalogueTestEnv::Table("Connectors", "CTConnector",
                                Field("gid") + Field("cngrp") + Field("cnttyp") + Key("pKey", "gid") +
                                    Key("cgKey", "cngrp", false) +
                                    "<FOREIGNKEY keyField=\"cnttyp\" foreignFile=\"ConnectorTypes\" "
                                    "foreignKey=\"pKey\" name=\"connectortypes\"/>",
                                connectors));
    env.WriteMini("Database/common/Cables.xml", PlugTable("Cables", cables));
    env.WriteMini("Database/common/Adapters.xml", PlugTable("Adapters", adapters));
    env.WriteMenu("US", "");
}

CTPlugElement* PlugOf(const std::string& gid) {
    // The cast yields null for a row of another class, so a wrong id shows up as a null plug and
    // not as a mistyped one.
    return dynamic_cast<CTPlugElement*>(CatalogueTestEnv::Db()->GetTemplateBase(gid));
}

CTConnector* ConnectorOf(const std::string& gid) {
    return dynamic_cast<CTConnector*>(
        CatalogueTestEnv::Db()->FindTable("Connectors")->FindFirstByKey("pKey", gid));
}

// The work record the catalogue load gives the cabling engine for a cable.
_TMATCH_CONNECTION_INFO Record(CTPlugElement* cable) {
    // The path starts with the cable itself and no connectors chosen. The two lists hold the
    // connectors at its open ends, which the search compares with those of the adapters.
    _TMATCH_CONNECTION_INFO record;
    record.m_pPlugElement = cable;
    record.m_path.push_back(_TMATCH_PLUG_INFO{});
    record.m_path.back().m_pPlugElement = cable;
    const auto& from = cable->GetConnectorFrom();
    const auto& to = cable->GetConnectorTo();
    record.m_firstConnectors.assign(from.begin(), from.end());
    record.m_secondConnectors.assign(to.begin(), to.end());
    return record;
}

// Reduces a match to the gids along its path. The connectors are left out, so two matches through
// the same plugs but different connectors look equal here.
std::vector<std::string> PathOf(const _TMATCH_CONNECTION_INFO& match) {
    std::vector<std::string> path;
    for (const auto& step : match.m_path)
        path.push_back(step.m_pPlugElement->GetValue("gid"));
    return path;
}

// Keeps the order of the list, so the comparisons in the tests also check the order in which
// matches were found.
std::vector<std::vector<std::string>> Paths(const TMatchList& list) {
    std::vector<std::vector<std::string>> paths;
    for (const auto& match : list)
        paths.push_back(PathOf(*match));
    return paths;
}

class CablerTest : public ::testing::Test {
protected:
    void Load(const std::string& cables, const std::string& adapters) {
        WriteCablingCatalogue(env, cables, adapters);
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
    }
    // The result follows the order of the ids given, which is the order in which the candidates
    // reach the search.
    std::vector<CTPlugElement*> Plugs(std::initializer_list<const char*> gids) {
        std::vector<CTPlugElement*> plugs;
        for (const char* gid : gids)
            plugs.push_back(PlugOf(gid));
        return plugs;
    }

    CatalogueTestEnv env;
    // The engine is a single instance shared by the tests, whereas the catalogue environment above
    // is made anew for each.
    CCabler* cabler = CCabler::GetInstance();
};

TEST_F(CablerTest, AnAdapterExtendsTheCableAtTheEndItMates) {
    Load(Plug("CBL", "G-AP", "G-BP"), Plug("ADP", "G-CP", "G-BJ"));
    TMatchList out;
    // The record's own path is put out first and the extended one after it, so the last element is
    // the one with the adapter.
    cabler->FindPlugMatches(Plugs({"ADP"}), Record(PlugOf("CBL")), out);
    ASSERT_EQ(Paths(out), (std::vector<std::vector<std::string>>{{"CBL"}, {"CBL", "ADP"}}));
    const _TMATCH_CONNECTION_INFO& extended = *out.back();
    EXPECT_EQ(extended.m_pPlugElement, PlugOf("CBL"));
    // The adapter's jack takes the cable's plug; its other end is the new end of the path.
    EXPECT_EQ(extended.m_path.back().m_pConnectorFrom, ConnectorOf("G-BJ-1"));
    // The adapter's row runs from CP to BJ, but the path enters it at BJ. Its from end thus
    // becomes the open second end, while the cable's first end stays untouched.
    EXPECT_EQ(extended.m_secondConnectors, TConnectorList{ConnectorOf("G-CP-1")});
    EXPECT_EQ(extended.m_firstConnectors, TConnectorList{ConnectorOf("G-AP-1")});
    // Joining the adapter also fills in the connector at which the path leaves the cable.
    EXPECT_EQ(extended.m_path.front().m_pConnectorTo, ConnectorOf("G-BP-1"));

    TMatchList typed;
    // Of the two paths only the extended one ends in CP, since the bare cable ends in BP. The
    // accepted copy gets its outer connectors filled in, which the next checks read.
    EXPECT_TRUE(cabler->AddConnectorTypeMatch("AP", out, "CP", typed));
    ASSERT_EQ(Paths(typed), (std::vector<std::vector<std::string>>{{"CBL", "ADP"}}));
    EXPECT_EQ(typed.front()->m_path.front().m_pConnectorFrom, ConnectorOf("G-AP-1"));
    EXPECT_EQ(typed.front()->m_path.back().m_pConnectorTo, ConnectorOf("G-CP-1"));
    // The ends are not swapped to find a fit: no path starts at CP and ends at AP, so the call
    // reports false and adds nothing to the list.
    EXPECT_FALSE(cabler->AddConnectorTypeMatch("CP", out, "AP", typed));
    EXPECT_EQ(typed.size(), 1u);
}

TEST_F(CablerTest, AnInactiveAdapterNeverExtendsAPath) {
    // Both adapters would fit the cable's BP end. "TRUE" is as inactive as "false" because the
    // flag counts only when spelled "true".
    Load(Plug("CBL", "G-AP", "G-BP"),
         Plug("OLD", "G-CP", "G-BJ", "false") + Plug("OLDER", "G-CP", "G-BJ", "TRUE"));
    TMatchList out;
    cabler->FindPlugMatches(Plugs({"OLD", "OLDER"}), Record(PlugOf("CBL")), out);
    EXPECT_EQ(Paths(out), (std::vector<std::vector<std::string>>{{"CBL"}}));
    // The plug element of the record itself is matched whatever its state.
    out.clear();
    // The list is cleared first because a search adds to what the list already holds.
    cabler->FindPlugMatches(Plugs({}), Record(PlugOf("OLD")), out);
    EXPECT_EQ(Paths(out), (std::vector<std::vector<std::string>>{{"OLD"}}));
}

TEST_F(CablerTest, APathHoldsAtMostThreePlugElements) {
    // A gender changer fits behind the cable and behind itself.
    Load(Plug("CBL", "G-AP", "G-BP"), Plug("CHG", "G-BJ", "G-BP"));
    TMatchList out;
    // The changer takes a BP plug and offers a BP plug again, so a fourth element would always
    // fit. Only the limit on the path length ends the search.
    cabler->FindPlugMatches(Plugs({"CHG"}), Record(PlugOf("CBL")), out);
    EXPECT_EQ(Paths(out),
              (std::vector<std::vector<std::string>>{{"CBL"}, {"CBL", "CHG"}, {"CBL", "CHG", "CHG"}}));
}

TEST_F(CablerTest, EachDistinctPathIsKeptOnce) {
    // Two plugs at one end give the same extension at the other end twice.
    Load(Plug("CBL", "G-AP2", "G-BP"), Plug("ADP", "G-CP", "G-BJ"));
    TMatchList out;
    cabler->FindPlugMatches(Plugs({"ADP"}), Record(PlugOf("CBL")), out);
    EXPECT_EQ(Paths(out), (std::vector<std::vector<std::string>>{{"CBL"}, {"CBL", "ADP"}}));
    TMatchList typed;
    cabler->AddConnectorTypeMatch("AP", out, "CP", typed);
    // The extended path has two AP connectors at one end and one CP connector at the other, which
    // makes 2 * 1 = 2 pairs.
    EXPECT_EQ(typed.size(), 2u) << "one copy per pair of connectors that accept the types";
}

TEST_F(CablerTest, AMainAdapterSplitsItsConnectorsInsteadOfGrowing) {
    Load(Plug("CBL", "G-AP", "G-BP"), Plug("MAIN", "G-M1", "G-M2", "true", "true"));
    TMatchList out;
    // A cable is offered as a candidate, yet the expected paths contain nothing but the main
    // adapter.
    cabler->FindPlugMatches(Plugs({"CBL"}), Record(PlugOf("MAIN")), out);
    // This has to be a fatal check, since the loop below advances an iterator once per expected
    // split and would run past a shorter list.
    ASSERT_EQ(out.size(), 3u);
    CTConnector* f1 = ConnectorOf("G-M1-1");
    CTConnector* f2 = ConnectorOf("G-M1-2");
    CTConnector* t1 = ConnectorOf("G-M2-1");
    CTConnector* t2 = ConnectorOf("G-M2-2");
    // The four connectors are divided between the two sides in three ways. From one line to the
    // next the front connector of the second side moves to the end of the first, t1 and then t2,
    // and f1 remains so that neither side is empty.
    const std::vector<std::pair<TConnectorList, TConnectorList>> expected = {
        {{f2}, {t1, t2, f1}}, {{f2, t1}, {t2, f1}}, {{f2, t1, t2}, {f1}}};
    auto it = out.begin();
    for (const auto& [first, second] : expected) {
        EXPECT_EQ((*it)->m_firstConnectors, first);
        EXPECT_EQ((*it)->m_secondConnectors, second);
        EXPECT_EQ(PathOf(**it), std::vector<std::string>{"MAIN"});
        ++it;
    }
}

TEST_F(CablerTest, TheCatalogueKeepsMatchesByPairsOfConnectorTypes) {
    // CAPS would join CP to CP but carries the flag "TRUE", so the last checks expect no entry for
    // that pair.
    Load(Plug("CBL", "G-AP", "G-BP") + Plug("CAPS", "G-CP", "G-CP", "TRUE"), Plug("ADP", "G-CP", "G-BJ"));
    CDatabase* db = CatalogueTestEnv::Db();
    // The second argument picks the direction, 0 for forward and 1 for backward. The pointer is
    // checked first because the next line dereferences it.
    ASSERT_NE(db->GetMatches("AP<->BP", 0), nullptr);
    EXPECT_EQ(Paths(*db->GetMatches("AP<->BP", 0)), (std::vector<std::vector<std::string>>{{"CBL"}}));
    // No cable runs from AP to CP by itself, so the entry for this pair exists only through the
    // adapter.
    EXPECT_EQ(Paths(*db->GetMatches("AP<->CP", 0)), (std::vector<std::vector<std::string>>{{"CBL", "ADP"}}));
    // An empty list differs from null. The pair has an entry, but no cable runs the other way in
    // it.
    EXPECT_TRUE(db->GetMatches("AP<->BP", 1)->empty());
    // The cable used the other way round.
    EXPECT_EQ(Paths(*db->GetMatches("BP<->AP", 1)), (std::vector<std::vector<std::string>>{{"CBL"}}));
    // A direction other than 0 or 1 gives null even for a pair that has an entry.
    EXPECT_EQ(db->GetMatches("BP<->AP", 2), nullptr);
    // A cable whose flag is not exactly "true" is no cable of the matches.
    EXPECT_EQ(db->GetMatches("CP<->CP", 0), nullptr);
    EXPECT_EQ(db->GetMatches("CP<->CP", 1), nullptr);
    // AP and AJ mate directly, but no cable has an AJ end, so the pair has no entry.
    EXPECT_EQ(db->GetMatches("AP<->AJ", 0), nullptr);
}

TEST_F(CablerTest, AListIsDeletedWithItsMatches) {
    Load(Plug("CBL", "G-AP", "G-BP"), "");
    auto list = std::make_unique<TMatchList>();
    cabler->FindPlugMatches(Plugs({}), Record(PlugOf("CBL")), *list);
    EXPECT_EQ(list->size(), 1u);
    // The call takes the owning pointer by reference and resets it, so the caller is not left with
    // a pointer to a deleted list.
    cabler->DeletePlugList(list);
    EXPECT_EQ(list, nullptr);
}

TEST(CablerCopies, ACopySharesTheConnectorsAndOwnsItsPath) {
    // No catalogue is needed here, as the connector is a null pointer that is merely counted and
    // never read.
    _TMATCH_CONNECTION_INFO record;
    record.m_nId = 4;
    record.m_firstConnectors.push_back(nullptr);
    record.m_path.push_back(_TMATCH_PLUG_INFO{});
    _TMATCH_CONNECTION_INFO copy(record);
    EXPECT_EQ(copy.m_nId, 4);
    EXPECT_EQ(copy.m_firstConnectors.size(), 1u);
    ASSERT_EQ(copy.m_path.size(), 1u);
    // The steps must lie at different addresses, so that filling in the connectors of one match
    // cannot change the other. The two still count as the same match.
    EXPECT_NE(&copy.m_path.front(), &record.m_path.front());
    EXPECT_TRUE(copy.IsSameMatch(record));
    // A new record has the id -1 until one is assigned.
    EXPECT_EQ(_TMATCH_CONNECTION_INFO().m_nId, -1);
}

} // namespace

namespace {

std::string Gid(const CTXmlBase* row) {
    // A step can have an end with no connector chosen, which is printed as "-" so that the line
    // keeps its shape.
    return row ? row->GetValue("gid") : std::string("-");
}

// Every match of a list with every connector it holds, one line each.
void DumpMatches(const TMatchList* list, std::string& out) {
    // A lookup can return null for a pair without matches, and such a list adds no text.
    if (!list)
        return;
    for (const auto& match : *list) {
        // A line reads like "CBL [ G-AP-1>CBL>G-BP-1 ] first: G-AP-1 second: G-BP-1", with one
        // group of three for each step of the path.
        out += "  " + Gid(match->m_pPlugElement) + " [";
        for (const auto& step : match->m_path)
            out += " " + Gid(step.m_pConnectorFrom) + ">" + Gid(step.m_pPlugElement) + ">" +
                   Gid(step.m_pConnectorTo);
        out += " ] first:";
        for (CTConnector* c : match->m_firstConnectors)
            out += " " + Gid(c);
        out += " second:";
        for (CTConnector* c : match->m_secondConnectors)
            out += " " + Gid(c);
        out += "\n";
    }
}

void DumpMatchesMap(const CMatchesMap* map, const std::vector<CTConnectorType*>& types, std::string& out) {
    if (!map)
        return;
    // The pairs are formed from the list of types and looked up one by one, so the order of the
    // text follows the catalogue and not the map's own order.
    for (CTConnectorType* a : types)
        for (CTConnectorType* b : types) {
            const std::string key = a->GetValue("cnttyp") + "<->" + b->GetValue("cnttyp");
            const auto* matches = map->Lookup(key);
            // Both the lookup result and the pointer it leads to can be null, and either case
            // means that the pair has no matches to print.
            if (!matches || !*matches)
                continue;
            out += key + " forward\n";
            DumpMatches(&(*matches)->GetForward(), out);
            out += key + " backward\n";
            DumpMatches(&(*matches)->GetBackward(), out);
        }
}

void DumpByCable(const CDatabase::CMatchesByCableMap* map, const std::vector<CTConnectorType*>& types,
                 std::string& out) {
    if (!map)
        return;
    // The source map is keyed by cable pointers, whose order can change from run to run. Sorting
    // by gid gives a stable text to compare. The values are borrowed from the source map, which
    // must outlive this one.
    std::map<std::string, const CMatchesMap*> byGid;
    for (const auto& [cable, matches] : *map)
        byGid[Gid(cable)] = matches.get();
    for (const auto& [gid, matches] : byGid) {
        out += "cable " + gid + "\n";
        DumpMatchesMap(matches, types, out);
    }
}

} // namespace

// The bundled catalogue's matches, recorded once; a faster search must find exactly these, in
// this order.
TEST(CablerDemoCatalogue, TheMatchesOfTheBundledCatalogueAreUnchanged) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    const auto& types = db->GetConnectorTypes();
    std::string dump = "matches\n";
    for (CTConnectorType* a : types)
        for (CTConnectorType* b : types) {
            const std::string key = a->GetValue("cnttyp") + "<->" + b->GetValue("cnttyp");
            // Pairs without an entry are skipped. For the others both directions are written, even
            // if one of them is empty.
            if (!db->GetMatches(key, 0))
                continue;
            dump += key + " forward\n";
            DumpMatches(db->GetMatches(key, 0), dump);
            dump += key + " backward\n";
            DumpMatches(db->GetMatches(key, 1), dump);
        }
    dump += "associated cables\n";
    DumpByCable(db->GetAssocCablesMap(), types, dump);
    dump += "associated cables and adapters\n";
    DumpByCable(db->GetAssocCablesAndAdaptersMap(), types, dump);
    // The expected text is read before the recording below, so a run that records onto this same
    // file still compares with the earlier content.
    const std::string expected =
        TSLY::Test::ReadFile(TSLY::Test::TestDataDir() + "/configurator/DemoMatches.txt");
    // When the variable is set, its value is the path to which the new dump is written. The
    // comparison follows in either case, so a recording run fails if the matches have changed.
    if (const char* record = std::getenv("TESSALY_RECORD_MATCHES"))
        TSLY::Test::WriteFile(record, dump);
    EXPECT_EQ(dump, expected);
}

TEST_F(CablerTest, ManyAdaptersGiveEveryPathOnceWithoutSearchingTheWholeList) {
    // Each gender changer fits behind the cable and behind every changer: 1 + n + n * n paths.
    constexpr int n = 150;
    std::string changers;
    for (int i = 0; i < n; ++i)
        changers += Plug("CHG" + std::to_string(i), "G-BJ", "G-BP");
    Load(Plug("CBL", "G-AP", "G-BP"), changers);
    // The ids are generated by the same rule as the rows above, so each changer written is also
    // offered to the search.
    std::vector<CTPlugElement*> plugs;
    for (int i = 0; i < n; ++i)
        plugs.push_back(PlugOf("CHG" + std::to_string(i)));
    TMatchList out;
    cabler->FindPlugMatches(plugs, Record(PlugOf("CBL")), out);
    EXPECT_EQ(out.size(), std::size_t(1 + n + n * n));
    // A second search into the same list finds nothing new.
    cabler->FindPlugMatches(plugs, Record(PlugOf("CBL")), out);
    // New paths are checked against the matches already in the list and not just against those of
    // the current call, so the count stays the same.
    EXPECT_EQ(out.size(), std::size_t(1 + n + n * n));
    // The bare cable still leads the list, so the repeated search has put nothing in front of it.
    EXPECT_EQ(Paths(out).front(), std::vector<std::string>{"CBL"});
}
