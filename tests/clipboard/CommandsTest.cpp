// The document's commands: when they are enabled or checked, what a load result tells the user
// and leaves behind, Open after a save question, Copy and Paste, and the settings they touch.
#include "ClipboardTestEnv.h"

#include "document/CDocumentCommands.h"
#include "document/IDocumentDialogs.h"
#include "foundation/CIni.h"
#include "platform/BusyNotice.h"
#include "platform/FileChooser.h"

using namespace TSLY::Test;
using namespace TSLY::Document;
using TSLY::Services::INIManager::CIni;

namespace {

// Answers every Yes/No/Cancel question the same; installed over the fixture's boxes.
class ScriptedQuestion : public TSLY::Test::ScriptedUserMessages {
public:
    TSLY::Platform::Answer AskYesNoCancel(const std::string&, const std::string& text) override {
        asked.push_back(text);
        return answer;
    }
    TSLY::Platform::Answer answer = TSLY::Platform::Answer::Cancel;
    std::vector<std::string> asked;
};

class CountingChooser : public TSLY::Platform::IFileChooser {
public:
    CountingChooser() { TSLY::Platform::SetFileChooser(this); }
    ~CountingChooser() override { TSLY::Platform::SetFileChooser(nullptr); }
    std::optional<TSLY::Platform::FileChoice>
    Choose(const TSLY::Platform::FileDialogRequest& request) override {
        titles.push_back(request.title);
        return std::nullopt;
    }
    std::vector<std::string> titles;
};

class CommandsTest : public ClipboardTest {
protected:
    void SetUp() override {
        ClipboardTest::SetUp();
        commands = std::make_unique<CDocumentCommands>(*document, nullptr);
        document->AddObserver(&observer);
    }
    void TearDown() override {
        document->RemoveObserver(&observer);
        commands.reset();
        ClipboardTest::TearDown();
    }
    struct Hints : TSLY::Document::IDocumentObserver {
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
    document->GetConfiguration()->SetActiveArea(Suite());
    document->GetConfiguration()->SetSelected(server);
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    server->SetAssociated(true);
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    server->SetAssociated(false);
    server->SetKitMember(true);
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    server->SetKitMember(false);

    clipboard.content = "a payload another instance put there";
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE)) << "this document copied nothing yet";
    commands->OnCopy();
    EXPECT_TRUE(document->IsCopied());
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    clipboard.content.reset();
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(CommandsTest, CopyOfAnAreaCopiesNothingAndARefusedClipboardLeavesPasteOff) {
    document->GetConfiguration()->SetActiveArea(Suite());
    commands->OnCopy();
    EXPECT_FALSE(document->IsCopied());
    EXPECT_EQ(clipboard.writes, 0);

    IComponent* server = AddServer(AddRack(), "G-VX220");
    Suite()->SelectComponent(server);
    clipboard.refuse = true;
    commands->OnCopy();
    EXPECT_FALSE(document->IsCopied());
}

TEST_F(CommandsTest, SolutionIsEnabledOnlyWhenEveryAreaAndTheCartAreEmpty) {
    const int first = ID_SOLUTION_FIRST;
    EXPECT_TRUE(Enabled(first));
    EXPECT_TRUE(commands->GetState(first).checked);
    EXPECT_FALSE(Enabled(first + 1)) << "no second solution";

    // Work in a workspace that is not the current one.
    AddRack();
    document->SetConfigurationPosition(document->CreateConfiguration());
    ASSERT_TRUE(document->IsConfigurationEmpty());
    EXPECT_FALSE(Enabled(first));
    commands->Execute(first);
    EXPECT_FALSE(document->GetConfigurationAt(0)->GetSuite()->IsEmpty()) << "nothing was wiped";
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_CONFIG_NOT_EMPTY", text);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, text);
}

TEST_F(CommandsTest, ACartEntryAloneKeepsSolutionAndCountryClosed) {
    IComponent* server = Make("G-VX220");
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
        EXPECT_EQ(observer.hints, std::vector<long>{0x100});
        commands->Execute(each.command);
        EXPECT_EQ(CIni::GetInstance()->GetValue("menu_ini", each.key), before ? "true" : "false");
    }
}

TEST_F(CommandsTest, LoadResultsTellTheUserAndOnlyAWholeLoadTakesThePath) {
    struct Case {
        std::uint32_t result;
        const char* key; // none: no message
        bool taken;      // the title becomes the path
        bool saved;      // the next Save writes without asking
    };
    const Case cases[] = {
        {0x20000002, nullptr, true, true},
        {0x1000000E, "EXC_MSG_ERROR_APPLICATION_VERSION", false, false},
        {0x1000000F, "EXC_MSG_ERROR_NO_DATA_RECOVERED", false, false},
        {0x10000010, "EXC_MSG_ERROR_COMP_NOT_FOUND", true, false},
        {0x10000011, "EXC_MSG_ERROR_CONN_NOT_FOUND", true, false},
        {0x10000012, "EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND", true, false},
        {0x20000003, nullptr, false, false},
        {0x10000013, nullptr, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.result);
        boxes.shown.clear();
        document->SetTitle("Untitled");
        document->SetModifiedFlag(false);
        CFileManager::GetInstance()->SetSaved(false);
        commands->ReportLoadError(each.result, "/plans/hall.tp3");
        if (each.key) {
            std::vector<std::string> arguments{"/plans/hall.tp3"};
            std::string text;
            CMessageList::GetInstance()->GetMessage(each.key, arguments, text);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, text);
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
        EXPECT_EQ(document->GetTitle(), each.taken ? "/plans/hall.tp3" : "Untitled");
        EXPECT_EQ(CFileManager::GetInstance()->IsSaved(), each.saved);
        if (each.taken) {
            EXPECT_EQ(document->IsModified(), !each.saved) << "a partial load is unsaved work";
        }
    }
}

TEST_F(CommandsTest, OpenAfterYesStopsWhenTheSaveDidNotHappen) {
    ScriptedQuestion question;
    CountingChooser chooser;
    AddRack();
    document->SetModifiedFlag(true);

    question.answer = TSLY::Platform::Answer::Cancel;
    commands->OnFileOpen();
    EXPECT_TRUE(chooser.titles.empty());

    question.answer = TSLY::Platform::Answer::Yes; // the save dialog is then cancelled
    commands->OnFileOpen();
    EXPECT_EQ(chooser.titles, std::vector<std::string>{"Save"});
    EXPECT_FALSE(Suite()->IsEmpty());

    chooser.titles.clear();
    question.answer = TSLY::Platform::Answer::No;
    commands->OnFileOpen();
    EXPECT_EQ(chooser.titles, std::vector<std::string>{"Load"});
    ASSERT_EQ(question.asked.size(), 3u);
    EXPECT_EQ(question.asked[0], "Save changes to " + document->GetTitle() + "?");
}

TEST_F(CommandsTest, PastePlacesTheCopyAndRestoresConnectionsOnlyWhenTheRuleAgrees) {
    IComponent* rack = AddRack();
    IComponent* first = AddServer(rack, "G-VX220");
    IComponent* second = AddServer(rack, "G-VX110");
    Connect(first, first->FindConnector("CN-VX220-ETH1"), second, second->FindConnector("CN-VX110-ETH1"));
    document->GetConfiguration()->SetActiveArea(Suite());
    Suite()->SelectComponent(rack);
    commands->OnCopy();
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    // With no current component the suite itself takes the pasted rack.
    Suite()->SelectComponent(nullptr);

    commands->Execute(ID_EDIT_PASTE);
    ASSERT_EQ(Suite()->GetChildList().size(), 2u);
    IComponent* copy = Suite()->GetChildList().back();
    ASSERT_EQ(copy->GetChildList().size(), 2u);
    EXPECT_TRUE(Connected(copy->GetChildList()[0], copy->GetChildList()[1]));
    EXPECT_EQ(Count("ConnectionsPaste.rul"), 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(observer.hints.back(), 1);

    connectionsPaste = 0;
    Suite()->SelectComponent(nullptr);
    commands->Execute(ID_EDIT_PASTE);
    ASSERT_EQ(Suite()->GetChildList().size(), 3u);
    IComponent* unconnected = Suite()->GetChildList().back();
    EXPECT_FALSE(Connected(unconnected->GetChildList()[0], unconnected->GetChildList()[1]));
}

} // namespace

namespace {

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
    EXPECT_TRUE(commands->GetState(ID_LANGUAGE_FIRST).checked || document->GetLanguage().empty());
    observer.hints.clear();
    commands->Execute(ID_LANGUAGE_FIRST);
    EXPECT_EQ(document->GetLanguage(), "English");
    EXPECT_EQ(CIni::GetInstance()->GetValue("language_ini", "LANGUAGE_INFO"), "English");
    EXPECT_EQ(observer.hints, std::vector<long>{0x10});
    EXPECT_TRUE(commands->GetState(ID_LANGUAGE_FIRST).checked);
    EXPECT_FALSE(commands->GetState(ID_LANGUAGE_FIRST + 3).enabled);
    observer.hints.clear();
    commands->Execute(ID_LANGUAGE_FIRST + 3);
    EXPECT_TRUE(observer.hints.empty());
}

} // namespace

namespace {

class RecordingNotice : public TSLY::Platform::IBusyNotice {
public:
    RecordingNotice() { TSLY::Platform::SetBusyNotice(this); }
    ~RecordingNotice() override { TSLY::Platform::SetBusyNotice(nullptr); }
    void Show(const std::string& caption, const std::string& text) override {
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
    EXPECT_FALSE(notice.open);
    EXPECT_EQ(document->GetSolution(), "General Purpose");
    EXPECT_EQ(std::count(observer.hints.begin(), observer.hints.end(), 0x20), 2);
}

} // namespace

namespace {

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
