/*
 * Starts the program, opens files in its one main window and takes everything down again.
 * ClaimInstallation settles which process owns the installation and must come before InitInstance,
 * which opens the log accordingly and loads settings, messages, catalogue and rules. InitWindows
 * then builds the document, the frame and the services that join them, and opens the first files.
 * Requests from other starts pass through PostRequest, which holds them until the frame's queue
 * exists. ExitInstance releases it all in an order set by who points to whom.
 */
#include "shell/CBriselApp.h"

#include "document/CBriselDoc.h"
#include "document/ui/QtClipboard.h"
#include "domain/UpdateHint.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "domain/configurator/ui/CAutoConnectPreferencesWindow.h"
#include "domain/configurator/ui/CRackPreferencesWindow.h"
#include "domain/rules/CValidator.h"
#include "domain/rules/ui/CValidationReportDlg.h"
#include "platform/Clipboard.h"
#include "platform/ProgressWindow.h"
#include "platform/ui/QtProgressWindow.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCatalogPanes.h"
#include "shell/CDocumentDialogs.h"
#include "shell/CMainFrame.h"
#include "shell/CPreferencesDlg.h"
#include "shell/CSingleInstance.h"
#include "shell/DocumentFrame.h"
#include "shell/RequestQueue.h"
#include "shell/WorkspaceWindows.h"
#include "views/DialogRunner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <strings.h>

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/configurator/CCabler.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/CXmlDOM.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/ProductName.h"
#include "platform/UserMessages.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <filesystem>
#include <utility>

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::CGarbageCollector;
using TSLY::Presentation::Views::Dialogs::RunModal;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::XMLManager::CXmlDOM;

// Constructed before main runs and destroyed after it returns, so its constructor cannot count on
// a QApplication, and windows must be gone by way of ExitInstance.
CBriselApp theApp;

// The parser is started before the registry is read and kept for the start-up: started and ended
// around the one read it would be started twice, and its start is not cheap.
CBriselApp::CBriselApp() : m_bXmlStarted(CXmlDOM::InitializePlatform()), m_strAppPath(ReadInstallPath()) {
    // The core builds its file names from the same directory.
    TSLY::Platform::SetAppPath(m_strAppPath);
}

// The parser is ended by ExitInstance only: at the process's end its own statics may be gone.
CBriselApp::~CBriselApp() = default;

// Called while the members are still being initialised, so it must not read any of them.
std::string CBriselApp::ReadInstallPath() {
    return TSLY::Platform::ReadInstallPath();
}

// Takes finished text rather than a message key, because it is needed before the message list is
// loaded. It returns false so that a start-up step can report and leave in one statement.
bool CBriselApp::Fail(const std::string& text) {
    CBriselLog::GetInstance()->Log(LEVEL_FATAL, text);
    TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Error, TSLY::Platform::GetAppTitle(),
                                        text);
    return false;
}

// The steps build on each other: the path locates the log and settings, the settings name the
// language and the solution, and the messages are needed to report a catalogue that fails. A false
// return undoes nothing; what was started is left for ExitInstance.
bool CBriselApp::InitInstance() {
    if (m_strAppPath.empty())
        return Fail(std::string("The installation directory is unknown: the registry value \"") +
                    INSTALL_VALUE + "\" under \"" + INSTALL_KEY + "\" is missing. Please reinstall " +
                    TSLY::Platform::PRODUCT_NAME + std::string("."));

    CBriselLog* log = CBriselLog::GetInstance();
    // No separator is added, so the installation path must end with one: "/opt/app/" gives
    // "/opt/app/Settings/Qomdl.log".
    m_strLogPath = m_strAppPath + "Settings/Qomdl.log";
    log->Open(m_strLogPath, m_bAppendLog);
    log->SetLevel(LEVEL_INFO);
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Starting %s from %s", TSLY::Platform::GetAppTitle(),
                   m_strAppPath);

    // A start that failed in the constructor is tried once more here. The flag records the
    // outcome, so ExitInstance ends the parser only if it was started.
    if (!m_bXmlStarted && !(m_bXmlStarted = CXmlDOM::InitializePlatform()))
        return Fail("The XML parser could not be started.");
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. XML parser started.");

    CIni* ini = CIni::GetInstance();
    // The path found at this start replaces the one kept in the settings, so an installation that
    // has moved does not go on using its old place.
    ini->SetValue("TSLY_ini", "APPLICATION_PATH", m_strAppPath, "V");
    if (!ini->IsLoaded("TSLY_ini"))
        return Fail("The settings could not be loaded from " + ini->GetFolder() + ". Please reinstall " +
                    TSLY::Platform::PRODUCT_NAME + std::string("."));
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Settings loaded from %s", ini->GetFolder());

    TSLY::Services::Security::CSecurityCtr::GetInstance()->InitializeSecurity();
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Security initialised.");

    const std::string language = ini->GetValue("language_ini", "LANGUAGE_INFO", "V");
    // Until this succeeds, errors need literal text through Fail; afterwards they can be shown by
    // message key.
    if (!CMessageList::GetInstance()->LoadMessages(language))
        return Fail("The messages of the language \"" + language + "\" could not be loaded from " +
                    m_strAppPath + "Messages/. Please reinstall " + TSLY::Platform::PRODUCT_NAME +
                    std::string("."));
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Messages loaded for %s", language);
    TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes(language);

    // Without the cipher the program still runs, but no enciphered price can be read: say so once.
    if (!TSLY::Services::Security::CSecurity::GetInstance()->IsCipherAvailable())
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_CIPHER_UNAVAILABLE");

    if (!LoadCatalogue()) {
        // LoadCatalogue shows no box for a path it rejects, so the failure is reported here.
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
        return false;
    }
    // The rule files come with the catalogue; a missing one has shown its box and ends start-up.
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(m_strAppPath))
        return false;
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Rule files loaded.");

    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Start-up complete.");
    return true;
}

// Frees the components queued for deletion. The false result means, by the MFC convention, that no
// further idle call is wanted; the timer in InitWindows ignores it.
bool CBriselApp::OnIdle(long /*count*/) {
    CGarbageCollector::GetInstance()->CleanUp();
    return false;
}

// Goes from the current solution's name to its path in the settings, and from there to a file
// below the installation directory, found whatever the case of its letters.
bool CBriselApp::LoadCatalogue() {
    CIni* ini = CIni::GetInstance();
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    const std::string path = TSLY::Platform::NormalisePath(
        ini->GetAttribute("solution_ini", solution, "SOLUTION", "SOLUTION_PATH", "V"));
    // Normalising first brings a hidden climb to the front: "Data/../../x" becomes "../x" and is
    // rejected, while "Data/../x" becomes "x" and passes. The test for an empty path has to come
    // first, as an empty path has no first element to read.
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (path.empty() || relative.is_absolute() || *relative.begin() == "..")
        return false;
    return TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
        TSLY::Platform::ResolvePathIgnoringCase(m_strAppPath, path),
        ini->GetValue("region_ini", "CURRENT_REGION", "V"),
        ini->GetValue("region_ini", "CURRENT_COUNTRY", "V"));
}

// Brings up the frame behind the splash, settles the Preferences, opens the first document and
// shows the window last. It returns false only when the frame cannot be created; a file that does
// not open does not stop the start.
bool CBriselApp::InitWindows(const std::vector<std::string>& files) {
    using namespace TSLY::Presentation::Shell;
    CBriselLog* log = CBriselLog::GetInstance();
    // A factory may supply a document that is not a CBriselDocLink. That is why the code below
    // tests the type before reaching for the CBriselDoc behind it.
    if (!m_pDocument)
        m_pDocument = m_documentFactory ? m_documentFactory() : std::make_unique<CBriselDocLink>();
    // The frame gets a bare pointer, so the document must live longer than the frame.
    m_pMainFrame = std::make_unique<CMainFrame>(m_pDocument.get());
    if (!m_pMainFrame->Create()) {
        log->Log(LEVEL_FATAL, "CBriselApp::InitWindows. The main window could not be created.");
        return false;
    }
    m_pMainFrame->SetFileNewHandler([this] { OnFileNew(); });
    InstallWindowServices();
    // Requests of other starts wait for the whole start-up: its Preferences, load and boxes.
    const RequestQueue::BusyScope starting(&m_pMainFrame->GetRequests());
    // The list is emptied before the requests move on, in the order they arrived. The busy scope
    // above keeps them from running before start-up ends.
    for (auto& [kind, request] : std::exchange(m_heldRequests, {}))
        m_pMainFrame->GetRequests().Post(kind, std::move(request));
    // Idle time: queued deletions and the commands' states. Never inside a modal loop, where a
    // command may still hold a component that waits for deletion.
    auto* idle = new QTimer(m_pMainFrame.get());
    // With the frame as parent and context, the timer and its connection end together with the
    // window. A tick that finds the queue busy is skipped, and the next one tries again.
    QObject::connect(idle, &QTimer::timeout, m_pMainFrame.get(), [this] {
        if (!m_pMainFrame || m_pMainFrame->GetRequests().IsBusy())
            return;
        OnIdle(0);
        m_pMainFrame->GetCommands().UpdateAll();
    });
    // Four times a second, which bounds how long a command's state can lag behind.
    idle->start(250);
    m_pMainFrame->SetLaunchFileHandler([this](const std::string& path, bool ask) { LaunchFile(path, ask); });

    // The time the Preferences stay open is the user's, not the start-up's.
    std::chrono::steady_clock::duration asking{};
    const std::string show = CIni::GetInstance()->GetValue("TSLY_ini", "SHOW_PREFERENCES", "V");
    // A file on the command line skips the dialog. The comparison ignores case, so "True" counts,
    // but "1" does not.
    if (files.empty() && strcasecmp(show.c_str(), "true") == 0) {
        log->Log(LEVEL_INFO, "CBriselApp::InitWindows. Showing the Preferences.");
        const auto asked = std::chrono::steady_clock::now();
        CIni* ini = CIni::GetInstance();
        // Copied before the dialog can change the settings; ApplyPreferences needs to know what
        // the loaded catalogue belongs to.
        const std::string loaded[] = {ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"),
                                      ini->GetValue("region_ini", "CURRENT_REGION", "V"),
                                      ini->GetValue("region_ini", "CURRENT_COUNTRY", "V")};
        {
            CPreferencesDlg preferences(m_pMainFrame.get());
            // Start-up cannot go on without accepted Preferences. Closing the dialog another way
            // runs the same object again.
            while (RunModal(preferences) != QDialog::Accepted) {
            }
        }
        asking = std::chrono::steady_clock::now() - asked;
        log->LogFormat(LEVEL_INFO, "CBriselApp::InitWindows. The Preferences were open %s ms.",
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(asking).count()));
        ApplyPreferences(loaded[0], loaded[1], loaded[2]);
    }
    m_pMainFrame->UpdateSplash();

    // Gives the frame an empty document even when files follow. Nothing has been created yet, so
    // this first call does not ask about saving.
    OnFileNew();
    for (const auto& file : files)
        LaunchFile(file);

    m_pMainFrame->UpdateDynamicMenus();
    m_pMainFrame->DestroySplash();
    m_pMainFrame->ShowOverWorkArea();
    m_pMainFrame->UpdateModes();
    m_pMainFrame->GetCommands().UpdateAll();
    // A window shown 9 s after the start, with the Preferences open for 6 s of it, is logged as
    // 3000 ms.
    m_nStartupMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                         m_started - asking)
                       .count();
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitWindows. Main window shown %s ms after start.",
                   std::to_string(m_nStartupMs));
    return true;
}

// The catalogue, rules and profile were loaded for the settings before the Preferences dialog;
// another solution, region or country chosen there is loaded now, before the first document.
void CBriselApp::ApplyPreferences(const std::string& solution, const std::string& region,
                                  const std::string& country) {
    using namespace TSLY::Presentation::Shell;
    CIni* ini = CIni::GetInstance();
    // Kept in local copies, because the settings are about to be put back to the earlier values.
    const std::string chosen[] = {ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"),
                                  ini->GetValue("region_ini", "CURRENT_REGION", "V"),
                                  ini->GetValue("region_ini", "CURRENT_COUNTRY", "V")};
    // The usual case: the catalogue already loaded fits, and a second load is spared.
    if (chosen[0] == solution && chosen[1] == region && chosen[2] == country)
        return;
    auto* link = dynamic_cast<CBriselDocLink*>(m_pDocument.get());
    if (!link)
        return;
    // The document loads what differs from the settings in force: they name the loaded catalogue
    // until it has loaded the chosen one.
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", solution, "V");
    ini->SetValue("region_ini", "CURRENT_REGION", region, "V");
    ini->SetValue("region_ini", "CURRENT_COUNTRY", country, "V");
    // The document takes the new solution only after a successful load. On failure the settings
    // already name the old catalogue again, so they agree with what is loaded, and start-up goes
    // on with it.
    if (link->GetDocument()->ReloadDatabase(chosen[0], chosen[1], chosen[2]))
        link->GetDocument()->SetSolution(chosen[0]);
    else
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CBriselApp::ApplyPreferences. Kept the catalogue of %s.", solution);
}

// Clipboard and progress window are handed to the platform layer as bare pointers while this
// object owns them. UninstallWindowServices must therefore withdraw each before deleting it.
void CBriselApp::InstallWindowServices() {
    using namespace TSLY::Presentation::Shell;
    m_pClipboard = std::make_unique<TSLY::Ui::QtClipboard>(m_pMainFrame.get());
    TSLY::Platform::SetClipboard(m_pClipboard.get());
    // A load's progress goes over the rack drawing of the current suite where one is shown; it
    // belongs to the main window, as the load may delete that drawing.
    m_pProgressWindow = std::make_unique<TSLY::Platform::QtProgressWindow>(
        m_pMainFrame.get(), [frame = QPointer<CMainFrame>(m_pMainFrame.get())] {
            const QWidget* drawing = frame ? frame->GetActiveRackView() : nullptr;
            // In screen coordinates, as the progress window is not a child of the drawing. The
            // empty rectangle stands for no drawing to cover.
            return drawing ? QRect(drawing->mapToGlobal(QPoint(0, 0)), drawing->size()) : QRect();
        });
    TSLY::Platform::SetProgressWindow(m_pProgressWindow.get());
    TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Install();
    // The report can outlast the frame, so its action holds a guarded pointer and does nothing
    // once the window is gone.
    if (auto* report = TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Instance())
        report->SetConnectionsAction([frame = QPointer<CMainFrame>(m_pMainFrame.get())] {
            if (frame)
                frame->ShowComponentConnections();
        });
    TSLY::Presentation::Views::Dialogs::CAutoConnectPreferencesWindow::Install(m_pMainFrame.get());
    TSLY::Presentation::Views::Dialogs::CRackPreferencesWindow::Install(m_pMainFrame.get());
    m_pDocumentDialogs = std::make_unique<CDocumentDialogs>(m_pMainFrame.get());
    if (auto* link = dynamic_cast<CBriselDocLink*>(m_pDocument.get())) {
        link->SetDialogs(m_pDocumentDialogs.get());
        TSLY::Domain::Configurator::CSolutionCtr::GetInstance()->SetDocument(link->GetDocument());
        CMainFrame* frame = m_pMainFrame.get();
        // This listener holds the frame unguarded. It is valid only because
        // UninstallWindowServices clears it before the frame is deleted.
        link->SetViewListener([frame](long hint) { frame->OnDocumentUpdate(hint); });
        // A file's mode and suites reach the windows through the frame.
        m_pDocumentFrame = std::make_unique<DocumentFrame>(*frame, *link->GetDocument());
        link->GetDocument()->SetFrame(m_pDocumentFrame.get());
        TSLY::Presentation::Shell::AttachCatalogPanes(*frame, *link->GetDocument());
        TSLY::Presentation::Shell::AttachWorkspaceWindows(*frame, *link->GetDocument());
    }
}

// Runs while frame and document both still exist, and copes with a start-up that never reached
// InstallWindowServices.
void CBriselApp::UninstallWindowServices() {
    using namespace TSLY::Presentation::Shell;
    // The document lets go of its listener, dialogs and frame first; otherwise it could call into
    // the objects deleted just below.
    if (auto* link = dynamic_cast<CBriselDocLink*>(m_pDocument.get())) {
        link->SetViewListener({});
        link->SetDialogs(nullptr);
        link->GetDocument()->SetFrame(nullptr);
    }
    m_pDocumentFrame.reset();
    m_pDocumentDialogs.reset();
    TSLY::Domain::Configurator::CSolutionCtr::Destroy();
    // These runners belong to the classes and not to a window, so they would remain callable after
    // the frame has gone if they were not emptied.
    TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner({});
    TSLY::Domain::Configurator::CRackPreferencesDlg::SetRunner({});
    TSLY::Presentation::Views::Dialogs::CValidationReportDlg::Uninstall();
    if (m_pProgressWindow) {
        // Withdrawn before the object is deleted, so the platform layer never holds a dangling
        // pointer. The clipboard below follows the same order.
        TSLY::Platform::SetProgressWindow(nullptr);
        m_pProgressWindow.reset();
    }
    if (m_pClipboard) {
        TSLY::Platform::SetClipboard(nullptr);
        m_pClipboard.reset();
    }
}

void CBriselApp::OnFileNew() {
    using namespace TSLY::Presentation::Shell;
    if (!m_pMainFrame || !m_pDocument)
        return;
    const RequestQueue::BusyScope busy(&m_pMainFrame->GetRequests());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack up in Qt, so each one set needs one restore. The destructor sees to
    // it on the early return as well.
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // Refusing here leaves the current work untouched, since nothing has been deleted yet. The
    // flag skips the question for the very first document.
    if (m_bDocumentCreated && !m_pMainFrame->AskToSave())
        return;
    m_bDocumentCreated = true;
    // The workspaces go before the document is reset, so no view is left showing content that is
    // being cleared.
    m_pMainFrame->DeleteWorkspaces();
    // Mode 0 is replaced by the frame's last mode, while another current mode is kept for the new
    // file.
    if (m_pMainFrame->GetMode() == 0)
        m_pMainFrame->SetMode(m_pMainFrame->GetLastMode());
    m_pMainFrame->ShowModeElements(m_pMainFrame->GetMode());
    m_pDocument->SetTitle(CBriselDoc::NEW_TITLE);
    m_pDocument->ResetForNewFile();
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_EVERYTHING);
    m_pMainFrame->GetCommands().UpdateAll();
    // During start-up the window is still hidden, and InitWindows shows it once the files are
    // open.
    if (m_pMainFrame->isVisible())
        m_pMainFrame->ShowOverWorkArea();
    m_pMainFrame->UpdateDynamicMenus();
}

// Opens one file in the existing document, first switching the catalogue when the extension calls
// for it. The busy scope holds back queued requests, so a second file cannot arrive in the middle
// of a load.
void CBriselApp::LaunchFile(const std::string& path, bool askToSave) {
    using namespace TSLY::Presentation::Shell;
    if (!m_pMainFrame)
        return;
    const RequestQueue::BusyScope busy(&m_pMainFrame->GetRequests());
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
    if (!m_pDocument)
        return;
    // Cancel, or a save that failed or was cancelled, keeps the work and opens nothing.
    if (askToSave && !m_pMainFrame->AskToSave())
        return;
    // "job.ETP" yields "ETP" and matches without regard to case; a name without a dot yields an
    // empty extension and opens as an ordinary file.
    const auto dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const bool etp = strcasecmp(extension.c_str(), "etp") == 0;
    auto* link = dynamic_cast<CBriselDocLink*>(m_pDocument.get());
    CBriselDoc* document = link ? link->GetDocument() : nullptr;
    if (etp && m_pDocument->CanOpen()) {
        // Such a file is made for one fixed solution, region and country.
        std::string solution = "General Purpose";
        CIni* ini = CIni::GetInstance();
        // One differing setting out of the three is enough. When all match, the workspaces are
        // left alone at this point.
        if (document && (ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V") != solution ||
                         ini->GetValue("region_ini", "CURRENT_REGION", "V") != "AM" ||
                         ini->GetValue("region_ini", "CURRENT_COUNTRY", "V") != "US")) {
            // The work given up goes before its catalogue: no component outlives the parts it is built of.
            m_pMainFrame->DeleteWorkspaces();
            m_pDocument->ResetForNewFile();
            m_pDocument->SetTitle(CBriselDoc::NEW_TITLE);
        }
        if (document) {
            document->SetSolution(solution);
            if (!document->ReloadDatabase(solution, "AM", "US")) {
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_ERROR,
                    "CBriselApp::LaunchFile. Did not open %s: its catalogue could not be loaded.", path);
                return;
            }
            // Read back, so the settings store the solution the document ended up with and not
            // merely the one asked for.
            solution = document->GetSolution();
        }
        // Written only after the load has succeeded; the failing branch returns before this.
        ini->SetValue("solution_ini", "CURRENT_SOLUTION", solution, "V");
        ini->SetValue("region_ini", "CURRENT_REGION", "AM", "V");
        ini->SetValue("region_ini", "CURRENT_COUNTRY", "US", "V");
        if (document)
            document->SetOpenOrigin(2);
    }
    // Prompting is off just for the opening and the check after it. A return added in between
    // would leave the document silent for good.
    m_pDocument->SetPrompt(false);
    m_pDocument->OpenPath(path);
    // The windows are matched to the document before validation runs on what was read.
    m_pMainFrame->SyncWorkspaces();
    if (etp && document) {
        auto* configuration = document->GetConfiguration();
        // An empty configuration is still checked if its registry holds something; with both empty
        // there is nothing to validate.
        if (configuration && (!configuration->IsEmpty() || !configuration->GetRegistry().IsEmpty()))
            TSLY::Domain::Configurator::CValidator::GetInstance()->ValidateConfigArea(configuration);
    }
    m_pDocument->SetPrompt(true);
    m_pMainFrame->GetCommands().UpdateAll();
}

// The empty kind marks requests that must not be merged, so each file handed over is opened. The
// path is copied because the request runs later.
void CBriselApp::PostLaunchFile(const std::string& path) {
    PostRequest({}, [this, path] { LaunchFile(path); });
}

// Before the frame exists, a named kind is held once and the first request wins: two "refused"
// requests leave one box with the first text, while two files with an empty kind are both kept.
// Afterwards the frame's queue decides.
void CBriselApp::PostRequest(const std::string& kind, std::function<void()> request) {
    if (m_pMainFrame)
        m_pMainFrame->GetRequests().Post(kind, std::move(request));
    else if (kind.empty() || std::none_of(m_heldRequests.begin(), m_heldRequests.end(),
                                          [&kind](const auto& held) { return held.first == kind; }))
        m_heldRequests.emplace_back(kind, std::move(request));
}

void CBriselApp::BringForward(bool preferences) {
    // Asking for the Preferences only sets them to appear at the next start. It goes through the
    // queue so that a running start-up has finished reading its settings first.
    if (preferences)
        PostRequest("preferences", [] {
            CIni::GetInstance()->SetValue("TSLY_ini", "SHOW_PREFERENCES", "true", "V");
            CBriselLog::GetInstance()->Log(
                LEVEL_INFO, "CBriselApp::BringForward. The Preferences show at the next start.");
        });
    // A program still starting shows its window at the end of its start-up.
    if (!m_pMainFrame || !m_pMainFrame->isVisible())
        return;
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
    // An open modal dialog blocks the main window, so it has to come to the front last or the user
    // would face a window that does not respond.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// The handlers are in place before a claim is made, so no request can arrive without one. They
// hold this object, so ExitInstance drops the instance first.
void CBriselApp::CreateInstance() {
    using namespace TSLY::Presentation::Shell;
    if (m_pInstance)
        return;
    m_pInstance = std::make_unique<CSingleInstance>();
    m_pInstance->SetHandlers([this](const std::string& path) { PostLaunchFile(path); },
                             [this](const std::string& shown) {
                                 // One box however many refused files arrive while it waits.
                                 PostRequest("refused", [shown] {
                                     std::vector<std::string> arguments{shown};
                                     std::string text;
                                     CMessageList::GetInstance()->GetMessage(
                                         "ERR_MSG_HANDED_OVER_FILE_REFUSED", arguments, text);
                                     CMessageList::GetInstance()->DisplayErrorMessage(text);
                                 });
                             },
                             [this](bool preferences) { BringForward(preferences); });
}

// Claims the socket without passing on a request of its own; true only when this process became
// the owner.
bool CBriselApp::ListenForOtherStarts(const QString& socketPath) {
    CreateInstance();
    return m_pInstance->Claim(socketPath) == TSLY::Presentation::Shell::CSingleInstance::Start::Owner;
}

TSLY::Presentation::Shell::CSingleInstance::Start CBriselApp::ClaimInstallation(const QString& socketPath,
                                                                                const QByteArray& request) {
    using TSLY::Presentation::Shell::CSingleInstance;
    CreateInstance();
    // A program busy past this without event processing reads the request when it is free.
    constexpr std::chrono::seconds PATIENCE{10};
    const CSingleInstance::Start start = m_pInstance->StartOn(socketPath, request, PATIENCE);
    // Nobody can tell whether another program writes the log: it is added to, never cut.
    m_bAppendLog = start != CSingleInstance::Start::Owner;
    // A process that is not the owner keeps no listener, and later starts do not reach it.
    if (start != CSingleInstance::Start::Owner)
        m_pInstance.reset();
    return start;
}

int CBriselApp::ExitInstance() {
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "CBriselApp::ExitInstance. Shutting down.");
    // The windows go before the document they show, and the document before the services.
    m_pInstance.reset();
    // Requests that never reached a queue are dropped and not run, as the windows they need are
    // going.
    m_heldRequests.clear();
    UninstallWindowServices();
    m_pMainFrame.reset();
    m_pDocument.reset();
    // Lets a later OnFileNew begin without asking to save work that no longer exists.
    m_bDocumentCreated = false;
    // Its price columns point into the catalogue, which goes below.
    TSLY::Services::Security::CSecurityCtr::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Domain::Rules::CRuleManager::Destroy();
    // Every component goes before the catalogue its template and parts point into: the queued
    // ones first, then any left over, each taken out of the area still holding it.
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->CleanUp();
    // The HasInstance tests avoid creating a service at shutdown merely to clean it.
    if (CComponentPool::HasInstance())
        CComponentPool::GetInstance()->CleanUp(false);
    TSLY::Services::Database::CDatabase::Destroy();
    // Of the application's own services the settings go first: changed documents are written back.
    CIni::Destroy();
    CGarbageCollector::DestroyInstance();
    CMessageList::Destroy();
    TSLY::Services::Database::CNoteList::Destroy();
    // Ended after the settings, whose write-back may still need the parser. Clearing the flag
    // keeps a second call from ending it twice.
    if (m_bXmlStarted) {
        CXmlDOM::TerminatePlatform();
        m_bXmlStarted = false;
    }
    // The log goes last, so the services above can still write to it while they are destroyed.
    CBriselLog::Destroy();
    return 0;
}
