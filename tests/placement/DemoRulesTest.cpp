// The bundled solution's own rules on a copy of the installation, through the document as the
// windows drive it: the catalogue's selection is added with CreateComponent, the selected
// component deleted with DeleteSelectedComponent, the workspace validated through the validator;
// "Place", "Delete" and "Validation" decide.
#include "DemoRulesEnv.h"

#include "support/ScriptedClipboard.h"

using namespace TSLY::Domain::Component;

namespace {

using TSLY::Test::DemoRulesTest;

// The PDU is held by pointer from the first server on, so a run that swapped it for a new one
// would fail as surely as one that added a second. The counts of servers and PDUs go 1 and 1, 2
// and 1, 1 and 1, then 0 and 0.
TEST_F(DemoRulesTest, ServersTakeTheLowestUnitsAndBringOneSideBayPduThatGoesWithTheLast) {
    // A 42U rack stands in the suite with its two side bays and nothing else.
    EXPECT_EQ(rack->GetContainer(), suite);
    EXPECT_EQ(rack->GetEmptySpace()->GetSpaceList().size(), 42u);
    const ComponentList bays = RackParts("SIDE_COMP");
    ASSERT_EQ(bays.size(), 2u);
    // RackParts searches at any depth while GetChildList gives direct children only, so equal
    // lists mean that the bays hang directly in the rack and that nothing else does.
    EXPECT_EQ(rack->GetChildList(), bays);

    IComponent* first = Add("G-VX110");
    ASSERT_NE(first, nullptr) << Log();
    EXPECT_EQ(first->GetContainer(), rack);
    EXPECT_EQ(TSLY::Test::SpacesOf(first), (std::vector<std::string>{"U_1"}));
    ASSERT_EQ(RackParts("PDU").size(), 1u) << Log();
    IComponent* pdu = RackParts("PDU").front();
    // Only the server was picked, so the PDU came from the run itself. It carries the same mark 1
    // as the copies that CloneComponent makes.
    EXPECT_EQ(pdu->GetAddedBy(), 1);
    ASSERT_NE(pdu->GetContainer(), nullptr);
    EXPECT_TRUE(pdu->GetContainer()->IsKind("SIDE_COMP", false));
    EXPECT_EQ(pdu->GetContainer()->GetContainer(), rack);
    EXPECT_EQ(TSLY::Test::SpacesOf(pdu), (std::vector<std::string>{"SIDE_BAY"}));

    // The second server takes the next unit and brings no PDU of its own.
    configuration->SetSelected(rack);
    // The rack had to be selected again because a successful Add leaves the new component
    // selected, here the first server.
    IComponent* second = Add("G-VX110");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TSLY::Test::SpacesOf(second), (std::vector<std::string>{"U_2"}));
    EXPECT_EQ(RackParts("PDU"), ComponentList{pdu});

    // The order is the point: while the first server remains, the PDU must survive this deletion,
    // and only the next one may take it along.
    Delete(second);
    EXPECT_EQ(RackParts("PDU"), ComponentList{pdu});
    EXPECT_EQ(RackParts("SERVER"), ComponentList{first});
    Delete(first);
    EXPECT_TRUE(RackParts("PDU").empty());
    EXPECT_TRUE(RackParts("SERVER").empty());
    EXPECT_EQ(rack->GetChildList(), bays);
    for (IComponent* bay : bays)
        EXPECT_TRUE(bay->GetChildList().empty());
    // Told leaves out questions, so the confirmations of the two deletions do not count. The
    // streamed front() is evaluated only when the check fails, thus never on an empty list.
    EXPECT_TRUE(Told().empty()) << Told().front();
    EXPECT_TRUE(document->IsModified());
}

// The selection is cleared before both picks, because Add would otherwise leave the small rack
// selected and the server would have a given target. Which of the two racks wins is left open; the
// PDU has to follow the server into it.
TEST_F(DemoRulesTest, WithoutASelectedRackAServerTakesTheFirstRackWithRoomAndItsPdu) {
    configuration->SetSelected(nullptr);
    IComponent* small = Add("G-VR25");
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->GetContainer(), suite);
    configuration->SetSelected(nullptr);
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr) << Log();
    // The cast gives null for a container that is no IComponent, and the assertion below then
    // stops the test, since both racks are known to be non-null.
    IComponent* holder = dynamic_cast<IComponent*>(server->GetContainer());
    ASSERT_TRUE(holder == rack || holder == small);
    IComponent* other = holder == rack ? small : rack;
    EXPECT_EQ(TSLY::Test::SpacesOf(server), (std::vector<std::string>{"U_1"}));
    // RackParts looks only into the fixture's rack, so the same search is repeated here for
    // whichever rack is passed in.
    const auto pdus = [](IComponent* holder) {
        ComponentList all;
        holder->CollectDescendants(all, ALL_EXT, ALL_INT);
        std::erase_if(all, [](const IComponent* part) { return !part->IsKind("PDU", false); });
        return all;
    };
    ASSERT_EQ(pdus(holder).size(), 1u) << Log();
    EXPECT_TRUE(pdus(holder).front()->GetContainer()->IsKind("SIDE_COMP", false));
    EXPECT_TRUE(pdus(other).empty());
    EXPECT_TRUE(Told().empty()) << Told().front();
}

// The tree is recorded as a list of pointers before the refused pick and compared afterwards, so
// an added, lost, replaced or reordered part would show.
TEST_F(DemoRulesTest, AMonitorIsRefusedAndTheModelStaysAsItWas) {
    ASSERT_NE(Add("G-VX110"), nullptr);
    ComponentList before;
    suite->CollectDescendants(before, ALL_EXT, ALL_INT);
    const size_t unconfigured = document->GetUnConfigured()->GetChildList().size();
    configuration->SetSelected(rack);
    // Emptied so that the single message expected below can only come from the monitor.
    user.shown.clear();
    EXPECT_EQ(Add("G_VM19"), nullptr);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0], Message("ERR_MSG_NOT_COMPATIBLE",
                                 {"19-inch flat-panel monitor, desktop stand", rack->GetDescription()}));
    ComponentList after;
    suite->CollectDescendants(after, ALL_EXT, ALL_INT);
    EXPECT_EQ(after, before);
    // The refused monitor must not be left among the unconfigured components either, which the
    // suite's own list would not reveal.
    EXPECT_EQ(document->GetUnConfigured()->GetChildList().size(), unconfigured);
    EXPECT_EQ(RackParts("PDU").size(), 1u);
}

// The server is selected anew before each option, because the disk would otherwise still be the
// selection when the card is picked.
TEST_F(DemoRulesTest, OptionsGoIntoTheBaysOfTheSelectedServer) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    configuration->SetSelected(server);
    IComponent* disk = Add("G-HDD-300");
    ASSERT_NE(disk, nullptr);
    ASSERT_NE(disk->GetContainer(), nullptr);
    EXPECT_TRUE(disk->GetContainer()->IsKind("STORAGE_BAY", false));
    // The direct container is the bay; asking by kind climbs past it to the server that holds it.
    EXPECT_EQ(disk->GetContainer(std::string("SERVER")), server);
    configuration->SetSelected(server);
    IComponent* card = Add("G-CARD-NIC2");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->GetContainer()->IsKind("PCI_SLOT", false));
    EXPECT_EQ(card->GetContainer(std::string("SERVER")), server);
    // Options are no powered rack parts: still one PDU.
    EXPECT_EQ(RackParts("PDU").size(), 1u);
    EXPECT_TRUE(Told().empty()) << Told().front();
}

TEST_F(DemoRulesTest, ValidationReportsRacksLoadAndPowerUnderTheirCategories) {
    // Starts with a line no validation produces, so equality with the returned report proves that
    // the viewer was called even when that report is empty.
    CValidator::Report shown{{"stale", "stale"}};
    CValidator::SetReportViewer([&shown](const CValidator::Report& report) { shown = report; });
    // A sound rack with its PDU in the side bay reports nothing, not even a heading.
    CValidator::Report report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    EXPECT_EQ(report, shown);
    // This loop is the check for emptiness: each line found becomes a failure that prints its
    // style and text.
    for (const auto& line : report)
        ADD_FAILURE() << line.style << " " << line.text;

    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    const std::string rackName = rack->GetName();
    // Lines are compared whole, so the style has to match as well as the text.
    const CValidator::ReportLine overloaded{"WARNING", Message("MSG_VALIDATION_OVERLOADED", {rackName})};
    const CValidator::ReportLine unpowered{"MESSAGE", Message("MSG_VALIDATION_UNPOWERED", {rackName})};
    const CValidator::ReportLine category{"CATEGORY", Message("MSG_VALIDATION_STABILITY")};
    EXPECT_EQ(std::find(report.begin(), report.end(), overloaded), report.end());
    // The PDU in the side bay powers the rack.
    EXPECT_EQ(std::find(report.begin(), report.end(), unpowered), report.end());

    server->SetWeight(900); // more than the rack's 800 kg
    report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    const auto heading = std::find(report.begin(), report.end(), category);
    const auto warning = std::find(report.begin(), report.end(), overloaded);
    ASSERT_NE(warning, report.end());
    // If the heading were missing, find would give end(), which is not below the warning, so this
    // check covers its presence as well as its place.
    EXPECT_LT(heading, warning);

    // A powered part without a PDU is reported too.
    for (IComponent* pdu : RackParts("PDU")) {
        // Detached first so that the rack keeps no pointer to a deleted part. The loop runs over
        // RackParts' own list, which the removal does not disturb.
        pdu->DetachFromContainer();
        delete pdu;
    }
    // 16 is well below 800, so the overload warning must go while the power message appears.
    server->SetWeight(16);
    report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    EXPECT_NE(std::find(report.begin(), report.end(), unpowered), report.end());
    EXPECT_EQ(std::find(report.begin(), report.end(), overloaded), report.end());
    // A count of 1 says that the heading is there for the power message and is not repeated.
    EXPECT_EQ(std::count(report.begin(), report.end(), category), 1);
    // The viewer writes into a local of this test, so it is taken out before that local ends.
    CValidator::SetReportViewer(nullptr);
    EXPECT_TRUE(Told().empty()) << Told().front();
}

TEST_F(DemoRulesTest, CloneComponentCopiesInMemoryAndLeavesTheSystemClipboardAlone) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    TSLY::Test::ScriptedClipboard clipboard;
    clipboard.content = "what the user copied";
    ComponentList copies;
    // The first callback fills the memory before the rule runs, the second reads the automatically
    // added list afterwards.
    Run(
        "CloneComponent ( COMP_ADDED , 2 ) ; return EXIT;",
        [&](CRuleMemory& memory) { memory.AddComponentAdded(server); },
        [&](CRuleMemory& memory) { copies = memory.GetAutoAdded(); });
    // The copies go before the document and its pool.
    struct Drop {
        // Refers to the list rather than copying it. Being declared after the list it is destroyed
        // before it, and it also deletes the copies when the assertion on their number leaves the
        // test early.
        ComponentList& list;
        ~Drop() {
            for (IComponent* copy : list)
                delete copy;
        }
    } drop{copies};
    ASSERT_EQ(copies.size(), 2u);
    for (IComponent* copy : copies) {
        EXPECT_EQ(copy->GetGlobalId(), "G-VX110");
        EXPECT_NE(copy->GetRunTimeID(), server->GetRunTimeID());
        EXPECT_EQ(copy->GetAddedBy(), 1);
        // The copies are placed nowhere, so no container deletes them and Drop has to.
        EXPECT_EQ(copy->GetContainer(), nullptr);
    }
    EXPECT_NE(copies[0]->GetRunTimeID(), copies[1]->GetRunTimeID());
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.content, "what the user copied");
}

} // namespace
