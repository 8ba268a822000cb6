// Factory cases that the bundled catalogue does not hold: connector rows shared by two parts
// with custom names, custom prices under each of their keys, quantities and relations of
// association rows, and catalogues that list a part within itself.
#include "FactoryTestEnv.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CConnector.h"
#include "domain/component/CVirtualComponentList.h"

using namespace TSLY::Domain::Component;
using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Writes one column: Field("nomm", "int") gives the name Fnomm, the short name nomm, the type int
// and the optional mark. With optional false the mark is left out, not written as false.
std::string Field(const char* shortName, const char* type = "varchar", bool optional = true) {
    return std::string("<FIELD name=\"F") + shortName + "\" shortName=\"" + shortName + "\" type=\"" + type +
           "\"" + (optional ? " optional=\"true\"" : "") + "/>\n";
}

// Texts go in as they are, without escaping, so they must not hold characters that XML reserves. A
// column that is not named is missing from the row, not empty.
std::string Row(std::initializer_list<std::pair<const char*, const char*>> values) {
    std::string row = "<ROW>";
    for (const auto& [name, text] : values)
        row += std::string("<") + name + ">" + text + "</" + name + ">";
    return row + "</ROW>\n";
}

// Writes its own catalogue of seven tables before each test and loads it. Parts points to
// Connectors by cngrp and to ComponentAssociated by ascmpk or ascdelay, and the association rows
// lead back to Parts or Options by table name and key. The tests make parts from it by id and look
// at what came along.
class SmallCatalogueTest : public TSLY::Test::FactoryTest {
protected:
    bool LoadsDemo() const override { return false; }

    void SetUp() override {
        // Comes first and loads nothing, as LoadsDemo answers false; the tables written below are
        // then read by LoadMini.
        TSLY::Test::FactoryTest::SetUp();
        // Parts and Options are the two tables with a global index field, which fits Template
        // finding a part by gid alone. No table called Missing is listed, and one association row
        // below counts on that.
        env.WriteIndex(
            "<Table name=\"ConnectorTypes.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Connectors.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"ConnectorCustomName.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
            "<Table name=\"Options.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
            "<Table name=\"ComponentAssociated.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" globalIndexField=\"\"/>\n");
        // The names in this one row are what a connector shows when its part gives it no custom
        // name.
        env.WriteMini("Database/common/ConnectorTypes.xml",
                      CatalogueTestEnv::Table(
                          "ConnectorTypes", "CTConnectorType",
                          Field("cnttyp", "varchar", false) + Field("cntn") + Field("shortnm") +
                              "<KEY name=\"pKey\" keyField=\"cnttyp\" type=\"unique\" priority=\"primary\"/>",
                          Row({{"cnttyp", "RJ45J"}, {"cntn", "RJ-45 jack"}, {"shortnm", "RJ45"}})));
        // Both rows carry the group G1, and cgKey is a multi key, so a part with cngrp G1 gets
        // CN-1 and CN-2 together.
        env.WriteMini(
            "Database/common/Connectors.xml",
            CatalogueTestEnv::Table(
                "Connectors", "CTConnector",
                Field("gid", "varchar", false) + Field("cngrp", "varchar", false) +
                    Field("cnttyp", "varchar", false) +
                    "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>\n"
                    "<KEY name=\"cgKey\" keyField=\"cngrp\" type=\"multi\"/>\n"
                    "<FOREIGNKEY keyField=\"cnttyp\" foreignFile=\"ConnectorTypes\" foreignKey=\"pKey\" "
                    "name=\"connectortypes\"/>",
                Row({{"gid", "CN-1"}, {"cngrp", "G1"}, {"cnttyp", "RJ45J"}}) +
                    Row({{"gid", "CN-2"}, {"cngrp", "G1"}, {"cnttyp", "RJ45J"}})));
        // A custom name belongs to a pair of part and connector: it renames CN-1 on P-B, and
        // neither CN-2 nor the same connector on P-A.
        env.WriteMini(
            "Database/common/ConnectorCustomName.xml",
            CatalogueTestEnv::Table(
                "ConnectorCustomName", "CTXmlBase",
                Field("cgid", "varchar", false) + Field("cntgid", "varchar", false) + Field("fid") +
                    Field("cntn") + Field("shortnm") +
                    "<KEY name=\"pKey\" keyField=\"cgid\" type=\"multi\" priority=\"primary\"/>",
                Row({{"cgid", "P-B"}, {"cntgid", "CN-1"}, {"cntn", "Management port"}, {"shortnm", "MGT"}})));
        // Shared by Parts and Options, which differ in their primary key. Both ascmpk and ascdelay
        // lead into the same association table; the first brings parts made along with their
        // owner, the second parts made on request.
        const std::string partFields =
            Field("gid", "varchar", false) + Field("pn") + Field("desc") + Field("cngrp") + Field("ascmpk") +
            Field("grp") + Field("nomm", "int") + Field("ascdelay") +
            "<FOREIGNKEY keyField=\"cngrp\" foreignFile=\"Connectors\" foreignKey=\"cgKey\" "
            "name=\"Connector\"/>\n"
            "<FOREIGNKEY keyField=\"ascmpk\" foreignFile=\"ComponentAssociated\" foreignKey=\"pKey\" "
            "name=\"ComponentAssociated\"/>\n"
            "<FOREIGNKEY keyField=\"ascdelay\" foreignFile=\"ComponentAssociated\" foreignKey=\"pKey\" "
            "name=\"AscDelay\"/>\n";
        // P-A and P-B share the connector group, P-A to P-D serve the custom price cases, P-Q the
        // quantities, P-X, P-Y and P-Z the parts within themselves, and P-E the delayed ones.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table(
                "Parts", "CTComponent",
                partFields + "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
                Row({{"gid", "P-A"}, {"pn", "PN-A"}, {"desc", "Part A"}, {"cngrp", "G1"}}) +
                    Row({{"gid", "P-B"}, {"pn", "PN-B"}, {"desc", "Part B"}, {"cngrp", "G1"}}) +
                    Row({{"gid", "P-C"}, {"pn", "PN-C"}, {"desc", "Part C"}}) +
                    Row({{"gid", "P-D"}, {"pn", "PN-D"}, {"desc", "Part D"}}) +
                    Row({{"gid", "P-Q"}, {"pn", "PN-Q"}, {"desc", "Quantities"}, {"ascmpk", "AQ"}}) +
                    Row({{"gid", "P-X"}, {"pn", "PN-X"}, {"desc", "X"}, {"ascmpk", "AX"}}) +
                    Row({{"gid", "P-Y"}, {"pn", "PN-Y"}, {"desc", "Y"}, {"ascmpk", "AY"}}) +
                    Row({{"gid", "P-Z"}, {"pn", "PN-Z"}, {"desc", "Z"}, {"ascmpk", "AZ"}}) +
                    Row({{"gid", "P-E"}, {"pn", "PN-E"}, {"desc", "Delayed"}, {"ascdelay", "AD"}})));
        // Keyed by grp and not by gid, so one association can select several rows: TWO gives O-1
        // and O-2, ONE gives O-3.
        env.WriteMini(
            "Database/common/Options.xml",
            CatalogueTestEnv::Table(
                "Options", "CTComponent",
                partFields + "<KEY name=\"pKey\" keyField=\"grp\" type=\"multi\" priority=\"primary\"/>",
                Row({{"gid", "O-1"}, {"grp", "TWO"}, {"pn", "PN-O1"}}) +
                    Row({{"gid", "O-2"}, {"grp", "TWO"}, {"pn", "PN-O2"}}) +
                    Row({{"gid", "O-3"}, {"grp", "ONE"}, {"pn", "PN-O3"}})));
        auto association = [](const char* group, const char* table, const char* key, const char* relation,
                              const char* priceStatus, const char* quantity) {
            std::string row = "<ROW><acid>" + std::string(group) + "</acid><tbl>" + table + "</tbl><cid>" +
                              key + "</cid><relt>" + relation + "</relt><statusint>1</statusint><psts>" +
                              priceStatus + "</psts>";
            // A null quantity leaves the element out, which is a different case from a written 0:
            // the row without it makes one part, the row with 0 makes none.
            if (quantity)
                row += std::string("<qty>") + quantity + "</qty>";
            return row + "</ROW>\n";
        };
        // The AQ rows are one case each, in the order the test expects their parts. AX and AY
        // point at each other's part and AZ at its own, and AY has an option besides, to show that
        // the rest of a list is still made.
        env.WriteMini("Database/common/ComponentAssociated.xml",
                      CatalogueTestEnv::Table(
                          "ComponentAssociated", "CTXmlBase",
                          Field("acid", "varchar", false) + Field("tbl") + Field("cid") + Field("relt") +
                              Field("statusint", "int") + Field("psts", "int") + Field("qty", "int") +
                              Field("famp") +
                              "<KEY name=\"pKey\" keyField=\"acid\" type=\"multi\" priority=\"primary\"/>",
                          association("AQ", "Options", "TWO", "asCmp", "1", "3") +
                              association("AQ", "Options", "ONE", "asCmp", "1", "0") +
                              association("AQ", "Options", "ONE", "asCmp", "1", "-2") +
                              association("AQ", "Options", "ONE", "kitCmp", "1", nullptr) +
                              association("AQ", "Options", "ONE", "onTop", "1", nullptr) +
                              association("AQ", "Missing", "ONE", "asCmp", "1", nullptr) +
                              association("AX", "Parts", "P-Y", "asCmp", "0", nullptr) +
                              association("AY", "Parts", "P-X", "asCmp", "0", nullptr) +
                              association("AY", "Options", "ONE", "asCmp", "1", nullptr) +
                              association("AZ", "Parts", "P-Z", "asCmp", "1", nullptr) +
                              association("AD", "Options", "ONE", "asCmp", "1", nullptr)));
        // P-C has a row under its plain id and one under the sbb form, and P-D one under its part
        // number and one under its id, so the description tells which key was used. P-A and P-B
        // have a single row each.
        env.WriteMini("Database/US/CustomPrices.xml",
                      CatalogueTestEnv::Table(
                          "CustomPrices", "CTXmlBase",
                          Field("cgid", "varchar", false) + Field("pn") + Field("desc") + Field("sbbpn") +
                              Field("fcpn") +
                              "<KEY name=\"pKey\" keyField=\"cgid\" type=\"unique\" priority=\"primary\"/>",
                          Row({{"cgid", "PN-A"}, {"desc", "A by part number"}, {"fcpn", "FC-A"}}) +
                              Row({{"cgid", "P-B"}, {"desc", "B by id"}, {"pn", "PN-B2"}}) +
                              Row({{"cgid", "sbbP-C"}, {"desc", "C by SBB id"}, {"sbbpn", "C-SBB"}}) +
                              Row({{"cgid", "P-C"}, {"desc", "C by id"}}) +
                              Row({{"cgid", "PN-D"}, {"desc", "D by part number"}}) +
                              Row({{"cgid", "P-D"}, {"desc", "D by id"}})));
        env.WriteMenu("US", "");
        // Has to follow all the writes. A fatal failure in SetUp keeps GoogleTest from running the
        // test body, so no test works on a catalogue that did not load.
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
    }

    // Lists one level only, in order and with repeats, so a quantity of three shows as the same id
    // three times.
    static std::vector<std::string> AssociatedIds(IComponent& component) {
        std::vector<std::string> ids;
        for (const IComponent* part : component.GetAssociatedComponents(true))
            ids.push_back(part->GetGlobalId());
        return ids;
    }
};

// One catalogue connector row serves every part of its connector group; each part's
// connectors keep the names given for that part, whichever part was built last.
TEST_F(SmallCatalogueTest, ConnectorsKeepTheNamesOfTheirOwnPart) {
    // Both parts are alive at once and are built in both orders, so a name that leaked from one to
    // the other would show in one of the two rounds.
    for (bool customFirst : {true, false}) {
        SCOPED_TRACE(customFirst);
        std::unique_ptr<IComponent> first(Make(customFirst ? "P-B" : "P-A"));
        std::unique_ptr<IComponent> second(Make(customFirst ? "P-A" : "P-B"));
        // Whatever the order, custom is P-B and plain is P-A from here on.
        IComponent* custom = customFirst ? first.get() : second.get();
        IComponent* plain = customFirst ? second.get() : first.get();
        ASSERT_EQ(custom->GetDevice()->GetConnectorList().size(), 2u);
        const CConnector* named = custom->FindConnector("CN-1");
        const CConnector* other = custom->FindConnector("CN-2");
        const CConnector* plainNamed = plain->FindConnector("CN-1");
        ASSERT_TRUE(named && other && plainNamed);
        // Both connectors come from the same catalogue row object, so a custom name has to be kept
        // with the connector: written to the row, it would appear on the other part too.
        EXPECT_EQ(named->GetTemplate(), plainNamed->GetTemplate());
        EXPECT_EQ(named->GetName(), "Management port");
        EXPECT_EQ(named->GetShortName(), "MGT");
        EXPECT_EQ(other->GetName(), "RJ-45 jack");
        EXPECT_EQ(other->GetShortName(), "RJ45");
        EXPECT_EQ(plainNamed->GetName(), "RJ-45 jack");
        EXPECT_EQ(plainNamed->GetTemplateText(), "RJ45");
    }
}

// The custom prices are keyed as the catalogue keys them: by part number first, then by
// "sbb" + id in the SBB nomenclature, else by id.
TEST_F(SmallCatalogueTest, CustomPartNumbersAndDescriptionsAreFoundUnderTheCataloguesKeys) {
    // One expected result for a part id and a nomenclature; an empty text means that the part has
    // no such number.
    struct Case {
        const char* gid;
        int nommUse;
        const char* description;
        const char* partNumber;
        const char* sbbPartNumber;
        const char* fcPartNumber;
    } cases[] = {
        {"P-A", 1, "A by part number", "PN-A", "", "FC-A"},
        {"P-B", 1, "B by id", "PN-B2", "", ""},
        {"P-C", 1, "C by id", "PN-C", "", ""},
        {"P-C", 2, "C by SBB id", "PN-C", "C-SBB", ""},
        {"P-D", 1, "D by part number", "PN-D", "", ""},
    };
    // P-C has no row under PN-C, so nomenclature 1 falls through to its id and 2 finds sbbP-C. P-D
    // stops at PN-D and never gets to its id. For P-B the row found by id also replaces PN-B with
    // PN-B2, while rows without pn leave the catalogue's part number.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gid) + " " + std::to_string(c.nommUse));
        // Calls the factory directly, because Make offers no choice of nomenclature.
        std::unique_ptr<IComponent> part(
            Factory()->CreateBriselObject(Template(c.gid), false, c.nommUse, nullptr));
        EXPECT_EQ(part->GetDescription(), c.description);
        EXPECT_EQ(part->GetPartNumber(), c.partNumber);
        EXPECT_EQ(part->GetSbbPartNumber(), c.sbbPartNumber);
        EXPECT_EQ(part->GetFcPartNumber(), c.fcPartNumber);
    }
}

TEST_F(SmallCatalogueTest, QuantitiesAndRelationsOfAssociationRows) {
    // Only two of the six AQ rows make parts: the quantity 3 on group TWO gives 3 x 2 = 6, and the
    // -2 on group ONE gives one, seven in all.
    std::unique_ptr<IComponent> part(Make("P-Q"));
    // Three of each selected row, row by row; none for 0; one for a negative quantity; a kit
    // member row under a plain component, an unknown relation and a missing table make none.
    EXPECT_EQ(AssociatedIds(*part),
              (std::vector<std::string>{"O-1", "O-1", "O-1", "O-2", "O-2", "O-2", "O-3"}));
    for (IComponent* option : part->GetAssociatedComponents(true)) {
        EXPECT_TRUE(option->IsAssociated());
        // Each option points back to the part that brought it, so the link is good only while that
        // part lives.
        EXPECT_EQ(option->GetLinkedComponent(), part.get());
        EXPECT_EQ(option->GetInternalStatus(), 1);
    }
    // Dropped by hand so that the pool can be looked at within the test. It must be empty, so the
    // seven options have to go with their owner; the pointers from the loop are dead from here on.
    part.reset();
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
}

TEST_F(SmallCatalogueTest, APartListedWithinItselfIsSkippedAndLogged) {
    // X lists Y, which lists X again and an option; Z lists itself.
    std::unique_ptr<IComponent> x(Make("P-X"));
    ASSERT_TRUE(x);
    ASSERT_EQ(AssociatedIds(*x), std::vector<std::string>{"P-Y"});
    IComponent* y = x->GetAssociatedComponents(true).front();
    // Only the row that leads back to P-X is dropped. The next row of the same list still gives
    // its option.
    EXPECT_EQ(AssociatedIds(*y), std::vector<std::string>{"O-3"});
    std::unique_ptr<IComponent> z(Make("P-Z"));
    ASSERT_TRUE(z);
    EXPECT_TRUE(AssociatedIds(*z).empty());
    // The id in the message is the part that was met again, not the one whose list held it: this
    // entry arises while P-Y is being made.
    EXPECT_TRUE(env.Logged("Error: CComponentFactory::BuildAssociatedParts. [Parts] [P-X] lists itself"));
    EXPECT_TRUE(env.Logged("Error: CComponentFactory::BuildAssociatedParts. [Parts] [P-Z] lists itself"));

    // Y on its own lists X, whose Y is then the one in the making.
    std::unique_ptr<IComponent> fromY(Make("P-Y"));
    // The same pair entered from the other side: P-X is now made as a member, and its only row,
    // which leads to P-Y, is the one skipped. The order of the ids follows the association rows.
    EXPECT_EQ(AssociatedIds(*fromY), (std::vector<std::string>{"P-X", "O-3"}));
    EXPECT_TRUE(AssociatedIds(*fromY->GetAssociatedComponents(true).front()).empty());
}

// Parts whose making waits until the wizard asks for them.
TEST_F(SmallCatalogueTest, DelayedPartsComeOnlyWhenAskedFor) {
    std::unique_ptr<IComponent> part(Make("P-E"));
    // The delayed rows have no effect when the part is made.
    EXPECT_TRUE(AssociatedIds(*part).empty());
    EXPECT_EQ(Factory()->AddAssociatedsDelay(part.get(), nullptr, nullptr), 0);
    EXPECT_EQ(AssociatedIds(*part), std::vector<std::string>{"O-3"});
    std::unique_ptr<IComponent> plain(Make("P-A"));
    // A part without delayed rows gives the same result 0 and stays as it was, so the return value
    // does not tell whether parts were added.
    EXPECT_EQ(Factory()->AddAssociatedsDelay(plain.get(), nullptr, nullptr), 0);
    EXPECT_TRUE(AssociatedIds(*plain).empty());
}

} // namespace
