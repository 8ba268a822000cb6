// The main window over the real solution document: files open and save through the File
// commands, the document's commands are enabled as the document says and run, and the window
// services (clipboard, report and preference windows, dialogs) are installed at start-up.
#include "ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CCustomer.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/ui/CValidationReportDlg.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "presentation/CartRows.h"
#include "presentation/CommandIds.h"
#include "presentation/SmallDialogs.h"
#include "presentation/reports/Report.h"
#include "shell/CBriselDocLink.h"
#include "shell/CDocumentDialogs.h"
#include "support/ScriptedFileChooser.h"
#include "views/CSmallDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>
#include <algorithm>

#include <deque>
#include <filesystem>
#include <functional>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

namespace {

class DocumentCommands : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() { return *link->GetDocument(); }
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    // What the suite and the floor hold, the racks' contents with them.
    size_t Components() {
        std::vector<TSLY::Domain::Component::IComponent*> list;
        if (auto* configuration = Doc().GetConfiguration())
            configuration->GetAreaContents(list);
        for (std::size_t i = 0; i < list.size(); ++i)
            for (auto* child : list[i]->GetChildList())
                list.push_back(child);
        return list.size();
    }
    std::string Sample() { return copy.path() + "Samples/TwoRacks.tp3"; }

    TSLY::Test::ScriptedFileChooser chooser;
    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
};

TEST_F(DocumentCommands, TheDocumentsCommandsAreEnabledAsItSays) {
    auto& commands = Frame().GetCommands();
    commands.UpdateAll();
    for (int id : {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT, ID_CONFIGURATION_VALIDATE,
                   ID_AUTOARRANGE_ON, ID_CONFIGURATION_COUNTRY, ID_CONFIGURATION_CUSTOMER})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
    // Nothing selected: nothing to delete or copy; nothing copied: nothing to paste; an empty
    // configuration: nothing to connect.
    for (int id : {ID_COMPONENT_DELETE, ID_COMPONENT_COPY, ID_COMPONENT_PASTE, ID_WORKSPACE_AUTOCONNECT})
        EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
    // Add follows the catalogue's selection.
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-VX110"));
    commands.UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADDBYQTY)->isEnabled());
    // The window services are in place.
    EXPECT_NE(TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Instance(), nullptr);
    EXPECT_NE(dynamic_cast<TSLY::Platform::NoClipboard*>(&TSLY::Platform::Clipboard()),
              &TSLY::Platform::Clipboard());
}

TEST_F(DocumentCommands, OpenSaveAndValidateTheSample) {
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(Doc().GetTitle(), Sample());
    EXPECT_GT(Components(), 0u);
    EXPECT_EQ(Doc().GetCustomer().m_strProject, "Refresh 2026");
    EXPECT_FALSE(link->GetStatusDocto());
    EXPECT_FALSE(link->IsModified());
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;

    // Save As asks for a name and writes the file there.
    const std::string saved = copy.path() + "Samples/Saved.tp3";
    chooser.paths = {saved};
    const size_t asked = chooser.requests.size();
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    EXPECT_EQ(chooser.requests.size(), asked + 1);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(Doc().GetTitle(), saved);
    // Save writes a saved file again under its name without asking.
    std::filesystem::remove(saved);
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_EQ(chooser.requests.size(), asked + 1);
    EXPECT_TRUE(std::filesystem::exists(saved));

    // The saved file opens again with the same contents.
    const size_t before = Components();
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(Components(), before);

    // Validate shows the report window.
    ASSERT_TRUE(Run(ID_CONFIGURATION_VALIDATE));
    auto* report = TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Instance();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
}

// Auto Connect asks for its preferences once, connects only after OK and tells the views that
// the connections changed.
TEST_F(DocumentCommands, AutoConnectAsksOnceAndTellsTheConnections) {
    struct Hints : TSLY::Document::IDocumentObserver {
        void OnUpdate(long hint, void*) override { seen.push_back(hint); }
        std::vector<long> seen;
    } hints;
    using Preferences = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
    int asked = 0;
    int answer = Preferences::IDCANCEL;
    Preferences::SetRunner([&](Preferences&) {
        ++asked;
        return answer;
    });
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    Doc().AddObserver(&hints);
    const size_t connections = Doc().GetConfiguration()->GetConnectionList().size();

    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Doc().GetConfiguration()->GetConnectionList().size(), connections);

    answer = Preferences::IDOK;
    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    EXPECT_EQ(asked, 2);
    EXPECT_GT(Doc().GetConfiguration()->GetConnectionList().size(), connections);
    EXPECT_NE(std::find(hints.seen.begin(), hints.seen.end(), TSLY::Document::HINT_CONNECTIONS),
              hints.seen.end());
    Doc().RemoveObserver(&hints);
    Preferences::SetRunner({});
}

// A correct solution validated after Auto Connect: the report says that all is well, in place of
// an empty window that would read as a failure.
TEST_F(DocumentCommands, ValidatingACorrectSolutionSaysThatAllIsWell) {
    using Preferences = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
    Preferences::SetRunner([](Preferences&) { return int(Preferences::IDOK); });
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    // Rack A's server gets the power distribution unit it lacks.
    auto* configuration = Doc().GetConfiguration();
    auto* rackA = configuration->GetSuite()->GetChildList().front();
    ASSERT_EQ(rackA->GetName(), "A");
    configuration->SetActiveArea(configuration->GetSuite());
    configuration->GetSuite()->SelectComponent(rackA);
    configuration->SetSelected(rackA);
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-PDU-L8"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    Preferences::SetRunner({});
    ASSERT_TRUE(Run(ID_CONFIGURATION_VALIDATE));
    auto* report = TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Instance();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->isVisible());
    EXPECT_TRUE(report->GetReport().empty()) << report->GetReport().front().text;
    EXPECT_EQ(report->Pane()->toPlainText().trimmed().toStdString(),
              "Everything is OK or there is nothing to report");
    EXPECT_TRUE(report->grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-validation-all-well.png"));
}

// Remove follows the document's rule and runs the document's removal with its question.
TEST_F(DocumentCommands, RemoveFollowsTheDocumentsRuleAndAsksItsQuestion) {
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    TSLY::Domain::Component::ComponentList list;
    Doc().GetConfiguration()->GetSuite()->CollectDescendants(list, 0x7fffffff, 0x7fffffff);
    TSLY::Domain::Component::IComponent* part = nullptr;
    for (auto* component : list) {
        Doc().InformComponentSelected(component);
        if (!component->IsKind("RACK", false) && Doc().CanRemoveSelectedComponent()) {
            part = component;
            break;
        }
    }
    ASSERT_NE(part, nullptr);
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_REMOVE)->isEnabled());
    user.answers = {false};
    ASSERT_TRUE(Run(ID_COMPONENT_REMOVE));
    // The document's own question runs the command; No keeps the part where it is.
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_NE(user.shown[0].text.find(part->GetDescription()), std::string::npos);
    EXPECT_TRUE(Doc().CanRemoveSelectedComponent());
}

TEST_F(DocumentCommands, OpenStopsWhenTheUserCancels) {
    // A cancelled chooser opens nothing and keeps the title.
    const std::string title = Doc().GetTitle();
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(Doc().GetTitle(), title);
    EXPECT_TRUE(user.shown.empty());
}

// Open asks about unsaved work before it offers a file: Cancel keeps the work, Yes whose save is
// cancelled keeps it too and offers no file, No offers the file.
TEST_F(DocumentCommands, OpenAsksAboutTheWorkBeforeItOffersAFile) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    const size_t work = Components();
    ASSERT_GT(work, 0u);
    const auto titles = [this] {
        std::vector<std::string> asked;
        for (const auto& request : chooser.requests)
            asked.push_back(request.title);
        chooser.requests.clear();
        return asked;
    };

    user.threeWay = {TSLY::Platform::Answer::Cancel};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_TRUE(titles().empty());
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, "Save changes to " + Doc().GetTitle() + "?");

    user.threeWay = {TSLY::Platform::Answer::Yes}; // the save's dialog is then cancelled
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(titles(), std::vector<std::string>{"Save"});
    EXPECT_EQ(Components(), work);

    user.threeWay = {TSLY::Platform::Answer::No};
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(titles(), std::vector<std::string>{"Open"});
    EXPECT_EQ(Doc().GetTitle(), Sample());
}

TEST_F(DocumentCommands, AMissingFileIsToldOnceAndTheWorkKept) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    const size_t work = Components();
    ASSERT_GT(work, 0u);
    user.threeWay = {TSLY::Platform::Answer::No};
    const std::string missing = copy.path() + "Samples/None.tp3";
    chooser.paths = {missing};
    const std::string title = Doc().GetTitle();
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(Doc().GetTitle(), title);
    EXPECT_EQ(Components(), work);
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(user.Count(user.shown.back().text), 1u);
    EXPECT_NE(user.shown.back().text.find(missing), std::string::npos);
    // Unsaved work is asked about once, before the chooser.
    EXPECT_EQ(
        std::count_if(user.shown.begin(), user.shown.end(),
                      [](const auto& box) { return box.kind == TSLY::Platform::MessageKind::Question; }),
        1);
}

TEST_F(DocumentCommands, CustomerInformationKeepsWhatTheDialogConfirmed) {
    script = [](QDialog& dialog) {
        auto* customer = dynamic_cast<TSLY::Presentation::Views::Dialogs::CCustomerInfoDlg*>(&dialog);
        if (!customer)
            return int(QDialog::Rejected);
        customer->Field(2)->setText(QStringLiteral("Harbour move"));
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_CUSTOMER));
    EXPECT_EQ(Doc().GetCustomer().m_strProject, "Harbour move");

    script = [](QDialog& dialog) {
        if (auto* customer = dynamic_cast<TSLY::Presentation::Views::Dialogs::CCustomerInfoDlg*>(&dialog))
            customer->Field(2)->setText(QStringLiteral("dropped"));
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_CUSTOMER));
    EXPECT_EQ(Doc().GetCustomer().m_strProject, "Harbour move");
}

// A word processor's manual line break (a vertical tab) pasted into the comments is kept as a
// line break: the file opens again, and the solution in it is whole.
TEST_F(DocumentCommands, CommentsWithAPastedVerticalTabSaveAndOpenAgain) {
    const std::string pasted =
        TSLY::Test::ReadFile(TESSALY_TEST_DATA_DIR "/solutions/text-with-vertical-tab.txt");
    ASSERT_NE(pasted.find('\v'), std::string::npos);
    QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
    script = [](QDialog& dialog) {
        auto* customer = dynamic_cast<TSLY::Presentation::Views::Dialogs::CCustomerInfoDlg*>(&dialog);
        if (!customer)
            return int(QDialog::Rejected);
        customer->Field(2)->setText(QStringLiteral("Harbour move"));
        customer->Comments()->paste();
        customer->show();
        QApplication::processEvents();
        customer->grab().save(QStringLiteral(TESSALY_BINARY_DIR) +
                              "/tessaly-customer-pasted-vertical-tab.png");
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_CUSTOMER));
    EXPECT_EQ(Doc().GetCustomer().m_strComments, "line one\nline two");

    const std::string saved = copy.path() + "Samples/Pasted.tp3";
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_TRUE(std::filesystem::exists(saved));
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
    EXPECT_EQ(Doc().GetTitle(), saved);
    EXPECT_EQ(Doc().GetCustomer().m_strProject, "Harbour move");
    EXPECT_EQ(Doc().GetCustomer().m_strComments, "line one\nline two");
}

// A text with control characters and a word processor's line break typed into each dialog is
// shown as Save writes it (in the workspace's caption, the cart and the printed quote's facts),
// and the file read back shows the same; a workspace name of 5,000 characters is cut to a name's
// length.
TEST_F(DocumentCommands, TypedTextsAreShownAsSaveWritesThem) {
    namespace Dialogs = TSLY::Presentation::Views::Dialogs;
    chooser.paths = {Sample()};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_NE(Doc().GetShoppingArea()->GetSelectedGroup(), nullptr);
    const std::string esc = "\x1b";
    const QString typed = QString::fromStdString("Hall" + esc +
                                                 " B\x01"
                                                 "2\vRow 3");
    const std::string line = "Hall B2 Row 3";
    const std::string lines = "Hall B2\nRow 3";
    const auto caption = [this] {
        auto* window = Frame().GetMdiArea()->currentSubWindow();
        return window ? window->windowTitle().toStdString() : std::string();
    };
    const auto cart = [this] {
        const auto table =
            TSLY::Presentation::Cart::BuildCart(Doc().GetPriceFormat(), Doc().GetShoppingArea());
        const auto* selected = Doc().GetShoppingArea()->GetSelectedGroup();
        for (const auto& row : table.rows)
            if (row.group == selected)
                return row.cells[0];
        return std::string();
    };
    const auto quote = [this](int field) {
        return TSLY::Presentation::Views::Print::MakePrintJob(&Doc()).customer[field - 1];
    };
    struct Case {
        const char* dialog;
        int command;
        std::function<void(QDialog&)> type;
        std::function<std::string()> shown;
        std::string expected;
    };
    const Case cases[] = {
        {"Customer Information project", ID_CONFIGURATION_CUSTOMER,
         [&](QDialog& d) { dynamic_cast<Dialogs::CCustomerInfoDlg&>(d).Field(2)->setText(typed); },
         [&] { return quote(2); }, line},
        {"Customer Information prepared by", ID_CONFIGURATION_CUSTOMER,
         [&](QDialog& d) { dynamic_cast<Dialogs::CCustomerInfoDlg&>(d).Field(3)->setText(typed); },
         [&] { return quote(3); }, line},
        {"Customer Information comments", ID_CONFIGURATION_CUSTOMER,
         [&](QDialog& d) { dynamic_cast<Dialogs::CCustomerInfoDlg&>(d).Comments()->setPlainText(typed); },
         [&] { return quote(8); }, lines},
        {"Workspace Name", ID_WORKSPACE_NAME,
         [&](QDialog& d) { dynamic_cast<Dialogs::CWorkspaceNameDlg&>(d).GetEdit()->setText(typed); },
         [&] { return Doc().GetConfiguration()->GetName(); }, line},
        {"Group Name", ID_CART_GROUPNAME,
         [&](QDialog& d) { dynamic_cast<Dialogs::CGroupNameDlg&>(d).GetEdit()->setText(typed); }, cart, line},
    };
    for (const Case& c : cases) {
        script = [&c](QDialog& dialog) {
            c.type(dialog);
            dialog.accept();
            return dialog.result();
        };
        ASSERT_TRUE(Run(c.command)) << c.dialog;
        EXPECT_EQ(c.shown(), c.expected) << c.dialog;
    }
    EXPECT_NE(caption().find(" - " + line), std::string::npos) << caption();
    EXPECT_EQ(cart(), line);

    // What was shown is what the file holds.
    std::vector<std::string> before;
    for (const Case& c : cases)
        before.push_back(c.shown());
    const std::string saved = copy.path() + "Samples/Typed.tp3";
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    const std::string captionBefore = caption();
    chooser.paths = {saved};
    user.threeWay = {TSLY::Platform::Answer::No};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_EQ(Doc().GetTitle(), saved);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].shown(), before[i]) << cases[i].dialog << " after Save and Open";
    EXPECT_EQ(caption(), captionBefore);

    // A pasted page of text makes no caption: the name stops at a name's length.
    script = [](QDialog& dialog) {
        dynamic_cast<Dialogs::CWorkspaceNameDlg&>(dialog).GetEdit()->setText(QString(5000, QLatin1Char('w')));
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(Run(ID_WORKSPACE_NAME));
    EXPECT_EQ(Doc().GetConfiguration()->GetName(),
              std::string(TSLY::Presentation::Dialogs::WORKSPACE_NAME_LENGTH, 'w'));
    script = {};
}

TEST_F(DocumentCommands, PrintSetupKeepsWhatThePageSetupConfirmedUpright) {
    // Nothing to print yet: nothing to set up.
    Frame().GetCommands().UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_FILE_PRINT_SETUP)->isEnabled());
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().Action(ID_FILE_PRINT_SETUP)->isEnabled());
    int shown = 0;
    script = [&shown](QDialog& dialog) {
        auto* setup = dynamic_cast<QPageSetupDialog*>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        ++shown;
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        setup->printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(shown, 1);
    const TSLY::Document::PrinterSetup kept = Doc().GetPrinterSetup();
    EXPECT_TRUE(kept.chosen);
    EXPECT_EQ(kept.paper, "A4");
    // Reports print upright whatever the dialog said.
    EXPECT_EQ(kept.orientation, TSLY::Document::PrinterSetup::PORTRAIT);

    script = [](QDialog& dialog) {
        if (auto* setup = dynamic_cast<QPageSetupDialog*>(&dialog))
            setup->printer()->setPageSize(QPageSize(QPageSize::Letter));
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(Doc().GetPrinterSetup().paper, "A4");
}

TEST_F(DocumentCommands, ScreenshotAfterAddingARackAndAServer) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    const size_t before = Components();
    for (const char* gid : {"G-VR42", "G-VX110"}) {
        database->SetSelectedTemplate(database->GetTemplate(gid));
        ASSERT_TRUE(Run(ID_COMPONENT_ADD)) << gid;
    }
    // Add places them in the suite: the rack (with what it holds) in the suite, the server in the rack.
    EXPECT_GE(Components(), before + 2);
    EXPECT_TRUE(link->GetStatusDocto() || link->IsModified());

    auto& frame = Frame();
    frame.showNormal();
    frame.resize(1280, 800);
    Frame().GetCommands().UpdateAll();
    QApplication::processEvents();
    const QPixmap picture = frame.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(
        picture.save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-main-window-rack-and-server.png"));
}

} // namespace
