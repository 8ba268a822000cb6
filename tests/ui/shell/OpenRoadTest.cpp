// Files reach the main window through the program's own roads: named at start-up, chosen with
// Open, launched as ".etp", handed over by a second start. The workspace windows follow the
// opened file's suites and mode; a hand-off waits for the running load; a refused one is told.
#include "ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CValidator.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "platform/ProgressWindow.h"
#include "platform/ui/QtProgressWindow.h"
#include "presentation/CommandIds.h"
#include "presentation/ComponentInformation.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCatalogPanes.h"
#include "shell/CSingleInstance.h"
#include "shell/StartArguments.h"
#include "support/ScriptedClipboard.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CComponentInformationView.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Shell::CSingleInstance;
using TSLY::Presentation::Shell::CSolutionChildFrame;
using TSLY::Test::ReadFile;
using TSLY::Test::ShellFixture;
using TSLY::Test::WriteFile;

namespace {

// The program's progress window, counting how many loads are open at once.
class NestingProgress : public TSLY::Platform::IProgressWindow {
public:
    void Open(const std::string& caption) override {
        deepest = std::max(deepest, ++depth);
        inner.Open(caption);
        if (during) {
            auto run = std::move(during);
            run();
        }
    }
    // Runs once inside the next load, as a timer or socket would.
    std::function<void()> during;
    void SetRange(int lower, int upper, int steps) override { inner.SetRange(lower, upper, steps); }
    void Step() override { inner.Step(); }
    void Close() override {
        inner.Close();
        --depth;
    }
    TSLY::Platform::QtProgressWindow inner{nullptr};
    int depth = 0;
    int deepest = 0;
};

class OpenRoad : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TSLY::Platform::SetFileChooser(&chooser);
        const std::string sample = ReadFile(Sample());
        // The sample's two suites, its Configuration Mode twin, one suite and three suites.
        std::string configuration = sample;
        configuration.replace(configuration.find("<MODE V=\"2\"/>"), 13, "<MODE V=\"1\"/>");
        WriteFile(copy.path() + "Samples/ConfigurationMode.tp3", configuration);
        const size_t second = sample.find("    <CONFIGURATION NAME=\"Suite 2\"");
        const size_t end = sample.find("  </CONFIGURATION_INFO>");
        std::string one = sample.substr(0, second) + sample.substr(end);
        for (size_t at = one.find("\"Suite 1\""); at != std::string::npos; at = one.find("\"Suite 1\""))
            one.replace(at, 9, "\"Harbour\"");
        WriteFile(copy.path() + "Samples/OneSuite.tp3", one);
        std::string annex = sample.substr(second, end - second);
        annex.replace(annex.find("\"Suite 2\""), 9, "\"Annex\"");
        WriteFile(copy.path() + "Samples/ThreeSuites.tp3",
                  sample.substr(0, end) + annex + sample.substr(end));
    }
    void TearDown() override {
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    std::string Sample() { return copy.path() + "Samples/TwoRacks.tp3"; }
    std::string Samples(const std::string& name) { return copy.path() + "Samples/" + name; }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    bool Open(const std::string& path) {
        chooser.paths = {path};
        return Run(ID_FILE_OPEN);
    }
    // The workspace windows' configurations in the order they were opened, and how many are shown.
    std::vector<std::string> Windows(int* shown = nullptr) {
        std::vector<CSolutionChildFrame*> frames;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (auto* frame = qobject_cast<CSolutionChildFrame*>(window))
                frames.push_back(frame);
        std::sort(frames.begin(), frames.end(),
                  [](auto* a, auto* b) { return a->GetRegistable().GetId() < b->GetRegistable().GetId(); });
        std::vector<std::string> titles;
        if (shown)
            *shown = 0;
        for (auto* frame : frames) {
            titles.push_back(frame->GetConfigurationName().toStdString());
            if (shown)
                *shown += frame->isVisible();
        }
        return titles;
    }
    std::vector<std::string> Configurations() {
        std::vector<std::string> names;
        for (auto* configuration : Doc().GetConfigurationList())
            names.push_back(configuration->GetName());
        return names;
    }
    std::vector<std::string> TopMenus() {
        std::vector<std::string> texts;
        for (QAction* action : Frame().menuBar()->actions())
            texts.push_back(action->text().toStdString());
        return texts;
    }
    void Grab(const char* name) {
        Frame().showNormal();
        Frame().resize(1280, 800);
        QApplication::processEvents();
        ASSERT_TRUE(Frame().grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/" + name));
    }

    TSLY::Test::ScriptedFileChooser chooser;
};

using Names = std::vector<std::string>;

// A file named at start-up opens with one window per suite; each later file replaces the windows
// of the one before, in its own mode.
TEST_F(OpenRoad, EverySuiteOfAnOpenedFileHasItsWindowInTheFilesMode) {
    ASSERT_TRUE(Start({}, {Sample()}, true));
    EXPECT_EQ(Configurations(), (Names{"Suite 1", "Suite 2"}));
    int shown = 0;
    EXPECT_EQ(Windows(&shown), (Names{"Suite 1", "Suite 2"}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION);
    EXPECT_EQ(Frame().GetCurrentMenu(), 129);
    Grab("tessaly-open-two-suites.png");

    ASSERT_TRUE(Open(Samples("ThreeSuites.tp3")));
    EXPECT_EQ(Configurations(), (Names{"Suite 1", "Suite 2", "Annex"}));
    EXPECT_EQ(Windows(), Configurations());

    ASSERT_TRUE(Open(Samples("OneSuite.tp3")));
    EXPECT_EQ(Configurations(), (Names{"Harbour"}));
    EXPECT_EQ(Windows(), (Names{"Harbour"}));

    // A file saved in Configuration Mode opens in it, its suites' windows kept for Solution Mode.
    ASSERT_TRUE(Open(Samples("ConfigurationMode.tp3")));
    EXPECT_EQ(Frame().GetMode(), MODE_CONFIGURATION);
    EXPECT_EQ(Frame().GetCurrentMenu(), 518);
    EXPECT_EQ(Windows(&shown), (Names{"Suite 1", "Suite 2"}));
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(Run(ID_MODE_SOLUTION));
    EXPECT_EQ(Windows(&shown), (Names{"Suite 1", "Suite 2"}));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

// A file whose name is not UTF-8 (a Latin-1 "é") opens when named on the command line.
TEST_F(OpenRoad, AFileWhoseNameIsNotUtf8OpensFromTheCommandLine) {
    const std::string latin = Samples("caf\xe9.tp3");
    std::filesystem::copy_file(Samples("OneSuite.tp3"), latin);
    const char* argv[] = {"tessaly", latin.c_str()};
    const auto arguments = TSLY::Presentation::Shell::ReadStartArguments(2, argv);
    ASSERT_TRUE(Start({}, arguments.files, true));
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
    EXPECT_EQ(Doc().GetTitle(), latin);
    EXPECT_EQ(Configurations(), (Names{"Harbour"}));
}

// A file of more suites than the window holds workspaces opens the first 25 and tells the rest
// once: how many were left out and that a save will not keep them. Save then asks for a new
// name: the file keeps every suite.
TEST_F(OpenRoad, SuitesPastTheWorkspaceLimitAreToldInOneMessage) {
    ASSERT_TRUE(Start({}, {Sample()}, true));
    const std::string path = copy.path() + "Samples/thirty-suites.tp3";
    const std::string original = ReadFile(TSLY::Test::TestDataDir() + "/solutions/thirty-suites.tp3");
    WriteFile(path, original);
    // While the message is up, every caption behind it (the main window's too) names the file it
    // speaks of, and the window active then is the one left active after it.
    std::vector<std::string> captions;
    std::string frameTitle;
    QMdiSubWindow* activeDuring = nullptr;
    user.whileShown = [&](const std::string&) {
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (window->isVisible())
                captions.push_back(window->windowTitle().toStdString());
        frameTitle = Frame().windowTitle().toStdString();
        activeDuring = Frame().GetMdiArea()->activeSubWindow();
    };
    ASSERT_TRUE(Open(path));
    user.whileShown = {};
    ASSERT_FALSE(captions.empty());
    for (const std::string& caption : captions)
        EXPECT_TRUE(caption.ends_with(" - " + path)) << caption;
    EXPECT_TRUE(frameTitle.ends_with(" - " + path + "]")) << frameTitle;
    EXPECT_NE(frameTitle.find("Suite 1 - "), std::string::npos) << frameTitle;
    ASSERT_NE(activeDuring, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(activeDuring, Frame().GetMdiArea()->activeSubWindow());
    ASSERT_EQ(user.shown.size(), 1u);
    const std::string& told = user.shown.front().text;
    EXPECT_EQ(user.shown.front().kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(told.find("Not all suites of the file " + path + " were opened"), std::string::npos) << told;
    EXPECT_NE(told.find("at most 25 workspaces, and the file holds 7 more"), std::string::npos) << told;
    EXPECT_NE(told.find("Saving the solution will not keep"), std::string::npos) << told;
    EXPECT_EQ(Configurations().size(), 25u);
    EXPECT_EQ(Windows(), Configurations());
    EXPECT_EQ(Doc().GetTitle(), path);

    user.shown.clear();
    chooser.requests.clear();
    ASSERT_TRUE(Run(ID_FILE_SAVE)); // its dialog is cancelled
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Save");
    EXPECT_EQ(ReadFile(path), original);
    const std::string saved = copy.path() + "Saved.tp3";
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_EQ(Doc().GetTitle(), saved);
    EXPECT_EQ(ReadFile(path), original);
}

// Whatever the file before showed, and after Close, the opened file's window fills the work
// area in the file's mode, as at start.
TEST_F(OpenRoad, AnOpenedFilesWindowFillsTheWorkArea) {
    ASSERT_TRUE(Start({}, {}, true));
    for (const char* file : {"OneSuite.tp3", "TwoRacks.tp3", "OneSuite.tp3", "ConfigurationMode.tp3", "Close",
                             "ConfigurationMode.tp3", "Close", "TwoRacks.tp3", "ConfigurationMode.tp3",
                             "Close", "OneSuite.tp3"}) {
        if (std::string(file) == "Close") {
            ASSERT_TRUE(Run(ID_FILE_CLOSE));
            continue;
        }
        ASSERT_TRUE(Open(Samples(file)));
        QApplication::processEvents();
        QMdiSubWindow* window = Frame().GetMdiArea()->currentSubWindow();
        ASSERT_NE(window, nullptr) << file;
        EXPECT_TRUE(window->isVisible()) << file;
        EXPECT_TRUE(window->isMaximized()) << file;
        EXPECT_EQ(window->geometry(), Frame().GetMdiArea()->viewport()->rect()) << file;
    }
    Grab("tessaly-open-fills-work-area.png");
}

// Deleting a workspace the document keeps (No to its question) keeps its window too.
TEST_F(OpenRoad, AWorkspaceTheUserKeepsKeepsItsWindow) {
    ASSERT_TRUE(Start({}, {Sample()}, true));
    auto* active = qobject_cast<CSolutionChildFrame*>(Frame().GetMdiArea()->currentSubWindow());
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->GetConfigurationName().toStdString(), "Suite 1");
    const QPointer<CSolutionChildFrame> kept(active);
    user.answers = {false};
    ASSERT_TRUE(Run(ID_DELETE_WORKSPACE));
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_FALSE(kept.isNull());
    EXPECT_EQ(Configurations(), (Names{"Suite 1", "Suite 2"}));
    EXPECT_EQ(Windows(), Configurations());
    user.answers = {true};
    ASSERT_TRUE(Run(ID_DELETE_WORKSPACE));
    EXPECT_EQ(Configurations(), (Names{"Suite 2"}));
    EXPECT_EQ(Windows(), Configurations());
}

// Close, then Open: the opened file is shown with its windows and the full menus.
TEST_F(OpenRoad, CloseThenOpenShowsTheOpenedFile) {
    ASSERT_TRUE(Start({}, {}, true));
    ASSERT_TRUE(Open(Sample()));
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    EXPECT_EQ(Frame().GetMode(), MODE_NONE);
    EXPECT_EQ(Frame().GetCurrentMenu(), 128);
    int shown = 0;
    Windows(&shown);
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(Open(Sample()));
    EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION);
    EXPECT_EQ(Frame().GetCurrentMenu(), 129);
    EXPECT_GT(TopMenus().size(), 1u);
    EXPECT_EQ(Windows(&shown), (Names{"Suite 1", "Suite 2"}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Doc().GetMode(), MODE_SOLUTION);
    Grab("tessaly-close-then-open.png");
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

// After a file handed over and after Close then Open, each mode shows its own windows alone: Tile
// Vertically in Solution Mode lays out the suites' windows, with no Configuration Mode window among
// them, though that window was maximized when it was hidden.
TEST_F(OpenRoad, AModeSwitchAfterCloseThenOpenShowsThatModesWindowsAlone) {
    ASSERT_TRUE(Start({}, {Samples("ConfigurationMode.tp3")}, true));
    const auto shown = [this] {
        std::vector<std::string> kinds;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (window->isVisible())
                kinds.push_back(qobject_cast<CSolutionChildFrame*>(window)
                                    ? "suite"
                                    : window->windowTitle().toStdString());
        return kinds;
    };
    Frame().show();
    app->LaunchFile(Sample());
    QApplication::processEvents();
    EXPECT_EQ(shown(), (Names{"suite", "suite"}));
    for (const auto& [before, file] : {std::pair{ID_MODE_CONFIGURATION, "TwoRacks.tp3"},
                                       std::pair{ID_MODE_SOLUTION, "ConfigurationMode.tp3"},
                                       std::pair{ID_MODE_CONFIGURATION, "ConfigurationMode.tp3"},
                                       std::pair{ID_MODE_SOLUTION, "TwoRacks.tp3"}}) {
        if (Frame().GetMode() != MODE_NONE) {
            ASSERT_TRUE(Run(before));
        }
        ASSERT_TRUE(Run(ID_FILE_CLOSE));
        ASSERT_TRUE(Open(Samples(file)));
        for (int mode : {ID_MODE_CONFIGURATION, ID_MODE_SOLUTION, ID_MODE_CONFIGURATION, ID_MODE_SOLUTION}) {
            ASSERT_TRUE(Run(mode));
            ASSERT_TRUE(Run(ID_WINDOW_TILE_VERT));
            QApplication::processEvents();
            if (mode == ID_MODE_SOLUTION) {
                EXPECT_EQ(shown(), (Names{"suite", "suite"})) << file;
            } else {
                EXPECT_EQ(shown().size(), 1u) << file;
            }
        }
    }
    Grab("tessaly-tile-after-close-open.png");
}

// The windows' captions name the file at once: after the first save of a new file, and after
// Close no window names the closed file any more.
TEST_F(OpenRoad, CaptionsFollowTheFileAtOnce) {
    ASSERT_TRUE(Start({}, {}, true));
    const auto captions = [this] {
        QApplication::processEvents();
        std::vector<std::string> texts;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            texts.push_back(window->windowTitle().toStdString());
        return texts;
    };
    ASSERT_FALSE(captions().empty());
    for (const std::string& caption : captions())
        EXPECT_TRUE(caption.ends_with(" - Configuration-1")) << caption;
    const std::string saved = copy.path() + "Saved.tp3";
    chooser.paths = {saved};
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_EQ(Doc().GetTitle(), saved);
    for (const std::string& caption : captions())
        EXPECT_TRUE(caption.ends_with(" - " + saved)) << caption;

    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    for (const std::string& caption : captions())
        EXPECT_EQ(caption.find("Saved.tp3"), std::string::npos) << caption;
    EXPECT_FALSE(Frame().windowTitle().contains("Saved.tp3")) << Frame().windowTitle().toStdString();
    // The next Save asks for a name again and starts from a new file's.
    EXPECT_EQ(Doc().GetTitle(), "Configuration-1");
}

// A load's progress window stands over the rack drawing of the current suite, centred on it, and
// belongs to the main window, which outlives whatever the load deletes.
TEST_F(OpenRoad, TheProgressWindowStandsOverTheRackDrawing) {
    ASSERT_TRUE(Start({}, {Sample()}, true));
    Frame().showNormal();
    Frame().resize(1280, 800);
    QApplication::processEvents();
    auto* progress = dynamic_cast<TSLY::Platform::QtProgressWindow*>(&TSLY::Platform::ProgressWindow());
    ASSERT_NE(progress, nullptr);
    QWidget* owner = nullptr;
    QWidget* drawing = nullptr;
    QPoint centre, drawingCentre;
    QTimer::singleShot(0, [&] {
        QMdiSubWindow* active = Frame().GetMdiArea()->activeSubWindow();
        drawing = active ? active->findChild<TSLY::Presentation::Views::Windows::CBriselView*>() : nullptr;
        if (drawing)
            drawingCentre = QRect(drawing->mapToGlobal(QPoint(0, 0)), drawing->size()).center();
        if (QWidget* window = progress->Window()) {
            owner = window->parentWidget();
            centre = window->frameGeometry().center();
        }
    });
    ASSERT_TRUE(Open(Sample()));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(owner, &Frame());
    EXPECT_LE((centre - drawingCentre).manhattanLength(), 1);
}

// An ".etp" file is made for "General Purpose" in "AM"/"US": the catalogue is loaded for them
// before the file (the work given up goes first: no component outlives its catalogue), and the
// work is validated after it.
TEST_F(OpenRoad, AnEtpLaunchLoadsItsCatalogueAndValidates) {
    ASSERT_TRUE(Start({}, {}, true));
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    ASSERT_TRUE(Doc().ReloadDatabase("General Purpose", "AM", "CA"));
    ASSERT_EQ(database->GetCountryId(), "CA");
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    int validations = 0;
    TSLY::Domain::Configurator::CValidator::SetReportViewer([&validations](const auto&) { ++validations; });

    const std::string etp = Samples("Handed.ETP");
    std::filesystem::copy_file(Sample(), etp);
    user.threeWay = {TSLY::Platform::Answer::No};
    ASSERT_TRUE(Open(etp));
    EXPECT_EQ(database->GetCountryId(), "US");
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_COUNTRY", "V"), "US");
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_REGION", "V"), "AM");
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"), "General Purpose");
    EXPECT_EQ(Doc().GetSolution(), "General Purpose");
    EXPECT_FALSE(Doc().GetStatusDocto() || Doc().IsModified());

    // In force already: the catalogue stays, the opened work is validated.
    ASSERT_TRUE(Open(Sample()));
    validations = 0;
    ASSERT_TRUE(Open(etp));
    EXPECT_EQ(validations, 1);
    TSLY::Domain::Configurator::CValidator::SetReportViewer({});
}

class HandOff : public OpenRoad {
protected:
    void SetUp() override {
        OpenRoad::SetUp();
        ::chmod(runtime.str().c_str(), 0700);
        ASSERT_TRUE(Start({}, {}, true));
        socket = CSingleInstance::SocketPath(copy.path());
        ASSERT_FALSE(socket.isEmpty());
        ASSERT_TRUE(app->ListenForOtherStarts(socket));
    }
    TSLY::Test::TempDir runtime;
    TSLY::Test::ScopedEnv environment{"XDG_RUNTIME_DIR", runtime.str()};
    QString socket;
};

// A second start hands its file over while a load runs: it opens after that load, never inside it.
TEST_F(HandOff, AFileHandedOverDuringALoadOpensAfterIt) {
    NestingProgress progress;
    TSLY::Platform::SetProgressWindow(&progress);
    const std::string other = Samples("OneSuite.tp3");
    user.threeWay = {TSLY::Platform::Answer::No, TSLY::Platform::Answer::No};
    // The running program reads the hand-off at its next event processing: the load's.
    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, other));
    ASSERT_TRUE(Open(Sample()));
    EXPECT_EQ(progress.deepest, 1);
    ASSERT_TRUE(QTest::qWaitFor([this, other] { return Doc().GetTitle() == other; }, 5000));
    EXPECT_EQ(progress.deepest, 1);
    EXPECT_EQ(Configurations(), (Names{"Harbour"}));
    EXPECT_EQ(Windows(), (Names{"Harbour"}));
    EXPECT_FALSE(Doc().GetStatusDocto());
    TSLY::Platform::SetProgressWindow(nullptr);
}

// A file handed over replaces the catalogue tree: the part chosen there before is neither shown
// in the information pane nor added any more; the pane shows the file's selected component.
TEST_F(HandOff, TheInformationPaneForgetsThePartChosenBeforeTheFile) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    Doc().SelectTemplate(database->GetTemplate("G-VX110"));
    const auto panes = TSLY::Presentation::Shell::FindCatalogPanes(Frame());
    ASSERT_NE(panes.information, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panes.information->GetShown().lines.empty(); }, 5000));
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());

    const std::string other = Samples("OneSuite.tp3");
    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, other));
    ASSERT_TRUE(QTest::qWaitFor([this, other] { return Doc().GetTitle() == other; }, 5000));
    QApplication::processEvents();
    auto* selected = Doc().GetSelectedComponent();
    auto* row = selected ? selected->GetTemplate() : nullptr;
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetGlobalId(), "G-VX110");
    EXPECT_EQ(panes.information->GetShown().lines, TSLY::Presentation::Information::TechnicalLines(*row));
    Frame().GetCommands().UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
}

// A command that arrives during a load is not dropped: it runs once the load has ended.
TEST_F(HandOff, ACommandArrivingDuringALoadRunsAfterIt) {
    NestingProgress progress;
    TSLY::Platform::SetProgressWindow(&progress);
    size_t during = 0;
    progress.during = [this, &during] {
        EXPECT_FALSE(Frame().GetCommands().Execute(ID_NEW_WORKSPACE));
        during = Configurations().size();
    };
    ASSERT_TRUE(Open(Sample()));
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(Configurations(), (Names{"Suite 1", "Suite 2"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Configurations().size() == 3; }, 5000));
    EXPECT_EQ(Windows(), Configurations());
    EXPECT_EQ(progress.deepest, 1);
    TSLY::Platform::SetProgressWindow(nullptr);
}

// A drag holds the view it started from: a file handed over meanwhile opens once it has ended.
TEST_F(HandOff, AFileHandedOverDuringADragOpensAfterIt) {
    TSLY::Test::ScriptedClipboard clipboard;
    const std::string other = Samples("OneSuite.tp3");
    const std::string before = Doc().GetTitle();
    std::string during;
    clipboard.drop = [&](const std::string&) {
        EXPECT_TRUE(CSingleInstance::SendToRunning(socket, other));
        QTest::qWait(500);
        during = Doc().GetTitle();
        return TSLY::Platform::DROP_NONE;
    };
    TSLY::Platform::Clipboard().StartDrag("payload");
    EXPECT_EQ(during, before);
    EXPECT_TRUE(QTest::qWaitFor([this, other] { return Doc().GetTitle() == other; }, 5000));
}

// A file whose name is not UTF-8 opens when a second start hands it over.
TEST_F(HandOff, AFileWhoseNameIsNotUtf8OpensWhenHandedOver) {
    const std::string latin = Samples("caf\xe9.tp3");
    std::filesystem::copy_file(Samples("OneSuite.tp3"), latin);
    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, latin));
    ASSERT_TRUE(
        QTest::qWaitFor([this, latin] { return Doc().GetTitle() == latin || !user.shown.empty(); }, 5000));
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
    EXPECT_EQ(Doc().GetTitle(), latin);
    EXPECT_EQ(Configurations(), (Names{"Harbour"}));
}

// A file the running program refuses is told there, once, with its name fit to be shown.
TEST_F(HandOff, ARefusedFileIsToldOnce) {
    const std::string notes = Samples("notes.txt");
    WriteFile(notes, "x");
    const std::string odd = Samples("odd\x01name.tp3");
    WriteFile(odd, "x");
    const std::string title = Doc().GetTitle();
    for (const std::string& path : {notes, odd}) {
        const size_t before = user.shown.size();
        ASSERT_TRUE(CSingleInstance::SendToRunning(socket, path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.shown.size() > before; }, 5000)) << path;
        QTest::qWait(200);
        ASSERT_EQ(user.shown.size(), before + 1) << path;
        const std::string& text = user.shown.back().text;
        EXPECT_EQ(user.shown.back().kind, TSLY::Platform::MessageKind::Error);
        EXPECT_NE(text.find("was not opened"), std::string::npos) << text;
        EXPECT_EQ(text.find('\x01'), std::string::npos);
        EXPECT_EQ(Doc().GetTitle(), title);
    }
    EXPECT_NE(user.shown.front().text.find(notes), std::string::npos);
    EXPECT_NE(user.shown.back().text.find("odd?name.tp3"), std::string::npos);
}

// The roads a file reaches the main window by, with a file of either mode.
enum class Reach { Start, FileOpen, HandOff, CloseThenOpen };
struct Captioned {
    Reach road;
    const char* file;
};

std::string RoadName(const ::testing::TestParamInfo<Captioned>& info) {
    static const char* const road[] = {"Start", "FileOpen", "HandOff", "CloseThenOpen"};
    const bool configuration = std::string(info.param.file) == "ConfigurationMode.tp3";
    return std::string(road[static_cast<int>(info.param.road)]) +
           (configuration ? "InConfigurationMode" : "InSolutionMode");
}

class CaptionOnEveryRoad : public OpenRoad, public ::testing::WithParamInterface<Captioned> {
protected:
    TSLY::Test::TempDir runtime;
    TSLY::Test::ScopedEnv environment{"XDG_RUNTIME_DIR", runtime.str()};
};

// However the file came, the main window's caption and every window shown name it.
TEST_P(CaptionOnEveryRoad, TheCaptionsNameTheOpenedFile) {
    const std::string path = Samples(GetParam().file);
    switch (GetParam().road) {
    case Reach::Start:
        ASSERT_TRUE(Start({}, {path}, true));
        break;
    case Reach::FileOpen:
        ASSERT_TRUE(Start({}, {}, true));
        ASSERT_TRUE(Open(path));
        break;
    case Reach::HandOff: {
        ::chmod(runtime.str().c_str(), 0700);
        ASSERT_TRUE(Start({}, {}, true));
        const QString socket = CSingleInstance::SocketPath(copy.path());
        ASSERT_TRUE(app->ListenForOtherStarts(socket));
        ASSERT_TRUE(CSingleInstance::SendToRunning(socket, path));
        ASSERT_TRUE(QTest::qWaitFor([this, path] { return Doc().GetTitle() == path; }, 5000));
        break;
    }
    case Reach::CloseThenOpen:
        ASSERT_TRUE(Start({}, {Sample()}, true));
        ASSERT_TRUE(Run(ID_FILE_CLOSE));
        ASSERT_TRUE(Open(path));
        break;
    }
    QApplication::processEvents();
    const bool configuration = std::string(GetParam().file) == "ConfigurationMode.tp3";
    EXPECT_EQ(Frame().GetMode(), configuration ? MODE_CONFIGURATION : MODE_SOLUTION);
    const std::string frame = Frame().windowTitle().toStdString();
    EXPECT_TRUE(frame.ends_with(" - " + path + "]")) << frame;
    int shown = 0;
    for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList()) {
        if (!window->isVisible())
            continue;
        ++shown;
        const std::string caption = window->windowTitle().toStdString();
        EXPECT_TRUE(caption.ends_with(" - " + path)) << caption;
    }
    EXPECT_GT(shown, 0);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, CaptionOnEveryRoad,
                         ::testing::Values(Captioned{Reach::Start, "ConfigurationMode.tp3"},
                                           Captioned{Reach::Start, "TwoRacks.tp3"},
                                           Captioned{Reach::FileOpen, "ConfigurationMode.tp3"},
                                           Captioned{Reach::FileOpen, "TwoRacks.tp3"},
                                           Captioned{Reach::HandOff, "ConfigurationMode.tp3"},
                                           Captioned{Reach::HandOff, "TwoRacks.tp3"},
                                           Captioned{Reach::CloseThenOpen, "ConfigurationMode.tp3"},
                                           Captioned{Reach::CloseThenOpen, "TwoRacks.tp3"}),
                         RoadName);

// What is open when the next file comes, and the road it comes by.
enum class Before { RackDrawing, SecondOfTwoTiled, MiddleOfTwentyFive, Closed };
enum class Road { FileOpen, HandOff };
struct LoadOver {
    Before before;
    Road road;
};

std::string Name(const ::testing::TestParamInfo<LoadOver>& info) {
    static const char* const before[] = {"RackDrawing", "SecondOfTwoTiled", "MiddleOfTwentyFive", "Closed"};
    return std::string(before[static_cast<int>(info.param.before)]) +
           (info.param.road == Road::FileOpen ? "ByFileOpen" : "ByHandOff");
}

// The program's own progress window, watched from outside: where it stood when it opened, and
// whether it was still there at each step of the load.
class WatchedProgress : public TSLY::Platform::IProgressWindow {
public:
    explicit WatchedProgress(TSLY::Platform::QtProgressWindow& inner) : inner(inner) {}
    void Open(const std::string& caption) override {
        inner.Open(caption);
        ++opened;
        if (QWidget* window = inner.Window()) {
            owner = window->parentWidget();
            centre = window->frameGeometry().center();
        }
    }
    void SetRange(int lower, int upper, int steps) override { inner.SetRange(lower, upper, steps); }
    void Step() override {
        lost += inner.Window() == nullptr;
        inner.Step();
    }
    void Close() override { inner.Close(); }
    TSLY::Platform::QtProgressWindow& inner;
    int opened = 0;
    int lost = 0;
    QWidget* owner = nullptr;
    QPoint centre;
};

class LoadOverAnOpenSolution : public HandOff, public ::testing::WithParamInterface<LoadOver> {
protected:
    // Makes the suite at the position current as a click into its drawing does.
    void MakeCurrent(size_t position) {
        std::vector<CSolutionChildFrame*> frames;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (auto* frame = qobject_cast<CSolutionChildFrame*>(window))
                frames.push_back(frame);
        std::sort(frames.begin(), frames.end(),
                  [](auto* a, auto* b) { return a->GetRegistable().GetId() < b->GetRegistable().GetId(); });
        ASSERT_GT(frames.size(), position);
        Frame().GetMdiArea()->setActiveSubWindow(frames[position]);
        ASSERT_TRUE(QTest::qWaitFor(
            [this, position] { return Doc().GetConfigurationPosition() == static_cast<int>(position); },
            5000));
    }
    // The screen rectangle of the current suite's rack drawing, found without the frame's help.
    QRect CurrentDrawing() {
        const auto* current = Doc().GetConfiguration();
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (auto* frame = qobject_cast<CSolutionChildFrame*>(window);
                frame && current && frame->isVisible() &&
                frame->GetConfigurationName().toStdString() == current->GetName())
                if (auto* view = frame->findChild<TSLY::Presentation::Views::Windows::CBriselView*>())
                    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        return {};
    }
};

// Whatever the open solution shows, the next file loads over it to the end: the progress stands
// over the current drawing (over the main window without one), is there at every step, and
// goes once.
TEST_P(LoadOverAnOpenSolution, TheProgressWindowLastsTheWholeLoad) {
    Frame().showNormal();
    Frame().resize(1280, 800);
    const std::string thirty = Samples("thirty-suites.tp3");
    WriteFile(thirty, ReadFile(TSLY::Test::TestDataDir() + "/solutions/thirty-suites.tp3"));
    switch (GetParam().before) {
    case Before::RackDrawing:
        ASSERT_TRUE(Open(Sample()));
        break;
    case Before::SecondOfTwoTiled:
        ASSERT_TRUE(Open(Sample()));
        ASSERT_TRUE(Run(ID_WINDOW_TILE_VERT));
        MakeCurrent(1);
        break;
    case Before::MiddleOfTwentyFive:
        ASSERT_TRUE(Open(thirty));
        ASSERT_EQ(Configurations().size(), 25u);
        MakeCurrent(12);
        break;
    case Before::Closed:
        ASSERT_TRUE(Open(Sample()));
        ASSERT_TRUE(Run(ID_FILE_CLOSE));
        break;
    }
    QApplication::processEvents();
    const QRect drawing = CurrentDrawing();
    ASSERT_EQ(drawing.isValid(), GetParam().before != Before::Closed);
    user.shown.clear();
    user.threeWay = {TSLY::Platform::Answer::No};

    auto* program = dynamic_cast<TSLY::Platform::QtProgressWindow*>(&TSLY::Platform::ProgressWindow());
    ASSERT_NE(program, nullptr);
    WatchedProgress progress(*program);
    TSLY::Platform::SetProgressWindow(&progress);
    const std::string next = Samples("ThreeSuites.tp3");
    if (GetParam().road == Road::FileOpen) {
        EXPECT_TRUE(Open(next));
    } else {
        EXPECT_TRUE(CSingleInstance::SendToRunning(socket, next));
        EXPECT_TRUE(QTest::qWaitFor([this, next] { return Doc().GetTitle() == next; }, 10000));
    }
    TSLY::Platform::SetProgressWindow(program);

    EXPECT_EQ(Doc().GetTitle(), next);
    EXPECT_EQ(Configurations(), (Names{"Suite 1", "Suite 2", "Annex"}));
    EXPECT_EQ(Windows(), Configurations());
    EXPECT_EQ(progress.opened, 1);
    EXPECT_EQ(progress.lost, 0);
    EXPECT_EQ(progress.owner, &Frame());
    const QPoint over = drawing.isValid() ? drawing.center() : Frame().frameGeometry().center();
    EXPECT_LE((progress.centre - over).manhattanLength(), 1);
    EXPECT_EQ(program->Window(), nullptr);
    EXPECT_EQ(Frame().findChild<QWidget*>(QStringLiteral("progressWindow")), nullptr);
    // At most the question whether to save what the file before left unsaved.
    for (const auto& box : user.shown)
        EXPECT_EQ(box.kind, TSLY::Platform::MessageKind::Question) << box.text;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, LoadOverAnOpenSolution,
                         ::testing::Values(LoadOver{Before::RackDrawing, Road::FileOpen},
                                           LoadOver{Before::RackDrawing, Road::HandOff},
                                           LoadOver{Before::SecondOfTwoTiled, Road::FileOpen},
                                           LoadOver{Before::SecondOfTwoTiled, Road::HandOff},
                                           LoadOver{Before::MiddleOfTwentyFive, Road::FileOpen},
                                           LoadOver{Before::MiddleOfTwentyFive, Road::HandOff},
                                           LoadOver{Before::Closed, Road::FileOpen},
                                           LoadOver{Before::Closed, Road::HandOff}),
                         Name);

} // namespace
