// The templates of the bundled catalogue as a whole load leaves them: parts, devices and their
// connectors, cables shipped with a part, containers with their compartments and spaces,
// kits, cables and connector types.
#include "database/CDatabase.h"
#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTEmptySpace.h"
#include "database/CTGroup.h"
#include "database/CTPlugElement.h"
#include "database/CTXSpace.h"
#include "database/CTZSpace.h"
#include "platform/CompInfoFile.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Looks a template up in the loaded catalogue by its global id and casts it to the class the test
// expects. The result is null when the row is of another class, so a non-null pointer also proves
// which class the load chose for the row.
template <class Row> Row* Template(const std::string& gid) {
    return dynamic_cast<Row*>(CatalogueTestEnv::Db()->GetTemplate(gid));
}

// Connector rows counted by type.
std::map<std::string, int> ByType(const CTBasicDevice::ConnectorList& connectors) {
    // A type without connectors gets no entry, so comparing the whole map also proves that no
    // other type is present. The order of the connectors plays no part.
    std::map<std::string, int> counts;
    for (CTConnector* connector : connectors)
        ++counts[connector->GetConnectorType()];
    return counts;
}

// The depth spaces of an empty-space row: name and tags, in tree order.
std::vector<std::pair<std::string, CTStringList>> DepthSpaces(const CTEmptySpace& row) {
    // Walks height, then width, then depth, so the result is the tree read depth first. A height
    // or width without children adds nothing here; tests that care about those levels look at
    // GetSpaces() themselves.
    std::vector<std::pair<std::string, CTStringList>> spaces;
    for (const auto& height : row.GetSpaces())
        for (const auto& width : height->GetChildren())
            for (const auto& depth : width->GetChildren())
                spaces.emplace_back(depth->GetName(), depth->GetTagList());
    return spaces;
}

// Loads the bundled catalogue afresh for each test, as gtest builds a new fixture object every
// time. The tests can therefore read templates straight away.
class DemoTemplates : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to look up
    // templates after a failed load. The log text is printed to show the cause.
    void SetUp() override { ASSERT_TRUE(env.LoadDemo()) << env.LogText(); }
    CatalogueTestEnv env;
};

} // namespace

// Follows one server from its own fields through its basic device to the connectors and the cables
// shipped with it. The expected values are those of the bundled catalogue, so a change to the row
// of G-VX220 has to be carried over here.
TEST_F(DemoTemplates, ServerPartNumbersNamesSizesAndDevice) {
    auto* server = Template<CTContainer>("G-VX220");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetType(), 4);
    // Kinds 0 and 2 give the same number for the server. G-CPU-8C20 in the next test covers a part
    // whose kind 2 number comes from its sub part.
    EXPECT_EQ(server->GetPartNumber(0), "VX220-A1");
    EXPECT_EQ(server->GetPartNumber(2), "VX220-A1");
    EXPECT_EQ(server->GetNameField(), "VX220");
    EXPECT_EQ(server->GetName(), "VX220 2U rack server, 2 sockets, 16 DIMM slots, 8 drive bays");
    EXPECT_EQ(server->GetToolTip(), "VX220: 2U, up to 2 processors"); // from the sub part
    EXPECT_EQ(server->GetIconIndex(), 14);
    EXPECT_FLOAT_EQ(server->GetHeight(), 87.0f);
    EXPECT_FLOAT_EQ(server->GetWidth(), 440.0f);
    EXPECT_FLOAT_EQ(server->GetDepth(), 720.0f);
    EXPECT_FLOAT_EQ(server->GetWeight(), 25.0f);
    EXPECT_FLOAT_EQ(server->GetWeightCapacity(), 15.0f);
    // A height of 87 is a little under two rack units of 44.45, which make 88.9, and still counts
    // as 2 units.
    EXPECT_EQ(server->GetHeightUnits(), 2);
    EXPECT_FALSE(server->IsStandard());
    EXPECT_EQ(server->GetImageWidthPixels(), 59);
    EXPECT_EQ(server->GetImageHeightPixels(), 12);
    // The tower has no "hu": its height gives the units.
    EXPECT_EQ(Template<CTComponent>("G-VT150")->GetHeightUnits(), 10);
    // A withdrawn part shows its withdrawn icon.
    EXPECT_EQ(Template<CTComponent>("G-VX100")->GetIconIndex(), 30);

    const CTBasicDevice* device = server->GetBasicDevice();
    EXPECT_EQ(device->GetDatabase(), CatalogueTestEnv::Db());
    EXPECT_EQ(device->GetInputs(), 1);
    EXPECT_EQ(device->GetRedundancy(), 1);
    EXPECT_FLOAT_EQ(device->GetPower(), 180.0f);
    // Both results multiply out to 360: 200 times 1.8 and 100 times 3.6. Halving the voltage
    // doubles the value, and the product is twice the 180 that GetPower gives.
    EXPECT_FLOAT_EQ(device->GetVoltageValue(200), 1.8f);
    EXPECT_FLOAT_EQ(device->GetVoltageValue(100), 3.6f);
    // The server answers for 200 and for 100 above, and its own voltage is 0. The power units in
    // the next test report one of the two instead.
    EXPECT_EQ(device->GetVoltage(), 0);
    // These are five connectors in all, which is what makes index 3 below valid.
    EXPECT_EQ(ByType(device->GetConnectors()),
              (std::map<std::string, int>{{"C14", 2}, {"DE15F", 1}, {"RJ45J", 2}}));

    // A connector inherits its group's codes; its tags are its kinds and its type.
    CTConnector* ethernet = device->GetConnectors()[3];
    EXPECT_EQ(ethernet->GetValue("gid"), "CN-VX220-ETH1");
    EXPECT_EQ(ethernet->GetLabel(), "Ethernet 1");
    EXPECT_EQ(ethernet->GetMatchCount(), "RJ45P");
    EXPECT_EQ(ethernet->GetConnectorTypes("shortnm"), "RJ45");
    // The position methods take the size of the part and return a place within it. Here that is
    // 330 of 440, three quarters of the width; 43.5 of 87, half the height; and 720 of 720, the
    // full depth.
    EXPECT_FLOAT_EQ(ethernet->GetPositionX(server->GetWidth()), 330.0f);
    EXPECT_FLOAT_EQ(ethernet->GetPositionY(server->GetHeight()), 43.5f);
    EXPECT_FLOAT_EQ(ethernet->GetPositionZ(server->GetDepth()), 720.0f);
    EXPECT_EQ(ethernet->GetTagList(), (CTStringList{"NETWORK", "RJ45J"}));
    // HasConnectorType answers for a kind as well as for the type itself: the first connector is
    // both POWER_IN and C14.
    EXPECT_TRUE(device->GetConnectors()[0]->HasConnectorType("POWER_IN"));
    EXPECT_TRUE(device->GetConnectors()[0]->HasConnectorType("C14"));

    // The power cables that come with it, with the database's matches for them.
    const CTBasicDevice::AssociatedMap& cables = device->GetAssociated();
    // Fatal on purpose: the lines below dereference begin(), which is undefined on an empty map.
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(cables.begin()->first->GetGlobalId(), "G-CBA-C13C14-1M");
    EXPECT_EQ(cables.begin()->second.nQuantity, 2);
    const auto* byCable = CatalogueTestEnv::Db()->GetAssocCablesMap();
    ASSERT_NE(byCable, nullptr);
    // Compares addresses, not contents: the entry must point to the very object held by the
    // database's map. If the cable had no entry there, at() would throw and the test would fail.
    EXPECT_EQ(cables.begin()->second.pMatches, byCable->at(cables.begin()->first).get());
    // The associated parts of a server are association rows, not component templates.
    EXPECT_TRUE(server->GetAssociatedComponents().empty());
    // The raw list field still holds the five association rows, although the list of associated
    // component templates above is empty.
    EXPECT_EQ(server->GetListField("ComponentAssociated")->size(), 5u);
}

TEST_F(DemoTemplates, PowerDevicesAndPartNumberKinds) {
    const CTBasicDevice* low = Template<CTComponent>("G-PDU-L8")->GetBasicDevice();
    EXPECT_EQ(low->GetVoltage(), 100);
    // 2880 is 24 times 120, not 24 times the 100 that GetVoltage gives. The two capacities must
    // therefore not be worked out from each other by way of GetVoltage.
    EXPECT_FLOAT_EQ(low->GetPowerCapacity(), 2880.0f);
    EXPECT_FLOAT_EQ(low->GetCurrentCapacity(), 24.0f);
    EXPECT_EQ(Template<CTComponent>("G-PDU-H18")->GetBasicDevice()->GetVoltage(), 200);

    auto* warranty = Template<CTComponent>("G-SVC-WTY3-STD");
    ASSERT_NE(warranty, nullptr);
    // One standard and one non-standard service are checked, so a flag stuck at either value would
    // fail.
    EXPECT_TRUE(warranty->IsStandard());
    EXPECT_FALSE(Template<CTComponent>("G-SVC-INST")->IsStandard());
    // The sub part gives the processors their SBB numbers.
    EXPECT_EQ(Template<CTComponent>("G-CPU-8C20")->GetPartNumber(2), "SBB-CPU8C20-X");
    // Kind 0 is compared with the row's own "pn" field, so this check holds whatever number the
    // catalogue gives.
    EXPECT_EQ(Template<CTComponent>("G-CPU-8C20")->GetPartNumber(0),
              Template<CTComponent>("G-CPU-8C20")->GetValue("pn"));
}

// Checks where spaces hang in the tree: under the compartments for the server, and under both the
// rack itself and its side bays for the rack.
TEST_F(DemoTemplates, ContainersCompartmentsAndTheirSpaces) {
    auto* server = Template<CTContainer>("G-VX220");
    const CTComponent::CompartmentList* compartments = server->GetCompartments();
    ASSERT_NE(compartments, nullptr);
    std::vector<std::string> names;
    for (CTCompartment* compartment : *compartments)
        names.push_back(compartment->GetCompartmentName());
    // The order counts, not just the names: index 0 below takes the processor sockets and index 2
    // the drive bays.
    EXPECT_EQ(names, (std::vector<std::string>{"Processor sockets", "Memory slots", "Drive bays",
                                               "Adapter slots", "Power supply bays"}));
    EXPECT_EQ(server->GetCompartmentName(), "");
    // The server's spaces belong to its compartments, so it has no empty-space row of its own. The
    // rack further down has both compartments and a row of its own.
    EXPECT_EQ(server->GetEmptySpaces(), nullptr);

    CTEmptySpace* sockets = (*compartments)[0]->GetEmptySpaces();
    ASSERT_NE(sockets, nullptr);
    EXPECT_EQ(sockets->GetValue("esid"), "ES-CPU-2");
    // Tags are compared in order: EMPTY_SPACE first, then the kinds from the space family, then
    // the name of the space itself.
    EXPECT_EQ(DepthSpaces(*sockets),
              (std::vector<std::pair<std::string, CTStringList>>{
                  {"PROCESSOR_SLOT_1", {"EMPTY_SPACE", "PROCESSOR", "PROCESSOR_SLOT_1"}},
                  {"PROCESSOR_SLOT_2", {"EMPTY_SPACE", "PROCESSOR", "PROCESSOR_SLOT_2"}}}));
    // A space family of two rows gives both kinds.
    CTEmptySpace* bays = (*compartments)[2]->GetEmptySpaces();
    ASSERT_NE(bays, nullptr);
    const auto drives = DepthSpaces(*bays);
    // Stops the test if the count is wrong, since drives[7] would otherwise read past the end.
    ASSERT_EQ(drives.size(), 8u);
    EXPECT_EQ(drives[7], (std::pair<std::string, CTStringList>{
                             "HDD_BAY_8", {"EMPTY_SPACE", "HDD", "HDD_BAY", "HDD_BAY_8"}}));

    auto* rack = Template<CTContainer>("G-VR42");
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetRackType(), 1);
    EXPECT_EQ(rack->GetPlacementType(), 1);
    EXPECT_EQ(rack->GetLocationPrefix(), "U");
    EXPECT_FLOAT_EQ(rack->GetDynamicWeightCapacity(), 800.0f);
    EXPECT_FLOAT_EQ(rack->GetFrontClearance(), 1000.0f);
    // Two built-in side bays, each one upright space as tall as the 42 units.
    ASSERT_EQ(rack->GetCompartments()->size(), 2u);
    for (auto* side : *rack->GetCompartments()) {
        // The same checks run for both side bays, so the trace adds the bay's gid to a failure
        // message.
        SCOPED_TRACE(side->GetValue("gid"));
        EXPECT_TRUE(side->ContainsListValue("SIDE_COMP"));
        EXPECT_EQ(side->GetValue("statusint"), "2");
        CTEmptySpace* bay = side->GetEmptySpaces();
        ASSERT_NE(bay, nullptr);
        ASSERT_EQ(bay->GetSpaces().size(), 1u);
        // 42 units of 44.45 make 1866.9.
        EXPECT_FLOAT_EQ(bay->GetSpaces().front()->GetSize(), 1866.9f);
        EXPECT_EQ(DepthSpaces(*bay), (std::vector<std::pair<std::string, CTStringList>>{
                                         {"SIDE_BAY", {"EMPTY_SPACE", "ZERO_U", "SIDE_BAY"}}}));
    }
    CTEmptySpace* units = rack->GetEmptySpaces();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetBase(), 0);
    // The rack has one height entry for each unit, where a side bay has a single entry for the
    // full height.
    ASSERT_EQ(units->GetSpaces().size(), 42u);
    const CTYSpace& first = *units->GetSpaces().front();
    EXPECT_FLOAT_EQ(first.GetSize(), 44.45f);
    ASSERT_EQ(first.GetChildren().size(), 1u);
    // The type tells the level in the tree: 11 on this width entry, 13 on the depth entry below
    // it.
    EXPECT_EQ(first.GetChildren()[0]->GetType(), 11);
    EXPECT_FLOAT_EQ(first.GetChildren()[0]->GetSize(), 482.6f);
    const CTSpace& unit = *first.GetChildren()[0]->GetChildren()[0];
    EXPECT_EQ(unit.GetType(), 13);
    EXPECT_FLOAT_EQ(unit.GetSize(), 900.0f);
    // The name carries the prefix and the description just the number. The last entry is checked
    // as U_42 below, so the units run upwards from 1 in tree order.
    EXPECT_EQ(unit.GetName(), "U_1");
    EXPECT_EQ(unit.GetDescription(), "1");
    EXPECT_EQ(unit.GetHideGuiLocation(), 0);
    EXPECT_EQ(unit.GetTagList(), (CTStringList{"EMPTY_SPACE", "FF_RACK", "EIA_UNIT", "U_1"}));
    EXPECT_EQ(DepthSpaces(*units).back().first, "U_42");
}

TEST_F(DemoTemplates, KitsCablesAdaptersAndConnectorTypes) {
    auto* kit = Template<CTGroup>("G-KIT-R25S");
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->GetType(), 6);
    ASSERT_NE(kit->GetListField("KitMembers"), nullptr);
    // A kit's members are plain rows of a list field, and "cid" holds the global id of the member
    // part.
    EXPECT_EQ(kit->GetListField("KitMembers")->front()->GetValue("cid"), "G-VR25");

    auto* cable = Template<CTPlugElement>("G-CBL-C13C14-2M");
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->GetPartNumber(0), "PC1314-20"); // an orderable cable has only "optpn"
    EXPECT_EQ(cable->GetOptionPartNumber(), "PC1314-20");
    EXPECT_FLOAT_EQ(cable->GetCableLength(), 2.0f); // metres
    EXPECT_EQ(cable->GetCableType(), 0);
    EXPECT_TRUE(cable->IsAutoConnect());
    // Both ends are checked for exactly one connector before index 0 is used. The ends differ: C14
    // on the from side, C13 on the to side.
    ASSERT_EQ(cable->GetConnectorFrom().size(), 1u);
    ASSERT_EQ(cable->GetConnectorTo().size(), 1u);
    EXPECT_EQ(cable->GetConnectorFrom()[0]->GetConnectorType(), "C14");
    EXPECT_EQ(cable->GetConnectorTo()[0]->GetConnectorType(), "C13");
    EXPECT_FALSE(Template<CTPlugElement>("G-ADP-VH-HD68")->IsMainAdapter());

    // A part with adapters takes its cables' matches from the map with the adapters.
    auto* tape = Template<CTComponent>("G-VTD1");
    ASSERT_NE(tape, nullptr);
    const CTBasicDevice::AssociatedMap& shipped = tape->GetBasicDevice()->GetAssociated();
    // The shipped parts are keyed by template pointer, so the quantities are gathered by global id
    // to compare them with readable keys.
    std::map<std::string, int> quantities;
    for (const auto& [part, entry] : shipped) {
        quantities[part->GetGlobalId()] = entry.nQuantity;
        // The server above ships the same G-CBA-C13C14-1M, yet its entry points into
        // GetAssocCablesMap. Which map is used thus depends on the device, not on the cable.
        EXPECT_EQ(entry.pMatches, CatalogueTestEnv::Db()->GetAssocCablesAndAdaptersMap()->at(part).get());
    }
    EXPECT_EQ(quantities, (std::map<std::string, int>{{"G-CBA-C13C14-1M", 1}, {"G-ADA-VH-HD68", 1}}));

    const auto& types = CatalogueTestEnv::Db()->GetConnectorTypes();
    // Fatal, because types[0] is read next. That first row shows how a type names its counterpart:
    // C13 is matched by C14.
    ASSERT_EQ(types.size(), 22u);
    EXPECT_EQ(types[0]->GetType(), 8);
    EXPECT_EQ(types[0]->GetValue("cnttyp"), "C13");
    EXPECT_EQ(types[0]->GetValue("matchcnt"), "C14");
}

TEST_F(DemoTemplates, CentreOfGravityLinesOfAPart) {
    const std::string file = (env.copy.dir / "compinfo.txt").string();
    // Sends the centre of gravity lines to a file in the test's own directory, so that they can be
    // read back below.
    TSLY::Platform::SetCompInfoPath(file);
    Template<CTComponent>("G-PDU-L8")->LogCenterOfGravity();
    // The rack is asked too, but the file is expected to hold one block alone. It belongs to the
    // power unit: a height of 43 cannot be that of a rack with 42 units of 44.45. The call on the
    // container thus leaves no lines.
    Template<CTContainer>("G-VR42")->LogCenterOfGravity();
    // The path is set through a free function and not held by the fixture, so it would outlast
    // this test if it were not set again here.
    TSLY::Platform::SetCompInfoPath("");
    EXPECT_EQ(TSLY::Test::ReadFile(file),
              "Height: 43.0000\nWidth: 440.0000\nDepth: 200.0000\n\nWeight: 3.5000\n\n"
              "CoGx: 0.0000\nCoGy: 0.0000\nCoGz: 0.0000\n\nForward Extension: 0.0000\n\n");
}

namespace {

// A small catalogue: space families, empty spaces, parts and the custom prices of the US.
class MiniTemplates : public ::testing::Test {
protected:
    // The country matches the Database/US folder into which Index() writes the custom prices.
    void SetUp() override { env.WriteMenu("US", ""); }

    // Writes the index and the tables except EmptySpaces.xml, which comes from Spaces(). A test
    // calls both before LoadMini(). With false, the space family table is left out of the index
    // although its file is still written, so what changes is whether the index names it.
    void Index(bool withSpaceFamily = true) const {
        env.WriteIndex(
            std::string(withSpaceFamily ? "<Table name=\"SpaceFamily.xml\" type=\"family\" "
                                          "linkField=\"\" globalIndexField=\"\"/>\n"
                                        : "") +
            "<Table name=\"EmptySpaces.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
            "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" globalIndexField=\"\"/>\n");
        // SF_DRIVE has two rows under a "multi" key, with the SF_CPU row between them. A load that
        // joined only neighbouring rows would lose the second kind, HDD_BAY.
        env.WriteMini("family/SpaceFamily.xml",
                      CatalogueTestEnv::Table("SpaceFamily", "CTXmlBase",
                                              Declared("sfk") + Declared("famk") +
                                                  "<KEY name=\"pKey\" keyField=\"sfk\" type=\"multi\" "
                                                  "priority=\"primary\"/>",
                                              "<ROW><sfk>SF_DRIVE</sfk><famk>HDD</famk></ROW>"
                                              "<ROW><sfk>SF_CPU</sfk><famk>PROCESSOR</famk></ROW>"
                                              "<ROW><sfk>SF_DRIVE</sfk><famk>HDD_BAY</famk></ROW>",
                                              "../Schemas/Table.xsd"));
        // The foreign key ties a part's "esid" to a row of EmptySpaces, which is how G-A reaches
        // ES-1. G-B has no "esid" and serves the name checks.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table(
                "Parts", "CTComponent",
                Declared("gid") + Declared("pn") + Declared("desc") + Declared("xprs") + Declared("esid") +
                    "<KEY name=\"pKey\" keyField=\"gid\" priority=\"primary\"/>\n"
                    "<FOREIGNKEY keyField=\"esid\" foreignFile=\"EmptySpaces\" foreignKey=\"pKey\" "
                    "name=\"EmptySpaces\"/>",
                "<ROW><gid>G-A</gid><pn>PA</pn><desc>Part A</desc><xprs>true</xprs><esid>ES-1</esid></ROW>"
                "<ROW><gid>G-B</gid><pn>PB</pn><desc>Part B</desc><xprs>true</xprs></ROW>"));
        // Three cases for the names: PA has a custom text, PX has one but is the number of no part
        // here, and PB has a row without a text.
        env.WriteMini("Database/US/CustomPrices.xml",
                      CatalogueTestEnv::Table("CustomPrices", "CTXmlBase",
                                              Declared("pn") + Declared("desc") +
                                                  "<KEY name=\"pKey\" keyField=\"pn\" priority=\"primary\"/>",
                                              "<ROW><pn>PA</pn><desc>My part A</desc></ROW>"
                                              "<ROW><pn>PX</pn><desc>My part X</desc></ROW>"
                                              "<ROW><pn>PB</pn></ROW>"));
    }

    // The empty-space table with its spaces as given (an "espc" element, or nothing).
    void Spaces(const std::string& espc, const char* hsize = "") const {
        // Despite its name, hsize is not a size but the value for the "optional" attribute of the
        // height size. Passing "true" declares that the size may be left out; leaving the argument
        // out gives "false".
        const std::string optional = std::string(" optional=\"") + (*hsize ? hsize : "false") + "\"";
        // Writes the whole table with the single row ES-1. Its "base" of 2 is what GetBase()
        // returns once the row has been fully read, and "hdguiloc" is declared with the default 0.
        env.WriteMini(
            "Database/common/EmptySpaces.xml",
            CatalogueTestEnv::Table(
                "EmptySpaces", "CTEmptySpace",
                Declared("esid") +
                    "<FIELD name=\"Orientation\" shortName=\"base\" description=\"b\" type=\"int\" "
                    "optional=\"true\"/>\n"
                    "<FIELD name=\"Spaces\" shortName=\"espc\" description=\"s\" type=\"list\" "
                    "optional=\"true\">\n"
                    "<FIELD name=\"H\" shortName=\"espch\" description=\"h\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"HeightSize\" shortName=\"hsize\" description=\"h\" type=\"float\"" +
                    optional +
                    "/>\n"
                    "<FIELD name=\"W\" shortName=\"espcw\" description=\"w\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"WidthSize\" shortName=\"wsize\" description=\"w\" type=\"float\"/>\n"
                    "<FIELD name=\"D\" shortName=\"espcd\" description=\"d\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"DepthSize\" shortName=\"dsize\" description=\"d\" type=\"float\"/>\n"
                    "<ATTRIBUTE name=\"SpaceName\" shortName=\"gid\" description=\"n\" type=\"varchar\"/>\n"
                    "<ATTRIBUTE name=\"SpaceDescription\" shortName=\"desc\" description=\"t\" "
                    "type=\"varchar\" "
                    "optional=\"true\"/>\n"
                    "<ATTRIBUTE name=\"SpaceFamily\" shortName=\"famk\" description=\"f\" type=\"varchar\" "
                    "optional=\"true\"/>\n"
                    "<ATTRIBUTE name=\"HideGuiLocation\" shortName=\"hdguiloc\" description=\"g\" "
                    "type=\"int\" "
                    "default=\"0\"/>\n"
                    "</FIELD></FIELD></FIELD></FIELD>\n"
                    "<KEY name=\"pKey\" keyField=\"esid\" priority=\"primary\"/>",
                "<ROW><esid>ES-1</esid><base>2</base>" + espc + "</ROW>"));
    }

    // Declares an optional text field, so a row may leave it out. The long name gets an F in
    // front: "gid" becomes the field Fgid with the short name gid, and the short name is the tag
    // used in the rows.
    static std::string Declared(const std::string& name) {
        return "<FIELD name=\"F" + name + "\" shortName=\"" + name + "\" description=\"" + name +
               "\" type=\"varchar\" optional=\"true\"/>\n";
    }

    // Looks the part up anew on each call, so the result belongs to the latest load. It is null
    // when G-A is missing as well as when it has no empty-space row.
    CTEmptySpace* EmptySpaces() const {
        auto* part = Template<CTComponent>("G-A");
        return part ? part->GetEmptySpaces() : nullptr;
    }

    CatalogueTestEnv env;
};

} // namespace

TEST_F(MiniTemplates, SpaceTreeKeepsFileOrderAndTakesTheFamilyKinds) {
    Index();
    // One height holds two widths with three depths each, and the sizes rise from 10 to 60. An
    // entry put under the wrong width or out of order would therefore show up.
    Spaces("<espc><espch hsize=\"88.9\">"
           "<espcw wsize=\"200\"><espcd dsize=\"10\" gid=\"A1\" famk=\"SF_DRIVE\" hdguiloc=\"1\"/>"
           "<espcd dsize=\"20\" gid=\"A2\" desc=\"Second\" famk=\"SF_NONE\"/><espcd dsize=\"30\" "
           "gid=\"A3\"/></espcw>"
           "<espcw wsize=\"300\"><espcd dsize=\"40\" gid=\"B1\" famk=\"SF_CPU\"/><espcd dsize=\"50\" "
           "gid=\"B2\"/>"
           "<espcd dsize=\"60\" gid=\"B3\"/></espcw></espch></espc>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CTEmptySpace* spaces = EmptySpaces();
    ASSERT_NE(spaces, nullptr);
    EXPECT_EQ(spaces->GetBase(), 2);
    ASSERT_EQ(spaces->GetSpaces().size(), 1u);
    const CTYSpace& height = *spaces->GetSpaces()[0];
    EXPECT_FLOAT_EQ(height.GetSize(), 88.9f);
    ASSERT_EQ(height.GetChildren().size(), 2u);
    EXPECT_FLOAT_EQ(height.GetChildren()[0]->GetSize(), 200.0f);
    EXPECT_FLOAT_EQ(height.GetChildren()[1]->GetSize(), 300.0f);
    const auto depths = DepthSpaces(*spaces);
    // A1 takes both kinds of SF_DRIVE in the order of the family rows. A3, B2 and B3 name no
    // family and keep just the common tag and their own name.
    EXPECT_EQ(depths, (std::vector<std::pair<std::string, CTStringList>>{
                          {"A1", {"EMPTY_SPACE", "HDD", "HDD_BAY", "A1"}},
                          {"A2", {"EMPTY_SPACE", "A2"}}, // no such space family
                          {"A3", {"EMPTY_SPACE", "A3"}},
                          {"B1", {"EMPTY_SPACE", "PROCESSOR", "B1"}},
                          {"B2", {"EMPTY_SPACE", "B2"}},
                          {"B3", {"EMPTY_SPACE", "B3"}}}));
    const CTSpace& second = *height.GetChildren()[0]->GetChildren()[1];
    EXPECT_FLOAT_EQ(second.GetSize(), 20.0f);
    EXPECT_EQ(second.GetDescription(), "Second");
    // A2 has no "hdguiloc" and gets the declared default, while A1 sets it to 1.
    EXPECT_EQ(second.GetHideGuiLocation(), 0);
    EXPECT_EQ(height.GetChildren()[0]->GetChildren()[0]->GetHideGuiLocation(), 1);
}

TEST_F(MiniTemplates, WithoutSpacesOrSpaceFamiliesTheTreeIsEmpty) {
    Index();
    Spaces("");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    ASSERT_NE(EmptySpaces(), nullptr);
    // The row exists without an "espc" element: the tree is empty, but the orientation is still
    // read from the file.
    EXPECT_TRUE(EmptySpaces()->GetSpaces().empty());
    EXPECT_EQ(EmptySpaces()->GetBase(), 2);

    // Without the space families nothing is built, and the orientation is not read either.
    Index(false);
    // Spaces are given this time, so the empty tree below comes from the missing family table and
    // not from an empty row.
    Spaces("<espc><espch hsize=\"10\"><espcw wsize=\"10\"><espcd dsize=\"10\" "
           "gid=\"A\"/></espcw></espch></espc>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    ASSERT_NE(EmptySpaces(), nullptr);
    EXPECT_TRUE(EmptySpaces()->GetSpaces().empty());
    // The file still says 2, so 0 shows that the row's orientation was left unread.
    EXPECT_EQ(EmptySpaces()->GetBase(), 0);
}

TEST_F(MiniTemplates, ASpaceWithoutItsSizeFailsTheLoad) {
    Index();
    // The height has no "hsize", and "true" declares that as allowed. The load has to fail all the
    // same, so the declaration alone does not make a space without a size acceptable.
    Spaces("<espc><espch><espcw wsize=\"10\"><espcd dsize=\"10\" gid=\"A\"/></espcw></espch></espc>", "true");
    EXPECT_FALSE(env.LoadMini());
    // Ties the failure to the reading of a database file, so that a load failing for some other
    // reason does not pass.
    EXPECT_TRUE(env.Logged("Error in CTXmlDb::LoadDbFile")) << env.LogText();
}

TEST_F(MiniTemplates, CustomDescriptionsWinOverTheCatalogue) {
    Index();
    // No spaces are looked at here, but the index names EmptySpaces.xml and the parts refer to it,
    // so the table is written anyway.
    Spaces("");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    auto* a = Template<CTComponent>("G-A");
    auto* b = Template<CTComponent>("G-B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), "My part A"); // over "xprs" and "desc"
    // With true, the given part number is the key for the custom text, even though PX is not this
    // part's number. With false it is ignored and the part's own PA is used.
    EXPECT_EQ(a->GetName("PX", true), "My part X");
    EXPECT_EQ(a->GetName("PX", false), "My part A");
    // An empty number falls back to the part's own, PA.
    EXPECT_EQ(a->GetName("", true), "My part A");
    // A number that is given but has no custom row does not fall back to PA's custom text. The
    // catalogue name is used, with "Express" put before "desc" because "xprs" is true.
    EXPECT_EQ(a->GetName("PZ", true), "Express Part A"); // no custom row for the key
    EXPECT_EQ(b->GetName(), "Express Part B");           // its custom row has no "desc"
}
