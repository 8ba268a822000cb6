// The solution file: a whole solution written and read back, the sample solution of the
// installation, and the header checks of a load.
#include "SolutionTestEnv.h"

#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "pricing/CSecurityCtr.h"

#include <filesystem>
#include <regex>

using namespace TSLY::Test;

namespace {

// Blanks the date in each modification date element so that files saved on different days can be
// compared as text. The pattern stops at the next quote, so a match cannot run on into a later
// element, and a text without the element comes back unchanged.
std::string WithoutModificationDate(const std::string& text) {
    return std::regex_replace(text, std::regex("<MODIFICATION_DATE V=\"[^\"]*\"/>"), "<MODIFICATION_DATE/>");
}

// Checks two things in turn: the dump after the load must equal the dump before the save, and a
// second save must give the same text as the first, apart from the modification date.
TEST_F(SolutionTest, ASavedSolutionLoadsBackAsTheSameModelAndTheSameFile) {
    BuildSample();
    // Besides the sample's ordered cable, a power cord that the switch brought with it.
    IComponent* pdu = document->GetConfiguration()->GetSuite()->GetChildList()[1]->GetChildList()[1];
    // The indexes rely on the order in which BuildSample adds things: the suite's second child is
    // the rack, whose first child is the switch and whose second is the power unit.
    IComponent* kvm = document->GetConfiguration()->GetSuite()->GetChildList()[1]->GetChildList()[0];
    ConnectByCable(pdu, "CN-PDU-L8-OUT1", kvm, "CN-VK8-PWR1", "G-CBA-C13C14-1M", kvm, "POWER_CONNECTION");
    const std::string before = Dump();
    // Separate directories let both files keep the name solution.tp3, so a difference between the
    // texts cannot come from the file name.
    std::filesystem::create_directories(env->copy.dir / "a");
    std::filesystem::create_directories(env->copy.dir / "b");
    const std::string first = (env->copy.dir / "a/solution.tp3").string();
    ASSERT_EQ(Save(first), TSLY::Document::STORAGE_DONE);

    NewDocument();
    // The file manager goes too, so the load cannot lean on anything it kept from the first save
    // and has to take it from the file.
    CFileManager::DestroyInstance();
    // The day moves on before the load. The second save must then carry April 9 as its
    // modification date, while March 5 can only survive as creation date if it was read from the
    // file.
    TSLY::Platform::SetLocalToday(TSLY::Platform::LocalDay{2026, 4, 9});
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE) << ReadFile(first);
    EXPECT_EQ(Dump(), before);

    const std::string second = (env->copy.dir / "b/solution.tp3").string();
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    const std::string a = ReadFile(first);
    const std::string b = ReadFile(second);
    EXPECT_NE(a, b); // the modification date moved on
    EXPECT_EQ(WithoutModificationDate(a), WithoutModificationDate(b));
    EXPECT_NE(b.find("<CREATION_DATE V=\"March 05, 2026\"/>"), std::string::npos);
    EXPECT_NE(b.find("<MODIFICATION_DATE V=\"April 09, 2026\"/>"), std::string::npos);
}

TEST_F(SolutionTest, TheSectionsAreWrittenInOrderAndTheSizeCountsComponentsConnectionsAndConfigurations) {
    BuildSample();
    const std::string path = (env->copy.dir / "order.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    const std::string text = ReadFile(path);
    std::size_t at = 0;
    for (const char* section : {"<VERSION_INFO", "<FILE_INFO", "<ENCRYPTION_INFO", "<SOLUTION_INFO",
                                "<SETTINGS_INFO", "<SHOPPING_INFO", "<CONFIGURATION_INFO"}) {
        // Each search starts where the previous section was found, so a section written too early
        // is not found and the assert names it.
        const std::size_t found = text.find(section, at);
        ASSERT_NE(found, std::string::npos) << section;
        at = found;
    }
    // Two racks, three rack members, the memory's own list is of options; two configurations;
    // three connections, one of them through a cable.
    std::smatch size;
    ASSERT_TRUE(std::regex_search(text, size, std::regex("SIZE=\"([0-9]+)\"")));
    std::size_t components = 0;
    // The space after the element name keeps out longer names that begin the same way, and p + 1
    // moves the search past the current match.
    for (std::size_t p = text.find("<COMPONENT "); p != std::string::npos;
         p = text.find("<COMPONENT ", p + 1))
        ++components;
    // The fixed part is 2 configurations, 3 connections and 1 more for the connection through a
    // cable. With 10 component elements in the text, for example, SIZE would have to be 16.
    EXPECT_EQ(std::stoul(size[1]), components + 2 + 3 + 1);
}

// Unlike the round trip above, nothing is loaded between the saves: the same document and file
// manager write the same path twice, on different days.
TEST_F(SolutionTest, TheCreationDateOfTheFirstSaveSurvivesLaterSaves) {
    BuildSample();
    const std::string path = (env->copy.dir / "dates.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    CFileManager::GetInstance()->SetSaved(true);
    TSLY::Platform::SetLocalToday(TSLY::Platform::LocalDay{2027, 1, 2});
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<CREATION_DATE V=\"March 05, 2026\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<MODIFICATION_DATE V=\"January 02, 2027\"/>"), std::string::npos);
}

} // namespace

namespace {

TEST_F(SolutionTest, AKitWithItsRackAndMembersComesBackWhole) {
    // Set before the kit is created, so creating, saving and loading all run at this level.
    TSLY::Services::Security::CSecurityCtr::GetInstance()->SetAccessLevel(2);
    IComponent* kit = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-KIT-R25S", 1, nullptr, true);
    ASSERT_NE(kit, nullptr);
    const int placed = static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetUnConfigured())
                           ->AddChild(kit, nullptr);
    // Either of these two results counts as placed. Any other one ends the test and is printed.
    ASSERT_TRUE(placed == 0 || placed == 7) << placed;
    document->GetUnConfigured()->SelectComponent(kit);
    const std::string before = Dump();
    const std::string path = (env->copy.dir / "kit.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    NewDocument();
    // A failed load does not end the test here, so the dump comparison still runs and shows what
    // differs.
    EXPECT_EQ(Load(path), CTp3::LOAD_DONE);
    EXPECT_EQ(Dump(), before);
}

} // namespace

namespace {

using TSLY::Domain::Component::CConnector;

// Returns the first connector of the cable's device with this global id, or null if there is none.
// The cable must have a device, as that is not checked.
CConnector* CableConnector(IComponent* cable, const std::string& key) {
    for (CConnector* connector : cable->GetDevice()->GetConnectorList())
        if (connector->GetGlobalId() == key)
            return connector;
    return nullptr;
}

// Asks the component pool rather than the document, so components that belong to no document count
// as well. Each comparison adds 0 or 1.
std::size_t CountLive(const std::string& gid) {
    TSLY::Domain::Component::ComponentList all;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
    std::size_t count = 0;
    for (const IComponent* component : all)
        count += component->GetGlobalId() == gid;
    return count;
}

TEST_F(SolutionTest, AYCableFeedingTwoSwitchesComesBackAsOneCable) {
    using TSLY::Domain::Connection::CConnectionSegment;
    using TSLY::Domain::Connection::CConnectionSnapshot;
    BuildSample();
    IComponent* rack = document->GetConfiguration()->GetSuite()->GetChildList()[1];
    IComponent* kvm1 = rack->GetChildList()[0];
    IComponent* pdu = rack->GetChildList()[1];
    ASSERT_EQ(pdu->GetGlobalId(), "G-PDU-L8");
    IComponent* kvm2 = Make("G-VK8");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(kvm2, nullptr),
              TSLY::Domain::Component::PLACE_DONE);
    // One ordered Y-cable: its plug in one outlet, a branch to each switch.
    IComponent* y = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateDependentObject(
        TSLY::Services::Database::CDatabase::GetInstance()->GetTCable("G-CBL-Y-C13-2M"), 1, nullptr, true, 0,
        nullptr);
    ASSERT_NE(y, nullptr);
    // Both passes use the same outlet, the same cable object and the same plug; only the switch
    // and the branch change. The first pass joins kvm1 through CN-E-C13Y1, the second kvm2 through
    // CN-E-C13Y2.
    for (const auto& [kvm, branch] : {std::pair{kvm1, "CN-E-C13Y1"}, std::pair{kvm2, "CN-E-C13Y2"}}) {
        CConnectionSnapshot snapshot;
        snapshot.SetName("POWER_CONNECTION");
        snapshot.SetEndComponent(1, pdu);
        snapshot.SetEndConnector(1, pdu->FindConnector("CN-PDU-L8-OUT3"));
        snapshot.SetEndComponent(2, kvm);
        snapshot.SetEndConnector(2, kvm->FindConnector("CN-VK8-PWR1"));
        snapshot.SetCableTemplate(y->GetTemplate());
        // The segment describes the way through the cable, in at the plug and out at this pass's
        // branch.
        snapshot.AddEndPathSegment(1, std::make_unique<CConnectionSegment>(y, CableConnector(y, "CN-E-C14"),
                                                                           CableConnector(y, branch)));
        ASSERT_NE(snapshot.GetEndConnector(1), nullptr);
        ASSERT_NE(snapshot.GetEndConnector(2), nullptr);
        ASSERT_NE(CableConnector(y, branch), nullptr) << branch;
        ASSERT_NE(CableConnector(y, "CN-E-C14"), nullptr);
        document->GetConfiguration()->AddConnection(&snapshot, false);
    }
    const std::string before = Dump();
    // Without this, the dump comparison below could pass even if the cable were absent from both
    // dumps.
    ASSERT_NE(before.find("G-CBL-Y-C13-2M"), std::string::npos);
    std::filesystem::create_directories(env->copy.dir / "a");
    std::filesystem::create_directories(env->copy.dir / "b");
    const std::string first = (env->copy.dir / "a/y.tp3").string();
    ASSERT_EQ(Save(first), TSLY::Document::STORAGE_DONE);

    NewDocument();
    CFileManager::DestroyInstance();
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE);
    EXPECT_EQ(Dump(), before);
    // A load that made one cable for each connection would give 2 here, and so would a cable left
    // over from the replaced document.
    EXPECT_EQ(CountLive("G-CBL-Y-C13-2M"), 1u);
    // The set holds addresses, so two connections sharing one cable leave one entry, two separate
    // cables leave two, and none at all leaves zero. The pool count alone would not show that the
    // connections really refer to the cable.
    std::set<const IComponent*> cables;
    for (const auto* connection : document->GetConfiguration()->GetConnectionList())
        if (connection->GetCable() && connection->GetCable()->GetGlobalId() == "G-CBL-Y-C13-2M")
            cables.insert(connection->GetCable());
    EXPECT_EQ(cables.size(), 1u);

    const std::string second = (env->copy.dir / "b/y.tp3").string();
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(WithoutModificationDate(ReadFile(first)), WithoutModificationDate(ReadFile(second)));
}

TEST_F(SolutionTest, ACableSupplierWhoseIdWasTakenIsFollowedUnderItsNewId) {
    BuildSample();
    IComponent* pdu = document->GetConfiguration()->GetSuite()->GetChildList()[1]->GetChildList()[1];
    IComponent* kvm = document->GetConfiguration()->GetSuite()->GetChildList()[1]->GetChildList()[0];
    ConnectByCable(pdu, "CN-PDU-L8-OUT1", kvm, "CN-VK8-PWR1", "G-CBA-C13C14-1M", kvm, "POWER_CONNECTION");
    // Kept as a plain number, because it is compared after the document that holds this switch has
    // been replaced.
    const int savedKvm = kvm->GetRunTimeID();
    const std::string first = (env->copy.dir / "supplier.tp3").string();
    ASSERT_EQ(Save(first), TSLY::Document::STORAGE_DONE);

    // Live components outside the document (as a copy for the clipboard is) hold every id the
    // file uses, so the loaded switch gets another one.
    NewDocument();
    // These must be made after the old document is replaced and before the load, so that they take
    // the ids first. Whether 30 are enough is checked by the id comparison after the load.
    for (int i = 0; i < 30; ++i)
        Make("G-VX110");
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE);
    // Gives the component at end 2 of the first power connection together with the connection's
    // owner id, or null and -2 if there is none. It reads the document anew on each call, so it
    // also serves after the second load.
    const auto supplier = [this]() -> std::pair<const IComponent*, int> {
        for (const auto* connection : document->GetConfiguration()->GetConnectionList())
            if (connection->GetName() == "POWER_CONNECTION")
                return {connection->GetComponent(2), connection->GetOwnerId()};
        return {nullptr, -2};
    };
    auto [loadedKvm, owner] = supplier();
    ASSERT_NE(loadedKvm, nullptr);
    ASSERT_EQ(loadedKvm->GetGlobalId(), "G-VK8");
    // Guards the test's own premise: had the switch kept its saved id, the owner check below would
    // pass without any id being translated.
    ASSERT_NE(loadedKvm->GetRunTimeID(), savedKvm) << "the id was not taken";
    // If the switch was saved as 12 and loaded as 45, the owner has to read 45; an owner still at
    // 12 would point at one of the components made above.
    EXPECT_EQ(owner, loadedKvm->GetRunTimeID());

    // Written again, the supplier is named by the id it has now.
    const std::string second = (env->copy.dir / "supplier2.tp3").string();
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    NewDocument();
    ASSERT_EQ(Load(second), CTp3::LOAD_DONE);
    std::tie(loadedKvm, owner) = supplier();
    ASSERT_NE(loadedKvm, nullptr);
    EXPECT_EQ(loadedKvm->GetGlobalId(), "G-VK8");
    // No new id is demanded this time, only that owner and switch agree, which shows that the
    // second file was written with matching ids.
    EXPECT_EQ(owner, loadedKvm->GetRunTimeID());
}

} // namespace
