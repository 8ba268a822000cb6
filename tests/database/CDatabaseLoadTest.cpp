// The bundled catalogue loads whole for each country: its tables, templates, national parts,
// connector matches and selection.
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTConnectorType.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// What one country's catalogue must hold. Ids in offered must be found as templates, ids in
// notOffered must be missing altogether. G-VX110 stands under both countries, while G-VD1U-US
// belongs to US only.
struct Country {
    const char* id;
    const char* name;
    std::vector<const char*> offered;
    std::vector<const char*> notOffered;
};

TEST(CatalogueLoad, EachCountryLoadsItsNationalPart) {
    const std::vector<Country> countries = {
        {"US", "United States", {"G-VD1U-US", "G-SVC-RACKINT", "G-VX110"}, {"G-VD1U-CF", "G-SVC-WTY1-CA"}},
        {"CA", "Canada", {"G-VD1U-CF", "G-SVC-WTY1-CA", "G-VX110"}, {"G-VD1U-US", "G-SVC-RACKINT"}},
    };
    // One environment serves both passes, so CA is loaded over US. The ids refused for CA,
    // G-VD1U-US and G-SVC-RACKINT, are the ones US has just offered, so rows left over from the
    // first load would fail the test.
    CatalogueTestEnv env;
    for (const auto& country : countries) {
        SCOPED_TRACE(country.id);
        ASSERT_TRUE(env.LoadDemo(country.id)) << env.LogText();
        CDatabase* db = CatalogueTestEnv::Db();
        EXPECT_EQ(db->GetCountryId(), country.id);
        EXPECT_EQ(db->GetRegionId(), "AM");
        EXPECT_EQ(db->GetCountryName(), country.name);
        ASSERT_NE(db->GetFirst(), nullptr);
        EXPECT_EQ(db->GetFirst()->GetName(), country.name);
        for (const char* gid : country.offered)
            EXPECT_NE(db->GetTemplate(gid), nullptr) << gid;
        for (const char* gid : country.notOffered)
            EXPECT_EQ(db->GetTemplateBase(gid), nullptr) << gid;
        // The national part lays its values over the shared row.
        EXPECT_EQ(db->GetTemplate("G-VX440")->GetValue("active"),
                  std::string(country.id) == "CA" ? "false" : "true");
    }
    // Read once after both loads, so the checks below see the lines of the US and the CA load
    // together.
    const std::string log = env.LogText();
    EXPECT_NE(log.find("LoadDbFile [" + env.Demo() + "Database/CA/Servers.xml]"), std::string::npos);
    EXPECT_NE(log.find("Loading menu started. path=[" + env.Demo() + "Database/CA/]"), std::string::npos);
    std::size_t ends = 0;
    // Counts how often the end message occurs. Searching on from at + 1 keeps the loop from
    // finding the same place again, and two loads must give two messages.
    for (std::size_t at = log.find("Loading database end sucessfully."); at != std::string::npos;
         at = log.find("Loading database end sucessfully.", at + 1))
        ++ends;
    EXPECT_EQ(ends, 2u);
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
}

TEST(CatalogueLoad, TablesAreFoundByNameInAnyLetterCase) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    ITableDb* servers = db->FindTable("Servers");
    ASSERT_NE(servers, nullptr);
    // Comparing pointers shows that each spelling leads to the same table object, not to an equal
    // copy.
    EXPECT_EQ(db->FindTable("servers"), servers);
    EXPECT_EQ(db->FindTable("SERVERS"), servers);
    EXPECT_EQ(servers->GetName(), "Servers");
    EXPECT_EQ(db->FindTable("Servers.xml"), nullptr);
    EXPECT_EQ(db->FindTable("Menu"), nullptr);
    EXPECT_EQ(db->GetCompPtrList("nothing"), nullptr);
    ASSERT_NE(db->GetCompPtrList("connectortypes"), nullptr);
    EXPECT_EQ(db->GetCompPtrList("connectortypes")->size(), 22u);
    // Every entry of the index is one table, in the order of the index.
    const std::string index = TSLY::Test::ReadFile(env.Demo() + "TableList.xml");
    // Counts the entries in the raw text, so the expected number does not depend on the loader
    // being tested. The space after "<Table" keeps longer element names, such as "<TableList", out
    // of the count.
    std::size_t entries = 0;
    for (auto at = index.find("<Table "); at != std::string::npos; at = index.find("<Table ", at + 1))
        ++entries;
    ASSERT_EQ(db->GetTableList().size(), entries);
    EXPECT_EQ(db->GetTableList().front()->GetName(), "Family");
    EXPECT_EQ(db->GetTableList().back()->GetName(), "CustomPrices");
}

TEST(CatalogueLoad, TemplatesAreFoundByGlobalId) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    CTBase* server = db->GetTemplate("G-VX110");
    ASSERT_NE(server, nullptr);
    // GetTemplate returns the base type, so the casts check which class was really created: a
    // server row becomes a CTComponent, a cable row a CTPlugElement.
    EXPECT_NE(dynamic_cast<CTComponent*>(server), nullptr);
    EXPECT_EQ(server->GetGlobalId(), "G-VX110");
    EXPECT_EQ(db->GetTemplateBase("G-VX110"), server);
    EXPECT_NE(dynamic_cast<CTPlugElement*>(db->GetTemplate("G-CBL-CAT6-3M")), nullptr);
    // Unlike table names, global ids must match in letter case. An empty id finds nothing.
    EXPECT_EQ(db->GetTemplate("g-vx110"), nullptr);
    EXPECT_EQ(db->GetTemplate(""), nullptr);
    // Rows of tables without a global-index field are not templates.
    EXPECT_EQ(db->GetTemplate("C13"), nullptr);
    EXPECT_EQ(db->GetGlobalIndex()->FindFirst("G-VX110"), server);
}

TEST(CatalogueLoad, SearchFieldListsTheTablesThatHaveTheField) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    std::vector<CTXmlDb*> tables;
    // SearchField fills the vector with the matching tables and returns a row total. The loop
    // below adds up the rows of those same tables to check that total.
    const int rows = db->SearchField("wdfmDate", tables);
    std::vector<std::string> names;
    int expected = 0;
    for (CTXmlDb* table : tables) {
        names.push_back(table->GetName());
        expected += table->GetRowCount();
    }
    // The shared tables take the field over from their national parts.
    EXPECT_EQ(names, (std::vector<std::string>{"Servers", "Console", "DiskDrives", "Services"}));
    EXPECT_EQ(rows, expected);
    EXPECT_GT(rows, 0);

    // The single null entry is a marker: a search without a hit must return 0 and neither clear
    // the caller's vector nor add to it.
    tables.assign(1, nullptr);
    EXPECT_EQ(db->SearchField("", tables), 0);
    EXPECT_EQ(db->SearchField("nosuchfield", tables), 0);
    EXPECT_EQ(tables.size(), 1u);
}

TEST(CatalogueLoad, SelectionOfTemplateAndFamily) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    CTBase* server = db->GetTemplate("G-VX110");
    // Walks down the menu by position: country entry, its first child, then that entry's first
    // child, which carries the family id VXR. Reordering the menu in the catalogue breaks this
    // walk.
    const CMenuEntry* servers = dynamic_cast<CMenuEntry*>(db->GetFirst()->GetChildList().front().get());
    ASSERT_NE(servers, nullptr);
    const CMenuEntry* rackServers = dynamic_cast<CMenuEntry*>(servers->GetChildList().front().get());
    ASSERT_NE(rackServers, nullptr);
    ASSERT_NE(rackServers->GetTid(), nullptr);
    EXPECT_EQ(*rackServers->GetTid(), "VXR");

    // Template and family exclude each other: setting either one resets the other to null.
    db->SetSelectedTemplate(server);
    EXPECT_EQ(db->GetSelectedTemplate(), server);
    db->SetSelectedFamilyTid(rackServers->GetTid());
    // The addresses are compared, not the texts: the selection keeps the very pointer it was
    // given, which belongs to the menu entry.
    EXPECT_EQ(db->GetSelectedFamilyTid(), rackServers->GetTid());
    EXPECT_EQ(db->GetSelectedTemplate(), nullptr);
    db->SetSelectedTemplate(server);
    EXPECT_EQ(db->GetSelectedFamilyTid(), nullptr);

    // A reload deletes the menu and the rows that the selection pointed into.
    db->SetSelectedFamilyTid(rackServers->GetTid());
    ASSERT_TRUE(env.LoadDemo("CA"));
    EXPECT_EQ(db->GetSelectedFamilyTid(), nullptr);
    // The template is looked up again because server and rackServers date from the first load and
    // must not be used after a reload.
    db->SetSelectedTemplate(db->GetTemplate("G-VX110"));
    ASSERT_TRUE(env.LoadDemo("US"));
    EXPECT_EQ(db->GetSelectedTemplate(), nullptr);
}

TEST(CatalogueLoad, ConnectorMatchesArePreparedByConnectorTypes) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    ASSERT_EQ(db->GetConnectorTypes().size(), 22u);
    EXPECT_EQ(db->GetConnectorTypes().front()->GetValue("cnttyp"), "C13");

    // The power cord runs from its C14 end to its C13 end.
    auto* forward = db->GetMatches("C14<->C13", 0);
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(forward->size(), 5u); // the 2 m and 1 m cords, then the Y-cable's three ways
    EXPECT_EQ(forward->front()->m_pPlugElement, db->GetTemplate("G-CBL-C13C14-2M"));
    // Used the other way round, only the Y-cable (whose far side has two C13 ends) fits.
    for (const auto& match : *db->GetMatches("C14<->C13", 1))
        EXPECT_EQ(match->m_pPlugElement, db->GetTemplate("G-CBL-Y-C13-2M"));
    ASSERT_NE(db->GetMatches("C13<->C14", 1), nullptr);
    EXPECT_EQ(db->GetMatches("C13<->C14", 1)->size(), 3u); // 2 m, 1 m and the Y-cable
    // Only 0 and 1 are directions, so 2 gives null even for a pair that has matches.
    EXPECT_EQ(db->GetMatches("C14<->C13", 2), nullptr);
    // No cable joins a power inlet to a network jack.
    EXPECT_EQ(db->GetMatches("C14<->RJ45P", 0), nullptr);
    EXPECT_EQ(db->GetMatches("RJ45P<->C14", 1), nullptr);

    // The SCSI cable reaches an HD68 plug through the adapter at its end.
    auto* scsi = db->GetMatches("VHDCIP<->HD68P", 0);
    ASSERT_NE(scsi, nullptr);
    // One fitting match is enough, so the loop gathers the result over the whole list. A path of
    // two elements is a cable followed by the adapter, which must come last.
    bool throughAdapter = false;
    for (const auto& match : *scsi)
        throughAdapter |= match->m_path.size() == 2 &&
                          match->m_path.back().m_pPlugElement == db->GetTemplate("G-ADP-VH-HD68");
    EXPECT_TRUE(throughAdapter);

    // Each cable shipped with a part has matches of its own.
    ASSERT_NE(db->GetAssocCablesMap(), nullptr);
    EXPECT_EQ(db->GetAssocCablesMap()->size(), 2u);
    ASSERT_NE(db->GetAssocCablesAndAdaptersMap(), nullptr);
    EXPECT_EQ(db->GetAssocCablesAndAdaptersMap()->size(), 3u);
    const auto& own = db->GetAssocCablesMap()->at(db->GetTemplate("G-CBA-C13C14-1M"));
    ASSERT_NE(own, nullptr);
    // The cable's own matches cover only pairs it can join: C14<->C13 is there, while C20<->C19
    // gives null.
    EXPECT_NE(own->Lookup("C14<->C13"), nullptr);
    EXPECT_EQ(own->Lookup("C20<->C19"), nullptr);
}

TEST(CatalogueLoad, TimingLinesGiveTheTimeSinceTheLastOne) {
    CatalogueTestEnv env;
    // No catalogue is loaded here; the timing lines work without one.
    CatalogueTestEnv::Db()->LogMemoryAmount("first");
    CatalogueTestEnv::Db()->LogMemoryAmount("second");
    const std::string log = env.LogText();
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(Info: \d+:\d+\.\d+ \[\d+\] first)"))) << log;
    std::smatch m;
    // The group captures the number in brackets. Only the second line's number is held to a limit,
    // because only that one is measured from a call made in this test.
    ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(Info: \d+:\d+\.\d+ \[(\d+)\] second)"))) << log;
    EXPECT_LT(std::stol(m[1].str()), 60000);
}

} // namespace
