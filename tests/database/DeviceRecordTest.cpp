// Connector, cable and device records, container lists and component links on rows built in
// memory, with the foreign-key references a catalogue load would give them.
#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTDdl.h"
#include "database/CTEmptySpace.h"
#include "database/CTField.h"
#include "database/CTGroup.h"
#include "database/CTPlugElement.h"
#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/CompInfoFile.h"
#include "support/InMemoryRows.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TSLY::Services::Database;

namespace {

// Fixture whose tests call Make to get rows and AddForeignRows to attach the references between
// them. Nothing here goes through a database, so the InitDevice and LinkAssociations calls pass
// null. The protected base keeps Make and Declare usable in the test bodies, which are derived
// classes.
class TemplateRecords : public ::testing::Test, protected TSLY::Test::InMemoryRows {
protected:
    // Starts from reset services so that no state of an earlier test remains, then declares a type
    // for every short name the rows below use. A test that brings in a new short name needs it
    // added to the list of its type.
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "rows.log").string(), false);
        for (const char* name :
             {"gid", "desc", "cntl", "cnttyp", "matchcnt", "cntn", "shortnm", "active", "volttyp", "optpn",
              "pn", "mainadpt", "autcon", "cblpn", "optnm", "nm", "famk"})
            Declare(name, "varchar");
        for (const char* name : {"posw", "posh", "posd", "pwrrdtyp", "n", "qty", "cbltyp", "cblrtyp"})
            Declare(name, "int");
        for (const char* name : {"pwr", "pwrcap", "curcap", "hivolcur", "lovolcur", "cbllen", "h", "w", "d",
                                 "wght", "cgw", "cgh", "cgd", "fwrext"})
            Declare(name, "float");
    }
    // Runs before dir is destroyed, so the process-wide output path set by a test is cleared while
    // its folder still exists and does not carry over to the next test.
    void TearDown() override {
        TSLY::Platform::SetCompInfoPath("");
        TSLY::Test::ResetServices();
    }

    // The first argument is the connector's own kind and the second the kind it plugs into: C14
    // goes with C13, while RJ45 goes with itself.
    CTConnectorType* Type(const char* type, const char* match) {
        return Make<CTConnectorType>(
            {{"cnttyp", type}, {"matchcnt", match}, {"cntn", "Name"}, {"shortnm", "S"}});
    }

    // Every connector gets the same codes, width 4, height 2 and depth 7, which the position
    // checks count on. A null type leaves the reference out altogether instead of adding an empty
    // one.
    CTConnector* Connector(const char* gid, CTConnectorType* type) {
        auto* row = Make<CTConnector>({{"gid", gid}, {"posw", "4"}, {"posh", "2"}, {"posd", "7"}});
        if (type)
            row->AddForeignRows("connectortypes", {type});
        return row;
    }

    TSLY::Test::TempDir dir;
};

} // namespace

TEST_F(TemplateRecords, ConnectorPositionsTypesAndTags) {
    CTConnectorType* rj45 = Type("RJ45", "RJ45");
    CTConnector* connector = Connector("CN-1", rj45);
    // A connector that lists two type rows takes the first.
    connector->AddForeignRows("connectortypes", {Type("C13", "C14")});

    // Codes 1 to 5 divide the size into quarters, (code - 1) / 4 of it: code 4 on a width of 600
    // gives 3/4, or 450, and code 2 on a height of 200 gives 1/4, or 50.
    EXPECT_FLOAT_EQ(connector->GetPositionX(600), 450.0f); // code 4
    EXPECT_FLOAT_EQ(connector->GetPositionY(200), 50.0f);  // code 2
    EXPECT_FLOAT_EQ(connector->GetPositionZ(800), 0.0f);   // code 7 is no position
    // Indexed by code. Codes 0 and 6 lie outside the range and give 0, the same as code 1, so an
    // offset of 0 does not tell a valid code from an invalid one.
    const float sizes[] = {0.0f, 0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 0.0f};
    for (int code = 0; code <= 6; ++code)
        EXPECT_FLOAT_EQ(CTConnector::Offset(code, 100.0f), sizes[code]) << code;
    const CTPositionCodes codes = connector->GetPositionCodes();
    EXPECT_EQ(codes.nHeight, 2);
    EXPECT_EQ(codes.nWidth, 4);
    EXPECT_EQ(codes.nDepth, 7);
    EXPECT_TRUE(CTComponent::IsSamePosition(codes, Connector("CN-2", nullptr)->GetPositionCodes()));
    // Positions are compared by code, not by offset: depths 6 and 7 both work out to offset 0 and
    // still differ.
    EXPECT_FALSE(CTComponent::IsSamePosition(codes, CTPositionCodes{2, 4, 6}));

    EXPECT_EQ(connector->GetConnectorType(), "RJ45");
    EXPECT_EQ(connector->GetMatchCount(), "RJ45");
    EXPECT_EQ(connector->GetConnectorTypes("cntn"), "Name");
    // Type names match with case, and only the first type row is looked at, so C13 from the second
    // row is not found.
    EXPECT_FALSE(connector->HasConnectorType("rj45"));
    EXPECT_TRUE(connector->HasConnectorType("RJ45"));
    EXPECT_FALSE(connector->HasConnectorType("C13"));

    // The type joins the family keys once, behind them.
    CTConnector* power = Connector("CN-3", Type("C14", "C13"));
    const CTRowList families{Make<CTXmlBase>({{"famk", "POWER"}}), Make<CTXmlBase>({{"famk", "POWER_IN"}})};
    power->AddFamilyKeys(&families);
    // ContainsListValue reads the tags as they stand; GetTagList is what appends the type. Code
    // that needs the type among the tags has to call GetTagList first.
    EXPECT_FALSE(power->ContainsListValue("C14")); // not before the tags are asked for
    EXPECT_EQ(power->GetTagList(), (CTStringList{"POWER", "POWER_IN", "C14"}));
    EXPECT_EQ(power->GetTagList(), (CTStringList{"POWER", "POWER_IN", "C14"}));
    EXPECT_TRUE(power->ContainsListValue("C14"));

    // Without type rows the type is empty, and the empty type is one of its tags.
    CTConnector* bare = Connector("CN-4", nullptr);
    EXPECT_EQ(bare->GetConnectorType(), "");
    EXPECT_EQ(bare->GetMatchCount(), "");
    EXPECT_TRUE(bare->HasConnectorType(""));
    EXPECT_EQ(bare->GetTagList(), CTStringList{""});

    connector->SetDisplayName("Network 1");
    connector->SetShortName("NET1");
    EXPECT_EQ(connector->GetDisplayName(), "Network 1");
    EXPECT_EQ(connector->GetShortName(), "NET1");
}

TEST_F(TemplateRecords, DeviceRecordTakesPowerDataAndConnectorRows) {
    auto* server = Make<CTComponent>({{"pwr", "350"},
                                      {"pwrcap", "0"},
                                      {"curcap", "16"},
                                      {"hivolcur", "3.5"},
                                      {"lovolcur", "7"},
                                      {"pwrrdtyp", "1"},
                                      {"n", "2"},
                                      {"volttyp", "lv"}});
    CTConnector* first = Connector("CN-1", Type("C14", "C13"));
    CTConnector* second = Connector("CN-2", nullptr);
    // A row of another class in the reference is left out.
    server->AddForeignRows("connector", {first, Make<CTXmlBase>({{"gid", "X"}}), second});
    // The record can be fetched before InitDevice, but the row's fields only reach it in that
    // call; hence voltage 0 here and 100 after, from the word lv.
    CTBasicDevice* device = server->GetBasicDevice();
    EXPECT_EQ(device->GetVoltage(), 0);
    server->InitDevice(nullptr, nullptr);

    EXPECT_FLOAT_EQ(device->GetPower(), 350.0f);
    EXPECT_FLOAT_EQ(device->GetPowerCapacity(), 0.0f);
    EXPECT_FLOAT_EQ(device->GetCurrentCapacity(), 16.0f);
    EXPECT_FLOAT_EQ(device->GetHighVoltageCurrent(), 3.5f);
    EXPECT_FLOAT_EQ(device->GetLowVoltageCurrent(), 7.0f);
    EXPECT_EQ(device->GetRedundancy(), 1);
    EXPECT_EQ(device->GetInputs(), 2);
    EXPECT_EQ(device->GetVoltage(), 100);
    EXPECT_EQ(device->GetConnectors(), (CTBasicDevice::ConnectorList{first, second}));
    // The lookup takes exactly 100 for the low-voltage current and exactly 200 for the
    // high-voltage one. 230 gives 0, so it is not rounded to the high range.
    EXPECT_FLOAT_EQ(device->GetVoltageValue(100), 7.0f);
    EXPECT_FLOAT_EQ(device->GetVoltageValue(200), 3.5f);
    EXPECT_FLOAT_EQ(device->GetVoltageValue(230), 0.0f);

    // Voltage words are exact: HV changes nothing.
    device->SetVoltageType("HV");
    EXPECT_EQ(device->GetVoltage(), 100);
    device->SetVoltageType("hv");
    EXPECT_EQ(device->GetVoltage(), 200);
    // A fresh record shows that an unknown word leaves the old value in place: it stays at 0 here,
    // where the device above stayed at 100 and later at 200 only because of hv.
    CTBasicDevice fresh;
    fresh.SetVoltageType("HV");
    EXPECT_EQ(fresh.GetVoltage(), 0);

    // A record holding the same connectors in common keeps them when the other's change; one
    // with other connectors keeps its own.
    CTBasicDevice same;
    // Filled from the same reference, so the list has the same contents as the device's.
    // ShareConnectorsWith then makes both records use one list, which is why the addresses are
    // compared and not the contents.
    same.SetConnectors(server->GetListField("connector"));
    same.ShareConnectorsWith(*device);
    EXPECT_EQ(&same.GetConnectors(), &device->GetConnectors());
    const CTRowList onlySecond{second};
    CTBasicDevice other;
    other.SetConnectors(&onlySecond);
    other.ShareConnectorsWith(*device);
    EXPECT_EQ(other.GetConnectors(), (CTBasicDevice::ConnectorList{second}));

    // Without connector rows the list is empty.
    device->SetConnectors(nullptr);
    EXPECT_TRUE(device->GetConnectors().empty());
    // Resetting the device has to give it a list of its own. Emptying the shared one in place
    // would empty this record as well.
    EXPECT_EQ(same.GetConnectors(), (CTBasicDevice::ConnectorList{first, second}));
}

TEST_F(TemplateRecords, AssociatedCablesAndAdaptersComeWithTheirQuantities) {
    auto* shipped = Make<CTPlugElement>({{"gid", "CBA-1"}, {"active", "true"}});
    auto* inactive = Make<CTPlugElement>({{"gid", "CBA-2"}, {"active", "True"}});
    auto* adapter = Make<CTPlugElement>({{"gid", "ADA-1"}, {"active", "true"}});
    auto* plain = Make<CTComponent>({{"gid", "CMP"}, {"active", "true"}});

    // The quantity sits on a row between the part and its cables: the part refers to quantity
    // rows, and each of those refers to the cables its qty applies to.
    auto* twoCables = Make<CTXmlBase>({{"qty", "2"}});
    twoCables->AddForeignRows("cablesassociated", {shipped, inactive, plain});
    auto* oneCable = Make<CTXmlBase>({{"qty", "1"}});
    oneCable->AddForeignRows("cablesassociated", {shipped});
    auto* adapters = Make<CTXmlBase>({{"qty", "3"}});
    adapters->AddForeignRows("adaptersassociated", {adapter});

    auto* server = Make<CTComponent>({{"gid", "S"}});
    // Order decides here: the shipped cable gets 2 from the first row, then 1 from the second, and
    // the map, keyed by part, keeps a single entry with 1.
    server->AddForeignRows("cablesquantity", {twoCables, oneCable});
    server->AddForeignRows("adaptersquantity", {adapters});
    server->InitDevice(nullptr, nullptr);
    server->LinkAssociations(nullptr, nullptr);

    const CTBasicDevice::AssociatedMap& associated = server->GetBasicDevice()->GetAssociated();
    ASSERT_EQ(associated.size(), 2u); // the inactive cable and the plain part stay out
    // A cable listed by two quantity rows keeps the last.
    EXPECT_EQ(associated.at(shipped).nQuantity, 1);
    EXPECT_EQ(associated.at(adapter).nQuantity, 3);
    EXPECT_EQ(associated.at(shipped).pMatches, nullptr); // no database, no matches

    // A part without quantity rows has none.
    auto* bare = Make<CTComponent>({{"gid", "B"}});
    bare->LinkAssociations(nullptr, nullptr);
    EXPECT_TRUE(bare->GetBasicDevice()->GetAssociated().empty());
}

TEST_F(TemplateRecords, CableEndsAndCableReads) {
    auto* cable = Make<CTPlugElement>({{"gid", "CBL"},
                                       {"cbllen", "2000"},
                                       {"optpn", "PC-20"},
                                       {"cblpn", "PC-20A"},
                                       {"mainadpt", "TRUE"},
                                       {"autcon", "true"},
                                       {"cbltyp", "1"},
                                       {"cblrtyp", "2"},
                                       {"desc", "Power cable"}});
    CTConnector* c14 = Connector("E-C14", Type("C14", "C13"));
    CTConnector* c13 = Connector("E-C13", Type("C13", "C14"));
    cable->AddForeignRows("connectorfrom", {c14, Make<CTXmlBase>({{"gid", "X"}})});
    cable->AddForeignRows("connectorto", {c13});

    EXPECT_EQ(cable->GetConnectorFrom(), CTPlugElement::ConnectorList{c14});
    EXPECT_EQ(cable->GetConnectorTo(), CTPlugElement::ConnectorList{c13});
    EXPECT_EQ(cable->GetConnectorFrom().size(), 1u); // filled once
    // Reading through the base class shows that the cable's own versions answer. A plain
    // CTComponent with optpn and cbllen set, as at the end of the test, answers with an empty
    // string and 0.
    CTComponent* asComponent = cable;
    EXPECT_FLOAT_EQ(asComponent->GetCableLength(), 2000.0f);
    EXPECT_EQ(asComponent->GetOptionPartNumber(), "PC-20");
    EXPECT_FALSE(asComponent->IsMainAdapter()); // "TRUE" is not "true"
    EXPECT_TRUE(cable->IsAutoConnect());
    EXPECT_EQ(cable->GetCablePartNumber(), "PC-20A");
    EXPECT_EQ(cable->GetCableType(), 1);
    EXPECT_EQ(cable->GetCableRouteType(), 2);
    EXPECT_EQ(cable->GetDescription(), "Power cable");

    auto* loose = Make<CTPlugElement>({{"gid", "L"}});
    CTPlugElement::ConnectorList list;
    EXPECT_FALSE(loose->LoadConnectors("connectorfrom", list));
    EXPECT_TRUE(loose->GetConnectorTo().empty());
    // A plain component is no cable.
    auto* part = Make<CTComponent>({{"optpn", "PC-20"}, {"cbllen", "5"}});
    EXPECT_EQ(part->GetOptionPartNumber(), "");
    EXPECT_FLOAT_EQ(part->GetCableLength(), 0.0f);
}

TEST_F(TemplateRecords, ContainersListTheirCompartmentsAndOptionNamesOnce) {
    auto* server = Make<CTContainer>({{"gid", "S"}, {"optnm", "RAID"}, {"nm", "Server"}});
    auto* cpu = Make<CTCompartment>({{"gid", "CPU"}, {"nm", "Processor sockets"}});
    auto* mem = Make<CTCompartment>({{"gid", "MEM"}, {"nm", "Memory slots"}});
    server->AddForeignRows("compartment", {cpu, Make<CTContainer>({{"gid", "C"}}), mem});

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server->GetOptionNames(), CTStringList{"RAID"});
    ASSERT_NE(server->GetCompartments(), nullptr);
    EXPECT_EQ(*server->GetCompartments(), (CTComponent::CompartmentList{cpu, mem}));
    EXPECT_EQ(server->GetCompartments()->size(), 2u);
    EXPECT_EQ(server->GetCompartmentName(), "");
    EXPECT_EQ(cpu->GetCompartmentName(), "Processor sockets");
    // Empty and null mean different things: containers and compartments have a list, possibly
    // empty, while groups and plain components return null, so callers must check before they
    // dereference.
    EXPECT_TRUE(cpu->GetCompartments()->empty());
    EXPECT_EQ(Make<CTGroup>({})->GetCompartments(), nullptr);
    EXPECT_EQ(Make<CTComponent>({})->GetCompartments(), nullptr);
    // Without "optnm" the list holds one empty name.
    EXPECT_EQ(Make<CTContainer>({})->GetOptionNames(), CTStringList{""});
}

TEST_F(TemplateRecords, AssociatedComponentsAndEmptySpaces) {
    auto* server = Make<CTContainer>({{"gid", "S"}});
    auto* disk = Make<CTComponent>({{"gid", "D"}});
    auto* kit = Make<CTGroup>({{"gid", "K"}});
    // Both a plain component and a group qualify as components; the CTXmlBase row does not and is
    // dropped, with the order of the rest kept.
    server->AddForeignRows("componentassociated", {disk, Make<CTXmlBase>({{"gid", "X"}}), kit});
    EXPECT_EQ(server->GetAssociatedComponents(), (CTComponent::ComponentList{disk, kit}));
    EXPECT_EQ(server->GetAssociatedComponents().size(), 2u);
    EXPECT_TRUE(disk->GetAssociatedComponents().empty());

    auto* spaces = Make<CTEmptySpace>({{"gid", "ES"}});
    // Null is not remembered: once the reference is attached, the same call finds the row.
    EXPECT_EQ(server->GetEmptySpaces(), nullptr);
    server->AddForeignRows("emptyspaces", {spaces});
    EXPECT_EQ(server->GetEmptySpaces(), spaces);
    disk->AddForeignRows("emptyspaces", {Make<CTXmlBase>({}), spaces});
    EXPECT_EQ(disk->GetEmptySpaces(), nullptr); // only the first row counts
    EXPECT_EQ(server->GetConnectors(), nullptr);
}

TEST_F(TemplateRecords, CentreOfGravityLines) {
    const std::string file = (dir / "compinfo.txt").string();
    TSLY::Platform::SetCompInfoPath(file);
    // Each value is written with four decimals. Fields the row does not set, here cgh, cgd and
    // fwrext, come out as 0.0000 and are not left out.
    Make<CTComponent>({{"h", "87"}, {"w", "440.5"}, {"d", "720"}, {"wght", "25"}, {"cgw", "1.25"}})
        ->LogCenterOfGravity();
    // Containers write nothing.
    Make<CTContainer>({{"h", "1"}})->LogCenterOfGravity();
    // Comparing the whole file also proves that the container added nothing; its height of 1 would
    // show as extra text.
    EXPECT_EQ(TSLY::Test::ReadFile(file), "Height: 87.0000\nWidth: 440.5000\nDepth: 720.0000\n\n"
                                          "Weight: 25.0000\n\nCoGx: 1.2500\nCoGy: 0.0000\nCoGz: 0.0000\n\n"
                                          "Forward Extension: 0.0000\n\n");
}
