// The document's commands: when they are enabled or checked, what a load result tells the user
// and leaves behind, Copy and Paste, and the settings they touch.
#include "ClipboardTestEnv.h"

#include "database/CMenuEntry.h"
#include "document/CDocumentCommands.h"
#include "document/IDocumentDialogs.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/SpaceGeometry.h"
#include "foundation/CIni.h"
#include "platform/BusyNotice.h"
#include "platform/FileChooser.h"
#include "platform/ProgramExit.h"

#include <optional>
#include <utility>

using namespace TSLY::Test;
using namespace TSLY::Document;
using TSLY::Services::INIManager::CIni;

namespace {

// Runs the commands on the fixture's document without any dialogs; tests that need dialogs build a
// second CDocumentCommands on the same document. Both then act on the same state, and the observer
// hears the hints of either.
class CommandsTest : public ClipboardTest {
protected:
    void SetUp() override {
        ClipboardTest::SetUp();
        commands = std::make_unique<CDocumentCommands>(*document, nullptr);
        document->AddObserver(&observer);
    }
    void TearDown() override {
        // The observer and the commands are detached while the document still exists, since the
        // base TearDown comes last.
        document->RemoveObserver(&observer);
        commands.reset();
        ClipboardTest::TearDown();
    }
    struct Hints : TSLY::Document::IDocumentObserver {
        // Hints are kept in order with repeats, so a test can check the exact sequence; tests
        // clear the list first when earlier setup would add to it.
        void OnUpdate(long hint, void*) override { hints.push_back(hint); }
        std::vector<long> hints;
    };
    bool Enabled(int command) const { return commands->GetState(command).enabled; }

    std::unique_ptr<CDocumentCommands> commands;
    Hints observer;
};

TEST_F(CommandsTest, CopyAndPasteAreEnabledOnlyWhenTheyCanWork) {
    EXPECT_FALSE(Enabled(ID_EDIT_COPY)) << "nothing selected";
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    Suite()->SelectComponent(server);
    // The selection is held in three places: the suite's current component, the active area and
    // the configuration's selected component. Setting all three makes the server the thing to
    // copy, so the refusals below come from its flags.
    document->GetConfiguration()->SetActiveArea(Suite());
    document->GetConfiguration()->SetSelected(server);
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    // Each flag is raised alone and lowered again, so that each refusal has one possible cause.
    server->SetAssociated(true);
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    server->SetAssociated(false);
    server->SetKitMember(true);
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    server->SetKitMember(false);

    // Text on the clipboard is not enough; the document must also have made a copy itself. After
    // OnCopy both conditions hold, and emptying the clipboard turns Paste off again.
    clipboard.content = "a payload another instance put there";
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE)) << "this document copied nothing yet";
    commands->OnCopy();
    EXPECT_TRUE(document->IsCopied());
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    clipboard.content.reset();
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(CommandsTest, CopyOfAnAreaCopiesNothingAndARefusedClipboardLeavesPasteOff) {
    // The active area is set but no component is selected, so OnCopy must stop before it writes
    // anything.
    document->GetConfiguration()->SetActiveArea(Suite());
    commands->OnCopy();
    EXPECT_FALSE(document->IsCopied());
    EXPECT_EQ(clipboard.writes, 0);

    IComponent* server = AddServer(AddRack(), "G-VX220");
    Suite()->SelectComponent(server);
    // This time a server is selected, so the refused write is what keeps the document from
    // counting as copied.
    clipboard.refuse = true;
    commands->OnCopy();
    EXPECT_FALSE(document->IsCopied());
}

TEST_F(CommandsTest, SolutionIsEnabledOnlyWhenEveryAreaAndTheCartAreEmpty) {
    // Solutions take consecutive command ids from ID_SOLUTION_FIRST, so first + 1 would be a
    // second solution.
    const int first = ID_SOLUTION_FIRST;
    EXPECT_TRUE(Enabled(first));
    EXPECT_TRUE(commands->GetState(first).checked);
    EXPECT_FALSE(Enabled(first + 1)) << "no second solution";

    // Work in a workspace that is not the current one.
    AddRack();
    // The rack stays in the configuration at position 0 while a new, empty one becomes current. A
    // check of the current configuration alone would therefore wrongly offer the command.
    document->SetConfigurationPosition(document->CreateConfiguration());
    ASSERT_TRUE(document->IsConfigurationEmpty());
    EXPECT_FALSE(Enabled(first));
    // Execute is called although the command is disabled, to show that the command itself refuses
    // with a message and does not rely on the menu state.
    commands->Execute(first);
    EXPECT_FALSE(document->GetConfigurationAt(0)->GetSuite()->IsEmpty()) << "nothing was wiped";
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_CONFIG_NOT_EMPTY", text);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, text);
}

TEST_F(CommandsTest, ACartEntryAloneKeepsSolutionAndCountryClosed) {
    IComponent* server = Make("G-VX220");
    // The server goes into the cart without being placed in the suite, so the cart is the one
    // thing that can make the document count as not empty.
    TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(server);
    EXPECT_FALSE(commands->AreAllAreasEmpty());
    EXPECT_FALSE(Enabled(ID_SOLUTION_FIRST));
    commands->OnCountry();
    ASSERT_EQ(boxes.shown.size(), 1u);
}

TEST_F(CommandsTest, ConnectionKindTogglesCheckBroadcastAndKeepTheSettingInMemory) {
    struct Case {
        int command;
        const char* key;
    };
    // The expected values are derived from the state found at the start, so the test does not
    // depend on the defaults: a kind that starts checked must store false after the first toggle
    // and true after the second. The second toggle also puts the setting back.
    for (const Case& each :
         {Case{ID_SHOW_POWER, "VPOWER_CONNECTION"}, Case{ID_SHOW_CONSOLE, "VCONSOLE_CONNECTION"},
          Case{ID_SHOW_SCSI, "VSCSI_CONNECTION"}, Case{ID_SHOW_FIBRE_CHANNEL, "VFC_CONNECTION"},
          Case{ID_SHOW_NETWORK, "VNETWORK_CONNECTION"}, Case{ID_SHOW_REMOTE_IO, "VRIO_CONNECTION"}}) {
        SCOPED_TRACE(each.key);
        const bool before = commands->GetState(each.command).checked;
        observer.hints.clear();
        commands->Execute(each.command);
        EXPECT_EQ(commands->GetState(each.command).checked, !before);
        EXPECT_EQ(CIni::GetInstance()->GetValue("menu_ini", each.key), before ? "false" : "true");
        // The whole list is compared, so a toggle that broadcast twice, or sent another hint as
        // well, would fail here.
        EXPECT_EQ(observer.hints, std::vector<long>{0x100});
        commands->Execute(each.command);
        EXPECT_EQ(CIni::GetInstance()->GetValue("menu_ini", each.key), before ? "true" : "false");
    }
}

TEST_F(CommandsTest, LoadResultsTellTheUserAndOnlyAWholeLoadTakesThePath) {
    struct Case {
        std::uint32_t result;
        int leftOut;                   // suites not opened
        std::vector<std::string> keys; // the boxes, in order
        bool taken;                    // the title becomes the path
        bool saved;                    // the next Save writes without asking
    };
    // Only the first row is both taken and saved. The other rows that take the path are partial
    // loads: they show at least one box, and the next Save must ask for a path. The rows that do
    // not take it must leave the title as it was.
    const Case cases[] = {
        {0x20000002, 0, {}, true, true},
        {0x1000000E, 0, {"EXC_MSG_ERROR_APPLICATION_VERSION"}, false, false},
        {0x1000000F, 0, {"EXC_MSG_ERROR_NO_DATA_RECOVERED"}, false, false},
        {0x10000010, 0, {"EXC_MSG_ERROR_COMP_NOT_FOUND"}, true, false},
        {0x10000011, 0, {"EXC_MSG_ERROR_CONN_NOT_FOUND"}, true, false},
        {0x10000012, 0, {"EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND"}, true, false},
        // Suites left out are told here too, before what else the load missed.
        {0x10000015, 7, {"ERR_MSG_SUITES_NOT_OPENED"}, true, false},
        {0x10000010, 2, {"ERR_MSG_SUITES_NOT_OPENED", "EXC_MSG_ERROR_COMP_NOT_FOUND"}, true, false},
        {0x20000003, 0, {}, false, false},
        {0x10000013, 0, {}, false, false},
        {0x10000014, 0, {"EXC_MSG_ERROR_NOT_A_SOLUTION_FILE"}, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.result);
        // All rows share one document, so the boxes, title and flags are reset each time. Without
        // this, the row for 0x20000003 would still find the path that the row before it put into
        // the title.
        boxes.shown.clear();
        document->SetTitle("Untitled");
        document->SetModifiedFlag(false);
        CFileManager::GetInstance()->SetSaved(false);
        // No file was read here, so the reason a file holds no solution is not known.
        commands->ReportLoadError({each.result, {}, each.leftOut}, "/plans/hall.tp3");
        // An ASSERT, because the loop below indexes the shown boxes by the position of the
        // expected keys.
        ASSERT_EQ(boxes.shown.size(), each.keys.size());
        for (size_t i = 0; i < each.keys.size(); ++i) {
            // The expected text is built with the same arguments the command should use. Most
            // messages take the path alone, and 0x10000014 adds a reason. The message about suites
            // left out replaces the list with path, total and number left out, so the row with 7
            // ends in the argument 7.
            std::vector<std::string> arguments{"/plans/hall.tp3"};
            if (each.result == 0x10000014)
                arguments.push_back("the reason is not known");
            if (each.keys[i] == "ERR_MSG_SUITES_NOT_OPENED")
                arguments = {"/plans/hall.tp3", std::to_string(document->ConfigurationsCounter()),
                             std::to_string(each.leftOut)};
            std::string text;
            CMessageList::GetInstance()->GetMessage(each.keys[i], arguments, text);
            EXPECT_EQ(boxes.shown[i].text, text);
        }
        EXPECT_EQ(document->GetTitle(), each.taken ? "/plans/hall.tp3" : "Untitled");
        EXPECT_EQ(CFileManager::GetInstance()->IsSaved(), each.saved);
        // The modified flag is checked only for rows that take the path; the other rows say
        // nothing about it.
        if (each.taken) {
            EXPECT_EQ(document->IsModified(), !each.saved) << "a partial load is unsaved work";
        }
    }
}

TEST_F(CommandsTest, PastePlacesTheCopyAndRestoresConnectionsOnlyWhenTheRuleAgrees) {
    IComponent* rack = AddRack();
    IComponent* first = AddServer(rack, "G-VX220");
    IComponent* second = AddServer(rack, "G-VX110");
    // The connection joins two servers in the same rack, so copying the rack takes both of its
    // ends along.
    Connect(first, first->FindConnector("CN-VX220-ETH1"), second, second->FindConnector("CN-VX110-ETH1"));
    document->GetConfiguration()->SetActiveArea(Suite());
    Suite()->SelectComponent(rack);
    commands->OnCopy();
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    // With no current component the suite itself takes the pasted rack.
    Suite()->SelectComponent(nullptr);

    commands->Execute(ID_EDIT_PASTE);
    // Two children are the original rack and the pasted one; a new child is added at the end, so
    // back() is the copy.
    ASSERT_EQ(Suite()->GetChildList().size(), 2u);
    IComponent* copy = Suite()->GetChildList().back();
    ASSERT_EQ(copy->GetChildList().size(), 2u);
    // The copy's own children are compared, which shows that the connection was rebuilt between
    // the new servers and does not lead back to the originals.
    EXPECT_TRUE(Connected(copy->GetChildList()[0], copy->GetChildList()[1]));
    EXPECT_EQ(Count("ConnectionsPaste.rul"), 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(observer.hints.back(), 1);

    // The same clipboard content is pasted again with only the rule's answer changed. The rack and
    // both servers must still arrive, making three racks in the suite, but without the connection.
    connectionsPaste = 0;
    // Cleared again so that the suite is the target whatever the first paste left selected.
    Suite()->SelectComponent(nullptr);
    commands->Execute(ID_EDIT_PASTE);
    ASSERT_EQ(Suite()->GetChildList().size(), 3u);
    IComponent* unconnected = Suite()->GetChildList().back();
    EXPECT_FALSE(Connected(unconnected->GetChildList()[0], unconnected->GetChildList()[1]));
}

} // namespace

namespace {

// Only EditCustomer follows the test; the country and right-click questions are answered with
// false, which the commands take as no choice made.
class ScriptedDialogs : public IDocumentDialogs {
public:
    bool ChooseCountry(const std::string&, std::string&, std::string&) override { return false; }
    bool EditCustomer(CCustomer& customer) override {
        if (confirm)
            customer.m_strProject = "Refresh 2027";
        return confirm;
    }
    bool GetLastRightClick(int&, int&) override { return false; }
    bool confirm = false;
};

TEST_F(CommandsTest, CustomerInformationChangesTheRecordOnlyWhenConfirmed) {
    ScriptedDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    document->GetCustomer().m_strProject = "Refresh 2026";
    // Both flags are lowered first, so that a modified document afterwards can only be the work of
    // the confirmed edit. The second flag must still be false at the end.
    document->SetModifiedFlag(false);
    document->SetStatusDocto(false);

    withDialogs.Execute(ID_CUSTOMER_INFORMATION);
    EXPECT_EQ(document->GetCustomer().m_strProject, "Refresh 2026");
    EXPECT_FALSE(document->IsModified());

    dialogs.confirm = true;
    withDialogs.Execute(ID_CUSTOMER_INFORMATION);
    EXPECT_EQ(document->GetCustomer().m_strProject, "Refresh 2027");
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(document->GetStatusDocto());
}

TEST_F(CommandsTest, LanguageTakesTheEntryAndIgnoresANumberBeyondTheList) {
    // A document that starts with no language has no checked entry, so either state is accepted
    // before the first choice.
    EXPECT_TRUE(commands->GetState(ID_LANGUAGE_FIRST).checked || document->GetLanguage().empty());
    observer.hints.clear();
    commands->Execute(ID_LANGUAGE_FIRST);
    EXPECT_EQ(document->GetLanguage(), "English");
    EXPECT_EQ(CIni::GetInstance()->GetValue("language_ini", "LANGUAGE_INFO"), "English");
    EXPECT_EQ(observer.hints, std::vector<long>{0x10});
    EXPECT_TRUE(commands->GetState(ID_LANGUAGE_FIRST).checked);
    // The third id after the first lies beyond the listed languages. It is offered as disabled,
    // and executing it anyway must send no hint.
    EXPECT_FALSE(commands->GetState(ID_LANGUAGE_FIRST + 3).enabled);
    observer.hints.clear();
    commands->Execute(ID_LANGUAGE_FIRST + 3);
    EXPECT_TRUE(observer.hints.empty());
}

} // namespace

namespace {

// Registers itself as the global busy notice for as long as it lives. The destructor sets none
// instead of restoring an earlier one, so two of these must not be nested.
class RecordingNotice : public TSLY::Platform::IBusyNotice {
public:
    RecordingNotice() { TSLY::Platform::SetBusyNotice(this); }
    ~RecordingNotice() override { TSLY::Platform::SetBusyNotice(nullptr); }
    void Show(const std::string& caption, const std::string& text) override {
        // Caption and text are joined into one string, so a single comparison checks both as well
        // as the number of times the notice was shown.
        shown.push_back(caption + ": " + text);
        open = true;
    }
    void Close() override { open = false; }
    std::vector<std::string> shown;
    bool open = false;
};

TEST_F(CommandsTest, ChoosingASolutionShowsTheBusyNoticeAndKeepsTheSolution) {
    RecordingNotice notice;
    observer.hints.clear();
    commands->Execute(ID_SOLUTION_FIRST);
    EXPECT_EQ(notice.shown, std::vector<std::string>{"Solution Settings: Building..."});
    // The notice is closed again by the time the command returns; open would still be true if
    // Close had been left out.
    EXPECT_FALSE(notice.open);
    EXPECT_EQ(document->GetSolution(), "General Purpose");
    // Counts one hint value among all that were sent, so other hints may come before, between or
    // after the two.
    EXPECT_EQ(std::count(observer.hints.begin(), observer.hints.end(), 0x20), 2);
}

} // namespace

namespace {

// Answers every file dialog with the path it was built with, whatever the request asks for. Like
// the busy notice, it is registered for its own lifetime and leaves no chooser behind.
class ChoosingChooser : public TSLY::Platform::IFileChooser {
public:
    explicit ChoosingChooser(std::string path) : m_path(std::move(path)) {
        TSLY::Platform::SetFileChooser(this);
    }
    ~ChoosingChooser() override { TSLY::Platform::SetFileChooser(nullptr); }
    std::optional<TSLY::Platform::FileChoice> Choose(const TSLY::Platform::FileDialogRequest&) override {
        return TSLY::Platform::FileChoice{m_path, 1};
    }

private:
    std::string m_path;
};

TEST_F(CommandsTest, AnExportThatCannotBeWrittenTellsTheUser) {
    AddServer(AddRack(), "G-VX220");
    // The folder is never created, so the path can be chosen but the file cannot be opened for
    // writing.
    const std::string path = (env->copy.dir / "no-such-folder" / "quote.txt").string();
    ChoosingChooser chooser(path);
    commands->Execute(ID_FILE_EXPORT);
    std::string text;
    std::vector<std::string> arguments{path};
    CMessageList::GetInstance()->GetMessage("ERR_MSG_EXPORT_FAILED", arguments, text);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
}

} // namespace

namespace {

// The run's end as the commands ask for it, kept instead of ending the test.
struct ExitRecorder {
    ExitRecorder() {
        // The hook captures this recorder, so the destructor has to remove it. While it is set, an
        // exit request is noted and control returns to the command, which lets a test check the
        // state left behind.
        TSLY::Platform::SetProgramExitHook([this](int code) { codes.push_back(code); });
    }
    ~ExitRecorder() { TSLY::Platform::SetProgramExitHook(nullptr); }
    std::vector<int> codes;
};

// Dialogs that answer as the test says and remember what they were shown.
class AnsweringDialogs : public IDocumentDialogs {
public:
    bool ChooseCountry(const std::string& preset, std::string& chosen, std::string& chosenRegion) override {
        // The preset is noted before the answer is chosen, so a cancelled dialog is recorded too;
        // in that case both outputs stay untouched.
        presets.push_back(preset);
        if (country.empty())
            return false;
        chosen = country;
        chosenRegion = region;
        return true;
    }
    bool EditCustomer(CCustomer&) override { return false; }
    bool GetLastRightClick(int& x, int& y) override {
        // Without a click the coordinates are left as they were and false stands for no workspace
        // view.
        if (!click)
            return false;
        x = click->first;
        y = click->second;
        return true;
    }
    // This answer makes Print Setup available once the document holds something; the fixture's own
    // commands have no dialogs and keep it disabled.
    bool CanSetupPrinter() const override { return true; }
    bool SetupPrinter(PrinterSetup& setup) override {
        // The incoming setup is saved before the answer overwrites it, so a test can see what the
        // dialog opened with even when it is cancelled.
        shownPrinter = setup;
        if (!printer)
            return false;
        setup = *printer;
        return true;
    }

    std::string country; // empty: the dialog is cancelled
    std::string region = "AM";
    std::vector<std::string> presets;
    std::optional<std::pair<int, int>> click;
    std::optional<PrinterSetup> printer; // none: the dialog is cancelled
    PrinterSetup shownPrinter;
};

std::string Message(const char* key) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, text);
    return text;
}

TEST_F(CommandsTest, CountryConfirmedReloadsTheCatalogueOfTheChosenCountry) {
    AnsweringDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    RecordingNotice notice;
    ExitRecorder exits;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    ASSERT_NE(database->GetFirst(), nullptr);
    const std::string preset = database->GetFirst()->GetName();
    // A selected template and a saved flag are planted here because a confirmed change must clear
    // both, while a cancelled one must leave both alone.
    database->SetSelectedTemplate(database->GetTemplate("G-VX220"));
    CFileManager::GetInstance()->SetSaved(true);

    withDialogs.Execute(ID_COUNTRY); // cancelled
    EXPECT_EQ(dialogs.presets, std::vector<std::string>{preset});
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_NE(database->GetSelectedTemplate(), nullptr);
    EXPECT_TRUE(CFileManager::GetInstance()->IsSaved());

    dialogs.country = "CA";
    observer.hints.clear();
    withDialogs.Execute(ID_COUNTRY);
    // The caption is fixed and the rest is looked up in the message list, so the check does not
    // depend on the wording of the message. The earlier cancelled run must have added no entry.
    EXPECT_EQ(notice.shown,
              std::vector<std::string>{"Country Settings: " + Message("INF_MSG_LOADING_CONFIGURATION")});
    EXPECT_FALSE(notice.open);
    EXPECT_EQ(CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY"), "CA");
    EXPECT_EQ(database->GetSelectedTemplate(), nullptr);
    EXPECT_FALSE(CFileManager::GetInstance()->IsSaved()) << "the next Save asks for a path";
    // Two hints with the value 4 are expected for one change of country; the list was cleared
    // after the cancelled run.
    EXPECT_EQ(std::count(observer.hints.begin(), observer.hints.end(), 4), 2);
    EXPECT_NE(database->GetTemplate("G-VX220"), nullptr) << "the new country's catalogue is loaded";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(exits.codes.empty());
    EXPECT_TRUE(withDialogs.GetState(ID_COUNTRY).enabled) << "always offered";
}

TEST_F(CommandsTest, ACountryWhoseCatalogueCannotBeLoadedEndsTheRunWithCodeOne) {
    AnsweringDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    ExitRecorder exits;
    dialogs.country = "XX"; // listed nowhere, no catalogue folder
    withDialogs.Execute(ID_COUNTRY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Message("ERR_MSG_UNABLE_TO_OPEN_DB_FILES"));
    // The recorder lets Execute return after the exit request, so both the message and the code
    // can be checked; exactly one request is expected.
    EXPECT_EQ(exits.codes, std::vector<int>{1});
}

// Settings documents are read once: the test's solution settings replace the copy's (the first
// text found becomes the replacement) and the store reads them again.
void EditSolutionSettings(const std::string& folder, const std::string& find,
                          const std::string& replacement) {
    const std::string settings = folder + "Settings/Ini/solution_ini.xml";
    std::string text = ReadFile(settings);
    const std::size_t at = text.find(find);
    // A failed ASSERT leaves this helper only, not the calling test, so the test goes on with the
    // settings unchanged and the failure recorded.
    ASSERT_NE(at, std::string::npos) << find;
    text.replace(at, find.size(), replacement);
    WriteFile(settings, text);
    CIni::Destroy();
}

TEST_F(CommandsTest, ASolutionWhoseCatalogueCannotBeLoadedEndsTheRunWithCodeOne) {
    // A second solution whose folder holds no catalogue.
    EditSolutionSettings(env->copy.path(), "</SOLUTION_INI>",
                         "  <SOLUTION V=\"Mini\" SOLUTION_PATH=\"Solutions\\Mini\\\">\n"
                         "    <SOLUTION_PATH V=\"Solutions\\Mini\\\"/>\n  </SOLUTION>\n</SOLUTION_INI>");
    // The entry is offered although its folder holds no catalogue; the failure shows up only when
    // the solution is chosen.
    ASSERT_EQ(commands->GetState(ID_SOLUTION_FIRST + 1).enabled, true);
    EXPECT_FALSE(commands->GetState(ID_SOLUTION_FIRST + 1).checked);
    EXPECT_TRUE(commands->GetState(ID_SOLUTION_FIRST).checked);

    ExitRecorder exits;
    commands->Execute(ID_SOLUTION_FIRST + 1);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, Message("ERR_MSG_UNABLE_TO_OPEN_DB_FILES"));
    EXPECT_EQ(exits.codes, std::vector<int>{1});
    // A failed load must not change the document's solution, so the name from before the command
    // is still there.
    EXPECT_EQ(document->GetSolution(), "General Purpose");
}

TEST_F(CommandsTest, ReserveAndFreeLocationActOnTheUnitUnderTheLastRightClick) {
    using TSLY::Domain::Component::SpaceGeometry::GetOrigin;
    using TSLY::Domain::Component::SpaceGeometry::ToPixels;
    AnsweringDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    IComponent* rack = AddRack();
    document->GetConfiguration()->SetSelected(rack);
    auto* spaces = rack->GetEmptySpace();
    const auto* unit5 = spaces->FindSpaceByName("U_5");
    ASSERT_NE(unit5, nullptr);
    int x = 0;
    int y = 0;
    GetOrigin(rack, x, y);
    // The click point is worked out from the rack's own geometry. The rack's Y is subtracted from
    // the origin because pixel rows are counted downwards.
    const int left = ToPixels(x + static_cast<int>(rack->GetX()));
    const int bottom = ToPixels(y - static_cast<int>(rack->GetY()));
    // Index 4 is the fifth unit, U_5. Its offset is measured upwards from the bottom, so it is
    // subtracted, and one pixel is added each way to land just inside the unit's edge. With a
    // bottom of 500 and an offset of 120 pixels the click is at y = 381.
    const std::pair<int, int> point{left + 1,
                                    bottom - ToPixels(spaces->GetSpaceList().at(4)->GetOffset()) + 1};

    observer.hints.clear();
    withDialogs.Execute(ID_RESERVE_LOCATION); // no workspace view: nothing
    EXPECT_TRUE(spaces->GetReservedSpaces().empty());
    EXPECT_TRUE(observer.hints.empty());

    dialogs.click = point;
    withDialogs.Execute(ID_RESERVE_LOCATION);
    ASSERT_EQ(spaces->GetReservedSpaces().size(), 1u);
    EXPECT_EQ(spaces->GetReservedSpaces().front(), unit5);
    // One hint for one reservation; the earlier attempt without a click must have added none.
    EXPECT_EQ(observer.hints, std::vector<long>{0x40000});

    // The stored click has not changed, so the same unit is found again and freed. The hints are
    // not cleared in between, which is why two are expected next.
    withDialogs.Execute(ID_FREE_LOCATION);
    EXPECT_TRUE(spaces->GetReservedSpaces().empty());
    EXPECT_TRUE(unit5->IsFree());
    EXPECT_EQ(observer.hints, (std::vector<long>{0x40000, 0x40000}));

    // The click is still set, so the missing selection is the only reason left for the command to
    // do nothing.
    document->GetConfiguration()->SetSelected(nullptr);
    withDialogs.Execute(ID_RESERVE_LOCATION); // nothing selected
    EXPECT_TRUE(spaces->GetReservedSpaces().empty());
}

TEST_F(CommandsTest, PrintSetupKeepsTheChosenPrinterUpright) {
    AnsweringDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    withDialogs.Execute(ID_FILE_PRINT_SETUP); // cancelled
    EXPECT_FALSE(document->GetPrinterSetup().chosen);

    // Landscape is chosen on purpose: portrait in the stored setup can then only come from the
    // command, while printer, paper and copies must pass through unchanged.
    dialogs.printer = PrinterSetup{true, "Office", "A4", PrinterSetup::LANDSCAPE, 2};
    withDialogs.Execute(ID_FILE_PRINT_SETUP);
    const PrinterSetup& kept = document->GetPrinterSetup();
    EXPECT_TRUE(kept.chosen);
    EXPECT_EQ(kept.printer, "Office");
    EXPECT_EQ(kept.paper, "A4");
    EXPECT_EQ(kept.orientation, PrinterSetup::PORTRAIT);
    EXPECT_EQ(kept.copies, 2);

    // An empty answer cancels the dialog. What it was shown is still recorded, which proves that
    // the stored printer was handed to it.
    dialogs.printer.reset();
    withDialogs.Execute(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(dialogs.shownPrinter.printer, "Office") << "the dialog opens on the stored printer";
    EXPECT_EQ(document->GetPrinterSetup().printer, "Office") << "cancel changes nothing";
}

TEST_F(CommandsTest, TheMainWindowsCommandsAreHandedOnAndPrintingNeedsItsViews) {
    const int frameCommands[] = {ID_FILE_CLOSE,
                                 ID_FILE_PRINT,
                                 ID_FILE_PRINT_PREVIEW,
                                 ID_USER_ACCESS_LEVEL,
                                 ID_VIEW_COMPONENT_CATALOG,
                                 ID_VIEW_FIND_A_PART,
                                 ID_VIEW_DATABASE_WINDOW,
                                 ID_VIEW_EXPAND_COLLAPSE,
                                 ID_CONFIGURATION_VALIDATE,
                                 ID_CONFIGURATION_WIZARD,
                                 ID_CONFIGURATION_RACK_PREFERENCES};
    // With no frame callback set, Execute reports each of these commands as not handled by
    // returning false.
    for (const int command : frameCommands)
        EXPECT_FALSE(commands->Execute(command)) << command << ": no main window, not handled here";

    std::vector<int> handed;
    commands->SetFrameCommand([&handed](int command) {
        handed.push_back(command);
        return true;
    });
    for (const int command : frameCommands)
        EXPECT_TRUE(commands->Execute(command)) << command;
    // Comparing the whole list checks that each command reached the callback once, unchanged and
    // in the order it was executed.
    EXPECT_EQ(handed, std::vector<int>(std::begin(frameCommands), std::end(frameCommands)));
    // Print Preview is one of the commands just run, and the document must be marked as being in
    // preview afterwards.
    EXPECT_TRUE(document->IsPrintPreview());
}

// Which commands are offered, by what the document holds and whether a main window is there.
TEST_F(CommandsTest, EnabledStatesFollowTheDocumentAndTheWindows) {
    struct Case {
        int command;
        bool empty;        // nothing built, no main window
        bool built;        // a rack in the suite, no main window
        bool builtWindows; // a rack in the suite, with the main window
    };
    // Each row gives one command's enabled state in the three stages the test goes through. Paste
    // stays false throughout because nothing is copied, and so does the second solution because
    // the settings list just one.
    const Case cases[] = {
        {ID_FILE_EXPORT, true, true, true},           {ID_COUNTRY, true, true, true},
        {ID_CUSTOMER_INFORMATION, true, true, true},  {ID_RESERVE_LOCATION, true, true, true},
        {ID_FREE_LOCATION, true, true, true},         {ID_SOLUTION_FIRST, true, false, false},
        {ID_SOLUTION_FIRST + 1, false, false, false}, {ID_LANGUAGE_FIRST, true, true, true},
        {ID_FILE_PRINT_SETUP, false, true, true},     {ID_FILE_PRINT, false, false, true},
        {ID_FILE_PRINT_PREVIEW, false, false, true},  {ID_EDIT_COPY, false, true, true},
        {ID_EDIT_PASTE, false, false, false},
    };
    AnsweringDialogs dialogs;
    CDocumentCommands withDialogs(*document, &dialogs);
    // The column is passed as a pointer to a member, so one loop serves all three stages, and the
    // label tells a failing stage apart from the others.
    auto check = [&](bool Case::*column, const char* what) {
        for (const Case& each : cases)
            EXPECT_EQ(withDialogs.GetState(each.command).enabled, each.*column)
                << what << ", command " << each.command;
    };
    // The first column holds only for an empty component pool, so this is checked before any row
    // is.
    ASSERT_TRUE(TSLY::Domain::Component::CComponentPool::GetInstance()->IsEmpty());
    check(&Case::empty, "empty");
    IComponent* rack = AddRack();
    Suite()->SelectComponent(rack);
    document->GetConfiguration()->SetActiveArea(Suite());
    document->GetConfiguration()->SetSelected(rack);
    // The rack closes the solution choice and opens Copy and Print Setup. Printing and its preview
    // still wait for a main window.
    check(&Case::built, "built");
    EXPECT_FALSE(Enabled(ID_FILE_PRINT_SETUP)) << "no print-setup dialog to show";
    // Setting a frame callback is what counts as having a main window here. Only Print and Print
    // Preview differ between the last two columns.
    withDialogs.SetFrameCommand([](int) { return true; });
    check(&Case::builtWindows, "built, with windows");
}

TEST_F(CommandsTest, MenuSettingsTakeTheCountrysWordForItemsTheSolutionOffers) {
    // One replacement writes both levels: the country entry gets two settings of its own, and
    // three settings for the whole solution follow it. Item 32925 is left out of the country's
    // list on purpose.
    EditSolutionSettings(env->copy.path(), "<COUNTRY V=\"CA\" ID1=\"CA\" DESC=\"Canada\"/>",
                         "<COUNTRY V=\"ca\" ID1=\"CA\" DESC=\"Canada\">"
                         "<MENU_SETTING__BY_COUNTRY MENU_ITEM_ID=\"32921\" ENABLE=\"false\"/>"
                         "<MENU_SETTING__BY_COUNTRY MENU_ITEM_ID=\"32799\" ENABLE=\"true\"/></COUNTRY>\n"
                         "    <MENU_ITEM_SETTING MENU_ITEM_ID=\"32921\" ENABLE=\"true\"/>\n"
                         "    <MENU_ITEM_SETTING MENU_ITEM_ID=\"32925\" ENABLE=\"false\"/>\n"
                         "    <MENU_ITEM_SETTING MENU_ITEM_ID=\"32799\" ENABLE=\"true\"/>");
    auto texts = [](const std::vector<MenuSetting>& list) {
        std::vector<std::string> out;
        for (const MenuSetting& each : list)
            out.push_back(each.id + "=" + each.enable);
        return out;
    };
    // Solution and country are matched without regard to case. For 32921 the solution says true
    // but the country's false wins; 32925 is false for the solution and stays so; 32799 is true in
    // both. The order is that of the solution's items.
    EXPECT_EQ(texts(CDocumentCommands::GetMenuSettingInfo("general purpose", "CA")),
              (std::vector<std::string>{"32921=false", "32925=false", "32799=true"}));
    // A country without settings of its own: the items the solution offers come out empty.
    EXPECT_EQ(texts(CDocumentCommands::GetMenuSettingInfo("General Purpose", "US")),
              (std::vector<std::string>{"32921=", "32925=false", "32799="}));
    // An item the solution offers but the country does not mention is also reported in the log;
    // this comes from the lookup for US.
    EXPECT_NE(ReadFile(env->copy.dir / "test.log").find("32799 ID was not found in Database"),
              std::string::npos);
    EXPECT_TRUE(CDocumentCommands::GetMenuSettingInfo("No Such Solution", "CA").empty());

    struct Case {
        int command;
        int setting;
        bool before;
        bool built; // whether the suite holds a component
        bool after;
    };
    // For 32925, setting 1 enables, 0 disables and 2 keeps the state it was given. For 32921,
    // setting 1 enables only once the suite holds a component, as the last two rows show.
    const Case cases[] = {
        {32925, 1, false, false, true},  {32925, 0, true, false, false},  {32925, 2, true, false, true},
        {32925, 2, false, false, false}, {32921, 1, false, false, false}, {32921, 1, false, true, true},
    };
    IComponent* rack = nullptr;
    for (const Case& each : cases) {
        // Command and setting are packed into one number for the failure text: 32925 with setting
        // 1 reads 329251. The two rows with setting 2 share a number and differ in their starting
        // state.
        SCOPED_TRACE(each.command * 10 + each.setting);
        // The rack is added at the first row that needs it and is never removed, so rows that
        // expect an empty suite must stand before it.
        if (each.built && !rack)
            rack = AddRack();
        CommandState state;
        // SetEnableMenu changes the state it is given, so each row starts from a fresh one with
        // its own value.
        state.enabled = each.before;
        commands->SetEnableMenu(each.command, each.setting, state);
        EXPECT_EQ(state.enabled, each.after);
    }
}

} // namespace
