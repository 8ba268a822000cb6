// Cables and adapters of the catalogue, their matches between connector types and the names
// connectors carry on one part: on the bundled catalogue and on a small one.
#include "database/CDatabase.h"
#include "database/CTPlugElement.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Connector types A, B, X and Y; one connector of each; cables A to B (active "true") and
// X to Y (active "TRUE"); an adapter that is not active.
void WriteCableCatalogue(const CatalogueTestEnv& env, bool withCables = true) {
    // Each table named here needs a file of the same name written below: ConnectorTypes,
    // Connectors, Cables and Parts all go to Database/common.
    std::string index =
        "<Table name=\"ConnectorTypes.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
        "<Table name=\"Connectors.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n";
    // The index entry and the file further down hang on the same flag, so without cables the index
    // does not name a table whose file was not written.
    if (withCables)
        index += "<Table name=\"Cables.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n";
    index += "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n";
    env.WriteIndex(index);
    // These four rows are what the matching test counts when it expects four connector types.
    std::string types;
    for (const char* type : {"A", "B", "X", "Y"})
        types += std::string("<ROW><cnttyp>") + type + "</cnttyp></ROW>";
    env.WriteMini("Database/common/ConnectorTypes.xml",
                  CatalogueTestEnv::Table(
                      "ConnectorTypes", "CTConnectorType",
                      "<FIELD name=\"ConnectorType\" shortName=\"cnttyp\" type=\"varchar\"/>\n"
                      "<KEY name=\"pKey\" keyField=\"cnttyp\" type=\"unique\" priority=\"primary\"/>",
                      types));
    // A connector's group is "G" plus its type: type A gives CN-A in group GA. Cables name groups
    // and not types, so the way from a cable to the type in a key such as "A<->B" leads through
    // the group key "cgKey" and then "cnttyp".
    std::string connectors;
    for (const char* type : {"A", "B", "X", "Y"})
        connectors += std::string("<ROW><gid>CN-") + type + "</gid><cngrp>G" + type + "</cngrp><cnttyp>" +
                      type + "</cnttyp></ROW>";
    env.WriteMini("Database/common/Connectors.xml",
                  CatalogueTestEnv::Table(
                      "Connectors", "CTConnector",
                      "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                      "<FIELD name=\"ConnectorGroup\" shortName=\"cngrp\" type=\"varchar\"/>\n"
                      "<FIELD name=\"ConnectorType\" shortName=\"cnttyp\" type=\"varchar\"/>\n"
                      "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>\n"
                      "<KEY name=\"cgKey\" keyField=\"cngrp\" type=\"multi\"/>\n"
                      "<FOREIGNKEY keyField=\"cnttyp\" foreignFile=\"ConnectorTypes\" foreignKey=\"pKey\" "
                      "name=\"connectortypes\"/>",
                      connectors));
    // The two cables have the same form and differ in their ids, their ends and the case of
    // "active". Since both of their groups exist in Connectors, a missing match for C-XY can be
    // put down to "TRUE" and not to a broken foreign key.
    if (withCables)
        env.WriteMini(
            "Database/common/Cables.xml",
            CatalogueTestEnv::Table(
                "Cables", "CTPlugElement",
                "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                "<FIELD name=\"Active\" shortName=\"active\" type=\"varchar\"/>\n"
                "<FIELD name=\"From\" shortName=\"cfgrp\" type=\"varchar\"/>\n"
                "<FIELD name=\"To\" shortName=\"ctgrp\" type=\"varchar\"/>\n"
                "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>\n"
                "<FOREIGNKEY keyField=\"cfgrp\" foreignFile=\"Connectors\" foreignKey=\"cgKey\" "
                "name=\"connectorfrom\"/>\n"
                "<FOREIGNKEY keyField=\"ctgrp\" foreignFile=\"Connectors\" foreignKey=\"cgKey\" "
                "name=\"connectorto\"/>",
                "<ROW><gid>C-AB</gid><active>true</active><cfgrp>GA</cfgrp><ctgrp>GB</ctgrp></ROW>"
                "<ROW><gid>C-XY</gid><active>TRUE</active><cfgrp>GX</cfgrp><ctgrp>GY</ctgrp></ROW>"));
    // P1 is a CTComponent and not a CTPlugElement, which makes it the row that exists by id and
    // yet must be refused as a cable.
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table("Parts", "CTComponent",
                                          "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                                          "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" "
                                          "priority=\"primary\"/>",
                                          "<ROW><gid>P1</gid></ROW>"));
    env.WriteMenu("US", "");
}

TEST(CableQueries, ListsOfCablesAndAdaptersOfTheBundledCatalogue) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    // The sizes are row counts of the bundled catalogue, so a cable or adapter added there has to
    // be counted here too. Shipped cables and shipped adapters have lists of their own beside the
    // plain ones.
    const std::pair<const CTOwnedRows*, std::size_t> lists[] = {
        {db->GetCablePtrList(), 10u},
        {db->GetAssocCablePtrList(), 2u},
        {db->GetAdapterPtrList(), 1u},
        {db->GetAssocAdapterPtrList(), 1u},
    };
    for (const auto& [list, size] : lists) {
        // A list can be null when its table is not loaded, as the small catalogue below shows, so
        // this check has to stop the test before the size is read.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), size);
    }
    // The first entries are compared by id, so the order of the rows matters here as well as their
    // number.
    EXPECT_EQ(db->GetCablePtrList()->front()->GetValue("gid"), "G-CBL-C13C14-2M");
    EXPECT_EQ(db->GetAdapterPtrList()->front()->GetValue("gid"), "G-ADP-VH-HD68");
}

TEST(CableQueries, CablesAndAdaptersByGlobalId) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTPlugElement* cable = db->GetTCable("G-CBL-CAT6-3M");
    ASSERT_NE(cable, nullptr);
    // Two pointers are compared: the cable is the template object itself, seen as a CTPlugElement,
    // and not a copy of it.
    EXPECT_EQ(cable, db->GetTemplate("G-CBL-CAT6-3M"));
    // Any plug element answers either question: an adapter is a cable with two ends.
    EXPECT_NE(db->GetTAdapter("G-ADP-VH-HD68"), nullptr);
    // This id differs from the one above in a single letter, ADA against ADP. It is asked for as a
    // cable, the other as an adapter, and both must be found.
    EXPECT_NE(db->GetTCable("G-ADA-VH-HD68"), nullptr);

    // G-VX110 is a row of the catalogue but not a plug element. The result is null as for an
    // unknown id, but here a warning with the id is logged, and its wording is compared exactly.
    EXPECT_EQ(db->GetTCable("G-VX110"), nullptr);
    EXPECT_TRUE(env.Logged("Warning: CDatabase:GetTCable The object with id=G-VX110 is not a cable."));
    EXPECT_EQ(db->GetTAdapter("G-MEM-8G"), nullptr);
    EXPECT_TRUE(env.Logged("Warning: CDatabase:GetTAdapter The object with id=G-MEM-8G is not adapter."));

    // An id that no row has is no fault of the catalogue.
    const std::string before = env.LogText();
    // The whole log is compared with its earlier state, so one added line from either lookup fails
    // the test. An empty id counts as unknown and is passed over just as silently.
    EXPECT_EQ(db->GetTCable("G-NONE"), nullptr);
    EXPECT_EQ(db->GetTAdapter(""), nullptr);
    EXPECT_EQ(env.LogText(), before);
}

TEST(CableQueries, CustomConnectorNamesByPartConnectorAndFamily) {
    struct Case {
        const char* family;
        const char* cgid;
        const char* connector;
        const char* name;
        const char* shortName;
    };
    const Case cases[] = {
        // A row without a family applies in every family.
        {"VXR", "G-VX440", "CN-VX440-ETH1", "Ethernet 1 (shared management)", "ETH1/M"},
        {"", "G-VX440", "CN-VX440-ETH1", "Ethernet 1 (shared management)", "ETH1/M"},
        // A row with a family only in that one.
        {"VXR", "G-VX220", "CN-VX220-ETH1", "Ethernet 1 (shared management)", "ETH1/M"},
        {"VXT", "G-VX220", "CN-VX220-ETH1", "kept", "kept"},
        // Part and connector must both match, exactly.
        {"VXR", "G-VX220", "CN-VX440-ETH1", "kept", "kept"},
        {"VXR", "g-vx440", "CN-VX440-ETH1", "kept", "kept"},
        {"VXR", "G-VX110", "CN-VX110-ETH1", "kept", "kept"},
    };
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cgid) + " " + c.connector + " " + c.family);
        // Both texts are set anew for each case because GetConnectorCustomNames writes to them
        // only on a match. "kept" coming back thus proves that no row applied, which an empty text
        // could not tell from a row with an empty name.
        std::string name = "kept";
        std::string shortName = "kept";
        CatalogueTestEnv::Db()->GetConnectorCustomNames(c.family, c.cgid, c.connector, name, shortName);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(shortName, c.shortName);
    }
}

TEST(CableQueries, OnlyCablesActiveInLowerCaseAreMatched) {
    CatalogueTestEnv env;
    WriteCableCatalogue(env);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    // All four types must be there first. Otherwise the null results for X and Y further down
    // could come from missing types and not from the inactive cable.
    ASSERT_EQ(db->GetConnectorTypes().size(), 4u);

    // C-AB runs from group GA to group GB, so it stands under "A<->B" in direction 0. The same key
    // in direction 1 gives a list that exists but is empty, which differs from the null given for
    // a key that no cable joins.
    auto* forward = db->GetMatches("A<->B", 0);
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(forward->size(), 1u);
    EXPECT_EQ(forward->front()->m_pPlugElement, db->GetTCable("C-AB"));
    EXPECT_TRUE(db->GetMatches("A<->B", 1)->empty());
    // The same cable is also stored under the reversed key, with the directions swapped: "B<->A"
    // has it in direction 1 and nothing in direction 0. A caller can therefore ask with the types
    // in either order.
    ASSERT_NE(db->GetMatches("B<->A", 1), nullptr);
    EXPECT_EQ(db->GetMatches("B<->A", 1)->size(), 1u);
    EXPECT_TRUE(db->GetMatches("B<->A", 0)->empty());
    // Neither the stored key nor any other answers for a direction other than 0 or 1.
    for (int direction : {-1, 2})
        EXPECT_EQ(db->GetMatches("A<->B", direction), nullptr) << direction;

    // The cable whose "active" is "TRUE" joins nothing; no cable joins A to X.
    for (const char* key : {"X<->Y", "Y<->X", "A<->X", "X<->A", "A<->A", "a<->b"})
        for (int direction : {0, 1})
            EXPECT_EQ(db->GetMatches(key, direction), nullptr) << key << " " << direction;

    // Without a table of shipped cables or of adapters there are no shipped-cable matches.
    EXPECT_EQ(db->GetAssocCablesMap(), nullptr);
    // A missing table gives a null list, while the map of cables and adapters together exists and
    // is empty. Callers have to test the first for null and can go through the second directly.
    EXPECT_EQ(db->GetAssocCablePtrList(), nullptr);
    EXPECT_EQ(db->GetAdapterPtrList(), nullptr);
    ASSERT_NE(db->GetAssocCablesAndAdaptersMap(), nullptr);
    EXPECT_TRUE(db->GetAssocCablesAndAdaptersMap()->empty());
}

TEST(CableQueries, WithoutACableTableThereAreNoMatches) {
    CatalogueTestEnv env;
    WriteCableCatalogue(env, false);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    // Matches are built in two steps, by connector types and by cable, and each one warns for
    // itself. The load still succeeds, so a catalogue without cables is usable.
    EXPECT_TRUE(env.Logged("Warning: CDatabase::LoadPartialMatches. Could not find cables."));
    EXPECT_TRUE(env.Logged("Warning: CDatabase::LoadPartialMatchesByCable. Could not find cables."));
    EXPECT_EQ(db->GetCablePtrList(), nullptr);
    EXPECT_EQ(db->GetMatches("A<->B", 0), nullptr);
    // P1 is still found by its id although no cable table is loaded, so the answer is the warning
    // about a wrong type and not the silence kept for an unknown id.
    EXPECT_EQ(db->GetTCable("P1"), nullptr);
    EXPECT_TRUE(env.Logged("CDatabase:GetTCable The object with id=P1 is not a cable."));

    // A later load with cables builds the matches anew.
    WriteCableCatalogue(env);
    // The pointer taken before this load is used after it, so the load has to refill the same
    // CDatabase. The null seen above for "A<->B" must not stick once cables are there.
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    EXPECT_NE(db->GetMatches("A<->B", 0), nullptr);
}

} // namespace
