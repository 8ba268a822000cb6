// What components, devices and connectors read of their catalogue rows, on rows built in memory.
#include "ComponentTestEnv.h"

#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTPlugElement.h"
#include "database/_TMATCH_CONNECTION_INFO.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/RoutePoint.h"
#include "domain/component/RouteRecord.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CConnection.h"
#include "foundation/CBriselLog.h"
#include "support/InMemoryRows.h"
#include "support/TestEnv.h"

#include <cmath>
#include <memory>
#include <tuple>

using namespace TSLY::Domain::Component;
using namespace TSLY::Services::Database;
using TSLY::Domain::Connection::CConnection;

namespace {

// Joins the reset of the component singletons with catalogue rows made in memory, so a test can
// state just the fields it needs.
class TemplateTest : public TSLY::Test::ComponentTest, protected TSLY::Test::InMemoryRows {
protected:
    // The base goes first because it resets the services. The fields are declared before any test
    // makes a row, and the declared type matters: a later test reads the varchar "pn" as a number
    // and gets 0.
    void SetUp() override {
        ComponentTest::SetUp();
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
        for (const char* name : {"gid", "cntl", "cnttyp", "matchcnt", "cntn", "shortnm", "rcntgid", "volttyp",
                                 "pn", "nm", "cstmName", "desc", "isdrwbl", "auxcmp", "optpn"})
            Declare(name, "varchar");
        for (const char* name :
             {"posw", "posh", "posd", "pwrrdtyp", "n", "nomm", "armtyp", "rckrtyp", "hu", "cmpCat"})
            Declare(name, "int");
        for (const char* name : {"pwr", "pwrcap", "curcap", "hivolcur", "lovolcur", "h", "w", "d", "wght",
                                 "wghtcap", "cbllen", "lftclr", "fwrext"})
            Declare(name, "float");
    }

    // Makes a connector row together with its type row, which hangs on it as a foreign row. The
    // partner, kept in "rcntgid", is the catalogue id of the redundant input that backs up this
    // connector; empty means none.
    CTConnector* ConnectorRow(const char* gid, const char* type, const char* w = "1", const char* h = "1",
                              const char* partner = "") {
        auto* types = Make<CTConnectorType>({{"cnttyp", type}, {"cntn", type}, {"shortnm", "S"}});
        auto* row =
            Make<CTConnector>({{"gid", gid}, {"posw", w}, {"posh", h}, {"posd", "1"}, {"rcntgid", partner}});
        row->AddForeignRows("connectortypes", {types});
        return row;
    }

    // A component of the template whose device record carries the connector rows; the rows
    // that the component should have at once become its connectors.
    template <class Component>
    Component* Build(CTComponent* row, std::initializer_list<CTConnector*> connectorRows, bool equip = true) {
        // The connector rows are attached before InitDevice, and the device then takes its
        // template from the record that GetBasicDevice returns.
        CTRowList list(connectorRows.begin(), connectorRows.end());
        row->AddForeignRows("connector", list);
        row->InitDevice(nullptr, nullptr);
        auto* component = new Component;
        component->SetTemplate(row);
        auto device = CBasicDevice::CreateObject();
        device->SetTemplate(row->GetBasicDevice());
        component->SetDevice(std::move(device));
        // With equip false the rows stay in the catalogue record and no connector is made, which
        // leaves them for the factory to pick from later.
        if (equip)
            for (CTConnector* connectorRow : connectorRows) {
                auto connector = std::make_unique<CConnector>();
                CComponentFactory::GetInstance()->InitConnector(connector.get(), connectorRow, component);
                component->AddConnector(std::move(connector));
            }
        // The caller owns the result; the tests wrap it in a unique_ptr at once.
        return component;
    }

    TSLY::Test::TempDir dir;
};

TEST_F(TemplateTest, PowerInputsCountByRedundancyType) {
    // With "n" at 2, type 1 counts two inputs as primary and the rest as redundant: 3 gives 2 and
    // 1. Type 2 caps the redundant ones at two as well, so the fifth input counts as neither. For
    // type 0 all three are primary.
    const struct {
        const char* type;
        int inputs;
        int primary;
        int redundant;
    } cases[] = {
        {"1", 3, 2, 1}, {"1", 2, 2, 0}, {"2", 5, 2, 2}, {"0", 3, 3, 0}, {"4", 2, 2, 0},
    };
    for (const auto& c : cases) {
        auto* row = Make<CTComponent>({{"pwrrdtyp", c.type}, {"n", "2"}, {"pwr", "300"}});
        std::unique_ptr<CComponent> server(Build<CComponent>(row, {}));
        for (int i = 0; i < c.inputs; ++i) {
            auto* input = new CConnector;
            // No catalogue row stands behind these inputs, so the accepted type is what marks them
            // as power inputs.
            input->AddAcceptedType("POWER_IN");
            server->AddAddedConnector(std::unique_ptr<CConnector>(input));
        }
        EXPECT_EQ(server->GetPrimaryPowerInputCount(), c.primary) << c.type << " " << c.inputs;
        EXPECT_EQ(server->GetRedundantPowerInputCount(), c.redundant) << c.type << " " << c.inputs;
        EXPECT_EQ(server->GetPowerRedundancyType(), std::atoi(c.type));
        // The total stays at the record's 300 however the inputs are split.
        EXPECT_EQ(server->GetTotalPower(), 300.0f);
    }
}

TEST_F(TemplateTest, DeviceFiguresComeFromTheRecord) {
    auto* row = Make<CTComponent>({{"pwr", "350"},
                                   {"pwrcap", "900"},
                                   {"curcap", "16"},
                                   {"hivolcur", "3.5"},
                                   {"lovolcur", "7"},
                                   {"volttyp", "hv"}});
    std::unique_ptr<CComponent> pdu(Build<CComponent>(row, {}));
    // The supply power of the device is added to the "pwr" of the record: 350 + 50 = 400.
    pdu->GetDevice()->SetSupplyPower(50);
    EXPECT_EQ(pdu->GetTotalPower(), 400.0f);
    EXPECT_EQ(pdu->GetPowerCapacity(), 900.0f);
    EXPECT_EQ(pdu->GetCurrentCapacity(), 16.0f);
    // The text "hv" reads as 200, the same number that asks GetCurrent for the high-voltage
    // figure.
    EXPECT_EQ(pdu->GetVoltageType(), 200);
    EXPECT_EQ(pdu->GetCurrent(100), 7.0f);
    EXPECT_EQ(pdu->GetCurrent(200), 3.5f);
    // Only an exact voltage finds a figure here: 230 gives 0 and does not fall back to the value
    // for 200.
    EXPECT_EQ(pdu->GetCurrent(230), 0.0f);
}

TEST_F(TemplateTest, ARedundantInputCarriesAShareUnlessItsPartnerFeedsTheSameTarget) {
    auto* row = Make<CTComponent>({{"pwrrdtyp", "3"}, {"pwr", "400"}});
    // The partner is written "r1" while the connector is "R1". The pair is still recognised, since
    // {p1, r1} below counts one share and not two.
    CTConnector* primaryRow = ConnectorRow("P1", "PRIMARY_POWER_CONNECTOR", "1", "1", "r1");
    CTConnector* redundantRow = ConnectorRow("R1", "REDUNDANT_POWER_CONNECTOR");
    CTConnector* primaryRow2 = ConnectorRow("P2", "PRIMARY_POWER_CONNECTOR", "1", "1", "R2");
    CTConnector* redundantRow2 = ConnectorRow("R2", "REDUNDANT_POWER_CONNECTOR");
    std::unique_ptr<CComponent> server(
        Build<CComponent>(row, {primaryRow, redundantRow, primaryRow2, redundantRow2}));
    CConnector* p1 = server->FindConnector("P1");
    CConnector* r1 = server->FindConnector("R1");
    CConnector* p2 = server->FindConnector("P2");
    CConnector* r2 = server->FindConnector("R2");
    ASSERT_TRUE(p1 && r1 && p2 && r2);
    // The row gives no "n"; for this redundancy type the two counts match the connectors of each
    // type.
    EXPECT_EQ(server->GetPrimaryPowerInputCount(), 2);
    EXPECT_EQ(server->GetRedundantPowerInputCount(), 2);

    // Free partners: the redundant inputs drop out; the share is 400 / 2.
    EXPECT_EQ(server->GetPrimaryPower({p1, r1}), 200.0f);
    // With no primary partner beside it in the list, a redundant input carries a full share of its
    // own.
    EXPECT_EQ(server->GetPrimaryPower({r1}), 200.0f);
    // Two pairs, one share each: 200 + 200.
    EXPECT_EQ(server->GetPrimaryPower({p1, r1, p2, r2}), 400.0f);

    CComponent pdu;
    pdu.SetDevice(CBasicDevice::CreateObject());
    // The PDU owns the outlets; these pointers are kept only to connect them.
    CConnector* outlets[4];
    for (CConnector*& outlet : outlets) {
        outlet = new CConnector;
        pdu.AddConnector(std::unique_ptr<CConnector>(outlet));
    }
    // The FROM end is always the server, so each call needs just the input, the outlet and the
    // component that holds the outlet.
    auto connect = [&](CConnector* input, CConnector* outlet, IComponent* target) {
        auto* connection = new CConnection;
        connection->SetEnd(CConnection::FROM, server.get(), input);
        connection->SetEnd(CConnection::TO, target, outlet);
    };
    // Both inputs of the second pair on one PDU: its redundant input carries nothing extra.
    connect(p2, outlets[0], &pdu);
    connect(r2, outlets[1], &pdu);
    EXPECT_EQ(server->GetPrimaryPower({p2, r2}), 200.0f);
    CComponent otherPdu;
    otherPdu.SetDevice(CBasicDevice::CreateObject());
    auto* otherOutlet = new CConnector;
    otherPdu.AddConnector(std::unique_ptr<CConnector>(otherOutlet));
    // The old link has to go first, or r2 would still lead to the first PDU. With the pair on two
    // different PDUs both inputs carry a share, 200 + 200 = 400.
    r2->RemoveAllConnections();
    connect(r2, otherOutlet, &otherPdu);
    EXPECT_EQ(server->GetPrimaryPower({p2, r2}), 400.0f);
}

TEST_F(TemplateTest, PowerInputsFollowThePowerSuppliesOfTheServer) {
    // Each case gives the redundancy type, the supplies put in, the inputs present before, and the
    // supply power and input count expected after. With "n" at 2 and three supplies, type 2 ends
    // with two inputs, type 5 with one and type 1 with three.
    const struct {
        const char* type;
        int supplies;
        int before;
        float supply;
        int after;
    } cases[] = {
        {"2", 3, 0, 500, 2}, {"5", 3, 0, 500, 1}, {"1", 3, 0, 500, 3},
        {"1", 2, 4, 500, 2}, {"3", 3, 1, 0, 1},   {"0", 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        auto* row = Make<CTComponent>({{"pwrrdtyp", c.type}, {"n", "2"}});
        CTConnector* a = ConnectorRow("PI-A", "POWER_IN");
        CTConnector* b = ConnectorRow("PI-B", "POWER_IN");
        CTConnector* d = ConnectorRow("PI-C", "POWER_IN");
        CTConnector* e = ConnectorRow("PI-D", "POWER_IN");
        // The four rows are not equipped, so the server starts with no input and has spare rows
        // from which inputs can be added.
        std::unique_ptr<CGroupComponent> server(Build<CGroupComponent>(row, {a, b, d, e}, false));
        for (int i = 0; i < c.before; ++i)
            CComponentFactory::GetInstance()->AddConnectorOfType("POWER_IN", server.get());
        ASSERT_EQ(server->GetConnectorCount("POWER_IN"), c.before);
        for (int i = 0; i < c.supplies; ++i) {
            // Each supply needs a device of its own, because that is where its 500 is kept.
            auto* supply = new CComponent;
            supply->AddKind("PSU");
            supply->SetDevice(CBasicDevice::CreateObject());
            supply->GetDevice()->SetSupplyPower(500);
            server->AddChild(supply, nullptr);
        }
        // The update works both ways: it adds inputs up to the wanted number and also removes
        // surplus ones, as in the case that goes from 4 to 2. Type 3 leaves the single input
        // alone, and a server without supplies loses both of its inputs.
        server->UpdatePowerInputs();
        EXPECT_EQ(server->GetConnectorCount("POWER_IN"), c.after) << c.type << " " << c.supplies;
        // The figure expected is that of one supply, not the sum: three supplies of 500 still give
        // 500.
        EXPECT_EQ(server->GetDevice()->GetSupplyPower(), c.supply) << c.type << " " << c.supplies;
    }
}

TEST_F(TemplateTest, AddedConnectorsComeFromUnusedRowsOfTheType) {
    auto* row = Make<CTComponent>({{"w", "400"}, {"h", "80"}, {"d", "600"}});
    CTConnector* console = ConnectorRow("CON", "CONSOLE");
    CTConnector* first = ConnectorRow("PI-1", "POWER_IN", "2", "5");
    CTConnector* second = ConnectorRow("PI-2", "POWER_IN");
    // Nothing is equipped here, so every connector found later was added by the factory.
    std::unique_ptr<CComponent> server(Build<CComponent>(row, {console, first, second}, false));
    server->SetWidth(400);
    server->SetHeight(80);
    CComponentFactory* factory = CComponentFactory::GetInstance();
    // Three calls meet two rows of the type. Each call takes the next unused row in catalogue
    // order, the third finds none and adds nothing, and the console row is passed over for its
    // type.
    factory->AddConnectorOfType("POWER_IN", server.get());
    factory->AddConnectorOfType("POWER_IN", server.get());
    factory->AddConnectorOfType("POWER_IN", server.get());
    const auto& added = server->GetDevice()->GetAddedConnectors();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->GetGlobalId(), "PI-1");
    EXPECT_EQ(added[1]->GetGlobalId(), "PI-2");
    EXPECT_TRUE(server->HasAddedConnector("PI-2"));
    EXPECT_FALSE(server->HasAddedConnector("CON"));
    EXPECT_EQ(added[0]->GetOffsetX(), 100.0);
    EXPECT_EQ(added[0]->GetOffsetY(), 80.0);
    EXPECT_EQ(added[0]->GetConnectorType(), "POWER_IN");
    EXPECT_EQ(added[0]->GetTemplateText(), "S");
    EXPECT_TRUE(added[0]->AcceptsType("POWER_IN"));

    // Turned and back: offsets and codes come back from the catalogue.
    server->SetOrientation(1);
    EXPECT_EQ(added[0]->GetOffsetX(), 0.0);
    EXPECT_EQ(added[0]->GetOffsetY(), 100.0);
    server->ResetOrientation();
    EXPECT_EQ(added[0]->GetOffsetX(), 100.0);
    EXPECT_EQ(added[0]->GetOffsetY(), 80.0);
    int h = 0, w = 0, d = 0;
    // The order is height, width, depth, whereas ConnectorRow takes the width first: "2", "5"
    // comes back as 5, 2, 1.
    added[0]->GetPlacement(h, w, d);
    EXPECT_EQ(std::make_tuple(h, w, d), std::make_tuple(5, 2, 1));
    EXPECT_EQ(server->GetOrientation(), 0);

    // A disabled connector is hidden from FindConnector but stays on the device, so
    // HasAddedConnector still reports it.
    added[1]->SetEnabled(false);
    EXPECT_EQ(server->FindConnector("PI-2"), nullptr);
    EXPECT_NE(server->FindConnector("PI-1"), nullptr);
    EXPECT_TRUE(server->HasAddedConnector("PI-2"));
}

TEST_F(TemplateTest, CableEndsAreFoundByTheirCatalogueIds) {
    auto* row = Make<CTComponent>({});
    std::unique_ptr<CComponent> cable(
        Build<CComponent>(row, {ConnectorRow("FROM-1", "CONNECTOR_FROM"),
                                ConnectorRow("TO-1", "CONNECTOR_TO"), ConnectorRow("TO-2", "CONNECTOR_TO")}));
    // TO-2 gets connected, which is what tells the two queries below apart.
    CConnector* to2 = cable->FindConnector("TO-2");
    CComponent peer;
    peer.SetDevice(CBasicDevice::CreateObject());
    auto* port = new CConnector;
    peer.AddConnector(std::unique_ptr<CConnector>(port));
    auto* connection = new CConnection;
    connection->SetEnd(CConnection::FROM, cable.get(), to2);
    connection->SetEnd(CConnection::TO, &peer, port);

    ConnectorList others, match;
    // This query sorts all ends by id whether they are in use or not: TO-1 matches, while FROM-1
    // and the connected TO-2 are the others.
    cable->GetCableEnds("TO-1", others, match);
    ASSERT_EQ(match.size(), 1u);
    EXPECT_EQ(match[0]->GetGlobalId(), "TO-1");
    EXPECT_EQ(others.size(), 2u);

    ConnectorList freeEnds, found;
    // This one leaves connected ends out, so only FROM-1 remains beside the match.
    cable->GetCableConnectors("TO-1", freeEnds, found);
    EXPECT_EQ(found, match);
    ASSERT_EQ(freeEnds.size(), 1u);
    EXPECT_EQ(freeEnds[0]->GetGlobalId(), "FROM-1");
}

TEST_F(TemplateTest, AssociatedCablesOfferTheirMatchesWhileInUse) {
    using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
    using TSLY::Domain::Connection::TMatchList;
    auto* cableRow = Make<CTPlugElement>({{"gid", "CBL-1"}});
    auto* otherRow = Make<CTPlugElement>({{"gid", "CBL-2"}});
    CMatchesMap matches(10);
    auto pair = std::make_unique<CConnectorMatches>();
    // The backward list is named twice, which gives one forward and two backward records. The
    // different sizes show below which list was read.
    for (TMatchList* list : {&pair->GetForward(), &pair->GetBackward(), &pair->GetBackward()}) {
        auto record = std::make_unique<_TMATCH_CONNECTION_INFO>();
        record->m_pPlugElement = cableRow;
        list->push_back(std::move(record));
    }
    matches.SetAt("RJ45<->RJ45", std::move(pair));

    CComponent server;
    server.SetDevice(CBasicDevice::CreateObject());
    CBasicDevice* device = server.GetDevice();
    // An entry pairs the element's matches with a use count. The map belongs to the test and the
    // entry only points to it; an entry without a map, as for the other row, is allowed and offers
    // nothing.
    device->SetAssociatedEntry(cableRow, {&matches, 1});
    device->SetAssociatedEntry(otherRow, {nullptr, 2});
    EXPECT_EQ(server.FindAssociatedPlugElement("CBL-2"), otherRow);
    // The catalogue id is compared with case.
    EXPECT_EQ(server.FindAssociatedPlugElement("cbl-2"), nullptr);

    TMatchList out;
    // Direction 0 reads the forward list and 1 the backward list.
    server.GetConnectionMatches("RJ45<->RJ45", 0, out);
    ASSERT_EQ(out.size(), 1u);
    // What comes out is a copy stamped with the run-time id of the offering component. The
    // catalogue record keeps its -1, so other components using the same record are not affected.
    EXPECT_EQ(out.front()->m_nId, server.GetRunTimeID());
    EXPECT_EQ(out.front()->m_pPlugElement, cableRow);
    EXPECT_EQ(matches.Lookup("RJ45<->RJ45")->get()->GetForward().front()->m_nId, -1);
    out.clear();
    server.GetConnectionMatches("RJ45<->RJ45", 1, out);
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    server.GetConnectionMatches("RJ45<->C13", 1, out);
    EXPECT_TRUE(out.empty());

    // A cable whose every piece is used up offers nothing; unknown elements change nothing.
    server.UpdateConnectorUse(0, cableRow);
    server.UpdateConnectorUse(1, nullptr);
    server.UpdateConnectorUse(7, otherRow);
    EXPECT_EQ(device->GetAssociatedEntry(cableRow)->nUseCount, 0);
    EXPECT_EQ(device->GetAssociatedEntry(otherRow)->nUseCount, 2);
    server.GetConnectionMatches("RJ45<->RJ45", 0, out);
    EXPECT_TRUE(out.empty());
    server.UpdateConnectorUse(1, cableRow);
    server.GetConnectionMatches("RJ45<->RJ45", 0, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(TemplateTest, PartNumbersTakeTheSbbFormWhereTheNomenclatureAsks) {
    auto* sbbPart = Make<CTComponent>({{"nomm", "2"}});
    auto* plainPart = Make<CTComponent>({{"nomm", "1"}});
    auto* sbbBox = Make<CTComponent>({{"nomm", "2"}});
    CComponent part;
    part.SetTemplate(sbbPart);
    part.SetPartNumber("PN-1");
    EXPECT_EQ(part.GetPartNumber(), "PN-1");
    part.SetSbbPartNumber("77");
    // Having an SBB number is not enough: until the part is told to use that form, the plain
    // number stands.
    EXPECT_EQ(part.GetPartNumber(), "PN-1");
    // Now both sides agree, the "nomm" of 2 in the row and the use of 2 on the part, and the
    // number gets its "SBB-" prefix.
    part.SetNommUse(2);
    EXPECT_EQ(part.GetPartNumber(), "SBB-77");
    part.SetNommUse(1);

    CGroupComponent box;
    // The kind makes the group count as a box, whose own template then decides the form for the
    // parts inside. No use is set on the inner part at this point.
    box.AddKind("BOX");
    box.SetTemplate(sbbBox);
    auto* inBox = new CComponent;
    inBox->SetTemplate(sbbPart);
    inBox->SetPartNumber("PN-2");
    inBox->SetSbbPartNumber("88");
    box.AddChild(inBox, nullptr);
    EXPECT_EQ(inBox->GetPartNumber(), "SBB-88");
    // Only the box changes here, from "nomm" 2 to 1, and the part inside falls back to its plain
    // number.
    box.SetTemplate(plainPart);
    EXPECT_EQ(inBox->GetPartNumber(), "PN-2");

    // Without the bit in the part's own "nomm" the part number stands.
    inBox->SetTemplate(plainPart);
    inBox->SetNommUse(2);
    EXPECT_EQ(inBox->GetPartNumber(), "PN-2");
}

TEST_F(TemplateTest, LabelsShowACustomNameWhereTheTemplateAllowsOne) {
    // The flags are written once in lower and once in upper case, and both read as true.
    auto* named =
        Make<CTComponent>({{"cstmName", "true"}, {"isdrwbl", "TRUE"}, {"cmpCat", "3"}, {"lftclr", "12.5"}});
    CComponent server;
    server.SetTemplate(named);
    server.SetPartNumber("SV-1");
    server.SetDescription("Server");
    // A name of blanks only counts as no name, so the label has no second pair of brackets.
    server.SetCustomName("  ");
    EXPECT_EQ(server.GetLabel(nullptr), "[SV-1] Server");
    server.SetCustomName(" Mail ");
    // A real name is shown as it was entered, with the blanks around it.
    EXPECT_EQ(server.GetLabel(nullptr), "[SV-1] [ Mail ] Server");
    // For a built-in part the label shrinks to the description; the part number and the custom
    // name both go.
    server.SetInternalStatus(BUILT_IN);
    EXPECT_EQ(server.GetLabel(nullptr), "Server");
    EXPECT_TRUE(server.IsDrawable());
    EXPECT_EQ(server.GetCategory(), 3);
    EXPECT_EQ(server.GetLeftClearance(), 12.5f);
}

TEST_F(TemplateTest, WronglyDeclaredFieldsReadAsZero) {
    // The text "12" would parse as a number, so the zeros below come from the declared type and
    // not from the content.
    auto* odd = Make<CTComponent>({{"pn", "12"}, {"nomm", "2"}});
    CComponent part;
    part.SetTemplate(odd);
    // "pn" is text: read as a number it raises in the row, and the component reads 0.
    EXPECT_EQ(TemplateFields::Int(odd, "pn"), 0);
    EXPECT_EQ(TemplateFields::Float(odd, "pn"), 0.0f);
    EXPECT_EQ(TemplateFields::Int(odd, "nomm"), 2);
}

TEST_F(TemplateTest, AContainerCarriesNoMoreThanItsCapacityAlongTheChain) {
    auto* rackRow = Make<CTComponent>({{"wght", "30"}, {"wghtcap", "100"}, {"hu", "2"}});
    auto* heavyRow = Make<CTComponent>({{"wght", "0"}, {"wghtcap", "10"}});
    CGroupComponent group;
    // The group above the rack has a capacity of only 10, yet loads of 60 and 40 get in: a group
    // does not limit the chain.
    group.SetTemplate(heavyRow);
    auto* rack = new CContainer;
    rack->SetTemplate(rackRow);
    rack->SetWeight(30);
    group.AddChild(rack, nullptr);
    auto add = [&](float weight) {
        auto* part = new CComponent;
        // Built-in parts can be added without giving spaces, so only the weight can speak against
        // them here.
        part->SetInternalStatus(BUILT_IN);
        part->SetWeight(weight);
        const int result = rack->AddChild(part, nullptr);
        // A refused part still belongs to the caller; an accepted one belongs to the rack, which
        // deletes it.
        if (result != 0)
            delete part;
        return result;
    };
    ASSERT_EQ(add(60), 0);
    // 60 + 50 is over the capacity of 100, while 60 + 40 just reaches it and is allowed. The
    // rack's own 30 does not count against its capacity.
    EXPECT_EQ(add(50), PLACE_TOO_HEAVY);
    EXPECT_EQ(add(40), 0);
    // The total does include the rack itself, 30 + 60 + 40 = 130, and over 2 height units that
    // makes 65 each.
    EXPECT_EQ(rack->GetTotalWeight(), 130.0f);
    EXPECT_EQ(rack->GetWeightPerUnit(), 65.0f);

    // A container above that is no group limits the chain.
    CContainer enclosure;
    enclosure.SetTemplate(Make<CTComponent>({{"wghtcap", "50"}}));
    auto* drawer = new CContainer;
    drawer->SetInternalStatus(BUILT_IN);
    drawer->SetTemplate(Make<CTComponent>({{"wghtcap", "100"}}));
    ASSERT_EQ(enclosure.AddChild(drawer, nullptr), 0);
    auto* load = new CComponent;
    load->SetInternalStatus(BUILT_IN);
    load->SetWeight(60);
    // The drawer alone could take 60, but the enclosure around it stops at 50. The refusal leaves
    // the load with the test, which makes it lighter and tries again.
    EXPECT_EQ(drawer->AddChild(load, nullptr), PLACE_TOO_HEAVY);
    load->SetWeight(50);
    EXPECT_EQ(drawer->AddChild(load, nullptr), 0);

    CComponent leaf;
    leaf.SetWeight(5);
    // Without a template there are no height units, and the division gives infinity instead of
    // failing.
    EXPECT_TRUE(std::isinf(leaf.GetWeightPerUnit()));
}

TEST_F(TemplateTest, ARouteUsesTheArmAndRackTypesOfTheTemplates) {
    auto* rackRow = Make<CTComponent>({{"rckrtyp", "2"}});
    auto* armRow = Make<CTComponent>({{"armtyp", "1"}});
    auto* rack = new CGroupComponent;
    rack->AddKind("RACK");
    rack->SetTemplate(rackRow);
    rack->SetY(7);
    auto* server = new CComponent;
    server->SetTemplate(armRow);
    server->SetWidth(400);
    server->SetHeight(80);
    rack->AddChild(server, nullptr);
    server->SetX(10);
    server->SetY(100);
    RoutePointList points;
    RouteRecord route{0, 0, 1};
    // The call climbs from the server to its container: first the server adds its point, then the
    // rack adds one based on it, hence two points.
    server->AddRoutePoint(points, server, route);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (RoutePoint{10, 147, 0}));
    // The rack keeps x and z and, with rack type 2 and no vertical route, takes its own y.
    EXPECT_EQ(points[1], (RoutePoint{10, 7, 0}));
    EXPECT_EQ(route.nArmType, 1);
    // The rack owns the server, so this one delete frees both.
    delete rack;
}

} // namespace
