/*
 * Builds the main window and routes its commands, closing, drops and pane keys. Create sets up the
 * work area, commands, toolbars, docking bars and menus in that order; commands then run through
 * the registry, whose update rules ask the document or the settings whether they apply. Work that
 * arrives while a command, load or drag is under way is posted to the request queue and runs
 * later. Closing, opening and similar steps share AskToSave, so unsaved work is asked about before
 * it can be lost.
 */
#include "shell/CMainFrame.h"

#include "domain/component/IComponent.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "platform/ProductName.h"
#include "platform/UserMessages.h"
#include "platform/XercesScope.h"
#include "platform/ui/QtPasteGuard.h"
#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/ui/CAccessDlg.h"
#include "pricing/ui/CPriceAdjustDlg.h"
#include "pricing/ui/CPriceFormatDlg.h"
#include "shell/CBriselSplash.h"
#include "shell/CCoolDialogBar.h"
#include "shell/CDesktopOpener.h"
#include "shell/CSingleInstance.h"
#include "shell/CToolBarEx.h"
#include "shell/CommandIcons.h"
#include "shell/CommandTable.h"
#include "shell/IShellDocument.h"
#include "views/DialogRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Configurator::CSolutionCtr;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Presentation::Views::Dialogs::RunModal;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;

namespace TSLY::Presentation::Shell {

namespace {

// The current solution's "AUTOARRANGE" attribute (in memory): what new configurations start with.
void SetSolutionAutoArrange(bool on) {
    using TSLY::Platform::ToUtf8;
    using TSLY::Platform::XStr;
    CIni* ini = CIni::GetInstance();
    // The current solution is known by name, so its element has to be searched for in the settings
    // tree.
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    xercesc::DOMNodeList* nodes = ini->GetNodes("solution_ini", "SOLUTION");
    if (!nodes)
        return;
    const XStr value("V");
    // Names are compared without regard to case, so "general" would match "General". The first
    // match is changed and ends the search; with no match nothing changes.
    for (XMLSize_t i = 0; i < nodes->getLength(); ++i) {
        auto* element = dynamic_cast<xercesc::DOMElement*>(nodes->item(i));
        if (element &&
            strcasecmp(ToUtf8(element->getAttribute(value.get())).c_str(), solution.c_str()) == 0) {
            element->setAttribute(XStr("AUTOARRANGE").get(), XStr(on ? "true" : "false").get());
            return;
        }
    }
}

} // namespace

// Connects the command registry and the request queue to each other, so either can tell when the
// other is at work. The widgets are left to Create, which can report failure.
CMainFrame::CMainFrame(IShellDocument* document)
    : m_pDocument(document), m_pCommands(new CCommandRegistry(this)), m_pRequests(new RequestQueue(this)),
      m_pSplash(std::make_unique<CBriselSplash>()) {
    // A drag holds its source view on the stack: what is handed over waits for its end.
    m_pRequests->SetBusyProbe(
        [this] { return m_pCommands->IsRunning() || TSLY::Platform::Clipboard().IsDragging(); });
    // A command that arrives during a load or another command runs after it.
    m_pCommands->SetWaitingRoom([this] { return m_pRequests->IsChanging(); },
                                [this](int id) {
                                    // The id is posted with a text such as "command 42". On its
                                    // turn it passes through Execute again, so its rule is checked
                                    // against the state of that moment and not of the click.
                                    m_pRequests->Post("command " + std::to_string(id),
                                                      [this, id] { m_pCommands->Execute(id); });
                                });
    setObjectName(QStringLiteral("mainframe"));
    // The caption never shows the document title: the product's name and one blank.
    setWindowTitle(QString::fromUtf8(TSLY::Platform::PRODUCT_NAME) + QLatin1Char(' '));
    setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(PROGRAM_ICON_NAME));
    // Mail and help start programs through these two stored callables, so replacing one changes
    // how the programs are started without touching the commands.
    m_launcher = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // The opener is a child of the frame, which keeps the pointer captured below valid as long as
    // the frame lives.
    auto* opener = new CDesktopOpener(this);
    m_urlOpener = [opener](const QUrl& url) { return opener->Open(url); };
    // Every text field the program shows survives a paste from an empty or foreign clipboard.
    TSLY::Platform::QtPasteGuard::Install();
}

// Members are destroyed before the QMainWindow base deletes its child widgets. Left to the base,
// the windows, toolbars and panels would revoke themselves from a registrator that is already
// gone, so they are deleted here first.
CMainFrame::~CMainFrame() {
    // The mode windows and toolbars revoke themselves as they go; the registrator outlives none of them.
    delete m_pMdi;
    m_pMdi = nullptr;
    for (int group = 0; group <= 2; ++group)
        for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(group, CRegistrator::KIND_TOOLBAR))
            delete bar;
    delete m_pCatalog;
    delete m_pInformation;
}

// The order matters: commands come before the toolbars and menus that carry their actions, and the
// docking bars exist before their state is restored. A toolbar failure returns false at once and
// leaves the later parts unbuilt, so the frame should not be used after it.
bool CMainFrame::Create() {
    m_pSplash->ShowSplash(this);
    m_pMdi = new QMdiArea(this);
    m_pMdi->setObjectName(QStringLiteral("mdi"));
    // The mode windows never make the main window taller or wider than the screen's free area
    // (a small screen at twice the density): there they show less of themselves.
    m_pMdi->setMinimumSize(1, 1);
    setCentralWidget(m_pMdi);
    // These options replace Qt's defaults, which include tabbed docks: bars can be placed beside
    // each other but not dropped on top of one another as tabs.
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    CreateCommands();
    if (!CreateToolBars())
        return false;

    statusBar()->setObjectName(QStringLiteral("statusbar"));
    statusBar()->showMessage(QString());

    m_pCatalogBar = new CCoolDialogBar(QStringLiteral("Components"), this);
    m_pInformationBar = new CCoolDialogBar(QStringLiteral("Component Information"), this);
    // The catalog tree and the component information view live in these two hosts.
    m_pCatalog = new CComponentsDlg(m_pCatalogBar, QStringLiteral("Component Catalog Tree"));
    m_pInformation = new CComponentsDlg(m_pInformationBar, QStringLiteral("Component Information Window"));
    // The bar must stay the panel's direct parent, because ToggleDocking and IsFloating look for
    // the dock widget there.
    m_pCatalogBar->setWidget(m_pCatalog);
    m_pInformationBar->setWidget(m_pInformation);
    m_registrator.Register(0, CRegistrator::KIND_PANE, &m_pCatalog->GetRegistable());
    m_registrator.Register(0, CRegistrator::KIND_PANE, &m_pInformation->GetRegistable());

    CreateMenus();
    TakeBaseMenus();
    ApplySolutionProfile();

    DockToolBarRightOf(GetToolBar(0, IDR_STANDARD), true, nullptr);
    DockToolBarRightOf(GetToolBar(0, IDR_MODES), true, GetToolBar(0, IDR_STANDARD));
    // From here left names the bar docked last, so the row grows as standard, modes, the three
    // solution bars and help. A bar that is not found is skipped, and the next one then goes to
    // the top area.
    CToolBarEx* left = GetToolBar(0, IDR_MODES);
    for (int id : {IDR_SOLUTION_CONFIGURATION, IDR_SOLUTION_COMPONENT, IDR_SOLUTION_VIEW}) {
        DockToolBarRightOf(GetToolBar(2, id), true, left);
        left = GetToolBar(2, id);
    }
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, left);
    // The configuration bars get a place in the layout too but start hidden.
    for (int id : {IDR_CONFIG_CONFIGURATION, IDR_CONFIG_COMPONENT, IDR_CONFIG_VIEW})
        DockToolBarRightOf(GetToolBar(1, id), false, nullptr);

    RestoreBarState(m_pCatalogBar, CCoolDialogBar::CBRS_ALIGN_LEFT, 1);
    RestoreBarState(m_pInformationBar, CCoolDialogBar::CBRS_ALIGN_BOTTOM, 1);

    setAcceptDrops(true);
    // Filtering the whole application lets eventFilter see the pane keys whichever widget has the
    // focus.
    qApp->installEventFilter(this);
    connect(m_pCommands, &CCommandRegistry::Executed, this, [this](int) { ApplyModeMenu(); });
    ApplyMenu(128);
    m_pCommands->UpdateAll();
    return true;
}

// Describe has to run for the whole table first: it sets which actions are checkable, and
// RegisterDocumentCommands reads that when it builds its rules. The registration calls follow in a
// fixed order because a later SetHandler or SetUpdateRule replaces an earlier one for the same id.
void CMainFrame::CreateCommands() {
    for (const Command& command : CommandTable())
        m_pCommands->Describe(command);
    RegisterFileCommands();
    RegisterWindowCommands();
    RegisterComponentCommands();
    // The document's answers replace the rules set before them, and the explorer's wrap the
    // document's.
    RegisterDocumentCommands();
    RegisterPricingCommands();
    RegisterDatabaseCommands();
    RegisterPrintCommands();
    RegisterCartCommands();
    RegisterWizardCommands();
    RegisterExplorerCommands();
}

void CMainFrame::RegisterFileCommands() {
    auto& c = *m_pCommands;
    c.SetHandler(ID_FILE_NEW, [this] {
        if (m_onFileNew)
            m_onFileNew();
    });
    c.SetHandler(ID_FILE_OPEN, [this] {
        // Cancelling the question, or a save that fails, ends the command before a chooser
        // appears.
        if (!AskToSave())
            return;
        TSLY::Platform::FileDialogRequest request;
        request.title = "Open";
        // Only solution files load here; an ".etp" is taken by the launch road alone.
        request.filter = "Vornel Tessaly (*.tp3)|*.tp3||";
        request.mustExist = true;
        const auto choice = TSLY::Platform::FileChooser().Choose(request);
        // The question about unsaved work was asked before the chooser.
        if (choice && m_onLaunchFile)
            m_onLaunchFile(choice->path, false);
    });
    c.SetUpdateRule(ID_FILE_OPEN,
                    [this](QAction& a) { a.setEnabled(m_pDocument && m_pDocument->CanOpen()); });
    c.SetHandler(ID_FILE_CLOSE, [this] { OnFileClose(); });
    c.SetHandler(ID_FILE_SAVE, [this] {
        if (!m_pDocument)
            return;
        // A file already saved is written again under its name; a new one asks for a name.
        m_pDocument->SetPrompt(!m_pDocument->IsSaved());
        m_pDocument->Save();
    });
    c.SetUpdateRule(ID_FILE_SAVE,
                    [this](QAction& a) { a.setEnabled(m_pDocument && m_pDocument->CanSave()); });
    // There is no null test for the document here. The handler relies on the rule below, which
    // Execute runs first and which disables the command without a document.
    c.SetHandler(ID_FILE_SAVE_AS, [this] {
        m_pDocument->SetPrompt(true);
        m_pDocument->Save();
    });
    c.SetUpdateRule(ID_FILE_SAVE_AS,
                    [this](QAction& a) { a.setEnabled(m_pDocument && m_pDocument->CanSave()); });
    // Exit closes the window instead of quitting the application, so it passes through closeEvent
    // and its question about unsaved work.
    c.SetHandler(ID_APP_EXIT, [this] { close(); });
    c.SetHandler(ID_HELP_FINDER, [this] { LaunchHelp(); });
    c.SetHandler(ID_HELP_CONTENTS, [this] { LaunchHelp(); });
}

void CMainFrame::RegisterDocumentCommands() {
    auto& c = *m_pCommands;
    for (const auto& [command, value] :
         {std::pair{ID_AUTOARRANGE_ON, true}, std::pair{ID_AUTOARRANGE_OFF, false}}) {
        // A plain copy is captured because a structured binding cannot be captured by a lambda
        // before C++20.
        const bool on = value;
        // With arranging on, the "on" command compares true with true and is checked, while "off"
        // compares true with false and is not. The pair therefore behaves like a radio group.
        c.SetUpdateRule(command, [this, on](QAction& a) {
            if (m_pDocument)
                a.setChecked(m_pDocument->IsAutoOn() == on);
        });
    }
    // Turning arranging off keeps its own handler, since its id is absent from the list served by
    // the document below; turning it on is in that list.
    c.SetHandler(ID_AUTOARRANGE_OFF, [this] { OnAutoArrangeOff(); });

    // Commands the document runs: enabled and checked as it says.
    auto serveFromDocument = [this, &c](int id) {
        // A command the document does not handle keeps whatever handler and rule it had, and
        // without a handler it stays disabled.
        if (!m_pDocument || !m_pDocument->HandlesCommand(id))
            return;
        c.SetHandler(id, [this, id] {
            m_pDocument->ExecuteCommand(id);
            m_pCommands->UpdateAll();
        });
        // Read once at registration, so a command made checkable later would not get its check
        // mark from the document.
        const bool check = c.Action(id)->isCheckable();
        c.SetUpdateRule(id, [this, id, check](QAction& a) {
            a.setEnabled(m_pDocument->IsCommandEnabled(id));
            if (check)
                a.setChecked(m_pDocument->IsCommandChecked(id));
        });
    };
    // The selection's status, and the way from a kit member to its kit or to its box, among them.
    for (int id : {ID_FILE_EXPORT,
                   ID_FILE_PRINT_SETUP,
                   ID_COMPONENT_DELETE,
                   ID_COMPONENT_REMOVE,
                   ID_COMPONENT_INSTALL,
                   ID_COMPONENT_COPY,
                   ID_COMPONENT_PASTE,
                   ID_CONFIGURATION_VALIDATE,
                   ID_WORKSPACE_AUTOCONNECT,
                   ID_AUTOARRANGE_ON,
                   ID_CONFIGURATION_COUNTRY,
                   ID_CONFIGURATION_CUSTOMER,
                   ID_CONNTYPE_POWER,
                   ID_CONNTYPE_CONSOLE,
                   ID_CONNTYPE_SCSI,
                   ID_CONNTYPE_FIBRE,
                   ID_CONNTYPE_NETWORK,
                   ID_CONNTYPE_REMOTEIO,
                   ID_WORKSPACE_RACKPREFERENCES,
                   ID_SETSTATUS_NEW,
                   ID_SETSTATUS_EXISTING,
                   ID_SETSTATUS_INSTALLED,
                   ID_GOTO_KIT,
                   ID_GOTO_INSTALLED})
        serveFromDocument(id);
}

void CMainFrame::RegisterPricingCommands() {
    auto& c = *m_pCommands;
    // Both commands open the same access dialog; the argument decides whether the solution's
    // profile can refuse it.
    c.SetHandler(ID_DATABASE_ENABLE, [this] { OnDatabaseEnable(true); });
    c.SetHandler(ID_VIEW_ACCESS, [this] { OnDatabaseEnable(false); });
    // With no visible price column there is nothing to format or adjust, so a count of 0 disables
    // both price commands.
    auto pricesVisible = [](QAction& a) {
        a.setEnabled(CSecurityCtr::GetInstance()->GetNumPriceColumns() > 0);
    };
    c.SetHandler(ID_PRICE_FORMAT, [this] { OnPriceFormat(); });
    c.SetUpdateRule(ID_PRICE_FORMAT, pricesVisible);
    c.SetHandler(ID_ADJUST_PRICE, [this] { OnAdjustPrice(); });
    c.SetUpdateRule(ID_ADJUST_PRICE, pricesVisible);
    c.SetHandler(ID_AVAILABILITY_PAGE, [this] { OnAvailabilityPage(); });
    c.SetUpdateRule(ID_AVAILABILITY_PAGE, [this](QAction& a) { a.setEnabled(IsAvailabilityPageEnabled()); });
    c.SetHandler(ID_MAIL_APPLICATION, [this] { OnMailApplication(); });
    c.SetUpdateRule(ID_MAIL_APPLICATION,
                    [this](QAction& a) { a.setEnabled(static_cast<bool>(m_quoteWriter)); });
}

// Searches one registrator group for the resource id and returns null when it is absent, which
// DockToolBarRightOf accepts for either bar.
CToolBarEx* CMainFrame::GetToolBar(int group, int resourceId) {
    for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(group, CRegistrator::KIND_TOOLBAR))
        if (bar->GetResourceID() == resourceId)
            return bar;
    return nullptr;
}

void CMainFrame::DockToolBarRightOf(CToolBarEx* bar, bool show, CToolBarEx* left) {
    if (!bar)
        return;
    // The new bar follows its neighbour's area, so a neighbour docked on the left side takes it
    // there. A neighbour that is not docked reports NoToolBarArea, which becomes the top area
    // below.
    const Qt::ToolBarArea area = left ? toolBarArea(left) : Qt::TopToolBarArea;
    // Re-adding places the bar at the end of its row, so bars docked in turn run left to right.
    removeToolBar(bar);
    addToolBar(area == Qt::NoToolBarArea ? Qt::TopToolBarArea : area, bar);
    // Must come after the re-adding, because removeToolBar hides the bar.
    bar->setVisible(show);
}

std::vector<CToolBarEx*> CMainFrame::VisibleToolBarsLeftToRight() {
    std::vector<CToolBarEx*> out;
    // isHidden looks at the bar's own flag, so bars also count before the main window is shown;
    // isVisible would leave the list empty then. Bars at equal positions keep the order in which
    // they are found, thanks to the stable sort.
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (auto* ex = qobject_cast<CToolBarEx*>(bar);
            ex && !ex->isHidden() && toolBarArea(ex) == Qt::TopToolBarArea)
            out.push_back(ex);
    // Order of the row: the layout's order once laid out; the docking order otherwise.
    std::stable_sort(out.begin(), out.end(), [](CToolBarEx* a, CToolBarEx* b) { return a->x() < b->x(); });
    return out;
}

// True means the caller may go on: nothing was unsaved, the user chose No, or the save succeeded.
// Cancel and a failed save return false, and the caller must then leave the document alone.
bool CMainFrame::AskToSave() {
    if (!m_pDocument || (!m_pDocument->GetStatusDocto() && !m_pDocument->IsModified()))
        return true;
    const std::string text = "Save changes to " + m_pDocument->GetTitle() + "?";
    switch (TSLY::Platform::UserMessages().AskYesNoCancel(TSLY::Platform::GetAppTitle(), text)) {
    case TSLY::Platform::Answer::Cancel:
        return false;
    case TSLY::Platform::Answer::No:
        return true;
    case TSLY::Platform::Answer::Yes:
        break;
    }
    const bool prompt = m_pDocument->GetPromptStatus();
    // A document without a file asks for a name, while one already saved is written again under
    // its own.
    m_pDocument->SetPrompt(!m_pDocument->IsSaved());
    if (!m_pDocument->Save())
        return false;
    // Puts back the prompt setting that was in force before the question, so this save does not
    // change how a later one behaves.
    m_pDocument->SetPrompt(prompt);
    return true;
}

bool CMainFrame::ProcessCloseDialog(bool closeWindow) {
    // The scope lasts until the method returns, so it covers the question and the save along with
    // the rest.
    const RequestQueue::BusyScope busy(m_pRequests);
    // The bars' state is stored before the question, so it is kept even when the user cancels the
    // close.
    SaveBarState(m_pCatalogBar);
    SaveBarState(m_pInformationBar);
    // Either flag means work that a close would lose.
    if (!AskToSave()) {
        m_bCloseConfirmed = false;
        return false;
    }
    m_bCloseConfirmed = true;
    if (m_pDocument) {
        m_pDocument->SetPrintPreview(false);
        // When the window really closes, both flags are cleared so that a further AskToSave finds
        // nothing to ask about. Other callers keep the flags, as their document may stay open.
        if (closeWindow) {
            m_pDocument->SetStatusDocto(false);
            m_pDocument->SetModifiedFlag(false);
        }
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // During a print preview the first close ends just the preview; the window itself needs
    // another close.
    if (m_pDocument && m_pDocument->IsPrintPreview()) {
        m_pDocument->SetPrintPreview(false);
        event->ignore();
        return;
    }
    // The window system's close waits for the running load, save or dialog, as other requests do.
    if (event->spontaneous() && m_pRequests->IsBusy()) {
        event->ignore();
        // The close posted here is not spontaneous, so it passes the test above instead of being
        // queued again. The same holds for Exit, which calls close while its own command still
        // counts as running.
        m_pRequests->Post("close", [this] { close(); });
        return;
    }
    if (ProcessCloseDialog(true))
        event->accept();
    else
        event->ignore();
}

// Qt asks for this menu on a right click over a toolbar or docking bar, and the caller owns what
// is returned. The actions are shared with the other menus and are not deleted with it; each is
// updated first so that its check mark is current.
QMenu* CMainFrame::createPopupMenu() {
    auto* menu = new QMenu(this);
    for (int id : {ID_CATALOG_COMPONENTSCATALOG, ID_CATALOG_COMPINFORMATION, ID_VIEW_MESSAGE_LOG,
                   ID_VIEW_STANDARD_TOOLBAR, ID_VIEW_COMPONENT_TOOLBAR, ID_VIEW_SOLUTION_TOOLBAR,
                   ID_VIEW_HELP_TOOLBAR}) {
        m_pCommands->Update(id);
        menu->addAction(Action(id));
    }
    return menu;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts anything that carries addresses; which of them are usable files is settled in
    // dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Dropped solution files open one after the other, as if each were named on the command line.
void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const std::string path = CSingleInstance::CheckLaunchPath(url.toLocalFile().toUtf8());
        // An empty result means the path was refused. Others are queued with a copy of the path,
        // because the event is gone when the request runs. The hook gets true here, unlike File
        // Open, which has already asked about unsaved work and passes false.
        if (!path.empty())
            m_pRequests->Post([this, path] {
                if (m_onLaunchFile)
                    m_onLaunchFile(path, true);
            });
    }
    event->acceptProposedAction();
}

void CMainFrame::LaunchHelp() {
    // The base path must end with a separator, since "help" is appended to it directly.
    const std::string& base = TSLY::Platform::GetAppPath();
    const std::string path = TSLY::Platform::ResolvePathIgnoringCase(base, "help/index.html");
    const QFileInfo file(QString::fromStdString(path));
    // Only a page inside the installation's help folder is handed to the desktop.
    const QString helpDir = QDir(QString::fromStdString(base) + "help").canonicalPath();
    // Canonical paths have links and ".." resolved, so a link leading out of the folder fails the
    // prefix test. The added slash keeps a sibling such as "help-old" from matching "help". An
    // empty helpDir, given for a missing folder, must be refused separately, as the prefix would
    // shrink to "/" and match any absolute path.
    if (!file.isFile() || helpDir.isEmpty() || !file.canonicalFilePath().startsWith(helpDir + "/")) {
        CMessageList::GetInstance()->DisplayErrorMessage("The help pages are not installed (" + path + ").");
        return;
    }
    m_urlOpener(QUrl::fromLocalFile(file.canonicalFilePath()));
}

bool CMainFrame::IsAvailabilityPageEnabled() const {
    CIni* ini = CIni::GetInstance();
    // Both values are compared exactly, case included, so "us" would leave the command disabled.
    return ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V") == "General Purpose" &&
           ini->GetValue("region_ini", "CURRENT_COUNTRY", "V") == "US";
}

void CMainFrame::OnAvailabilityPage() {
    // The address comes from the settings. Strict parsing makes a malformed one invalid instead of
    // quietly repairing it.
    const QUrl url(
        QString::fromStdString(CIni::GetInstance()->GetValue("TSLY_ini", "AVAILABILITY_WEB_PAGE", "V")),
        QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is in lower case by now, so "HTTP" passes. A bare "page.html" has no scheme and
    // is refused, as is an http address without a host.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CMainFrame::OnAvailabilityPage. Refused the address %s.",
                                             url.toString().toStdString());
        CMessageList::GetInstance()->DisplayErrorMessage(
            "The availability page address is not an http or https address.");
        return;
    }
    m_urlOpener(url);
}

void CMainFrame::OnMailApplication() {
    if (!m_quoteWriter)
        return;
    // A private folder: the quote is readable by its owner only and never lands in the working directory.
    QTemporaryDir folder(QDir::tempPath() + "/tessaly-mail-XXXXXX");
    if (!folder.isValid()) {
        CMessageList::GetInstance()->DisplayErrorMessage("Unable to load mail system support.");
        return;
    }
    // Gives the folder mode 0700; the execute bit is what lets the owner reach files inside it.
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder.filePath(QStringLiteral("quote.txt"));
    // On this return, and when the mail program cannot be started, the folder still removes itself
    // and takes the quote with it.
    if (!m_quoteWriter(path.toStdString()))
        return;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The arguments are passed as a list, so a path with blanks stays one argument without
    // quoting.
    const QStringList arguments = {QStringLiteral("--subject"), QStringLiteral("[Add Subject Here]"),
                                   QStringLiteral("--body"),    QStringLiteral("[Add your comments here]\n"),
                                   QStringLiteral("--attach"),  path};
    if (!m_launcher(QStringLiteral("xdg-email"), arguments)) {
        CMessageList::GetInstance()->DisplayErrorMessage("Unable to load mail system support.");
        return;
    }
    // The mail client reads the attachment after it starts; the folder goes with the program.
    folder.setAutoRemove(false);
    m_strLastMailFolder = folder.path();
    // The path is captured by value because the folder object ends with this method. Each mail
    // sent adds its own connection, which removes that mail's folder when the program quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [dir = folder.path()] { QDir(dir).removeRecursively(); });
}

// ---- Commands with dialogs ----

void CMainFrame::OnDatabaseEnable(bool checkProfile) {
    // The profile test applies to one of the two commands; with false the dialog opens whatever
    // the profile says.
    if (checkProfile && !CSolutionCtr::GetInstance()->IsValidUIElement(CSolutionCtr::UI_ACCESS_LEVEL))
        return;
    using TSLY::Presentation::Views::Dialogs::CAccessDlg;
    CAccessDlg::RunAccessCommand(this);
}

void CMainFrame::OnPriceFormat() {
    using TSLY::Presentation::Views::Dialogs::CPriceFormatDlg;
    CPriceFormatDlg dialog(this);
    dialog.SetPriceFormat(m_pDocument->GetPriceFormat());
    // The document's format changes on acceptance alone.
    if (RunModal(dialog) == QDialog::Accepted)
        m_pDocument->SetPriceFormat(dialog.GetPriceFormat());
}

void CMainFrame::OnAdjustPrice() {
    using TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg;
    // The dialog edits a copy; Cancel leaves the document's adjustment as it was.
    TSLY::Domain::Shopping::CPriceAdjustment edited = m_pDocument->GetAdjustment();
    CPriceAdjustDlg dialog(this);
    dialog.SetPriceAdjustment(&edited);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    m_pDocument->SetAdjustment(edited);
    // The adjusted prices are saved with the solution: closing now must ask first.
    m_pDocument->MarkUnsaved();
}

void CMainFrame::OnAutoArrangeOff() {
    // Returning early when arranging is already off avoids a needless message and leaves the
    // document unmarked.
    if (!m_pDocument || !m_pDocument->IsAutoOn())
        return;
    CMessageList::GetInstance()->DisplayInfoMessageKey("INF_MSG_AUTOARRANGE_OFF");
    m_pDocument->SetAutoArrange(false);
    m_pDocument->MarkUnsaved();
    // Also records the choice with the current solution, so new configurations start without
    // arranging as well.
    SetSolutionAutoArrange(false);
}

// ---- Focus routing ----

QString CMainFrame::GetStatusText() const {
    return m_strStatus;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Keys are taken only while this window is active and no modal dialog is open, so a dialog
    // keeps its own Ctrl+Tab. Returning true consumes the key; when SwitchPane finds nothing to
    // do, or there is no current mode window for Ctrl+F6, the event goes on to its widget as
    // usual.
    if (event->type() == QEvent::KeyPress && isActiveWindow() && !QApplication::activeModalWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier) && SwitchPane())
            return true;
        if (key->key() == Qt::Key_F6 && (key->modifiers() & Qt::ControlModifier) &&
            m_pMdi->currentSubWindow()) {
            m_pMdi->activateNextSubWindow();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace TSLY::Presentation::Shell
