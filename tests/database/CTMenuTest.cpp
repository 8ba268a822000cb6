// The catalogue tree: folders and parts from the country's Menu.xml, with the life cycle
// applied by date: withdrawn parts in generated folders, parts past their grace period left out.
#include "MiniCatalogue.h"
#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "foundation/CIni.h"
#include "platform/CompInfoFile.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;
using TSLY::Test::DateFromToday;
using TSLY::Test::PartRow;
using TSLY::Test::WriteMiniCatalogue;

namespace {

// Lists the direct children in tree order, folders and parts alike. A list that holds nothing but
// folder names therefore also shows that no part sits directly in that folder, while a part
// appears under its own name, such as "Part A2".
std::vector<std::string> Names(const CMenuEntry* folder) {
    std::vector<std::string> names;
    for (const auto& child : folder->GetChildList())
        names.push_back(child->GetName());
    return names;
}

// Looks at direct children and compares names byte by byte, and the first match wins. The parent
// is dereferenced at once and must not be null, so in nested calls the inner folder has to exist.
// A part with the wanted name is passed over because the cast to a folder fails.
const CMenuEntry* Folder(const CMenuEntry* parent, const std::string& name) {
    for (const auto& child : parent->GetChildList())
        if (auto* folder = dynamic_cast<const CMenuEntry*>(child.get()); folder && folder->GetName() == name)
            return folder;
    return nullptr;
}

// The index counts children of both kinds, so a folder standing before a part shifts the part's
// index. Null comes back both for an index past the end and for a child that is a folder.
const CComponentEntry* Part(const CMenuEntry* parent, std::size_t index) {
    return index < parent->GetChildList().size()
               ? dynamic_cast<const CComponentEntry*>(parent->GetChildList()[index].get())
               : nullptr;
}

// Folders are skipped and not entered. A generated withdrawn folder at the end of the list thus
// leaves the result unchanged, and its parts have to be asked for separately.
std::vector<std::string> PartIds(const CMenuEntry* folder) {
    std::vector<std::string> ids;
    for (const auto& child : folder->GetChildList())
        if (auto* part = dynamic_cast<const CComponentEntry*>(child.get()))
            ids.push_back(part->GetTemplate()->GetGlobalId());
    return ids;
}

// Searches depth first through the folder and its subfolders, so a false answer for the root means
// that the part is nowhere in the tree, neither offered nor withdrawn.
bool Holds(const CMenuEntry* folder, const std::string& gid) {
    for (const auto& child : folder->GetChildList()) {
        if (auto* part = dynamic_cast<const CComponentEntry*>(child.get());
            part && part->GetTemplate()->GetGlobalId() == gid)
            return true;
        // The recursion returns on a hit alone. A subfolder without the part lets the loop go on
        // to the next sibling instead of ending the search.
        if (auto* sub = dynamic_cast<const CMenuEntry*>(child.get()); sub && Holds(sub, gid))
            return true;
    }
    return false;
}

TEST(CatalogueMenu, TheBundledTreeOfEachCountry) {
    CatalogueTestEnv env;
    // Declaring the variable as std::string turns each literal into a string, so the comparisons
    // with "US" and "CA" below compare text and not pointers.
    for (const std::string country : {"US", "CA"}) {
        SCOPED_TRACE(country);
        ASSERT_TRUE(env.LoadDemo(country)) << env.LogText();
        // The root is fetched again after each load, so no entry of the first country's tree is
        // used while the second country is checked.
        const CMenuEntry* root = CatalogueTestEnv::Db()->GetFirst();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetDescription(), country == "US" ? "General Purpose catalogue, United States"
                                                          : "General Purpose catalogue, Canada");
        // The complete ordered list is compared, so it also shows that neither country gets a
        // generated withdrawn folder directly under the root: withdrawn parts stay within folders
        // such as Servers and Options.
        EXPECT_EQ(Names(root),
                  (std::vector<std::string>{"Servers", "Racks", "Power distribution", "Console", "Storage",
                                            "Tape", "Networking", "Options", "Cables and adapters", "Kits",
                                            "Software", "Services"}));
        // Servers keep their withdrawn parts in a last folder of their own, ordered as the tree.
        const CMenuEntry* servers = Folder(root, "Servers");
        ASSERT_NE(servers, nullptr);
        EXPECT_TRUE(servers->IsTop());
        EXPECT_TRUE(servers->IsDefault());
        EXPECT_EQ(Names(servers), (std::vector<std::string>{"VX rack servers", "VT tower servers",
                                                            "VX blade systems", "Withdrawn servers"}));
        EXPECT_EQ(PartIds(Folder(servers, "VT tower servers")),
                  (std::vector<std::string>{"G-VT150", "G-VT250"}));
        // The expected order is the menu's and not an alphabetical one: G-BX700 stands before
        // G-BL20 here, and in the software folder below the EN licence stands before the DE one.
        EXPECT_EQ(PartIds(Folder(servers, "VX blade systems")),
                  (std::vector<std::string>{"G-BX700", "G-BL20", "G-BXS10"}));
        const CMenuEntry* systems = Folder(Folder(root, "Software"), "Operating systems");
        ASSERT_NE(systems, nullptr);
        EXPECT_EQ(PartIds(systems), (std::vector<std::string>{"G-OS-LNX", "G-OSL-LNX-EN", "G-OSL-LNX-DE",
                                                              "G-OS-WSV", "G-OSL-WSV-EN"}));
        const CMenuEntry* withdrawn = Folder(servers, "Withdrawn servers");
        ASSERT_NE(withdrawn, nullptr);
        EXPECT_TRUE(withdrawn->IsWithdrawn());
        EXPECT_EQ(withdrawn->GetIconIndex(), 13);
        // The generated folder must point back to the folder it was hung under, just as a folder
        // read from the menu does.
        EXPECT_EQ(withdrawn->GetParent(), servers);
        const CMenuEntry* withdrawnRack = Folder(withdrawn, "Withdrawn VX rack servers");
        ASSERT_NE(withdrawnRack, nullptr);
        // GetTid gives a pointer that is null for a folder without a tid, so it is asserted before
        // it is dereferenced. The withdrawn copy carries the same kind of tid as an ordinary
        // folder.
        ASSERT_NE(withdrawnRack->GetTid(), nullptr);
        EXPECT_EQ(*withdrawnRack->GetTid(), "VXR");
        // G-VX440 is the part that differs by country: withdrawn in CA and offered in US. The
        // withdrawn and offered lists complement each other, 1 and 3 parts for US, 2 and 2 for CA,
        // so a part that got lost or was entered twice would show in one of them.
        const std::vector<std::string> withdrawnIds = country == "US"
                                                          ? std::vector<std::string>{"G-VX100"}
                                                          : std::vector<std::string>{"G-VX440", "G-VX100"};
        EXPECT_EQ(PartIds(withdrawnRack), withdrawnIds);
        // Index 0 is G-VX100 for US and G-VX440 for CA, and both must show picture 30. An offered
        // rack server shows picture 14, as the next test checks, so the picture depends on the
        // withdrawn state.
        EXPECT_EQ(Part(withdrawnRack, 0)->GetIconIndex(), 30);
        const std::vector<std::string> offeredIds =
            country == "US" ? std::vector<std::string>{"G-VX110", "G-VX220", "G-VX440"}
                            : std::vector<std::string>{"G-VX110", "G-VX220"};
        EXPECT_EQ(PartIds(Folder(servers, "VX rack servers")), offeredIds);

        // The disk withdrawn in 2019 is past its grace period; the one withdrawn by its flag stays.
        const CMenuEntry* options = Folder(root, "Options");
        ASSERT_NE(options, nullptr);
        // A generated folder is placed after the ordinary ones, so it has to be the last name in
        // the list.
        EXPECT_EQ(Names(options).back(), "Withdrawn options");
        EXPECT_EQ(PartIds(Folder(Folder(options, "Withdrawn options"), "Withdrawn disk drives")),
                  std::vector<std::string>{"G-HDD-300"});
        // The search starts at the root so that it covers the withdrawn folders too. A look at the
        // ordinary disk folder alone could not tell a part that was left out from one that was
        // merely moved.
        EXPECT_FALSE(Holds(root, "G-HDD-146"));
        EXPECT_TRUE(Holds(Folder(options, "Disk drives"), "G-SSD-480"));

        // Comparing the two truth values checks both directions in one line: the part must be
        // present for its own country and absent for the other.
        EXPECT_EQ(Holds(root, "G-SVC-RACKINT"), country == "US");
        EXPECT_EQ(Holds(root, "G-VD1U-US"), country == "US");
        EXPECT_EQ(Holds(root, "G-VD1U-CF"), country == "CA");
    }
}

TEST(CatalogueMenu, PartEntriesShowTheirTemplatesTexts) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    const CMenuEntry* root = CatalogueTestEnv::Db()->GetFirst();
    const CComponentEntry* server = Part(Folder(Folder(root, "Servers"), "VX rack servers"), 0);
    ASSERT_NE(server, nullptr);
    // Both sides are pointers, so this asks for the same object and not for equal contents: the
    // entry refers to the database's own template, and a change to that row is seen through the
    // entry.
    EXPECT_EQ(server->GetTemplate(), CatalogueTestEnv::Db()->GetTemplate("G-VX110"));
    EXPECT_EQ(server->GetPnType(), 1);
    EXPECT_EQ(server->GetPartNumberText(), "VX110-A1");
    EXPECT_EQ(server->GetDescriptionText(), "VX110 1U rack server, 2 sockets, 8 DIMM slots, 4 drive bays");
    // For a part the name is the description text, while GetDescription, which holds the text of a
    // folder or the root, stays empty. Code that walks the tree has to pick the accessor that
    // suits the kind of entry.
    EXPECT_EQ(server->GetName(), server->GetDescriptionText());
    EXPECT_EQ(server->GetIconIndex(), 14);
    EXPECT_TRUE(server->GetDescription().empty());
    // Cables name their orderable part number.
    const CComponentEntry* cable = Part(Folder(Folder(root, "Cables and adapters"), "Power cables"), 0);
    ASSERT_NE(cable, nullptr);
    // Type 0 stands for a number taken from a field other than the two with a type of their own.
    // The server above has type 1, the one a key without a pnType gets.
    EXPECT_EQ(cable->GetPnType(), 0);
    EXPECT_EQ(cable->GetPartNumberText(), "PC1314-20");

    // The auto-connect settings find folders by their key text among the top folders.
    CBaseEntry* power = root->FindTopChild("power");
    ASSERT_NE(power, nullptr);
    // The search text "power" differs from the folder's display name, which shows that
    // FindTopChild does not match on the name that GetName returns.
    EXPECT_EQ(power->GetName(), "Power distribution");
    EXPECT_EQ(root->FindTopChild("POWER_LV"), nullptr);
    EXPECT_EQ(dynamic_cast<CMenuEntry*>(power)->FindTopChild("POWER_LV"), nullptr)
        << "a folder without the top flag is no top child";
}

// Walks the limits of a grace period of 90 days. A3, dated today, is still offered; W1, one day
// past, is withdrawn; W3, at 90 days, is the last one kept; D1, at 91 days, is left out. Dates
// near a limit are computed from today, so the test does not age.
TEST(CatalogueMenu, TheLifeCycleFollowsTheWithdrawalDate) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env,
        PartRow("A1") + PartRow("A2", "TRUE") + PartRow("A3", "true", DateFromToday(0)) +
            PartRow("A4", "true", "20991231") + PartRow("W1", "true", DateFromToday(-1)) +
            PartRow("W2", "false") + PartRow("W3", "true", DateFromToday(-90)) +
            PartRow("D1", "true", DateFromToday(-91)) + PartRow("D2", "true", "20190630") +
            "<ROW><gid>S1</gid><pn></pn><active>true</active></ROW>",
        "<MENU displayText=\"Parts\" description=\"PARTS\" iconIdx=\"1\" withdrawnParent=\"true\">"
        "<ENTRY_ID file=\"Parts\"><KEY v=\"A1\"/><KEY v=\"W1\"/><KEY v=\"A2\"/><KEY v=\"D1\"/>"
        "<KEY v=\"A3\"/><KEY v=\"W2\"/><KEY v=\"A4\"/><KEY v=\"W3\"/><KEY v=\"D2\"/><KEY v=\"S1\"/>"
        "<KEY v=\"NOPE\"/></ENTRY_ID></MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    const CMenuEntry* parts = Folder(db->GetFirst(), "Parts");
    ASSERT_NE(parts, nullptr);
    // The keys come mixed in the menu as A1, W1, A2, D1, A3, W2, A4, W3, D2, S1, NOPE. Both result
    // lists must keep that order after sorting the parts by state. S1 and NOPE appear in neither
    // list, and they do not make the load fail.
    EXPECT_EQ(PartIds(parts), (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
    const CMenuEntry* withdrawn = Folder(parts, "Parts");
    ASSERT_NE(withdrawn, nullptr) << "the withdrawn folder is named after the folder";
    EXPECT_TRUE(withdrawn->IsWithdrawn());
    EXPECT_EQ(PartIds(withdrawn), (std::vector<std::string>{"W1", "W2", "W3"}));
    // The part whose date has passed is withdrawn in memory for every later reader.
    EXPECT_EQ(db->GetTemplate("W1")->GetValue("active"), "false");
    // Two parts of one table differ in picture by state alone: 6 for the withdrawn W1 and 5 for
    // the offered A1.
    EXPECT_EQ(Part(withdrawn, 0)->GetIconIndex(), 6);
    EXPECT_EQ(Part(parts, 0)->GetIconIndex(), 5);
    EXPECT_TRUE(db->IsComponentWithdrawn(db->GetTemplate("W1")));
    EXPECT_FALSE(db->IsComponentWithdrawn(db->GetTemplate("A2")));
    EXPECT_FALSE(db->IsComponentDropped(db->GetTemplate("W3")));
    // A null template counts as not dropped, as the next test checks. The true answer for D1
    // therefore also shows that its row can still be looked up in the database although the tree
    // has no entry for it.
    EXPECT_TRUE(db->IsComponentDropped(db->GetTemplate("D1")));
    EXPECT_FALSE(env.Logged("NOPE"));
}

// No catalogue is loaded here: judging a date needs nothing but the date and the settings. A date
// that is neither active nor removed is withdrawn but still shown, which holds from 1 to 90 days
// back. No case is active and removed at once.
TEST(CatalogueMenu, DatesCompareWithTheGracePeriodOfTheSettings) {
    CatalogueTestEnv env;
    CDatabase* db = CatalogueTestEnv::Db();
    struct Case {
        std::string date;
        bool active;
        bool removed;
    };
    for (const Case& c : std::vector<Case>{{"", true, false},
                                           {"20991231", true, false},
                                           {"20190630", false, true},
                                           {DateFromToday(0), true, false},
                                           {DateFromToday(-1), false, false},
                                           {DateFromToday(-90), false, false},
                                           {DateFromToday(-91), false, true}}) {
        EXPECT_EQ(db->IsComponentActive(c.date), c.active) << c.date;
        EXPECT_EQ(db->IsComponentRemoved(c.date), c.removed) << c.date;
    }
    // The two questions answer differently for null: no template counts as withdrawn, yet not as
    // dropped. A caller that asks just one of them must know which answer it gets.
    EXPECT_TRUE(db->IsComponentWithdrawn(nullptr));
    EXPECT_FALSE(db->IsComponentDropped(nullptr));

    // The grace period is read once per service.
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    ini->SetValue("database_ini", "DAYS_FOR_DISABLE", "10");
    // The service has already judged dates with 90 days, so the new setting of 10 must not change
    // its answers halfway. The value is taken up when a new service is created.
    EXPECT_EQ(db->GetDaysForDisable(), 90);
    CDatabase::Destroy();
    // The pointer has to be fetched again, because the one held so far belongs to the service that
    // was just destroyed.
    db = CatalogueTestEnv::Db();
    EXPECT_EQ(db->GetDaysForDisable(), 10);
    // With 10 days the limit moves along: 10 days back is the last date kept and 11 days back is
    // the first one removed, the same inclusive limit as with 90.
    EXPECT_TRUE(db->IsComponentRemoved(DateFromToday(-11)));
    EXPECT_FALSE(db->IsComponentRemoved(DateFromToday(-10)));
    // The 10 is taken away again, and a new service must go back to 90.
    ini->SetValue("database_ini", "DAYS_FOR_DISABLE", "");
    CDatabase::Destroy();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetDaysForDisable(), 90);
}

// No folder here asks to hold its withdrawn parts itself, so they climb to one generated folder
// under the root, and the folders they passed are rebuilt inside it. W2 moves from Top, Mid, Low
// to "Old top", Mid, "Old low". The second entry names its table "PARTS" and still finds Parts, so
// letter case does not count there.
TEST(CatalogueMenu, WithdrawnFoldersMirrorTheFoldersUpToTheRoot) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, PartRow("A1") + PartRow("W1", "false") + PartRow("W2", "false"),
        "<MENU displayText=\"Top\" description=\"TOP\" iconIdx=\"1\" withdrawnDescription=\"Old top\" "
        "withdrawnIconIdx=\"9\" tid=\"T1\">"
        "  <MENU displayText=\"Mid\" description=\"MID\" iconIdx=\"2\">"
        "    <MENU displayText=\"Low\" description=\"LOW\" iconIdx=\"3\" withdrawnDescription=\"Old low\">"
        "      <ENTRY_ID file=\"Parts\"><KEY v=\"W2\"/></ENTRY_ID>"
        "    </MENU>"
        "  </MENU>"
        "</MENU>"
        "<MENU displayText=\"Later\" description=\"LATER\" iconIdx=\"4\">"
        "  <ENTRY_ID file=\"PARTS\"><KEY v=\"A1\"/><KEY v=\"W1\"/></ENTRY_ID>"
        "</MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    const CMenuEntry* root = CatalogueTestEnv::Db()->GetFirst();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "United States");
    // The folders left without parts are gone; the ordinary folder precedes the generated one.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"Later", ""}));
    const CMenuEntry* rootWithdrawn = Folder(root, "");
    ASSERT_NE(rootWithdrawn, nullptr);
    EXPECT_TRUE(rootWithdrawn->IsWithdrawn());
    EXPECT_EQ(rootWithdrawn->GetIconIndex(), 0);
    // A mirrored folder takes its withdrawnDescription as its name when it has one and otherwise
    // keeps its display text, as "Later" does. The mirrored folders follow the menu's order.
    EXPECT_EQ(Names(rootWithdrawn), (std::vector<std::string>{"Old top", "Later"}));
    const CMenuEntry* top = Folder(rootWithdrawn, "Old top");
    // The picture follows the same rule as the name: Top gives a withdrawnIconIdx of 9, which
    // replaces its 1, while Mid gives none and keeps its 2.
    EXPECT_EQ(top->GetIconIndex(), 9);
    ASSERT_NE(top->GetTid(), nullptr);
    EXPECT_EQ(*top->GetTid(), "T1");
    const CMenuEntry* mid = Folder(top, "Mid");
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->GetIconIndex(), 2);
    // A folder without a tid must yield null and not a pointer to some text, since readers tell
    // the two apart by the pointer.
    EXPECT_EQ(mid->GetTid(), nullptr);
    const CMenuEntry* low = Folder(mid, "Old low");
    ASSERT_NE(low, nullptr);
    // The parent has to be the mirrored Mid, not the folder that was read from the menu, which is
    // gone from the tree once it has no parts left.
    EXPECT_EQ(low->GetParent(), mid);
    EXPECT_EQ(PartIds(low), std::vector<std::string>{"W2"});
    // Two folders named "Later" exist, one under the generated folder and one under the root. The
    // parent passed in decides which one is meant, so the part lists show that A1 and W1 were
    // separated.
    EXPECT_EQ(PartIds(Folder(rootWithdrawn, "Later")), std::vector<std::string>{"W1"});
    EXPECT_EQ(PartIds(Folder(root, "Later")), std::vector<std::string>{"A1"});
}

// W1 sits in a folder with withdrawnHide, so that folder gets no mirror and W1 goes straight into
// the generated folder of Shelf. The flag withdrawnParent is written "TRUE" here and "true"
// elsewhere, and both keep the generated folder in Shelf instead of sending it up to the root.
TEST(CatalogueMenu, HiddenFoldersPassTheirPartsToTheSharedFolderAbove) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, PartRow("A1") + PartRow("A2") + PartRow("W1", "false") + PartRow("W2", "false"),
        "<MENU displayText=\"Shelf\" description=\"SHELF\" iconIdx=\"1\" withdrawnParent=\"TRUE\" "
        "withdrawnDescription=\"Old shelf\">"
        "  <MENU displayText=\"Hidden\" description=\"HID\" iconIdx=\"2\" withdrawnHide=\"true\">"
        "    <ENTRY_ID file=\"Parts\"><KEY v=\"A1\"/><KEY v=\"W1\"/></ENTRY_ID>"
        "  </MENU>"
        "  <ENTRY_ID file=\"Parts\"><KEY v=\"W2\"/><KEY v=\"A2\"/></ENTRY_ID>"
        "</MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    const CMenuEntry* shelf = Folder(CatalogueTestEnv::Db()->GetFirst(), "Shelf");
    ASSERT_NE(shelf, nullptr);
    // Parts placed directly in a folder stand in the same list as its subfolders, which is why
    // "Part A2" appears between them. The generated folder still comes last.
    EXPECT_EQ(Names(shelf), (std::vector<std::string>{"Hidden", "Part A2", "Old shelf"}));
    EXPECT_EQ(PartIds(Folder(shelf, "Hidden")), std::vector<std::string>{"A1"});
    // W1 precedes W2 because the hidden folder stands before the direct entry in the menu. The
    // order of reading is kept although the parts come from different levels.
    EXPECT_EQ(PartIds(Folder(shelf, "Old shelf")), (std::vector<std::string>{"W1", "W2"}));
}

// Six keys give five entries. The type number goes by the exact word: "sbbpn" gives 2, but "SBBPN"
// gives 0 even though A2 has a value under that name. The file attribute has blanks around the
// table's name and still finds the table.
TEST(CatalogueMenu, ThePartNumberFieldOfAKey) {
    CatalogueTestEnv env;
    // Values are read under the name the row stores them with, letter case included.
    WriteMiniCatalogue(
        env,
        PartRow("A1", "true", "", "<sbbpn>SB1</sbbpn><optpn>OP1</optpn>") +
            PartRow("A2", "true", "", "<SBBPN>SB2</SBBPN>"),
        "<MENU displayText=\"Parts\" description=\"PARTS\" iconIdx=\"1\"><ENTRY_ID file=\" Parts \">"
        "<KEY v=\"A1\"/><KEY v=\"A1\" pnType=\"sbbpn\"/><KEY v=\"A2\" pnType=\"SBBPN\"/>"
        "<KEY v=\"A1\" pnType=\"optpn\"/><KEY v=\"A1\" pnType=\"\"/><KEY v=\"A1\" pnType=\"SBBPN\"/>"
        "</ENTRY_ID></MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    const CMenuEntry* parts = Folder(CatalogueTestEnv::Db()->GetFirst(), "Parts");
    ASSERT_NE(parts, nullptr);
    // Stops the test unless there are five children, because the loop below dereferences the
    // result of Part for each index without a null check.
    ASSERT_EQ(parts->GetChildList().size(), 5u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "PN-A1"}, {2, "SB1"}, {0, "SB2"}, {0, "OP1"}, {1, "PN-A1"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Part(parts, i)->GetPnType(), expected[i].first) << i;
        EXPECT_EQ(Part(parts, i)->GetPartNumberText(), expected[i].second) << i;
    }
    // A1 has no value under the capital name: its key is skipped.
    EXPECT_EQ(PartIds(parts), (std::vector<std::string>{"A1", "A1", "A2", "A1", "A1"}));
}

TEST(CatalogueMenu, PartTextsWithAndWithoutTheUsersOwnDescriptions) {
    // What one key should show. The entries stand in the order of the keys in the menu, so the
    // position in the list links an expectation to its part.
    struct Expected {
        int pnType;
        std::string partNumber;
        std::string name;
        std::string description;
    };
    // With a table of custom prices the tree shows the part's name (the user's own description
    // when there is one) and the usual part number unless the key names "pn" or "sbbpn";
    // without one, the catalogue's description and the number of the key's field.
    const std::vector<std::pair<bool, std::vector<Expected>>> cases = {
        {true,
         {{1, "PN-A1", "Part A1", "Part A1"},
          {2, "SBB-SB1", "Part A1", "Part A1"},
          {0, "PN-A1", "Part A1", "Part A1"},
          {1, "PN-X1", "Express Part X1", "Express Part X1"},
          {1, "PN-C1", "My C1", "My C1"}}},
        {false,
         {{1, "PN-A1", "Part A1", "Part A1"},
          {2, "SB1", "Part A1", "Part A1"},
          {0, "OP1", "Part A1", "Part A1"},
          {1, "PN-X1", "Express Part X1", "Part X1"},
          {1, "PN-C1", "Part C1", "Part C1"}}},
    };
    for (const auto& [custom, expected] : cases) {
        SCOPED_TRACE(custom ? "custom prices" : "no custom prices");
        CatalogueTestEnv env;
        WriteMiniCatalogue(
            env, "",
            "<MENU displayText=\"Parts\" description=\"PARTS\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
            "<KEY v=\"A1\"/><KEY v=\"A1\" pnType=\"sbbpn\"/><KEY v=\"A1\" pnType=\"optpn\"/>"
            "<KEY v=\"X1\"/><KEY v=\"C1\"/></ENTRY_ID></MENU>");
        // Takes the place of the plain parts table, which has no xprs field, and so must be
        // written after the mini catalogue and before the load.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table("Parts", "CTComponent", TSLY::Test::PartsDdl(TSLY::Test::Field("xprs")),
                                    PartRow("A1", "true", "", "<sbbpn>SB1</sbbpn><optpn>OP1</optpn>") +
                                        PartRow("X1", "true", "", "<xprs>true</xprs>") + PartRow("C1")));
        if (custom) {
            // The index is given as a whole, so Family and Parts are listed again beside the new
            // table. Without the line for CustomPrices the case would not differ from the one
            // without custom prices.
            env.WriteIndex(
                "<Table name=\"Family.xml\" type=\"family\" linkField=\"\" globalIndexField=\"\"/>\n"
                "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
                "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" "
                "globalIndexField=\"\"/>\n");
            // The row is tied to its part by the part number, PN-C1, and not by the global id, C1.
            // Of the three parts it therefore changes the texts of C1 alone.
            env.WriteMini("Database/US/CustomPrices.xml",
                          CatalogueTestEnv::Table("CustomPrices", "CTXmlBase",
                                                  TSLY::Test::Field("cgid", "varchar", "") +
                                                      TSLY::Test::Field("desc") +
                                                      "<KEY name=\"pKey\" keyField=\"cgid\" type=\"unique\" "
                                                      "priority=\"primary\"/>",
                                                  "<ROW><cgid>PN-C1</cgid><desc>My C1</desc></ROW>"));
        }
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        const CMenuEntry* parts = Folder(CatalogueTestEnv::Db()->GetFirst(), "Parts");
        ASSERT_NE(parts, nullptr);
        ASSERT_EQ(parts->GetChildList().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const CComponentEntry* part = Part(parts, i);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetPnType(), expected[i].pnType);
            EXPECT_EQ(part->GetPartNumberText(), expected[i].partNumber);
            EXPECT_EQ(part->GetName(), expected[i].name);
            EXPECT_EQ(part->GetDescriptionText(), expected[i].description);
        }
    }
}

TEST(CatalogueMenu, EveryWithdrawalDateIsJudgedWhateverTheOrderOfTheParts) {
    // Days from today, in no order: today and later are offered, up to the grace period of 90
    // days withdrawn, before it left out. Answers for earlier dates must not leak to later ones.
    const std::vector<int> days = {-30, 5, -95, -1, 0, -91, 200, -90, -2, -120, 1, -89, -60, -100, 3, -91, 0};
    std::string rows;
    std::string keys;
    std::vector<std::string> offered;
    std::vector<std::string> withdrawn;
    // Works out the expected lists from the day offsets alone, in the order of the keys. P0 at -30
    // is withdrawn, P1 at 5 is offered, and P2 at -95 goes into neither list. Of the 17 parts 6
    // are offered, 6 withdrawn and 5 left out.
    for (std::size_t i = 0; i < days.size(); ++i) {
        const std::string gid = "P" + std::to_string(i);
        rows += PartRow(gid, "true", DateFromToday(days[i]));
        keys += "<KEY v=\"" + gid + "\"/>";
        if (days[i] >= 0)
            offered.push_back(gid);
        else if (days[i] >= -90)
            withdrawn.push_back(gid);
    }
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, rows,
        "<MENU displayText=\"Parts\" description=\"PARTS\" iconIdx=\"1\" withdrawnParent=\"true\">"
        "<ENTRY_ID file=\"Parts\">" +
            keys + "</ENTRY_ID></MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    const CMenuEntry* parts = Folder(CatalogueTestEnv::Db()->GetFirst(), "Parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(PartIds(parts), offered);
    const CMenuEntry* old = Folder(parts, "Parts");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(PartIds(old), withdrawn);
    for (std::size_t i = 0; i < Names(old).size(); ++i)
        EXPECT_EQ(Part(old, i)->GetIconIndex(), 6) << i;
}

// The folder has one key that names no row, one key without a value and an empty subfolder. The
// load must still succeed, and with no part left both folders go, while the root stays so that
// GetFirst never yields null for a loaded tree.
TEST(CatalogueMenu, AnEmptyTreeKeepsItsRoot) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, PartRow("A1"),
        "<MENU displayText=\"Empty\" description=\"E\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
        "<KEY v=\"NOPE\"/><KEY/></ENTRY_ID><MENU displayText=\"Inner\" iconIdx=\"2\"/></MENU>");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    ASSERT_NE(CatalogueTestEnv::Db()->GetFirst(), nullptr);
    EXPECT_FALSE(CatalogueTestEnv::Db()->GetFirst()->HasChildren());
}

TEST(CatalogueMenu, KeysMissingFromTheTableAreLoggedOnlyForDumps) {
    for (const bool dump : {false, true}) {
        CatalogueTestEnv env;
        // The flag is set before the load, since the keys are looked up and the warning is written
        // while the menu is read. The load succeeds with either value; the flag changes the log
        // alone.
        TSLY::Services::INIManager::CIni::GetInstance()->SetValue("TSLY_ini", "DUMP",
                                                                  dump ? "TRUE" : "false");
        WriteMiniCatalogue(env, PartRow("A1"),
                           "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
                           "<KEY v=\"A1\"/><KEY v=\"NOPE\"/></ENTRY_ID></MENU>");
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        EXPECT_EQ(env.Logged("Warning: CTMenu::AddEntry record [NOPE] not found in table Parts"), dump);
    }
}

// One menu that must fail: a label for the trace, the content under the root, the attributes of
// the root element, and the log line that names the cause.
struct Broken {
    const char* name;
    std::string menu;
    std::string attributes;
    const char* logged;
};

TEST(CatalogueMenu, AMenuThatCannotBeReadFailsTheLoad) {
    // Complete root attributes, shared by the cases whose fault lies in the menu's content. The
    // first case leaves out the voltage instead, so each case has a single cause of failure.
    const std::string valid = "description=\"Mini\" iconIdx=\"0\" voltage=\"LV\"";
    const std::vector<Broken> cases = {
        {"no voltage", "", "description=\"Mini\" iconIdx=\"0\"",
         "Error: CTMenu:startElement Error retrieving voltage/iconID from main menu."},
        {"folder without picture", "<MENU displayText=\"Parts\" description=\"PARTS\"/>", valid,
         "Error: CTMenu::ProcessMenuEntry iconID does not exist for menu PARTS[Parts]"},
        {"key outside an entry", "<MENU displayText=\"P\" iconIdx=\"1\"><KEY v=\"A1\"/></MENU>", valid,
         "Error: CTMenu::AddEntry key found without entry parent."},
        {"unknown table", "<MENU displayText=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Nope\"/></MENU>", valid,
         "Error: CTMenu::ProcessEntry table Nope was not found."},
        {"entry without table", "<MENU displayText=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"  \"/></MENU>", valid,
         "Error: CTMenu::ProcessEntry entry without file attribute."},
        {"row that is no part",
         "<MENU displayText=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Plain\"><KEY "
         "v=\"PLAIN-1\"/></ENTRY_ID></MENU>",
         valid, "Error: CTMenu::AddEntry record [PLAIN-1] is not CTComponent in table Plain"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueTestEnv env;
        WriteMiniCatalogue(env, PartRow("A1"));
        // A grammar that lets the loader see what the bundled one would refuse.
        env.WriteLaxGrammar("LaxMenu.xsd", "DATABASE");
        // Replaces the menu with the damaged one and ties it to the lax grammar. With the strict
        // grammar the load could end at the schema check, and the loader's own messages would not
        // be reached.
        env.WriteMenu("US", c.menu, c.attributes, "LaxMenu.xsd");
        EXPECT_FALSE(env.LoadMini());
        // The specific message shows that the load failed for the intended reason; the general
        // closing line alone would be satisfied by a failure of another kind.
        EXPECT_TRUE(env.Logged(c.logged)) << env.LogText();
        EXPECT_TRUE(env.Logged("Loading database end with error."));
    }
}

TEST(CatalogueMenu, TheMenuGrammarAndFileAreRequired) {
    const std::vector<std::pair<const char*, std::function<void(const CatalogueTestEnv&)>>> cases = {
        {"grammar refuses the root without voltage",
         [](const CatalogueTestEnv& env) { env.WriteMenu("US", "", "iconIdx=\"0\""); }},
        {"no grammar",
         [](const CatalogueTestEnv& env) {
             // The root has both attributes the loader asks for, so the failure comes from the
             // file naming no grammar and not from its content.
             env.WriteMini("Database/US/Menu.xml", "<DATABASE voltage=\"LV\" iconIdx=\"0\"/>");
         }},
        {"no menu",
         [](const CatalogueTestEnv& env) { std::filesystem::remove(env.Mini() + "Database/US/Menu.xml"); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        CatalogueTestEnv env;
        WriteMiniCatalogue(env, PartRow("A1"));
        // The damage is done to a complete catalogue just before the load, so the one change made
        // by the case is what makes the load fail.
        damage(env);
        EXPECT_FALSE(env.LoadMini());
        EXPECT_TRUE(env.Logged("Loading database end with error.")) << env.LogText();
    }
}

TEST(CatalogueMenu, TheMenuFileIsFoundInAnyLetterCase) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(env, PartRow("A1"),
                       "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
                       "<KEY v=\"A1\"/></ENTRY_ID></MENU>");
    // Changes the case of both the name and the extension. On a file system that tells letter case
    // apart, opening the usual name would fail, so the loader has to search for the file.
    std::filesystem::rename(env.Mini() + "Database/US/Menu.xml", env.Mini() + "Database/US/menu.XML");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    EXPECT_EQ(Names(CatalogueTestEnv::Db()->GetFirst()), std::vector<std::string>{"P"});
}

TEST(CatalogueMenu, TheComponentInformationFileListsThePartsOfTheTree) {
    CatalogueTestEnv env;
    const std::string sizes = "<h>43</h><w>440</w>";
    WriteMiniCatalogue(env, PartRow("A1") + PartRow("W1", "false"),
                       "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\" withdrawnParent=\"true\">"
                       "<ENTRY_ID file=\"Parts\"><KEY v=\"W1\"/><KEY v=\"A1\"/></ENTRY_ID></MENU>");
    // This table adds the size fields h and w and replaces the plain one, so it is written after
    // the mini catalogue. A1 fills both fields and W1 neither, which covers present and absent
    // values in one run.
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table(
                      "Parts", "CTComponent",
                      TSLY::Test::PartsDdl(TSLY::Test::Field("h", "float") + TSLY::Test::Field("w", "float")),
                      PartRow("A1", "true", "", sizes) + PartRow("W1", "false")));
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    const std::string file = (env.copy.dir / "compinfo.txt").string();
    TSLY::Platform::SetCompInfoPath(file);
    CatalogueTestEnv::Db()->LogComponentInformation();
    // The path is set through the platform code and not through the environment, so it is put back
    // here and does not carry over to tests that run later.
    TSLY::Platform::SetCompInfoPath("");
    // Neither part has a weight, a centre of gravity or an extension, so both blocks end in the
    // same zeros. The numbers are written with four decimals, as in 43.0000.
    const std::string tail =
        "\nWeight: 0.0000\n\nCoGx: 0.0000\nCoGy: 0.0000\nCoGz: 0.0000\n\nForward Extension: 0.0000\n\n";
    // The tree's order: the offered part, then the withdrawn folder's.
    EXPECT_EQ(TSLY::Test::ReadFile(file),
              "\n\nPN-A1 Part A1\n\nHeight: 43.0000\nWidth: 440.0000\nDepth: 0.0000\n" + tail +
                  "\n\nPN-W1 Part W1\n\nHeight: 0.0000\nWidth: 0.0000\nDepth: 0.0000\n" + tail);
}

// A part's three texts share one block: changing one keeps the others, whichever way the entry
// was made, and a description is the name's until one of its own differs from it.
TEST(CatalogueMenu, APartEntryKeepsEachOfItsTexts) {
    // 300 characters exceed what a single byte can count, so a length cut to one byte would show
    // up as a shortened or shifted text.
    const std::string longName(300, 'n');
    // Three ways to make the same entry: without texts, with a description equal to the name, and
    // through Make. In each the description must count as the name's, so the checks below are the
    // same for the three.
    const std::vector<std::function<std::unique_ptr<CComponentEntry>()>> makers = {
        [&] { return std::make_unique<CComponentEntry>(nullptr, longName, 4); },
        [&] { return std::make_unique<CComponentEntry>(nullptr, longName, 4, "", longName); },
        [&] { return CComponentEntry::Make(nullptr, longName, 4, "", longName); },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        // The entry is held and destroyed through its base type, as the tree's child lists are
        // read through the base as well. The cast back is valid because each maker creates a
        // CComponentEntry.
        std::unique_ptr<CBaseEntry> held = makers[i]();
        auto* part = static_cast<CComponentEntry*>(held.get());
        EXPECT_EQ(part->GetIconIndex(), 4);
        EXPECT_EQ(part->GetPartNumberText(), "");
        EXPECT_EQ(part->GetDescriptionText(), longName);
        part->SetPartNumberText("PN-1");
        part->SetDescriptionText("");
        EXPECT_EQ(part->GetDescriptionText(), ""); // its own, though empty
        // The new number is one character longer than the old one, so the texts cannot simply stay
        // where they are. The empty description has to survive this and must not turn back into
        // the name.
        part->SetPartNumberText("PN-22");
        EXPECT_EQ(part->GetDescriptionText(), "");
        part->SetDescriptionText("Own");
        part->SetDescriptionText(longName); // the name's again
        // Changing the number once more, after the description went from its own text back to the
        // name's, shows that no trace of "Own" is left in the shared block.
        part->SetPartNumberText("PN-333");
        EXPECT_EQ(part->GetName(), longName);
        EXPECT_EQ(part->GetPartNumberText(), "PN-333");
        EXPECT_EQ(part->GetDescriptionText(), longName);
    }
    // Made with all its texts at once, and with none.
    const auto whole = CComponentEntry::Make(nullptr, "Name", 1, "PN", "Text");
    // Joining the three texts checks their limits in one step: a character that slipped from one
    // text into the next or got lost would change the result, unless it merely moved across a
    // limit.
    EXPECT_EQ(whole->GetName() + whole->GetPartNumberText() + whole->GetDescriptionText(), "NamePNText");
    const auto empty = CComponentEntry::Make(nullptr, "", 0, "", "");
    EXPECT_EQ(empty->GetName() + empty->GetPartNumberText() + empty->GetDescriptionText(), "");
}

} // namespace
