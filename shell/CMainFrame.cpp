#include "shell/CMainFrame.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/FileChooser.h"
#include "platform/Registry.h"
#include "platform/UserMessages.h"
#include "platform/XercesScope.h"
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
#include "shell/CommandIds.h"
#include "shell/DialogRunner.h"
#include "shell/IShellDocument.h"
#include "shell/QtSolutionMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <strings.h>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Configurator::CSolutionCtr;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;

namespace TSLY::Presentation::Shell {
namespace {

constexpr int KIND_TOOLBAR = CRegistrator::KIND_TOOLBAR;
constexpr int KIND_FRAME = CRegistrator::KIND_FRAME;
constexpr int KIND_PANE = CRegistrator::KIND_PANE;

struct Item {
    int id; // 0 separator, -1 popup
    const char* text;
    std::vector<Item> popup;
};

const Item SEP{0, "", {}};

// Texts, prompts ("status prompt\ntool tip") and accelerators of the commands.
struct Description {
    int id;
    const char* text;
    const char* prompt;
    const char* shortcut;
};

const Description kDescriptions[] = {
    {ID_FILE_NEW, "&New", "Creates a new configuration file.\nNew", "Ctrl+N"},
    {ID_FILE_OPEN, "&Open...", "Opens an existing configuration file.\nOpen", "Ctrl+O"},
    {ID_FILE_CLOSE, "&Close", "Closes the active configuration file.\nClose", ""},
    {ID_FILE_SAVE, "&Save", "Saves the active configuration file.\nSave", "Ctrl+S"},
    {ID_FILE_SAVE_AS, "Save &As...", "Saves the active configuration file with a new name.\nSave As", ""},
    {ID_FILE_EXPORT, "&Export...", "Exports the quote to a file.\nExport", ""},
    {ID_FILE_PRINT_SETUP, "Print Set&up...", "Changes the printer and printing options.\nPrint Setup", ""},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Displays full pages.\nPrint Preview", ""},
    {ID_FILE_PRINT, "&Print...", "Prints all or some pages.\nPrint", "Ctrl+P"},
    {ID_APP_EXIT, "E&xit", "Quits the application; promps to save documents.\nExit", ""},
    {ID_WINDOW_CASCADE, "&Cascade", "Arranges the windows as overlaping tiles.\nCascade", ""},
    {ID_WINDOW_TILE_HORZ, "Tile H&orizontally",
     "Arranges the windows as horizontal,  nonoverlaping tiles.\nTile Horizontally", ""},
    {ID_WINDOW_TILE_VERT, "&Tile Vertically",
     "Arranges the windows as vetical,  nonoverlaping tiles.\nTile Vertically", ""},
    {ID_HELP_FINDER, "&Help Contents", "Displays help for the current task or command topics.\nContents", ""},
    {ID_APP_ABOUT, "&About Tessaly", "Displays program information and version.\nAbout", ""},
    {ID_VIEW_COMPONENTSCATALOG, "Co&mponent Catalog",
     "Shows or hides Components Catalog Tree.\nComponent Catalog", "Ctrl+M"},
    {ID_VIEW_COMPONENTINFORMATION, "Component &Information",
     "Shows or hides Component Information window.\nComponent Information", ""},
    {ID_VIEW_EXPANDCOLLAPSE, "E&xpand/Collapse Components",
     "Expands/Collapses Component Catalog Tree.\nExpand/Collapse Components", "Ctrl+Shift+X"},
    {ID_VIEW_STANDARD_TOOLBAR, "&Standard", "", ""},
    {ID_CATALOG_COMPONENTSCATALOG, "Component Catalog", "", ""},
    {ID_CATALOG_COMPINFORMATION, "Component Information", "", ""},
    {ID_VIEW_MESSAGE_LOG, "Message Log", "", ""},
    {ID_VIEW_SOLUTION_TOOLBAR, "Solution", "", ""},
    {ID_VIEW_HELP_TOOLBAR, "&Help", "", ""},
    {ID_VIEW_TOOLBAR_VIEW, "&View", "", ""},
    {ID_VIEW_TOOLBAR_CONFIGFUNCTION, "&Configuration", "", ""},
    {ID_VIEW_COMPONENT_TOOLBAR, "C&omponent", "", ""},
    {ID_VIEW_TOOLBAR_MODES, "&Modes", "", ""},
    {ID_CONNTYPE_POWER, "&Power", "", ""},
    {ID_CONNTYPE_CONSOLE, "&Console", "", ""},
    {ID_CONNTYPE_SCSI, "&SCSI", "", ""},
    {ID_CONNTYPE_FIBRE, "&Fibre Channel", "List all components \nComponent List", ""},
    {ID_CONNTYPE_NETWORK, "&Network", "", ""},
    {ID_CONNTYPE_REMOTEIO, "&Remote Input/Output", "", ""},
    {ID_CONFIGURATION_COUNTRY, "&Country", "", "Ctrl+Y"},
    {ID_CONFIGURATION_CUSTOMER, "C&ustomer Information", "", ""},
    {ID_STATUSONADD_NEW, "&New",
     "Sets New status when adding devices to the configuration.\nStatus on add - New", ""},
    {ID_STATUSONADD_EXISTING, "&Existing",
     "Sets Existing status when adding devices to the configuration.\nStatus on add - Existing", ""},
    {ID_CONFIGURATION_VALIDATE, "&Validate",
     "Verifies stablity, usability and connections of the current configuration.\nValidate", "Ctrl+Shift+V"},
    {ID_CONFIGURATION_WIZARD, "&Wizard...",
     "Configures a component by using  the Wizard Feature\nWizard Configurator", "Ctrl+A"},
    {ID_VIEW_DATABASEWINDOW, "&Database Window", "Shows or hides Database window.\nDatabase window",
     "Ctrl+D"},
    {ID_VIEW_FINDAPART, "&Find a Part", "Find A Part.\nFind A Part", "Ctrl+Shift+F"},
    {ID_PRICE_FORMAT, "Price &Format...", "", ""},
    {ID_COMPONENT_ADD, "&Add", "Adds the selected component to the configuration.\nAdd", ""},
    {ID_COMPONENT_ADDBYQTY, "Add by &Quantity",
     "Adds the selected quantity of components to the configuration.\nAdd by quantity", ""},
    {ID_COMPONENT_DELETE, "&Delete", "Deletes the selected component to the configuration.\nDelete", ""},
    {ID_COMPONENT_REMOVE, "&Remove", "Removes the selected component from the configuration.\nRemove", ""},
    {ID_COMPONENT_INSTALL, "&Install", "", ""},
    {ID_COMPONENT_COPY, "&Copy", "Copies the selected component.\nCopy", "Ctrl+C"},
    {ID_COMPONENT_PASTE, "&Paste", "Pastes the copied component.\nPaste", "Ctrl+V"},
    {ID_SETSTATUS_NEW, "New",
     "Sets New status to the selected component in the configuration.\nSet Status - New", ""},
    {ID_SETSTATUS_EXISTING, "Existing",
     "Sets Existing status to the selected component in the configuration.\nSet Status - Existing", ""},
    {ID_SETSTATUS_INSTALLED, "Installed",
     "Sets Installed status to the selected component in the configuration.\nSet Status - Installed", ""},
    {ID_COMPONENT_SETNAME, "Set Name", "", ""},
    {ID_GOTO_KIT, "Kit", "Makes selected the Kit to which the Kit Member belongs to", ""},
    {ID_GOTO_INSTALLED, "Installed", "Makes selected the Container where the Kit Member is located", ""},
    {ID_COMPONENT_CONFIGSELECTEDWZD, "Configure &selected with Wizard...",
     "Configures Selected Component With Wizard\nConfigure with Wizard", ""},
    {ID_COMPONENT_ALWAYSADDWZD, "A&lways add Component with Wizard",
     "Always add components by using Wizard.\nAlways add Component with Wizard", ""},
    {ID_DATABASE_ENABLE, "&User Access Level...", "", "Ctrl+U"},
    {ID_VIEW_ACCESS, "User Access", "", ""},
    {ID_NEW_WORKSPACE, "&New Workspace", "Adds a New workspace to the solution \nNew Workspace", ""},
    {ID_DELETE_WORKSPACE, "&Delete Workspace", "Deletes a Workspace from the Solution\nDelete Workspace",
     "Ctrl+F4"},
    {ID_WORKSPACE_NAME, "Workspace &Name...", "", ""},
    {ID_WORKSPACE_RACKPREFERENCES, "&Rack Preferences...",
     "Sets rack preferences to the configuration.\nRack Preferences", "Ctrl+K"},
    {ID_AUTOARRANGE_ON, "&On", "Sets Auto Arrange On \nAuto Arrange - On", ""},
    {ID_AUTOARRANGE_OFF, "O&ff", "Sets Auto Arrange Off\nAuto Arrange - Off", ""},
    {ID_WORKSPACE_AUTOCONNECT, "Auto &Connect...", "Shows the auto connect dialog\nAuto Connect Dialog",
     "Ctrl+Shift+A"},
    {ID_MODE_CONFIGURATION, "Configuration Mode", "Enables Configuration Mode\nConfiguration Mode", ""},
    {ID_MODE_SOLUTION, "Solution Mode", "Enables Solution Mode\nSolution Mode", ""},
    {ID_REFRESH_PRICE, "&Refresh Prices", "", ""},
    {ID_ADJUST_PRICE, "Discount/Uplift...", "", ""},
    {ID_DELETE_SELECTION, "D&elete Selection", "", ""},
    {ID_AVAILABILITY_PAGE, "&Availability Web Page", "", ""},
    {ID_MAIL_APPLICATION, "&Mail Application", "", ""},
    {ID_NEXT_PANE, "Next Pane", "Switch to the next window pane\nNext Pane", "F6"},
    {ID_PREV_PANE, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6"},
    {ID_HELP_CONTENTS, "Contents", "Displays the table of contents for the online documentation.\nContents",
     "F1"},
};

bool IsChecked(CToolBarEx* bar) {
    return bar && bar->isVisible();
}

// The current solution's "AUTOARRANGE" attribute (in memory): what new configurations start with.
void SetSolutionAutoArrange(bool on) {
    using TSLY::Platform::ToUtf8;
    using TSLY::Platform::XStr;
    CIni* ini = CIni::GetInstance();
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    xercesc::DOMNodeList* nodes = ini->GetNodes("solution_ini", "SOLUTION");
    if (!nodes)
        return;
    const XStr value("V");
    for (XMLSize_t i = 0; i < nodes->getLength(); ++i) {
        auto* element = dynamic_cast<xercesc::DOMElement*>(nodes->item(i));
        if (element &&
            strcasecmp(ToUtf8(element->getAttribute(value.get())).c_str(), solution.c_str()) == 0) {
            element->setAttribute(XStr("AUTOARRANGE").get(), XStr(on ? "true" : "false").get());
            return;
        }
    }
}

// Horizontal tiles lie one above another across the whole width, vertical ones side by side over
// the whole height, in the order the windows were opened.
void TileWindows(QMdiArea* area, Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = space.height() * i / count;
            windows[i]->setGeometry(0, top, space.width(), space.height() * (i + 1) / count - top);
        } else {
            const int left = space.width() * i / count;
            windows[i]->setGeometry(left, 0, space.width() * (i + 1) / count - left, space.height());
        }
    }
}

int ReadInt(const std::string& text, int fallback) {
    int value = fallback;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

} // namespace

CMainFrame::CMainFrame(IShellDocument* document)
    : m_pDocument(document), m_pCommands(new CCommandRegistry(this)), m_pRequests(new RequestQueue(this)),
      m_pSplash(std::make_unique<CBriselSplash>()) {
    m_pRequests->SetBusyProbe([this] { return m_pCommands->IsRunning(); });
    // A command that arrives during a load or another command runs after it.
    m_pCommands->SetWaitingRoom([this] { return m_pRequests->IsChanging(); },
                                [this](int id) {
                                    m_pRequests->Post("command " + std::to_string(id),
                                                      [this, id] { m_pCommands->Execute(id); });
                                });
    setObjectName(QStringLiteral("mainframe"));
    // The caption never shows the document title.
    setWindowTitle(QStringLiteral("Tessaly "));
    setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(PROGRAM_ICON_NAME));
    m_launcher = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    auto* opener = new CDesktopOpener(this);
    m_urlOpener = [opener](const QUrl& url) { return opener->Open(url); };
}

CMainFrame::~CMainFrame() {
    // The mode windows and toolbars revoke themselves as they go; the registrator outlives none of them.
    delete m_pMdi;
    m_pMdi = nullptr;
    for (int group = 0; group <= 2; ++group)
        for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(group, KIND_TOOLBAR))
            delete bar;
    delete m_pCatalog;
    delete m_pInformation;
}

bool CMainFrame::Create() {
    m_pSplash->ShowSplash(this);
    m_pMdi = new QMdiArea(this);
    m_pMdi->setObjectName(QStringLiteral("mdi"));
    setCentralWidget(m_pMdi);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    CreateCommands();
    const bool toolbars =
        CreateToolBar(IDR_STANDARD, QStringLiteral("Standard"), 0,
                      {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT}) &&
        CreateToolBar(IDR_MODES, QStringLiteral("Modes"), 0, {ID_MODE_CONFIGURATION, ID_MODE_SOLUTION}) &&
        CreateToolBar(IDR_HELP, QStringLiteral("Help"), 0, {ID_HELP_FINDER, ID_APP_ABOUT}) &&
        CreateToolBar(IDR_CONFIG_CONFIGURATION, QStringLiteral("Configuration"), 1,
                      {ID_CONFIGURATION_WIZARD, ID_CONFIGURATION_VALIDATE, 0, ID_STATUSONADD_NEW,
                       ID_STATUSONADD_EXISTING}) &&
        CreateToolBar(IDR_CONFIG_COMPONENT, QStringLiteral("Component"), 1,
                      {ID_COMPONENT_ADD, ID_COMPONENT_ADDBYQTY, ID_COMPONENT_DELETE, ID_COMPONENT_COPY,
                       ID_COMPONENT_PASTE, 0, ID_COMPONENT_CONFIGSELECTEDWZD, ID_COMPONENT_ALWAYSADDWZD, 0,
                       ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED}) &&
        CreateToolBar(IDR_CONFIG_VIEW, QStringLiteral("View"), 1,
                      {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, 0, ID_VIEW_DATABASEWINDOW,
                       ID_VIEW_FINDAPART, 0, ID_VIEW_EXPANDCOLLAPSE}) &&
        CreateToolBar(IDR_SOLUTION_CONFIGURATION, QStringLiteral("Configuration"), 2,
                      {ID_NEW_WORKSPACE, ID_DELETE_WORKSPACE, 0, ID_AUTOARRANGE_ON, ID_AUTOARRANGE_OFF,
                       ID_WORKSPACE_RACKPREFERENCES, ID_WORKSPACE_AUTOCONNECT, ID_CONFIGURATION_VALIDATE, 0,
                       ID_STATUSONADD_NEW, ID_STATUSONADD_EXISTING}) &&
        CreateToolBar(IDR_SOLUTION_COMPONENT, QStringLiteral("Component"), 2,
                      {ID_COMPONENT_ADD, ID_COMPONENT_DELETE, ID_COMPONENT_REMOVE, ID_COMPONENT_COPY,
                       ID_COMPONENT_PASTE, 0, ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING,
                       ID_SETSTATUS_INSTALLED}) &&
        CreateToolBar(IDR_SOLUTION_VIEW, QStringLiteral("View"), 2,
                      {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, 0, ID_VIEW_EXPANDCOLLAPSE});
    if (!toolbars)
        return false;

    statusBar()->setObjectName(QStringLiteral("statusbar"));
    statusBar()->showMessage(QString());

    m_pCatalogBar = new CCoolDialogBar(QStringLiteral("Components"), this);
    m_pInformationBar = new CCoolDialogBar(QStringLiteral("Component Information"), this);
    // The catalog tree and the component information view live in these two hosts.
    m_pCatalog = new CComponentsDlg(m_pCatalogBar, QStringLiteral("Component Catalog Tree"));
    m_pInformation = new CComponentsDlg(m_pInformationBar, QStringLiteral("Component Information Window"));
    m_pCatalogBar->setWidget(m_pCatalog);
    m_pInformationBar->setWidget(m_pInformation);
    m_registrator.Register(0, KIND_PANE, &m_pCatalog->GetRegistable());
    m_registrator.Register(0, KIND_PANE, &m_pInformation->GetRegistable());

    CreateMenus();
    TakeBaseMenus();
    ApplySolutionProfile();

    DockToolBarRightOf(GetToolBar(0, IDR_STANDARD), true, nullptr);
    DockToolBarRightOf(GetToolBar(0, IDR_MODES), true, GetToolBar(0, IDR_STANDARD));
    CToolBarEx* left = GetToolBar(0, IDR_MODES);
    for (int id : {IDR_SOLUTION_CONFIGURATION, IDR_SOLUTION_COMPONENT, IDR_SOLUTION_VIEW}) {
        DockToolBarRightOf(GetToolBar(2, id), true, left);
        left = GetToolBar(2, id);
    }
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, left);
    for (int id : {IDR_CONFIG_CONFIGURATION, IDR_CONFIG_COMPONENT, IDR_CONFIG_VIEW})
        DockToolBarRightOf(GetToolBar(1, id), false, nullptr);

    RestoreBarState(m_pCatalogBar, CCoolDialogBar::CBRS_ALIGN_LEFT, 1);
    RestoreBarState(m_pInformationBar, CCoolDialogBar::CBRS_ALIGN_BOTTOM, 1);
    // The workspace windows take the room the bars leave.
    resizeDocks({m_pCatalogBar}, {260}, Qt::Horizontal);
    resizeDocks({m_pInformationBar}, {180}, Qt::Vertical);

    setAcceptDrops(true);
    qApp->installEventFilter(this);
    connect(m_pCommands, &CCommandRegistry::Executed, this, [this](int) { ApplyModeMenu(); });
    ApplyMenu(128);
    m_pCommands->UpdateAll();
    return true;
}

void CMainFrame::CreateCommands() {
    for (const auto& d : kDescriptions)
        m_pCommands->Describe(d.id, QString::fromUtf8(d.text), QString::fromUtf8(d.prompt),
                              QString::fromUtf8(d.shortcut));
    auto& c = *m_pCommands;
    auto checkable = [&c](int id) { c.Action(id)->setCheckable(true); };

    c.SetHandler(ID_FILE_NEW, [this] {
        if (m_onFileNew)
            m_onFileNew();
    });
    c.SetHandler(ID_FILE_OPEN, [this] {
        if (!AskToSave())
            return;
        TSLY::Platform::FileDialogRequest request;
        request.title = "Open";
        request.filter = "Vornel Tessaly (*.tp3 *.etp)|*.tp3;*.etp||";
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
    c.SetHandler(ID_FILE_SAVE_AS, [this] {
        m_pDocument->SetPrompt(true);
        m_pDocument->Save();
    });
    c.SetUpdateRule(ID_FILE_SAVE_AS,
                    [this](QAction& a) { a.setEnabled(m_pDocument && m_pDocument->CanSave()); });
    c.SetHandler(ID_APP_EXIT, [this] { close(); });

    c.SetHandler(ID_WINDOW_CASCADE, [this] { m_pMdi->cascadeSubWindows(); });
    c.SetHandler(ID_WINDOW_TILE_HORZ, [this] { TileWindows(m_pMdi, Qt::Horizontal); });
    c.SetHandler(ID_WINDOW_TILE_VERT, [this] { TileWindows(m_pMdi, Qt::Vertical); });
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
        c.SetUpdateRule(id,
                        [this](QAction& a) { a.setEnabled(m_pMdi && !m_pMdi->subWindowList().isEmpty()); });

    c.SetHandler(ID_NEXT_PANE, [this] { SwitchWindowPane(true); });
    c.SetHandler(ID_PREV_PANE, [this] { SwitchWindowPane(false); });
    c.SetHandler(ID_HELP_FINDER, [this] { LaunchHelp(); });
    c.SetHandler(ID_HELP_CONTENTS, [this] { LaunchHelp(); });

    // Docking bars.
    for (int id : {ID_VIEW_COMPONENTSCATALOG, ID_HIDE_COMPONENTSCATALOG, ID_CATALOG_COMPONENTSCATALOG}) {
        checkable(id);
        c.SetHandler(id, [this] { ToggleBar(m_pCatalogBar); });
        c.SetUpdateRule(id,
                        [this](QAction& a) { a.setChecked(m_pCatalogBar && m_pCatalogBar->isVisible()); });
    }
    for (int id : {ID_VIEW_COMPONENTINFORMATION, ID_CATALOG_COMPINFORMATION}) {
        checkable(id);
        c.SetHandler(id, [this] { ToggleBar(m_pInformationBar); });
        c.SetUpdateRule(
            id, [this](QAction& a) { a.setChecked(m_pInformationBar && m_pInformationBar->isVisible()); });
    }

    // Toolbars by group and by the current mode.
    const std::pair<int, int> common[] = {{ID_VIEW_STANDARD_TOOLBAR, IDR_STANDARD},
                                          {ID_VIEW_TOOLBAR_MODES, IDR_MODES},
                                          {ID_VIEW_HELP_TOOLBAR, IDR_HELP}};
    for (const auto& [command, resource] : common) {
        const int id = command;
        const int bar = resource;
        checkable(id);
        c.SetHandler(id, [this, bar] { ToggleBar(GetToolBar(0, bar)); });
        c.SetUpdateRule(id, [this, bar](QAction& a) { a.setChecked(IsChecked(GetToolBar(0, bar))); });
    }
    struct ModeBar {
        int id, config, solution;
    };
    const ModeBar perMode[] = {
        {ID_VIEW_TOOLBAR_VIEW, IDR_CONFIG_VIEW, IDR_SOLUTION_VIEW},
        {ID_VIEW_TOOLBAR_CONFIGFUNCTION, IDR_CONFIG_CONFIGURATION, IDR_SOLUTION_CONFIGURATION},
        {ID_VIEW_COMPONENT_TOOLBAR, IDR_CONFIG_COMPONENT, IDR_SOLUTION_COMPONENT}};
    for (auto bar : perMode) {
        checkable(bar.id);
        auto current = [this, bar]() -> CToolBarEx* {
            if (m_nMode == MODE_CONFIGURATION)
                return GetToolBar(1, bar.config);
            if (m_nMode == MODE_SOLUTION)
                return GetToolBar(2, bar.solution);
            return nullptr;
        };
        c.SetHandler(bar.id, [this, current] {
            if (CToolBarEx* toolbar = current())
                ToggleBar(toolbar);
        });
        c.SetUpdateRule(bar.id, [current](QAction& a) {
            if (CToolBarEx* toolbar = current())
                a.setChecked(toolbar->isVisible());
        });
    }

    // Modes.
    for (const auto& [command, target] :
         {std::pair{ID_MODE_CONFIGURATION, MODE_CONFIGURATION}, std::pair{ID_MODE_SOLUTION, MODE_SOLUTION}}) {
        const int id = command;
        const int mode = target;
        checkable(id);
        c.SetHandler(id, [this, mode] { SwitchMode(mode); });
        c.SetUpdateRule(id, [this, mode](QAction& a) { a.setChecked(m_nMode == mode); });
    }

    // Status on add.
    for (const auto& [command, value] :
         {std::pair{ID_STATUSONADD_NEW, 1}, std::pair{ID_STATUSONADD_EXISTING, 2}}) {
        const int id = command;
        const int status = value;
        checkable(id);
        c.SetHandler(id, [status] {
            TSLY::Domain::Component::CComponentFactory::GetInstance()->SetStatusOnAdd(status);
        });
        c.SetUpdateRule(id, [status](QAction& a) {
            a.setChecked(TSLY::Domain::Component::CComponentFactory::GetInstance()->GetStatusOnAdd() ==
                         status);
        });
    }

    // Components. Without a document the add commands stay offered and do nothing; a document
    // offers them while the catalogue has a selected template.
    auto addRule = [this](QAction& a) {
        a.setEnabled(!m_pDocument ||
                     (m_pDocument->CanCreateComponents() && m_pDocument->IsTemplateSelected()));
    };
    c.SetHandler(ID_COMPONENT_ADD, [this] {
        if (m_pDocument && m_pDocument->CreateComponent() >= 0)
            m_pDocument->UpdateAllViews(HINT_MODEL);
    });
    c.SetUpdateRule(ID_COMPONENT_ADD, addRule);
    c.SetHandler(ID_COMPONENT_ADDBYQTY, [this] { OnComponentAddByQty(); });
    c.SetUpdateRule(ID_COMPONENT_ADDBYQTY, addRule);
    c.SetHandler(ID_COMPONENT_SETNAME, [this] { OnComponentSetname(); });
    c.SetUpdateRule(ID_COMPONENT_SETNAME, [this](QAction& a) {
        auto* selected = m_pDocument ? m_pDocument->GetSelectedComponent() : nullptr;
        a.setEnabled(selected && selected->HasCustomName());
    });

    // Workspaces.
    c.SetHandler(ID_NEW_WORKSPACE, [this] { CreateNewWorkspace(); });
    c.SetUpdateRule(ID_NEW_WORKSPACE, [this](QAction& a) {
        a.setEnabled(m_nMode == MODE_SOLUTION && m_pDocument && m_pDocument->CanCreateConfigurations());
    });
    c.SetHandler(ID_DELETE_WORKSPACE, [this] { OnDeleteWorkspace(); });
    c.SetHandler(ID_WORKSPACE_NAME, [this] { OnWorkspaceName(); });
    c.SetUpdateRule(ID_WORKSPACE_NAME, [this](QAction& a) {
        a.setEnabled(m_pDocument && qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow()));
    });
    for (const auto& [command, value] :
         {std::pair{ID_AUTOARRANGE_ON, true}, std::pair{ID_AUTOARRANGE_OFF, false}}) {
        const int id = command;
        const bool on = value;
        checkable(id);
        c.SetUpdateRule(id, [this, on](QAction& a) {
            if (m_pDocument)
                a.setChecked(m_pDocument->IsAutoOn() == on);
        });
    }
    c.SetHandler(ID_AUTOARRANGE_OFF, [this] { OnAutoArrangeOff(); });

    // Commands the document runs: enabled and checked as it says.
    auto serveFromDocument = [this, &c](int id) {
        if (!m_pDocument || !m_pDocument->HandlesCommand(id))
            return;
        c.SetHandler(id, [this, id] {
            m_pDocument->ExecuteCommand(id);
            m_pCommands->UpdateAll();
        });
        const bool check = c.Action(id)->isCheckable();
        c.SetUpdateRule(id, [this, id, check](QAction& a) {
            a.setEnabled(m_pDocument->IsCommandEnabled(id));
            if (check)
                a.setChecked(m_pDocument->IsCommandChecked(id));
        });
    };
    for (int id :
         {ID_FILE_EXPORT, ID_FILE_PRINT_SETUP, ID_COMPONENT_DELETE, ID_COMPONENT_REMOVE, ID_COMPONENT_INSTALL,
          ID_COMPONENT_COPY, ID_COMPONENT_PASTE, ID_CONFIGURATION_VALIDATE, ID_WORKSPACE_AUTOCONNECT,
          ID_AUTOARRANGE_ON, ID_CONFIGURATION_COUNTRY, ID_CONFIGURATION_CUSTOMER, ID_CONNTYPE_POWER,
          ID_CONNTYPE_CONSOLE, ID_CONNTYPE_SCSI, ID_CONNTYPE_FIBRE, ID_CONNTYPE_NETWORK, ID_CONNTYPE_REMOTEIO,
          ID_WORKSPACE_RACKPREFERENCES})
        serveFromDocument(id);
    // The selection's status, and the way from a kit member to its kit or to its box.
    for (int id : {ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED})
        checkable(id);
    for (int id :
         {ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED, ID_GOTO_KIT, ID_GOTO_INSTALLED})
        serveFromDocument(id);

    // Prices and access.
    c.SetHandler(ID_DATABASE_ENABLE, [this] { OnDatabaseEnable(true); });
    c.SetHandler(ID_VIEW_ACCESS, [this] { OnDatabaseEnable(false); });
    auto pricesVisible = [](QAction& a) {
        a.setEnabled(CSecurityCtr::GetInstance()->GetNumPriceColumns() > 0);
    };
    c.SetHandler(ID_PRICE_FORMAT, [this] { OnPriceFormat(); });
    c.SetUpdateRule(ID_PRICE_FORMAT, pricesVisible);
    c.SetHandler(ID_ADJUST_PRICE, [this] { OnAdjustPrice(); });
    c.SetUpdateRule(ID_ADJUST_PRICE, pricesVisible);

    CreateDatabaseCommands();

    c.SetHandler(ID_AVAILABILITY_PAGE, [this] { OnAvailabilityPage(); });
    c.SetUpdateRule(ID_AVAILABILITY_PAGE, [this](QAction& a) { a.setEnabled(IsAvailabilityPageEnabled()); });
    c.SetHandler(ID_MAIL_APPLICATION, [this] { OnMailApplication(); });
    c.SetUpdateRule(ID_MAIL_APPLICATION,
                    [this](QAction& a) { a.setEnabled(static_cast<bool>(m_quoteWriter)); });

    CreatePrintCommands();

    // Always disabled by design.
    c.Action(ID_CONFIGURATION_BUILDPREFERENCE);
    c.Action(ID_CONFIGURATION_BUILD);
    c.Action(ID_COMPONENT_ALWAYSADDWZD)->setCheckable(true);
    c.Action(ID_COMPONENT_ALWAYSADDWZD)->setChecked(true);
    CreateCartCommands();
    CreateWizardCommands();
}

bool CMainFrame::CreateToolBar(int resourceId, const QString& title, int group,
                               const std::vector<int>& buttons) {
    auto* bar = new CToolBarEx(this, resourceId, title);
    for (int id : buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = Action(id);
        if (action->icon().isNull())
            action->setIcon(CommandIcon(id, *action));
        bar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    m_registrator.Register(group, KIND_TOOLBAR, &bar->GetRegistable());
    return true;
}

CToolBarEx* CMainFrame::GetToolBar(int group, int resourceId) {
    for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(group, KIND_TOOLBAR))
        if (bar->GetResourceID() == resourceId)
            return bar;
    return nullptr;
}

void CMainFrame::DockToolBarRightOf(CToolBarEx* bar, bool show, CToolBarEx* left) {
    if (!bar)
        return;
    const Qt::ToolBarArea area = left ? toolBarArea(left) : Qt::TopToolBarArea;
    // Re-adding places the bar at the end of its row, so bars docked in turn run left to right.
    removeToolBar(bar);
    addToolBar(area == Qt::NoToolBarArea ? Qt::TopToolBarArea : area, bar);
    bar->setVisible(show);
}

std::vector<CToolBarEx*> CMainFrame::VisibleToolBarsLeftToRight() {
    std::vector<CToolBarEx*> out;
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (auto* ex = qobject_cast<CToolBarEx*>(bar);
            ex && !ex->isHidden() && toolBarArea(ex) == Qt::TopToolBarArea)
            out.push_back(ex);
    // Order of the row: the layout's order once laid out; the docking order otherwise.
    std::stable_sort(out.begin(), out.end(), [](CToolBarEx* a, CToolBarEx* b) { return a->x() < b->x(); });
    return out;
}

void CMainFrame::CreateMenus() {
    const Item file128[] = {{ID_FILE_NEW, "", {}}, {ID_FILE_OPEN, "", {}}, SEP, {ID_APP_EXIT, "", {}}};
    const Item fileFull[] = {
        {ID_FILE_NEW, "", {}},         {ID_FILE_OPEN, "", {}},          {ID_FILE_CLOSE, "", {}},  SEP,
        {ID_FILE_SAVE, "", {}},        {ID_FILE_SAVE_AS, "", {}},       {ID_FILE_EXPORT, "", {}}, SEP,
        {ID_FILE_PRINT_SETUP, "", {}}, {ID_FILE_PRINT_PREVIEW, "", {}}, {ID_FILE_PRINT, "", {}},  SEP,
        {ID_APP_EXIT, "", {}},
    };
    const Item toolbars128{
        -1, "&Toolbars", {{ID_VIEW_STANDARD_TOOLBAR, "", {}}, {ID_VIEW_HELP_TOOLBAR, "", {}}}};
    const Item toolbarsFull{-1,
                            "&Toolbars",
                            {{ID_VIEW_STANDARD_TOOLBAR, "", {}},
                             {ID_VIEW_TOOLBAR_VIEW, "", {}},
                             {ID_VIEW_TOOLBAR_CONFIGFUNCTION, "", {}},
                             {ID_VIEW_COMPONENT_TOOLBAR, "", {}},
                             {ID_VIEW_HELP_TOOLBAR, "", {}}}};
    const Item connections{-1,
                           "Co&nnection Types",
                           {{ID_CONNTYPE_POWER, "", {}},
                            {ID_CONNTYPE_CONSOLE, "", {}},
                            {ID_CONNTYPE_SCSI, "", {}},
                            {ID_CONNTYPE_FIBRE, "", {}},
                            {ID_CONNTYPE_NETWORK, "", {}},
                            {ID_CONNTYPE_REMOTEIO, "", {}}}};
    const Item statusOnAdd{
        -1, "&Status on Add", {{ID_STATUSONADD_NEW, "", {}}, {ID_STATUSONADD_EXISTING, "", {}}}};
    const Item setStatus{
        -1,
        "S&et Status",
        {{ID_SETSTATUS_NEW, "", {}}, {ID_SETSTATUS_EXISTING, "", {}}, {ID_SETSTATUS_INSTALLED, "", {}}}};
    const Item help{-1, "&Help", {{ID_HELP_FINDER, "", {}}, SEP, {ID_APP_ABOUT, "", {}}}};
    const Item window{
        -1,
        "&Window",
        {{ID_WINDOW_CASCADE, "", {}}, {ID_WINDOW_TILE_HORZ, "", {}}, {ID_WINDOW_TILE_VERT, "", {}}}};

    const std::vector<Item> menu128 = {{-1, "&File", {std::begin(file128), std::end(file128)}},
                                       {-1,
                                        "&View",
                                        {{ID_VIEW_COMPONENTSCATALOG, "", {}},
                                         {ID_VIEW_COMPONENTINFORMATION, "", {}},
                                         SEP,
                                         toolbars128,
                                         SEP,
                                         {ID_VIEW_EXPANDCOLLAPSE, "", {}}}},
                                       {-1, "&Configuration", {{ID_CONFIGURATION_COUNTRY, "", {}}}},
                                       help};
    const std::vector<Item> menu129 = {
        {-1, "&File", {std::begin(fileFull), std::end(fileFull)}},
        {-1,
         "&View",
         {{ID_VIEW_COMPONENTSCATALOG, "", {}},
          {ID_VIEW_COMPONENTINFORMATION, "", {}},
          SEP,
          toolbarsFull,
          connections,
          SEP,
          {ID_VIEW_EXPANDCOLLAPSE, "", {}}}},
        {-1,
         "&Configuration",
         {{ID_CONFIGURATION_COUNTRY, "", {}}, SEP, {ID_CONFIGURATION_CUSTOMER, "", {}}, SEP, statusOnAdd}},
        {-1,
         "Com&ponent",
         {{ID_COMPONENT_ADD, "", {}},
          {ID_COMPONENT_DELETE, "", {}},
          {ID_COMPONENT_COPY, "", {}},
          {ID_COMPONENT_PASTE, "", {}},
          SEP,
          setStatus,
          {ID_COMPONENT_SETNAME, "", {}}}},
        {-1,
         "Work&space",
         {{ID_NEW_WORKSPACE, "", {}},
          {ID_DELETE_WORKSPACE, "", {}},
          {ID_WORKSPACE_NAME, "", {}},
          SEP,
          {ID_WORKSPACE_RACKPREFERENCES, "", {}},
          {-1, "Auto Arrange", {{ID_AUTOARRANGE_ON, "", {}}, {ID_AUTOARRANGE_OFF, "", {}}}},
          {ID_WORKSPACE_AUTOCONNECT, "", {}},
          {ID_CONFIGURATION_VALIDATE, "", {}}}},
        window,
        help};
    const std::vector<Item> menu518 = {{-1, "&File", {std::begin(fileFull), std::end(fileFull)}},
                                       {-1,
                                        "&View",
                                        {{ID_VIEW_COMPONENTSCATALOG, "", {}},
                                         {ID_VIEW_COMPONENTINFORMATION, "", {}},
                                         {ID_VIEW_DATABASEWINDOW, "", {}},
                                         {ID_VIEW_FINDAPART, "", {}},
                                         SEP,
                                         {ID_PRICE_FORMAT, "", {}},
                                         SEP,
                                         toolbarsFull,
                                         SEP,
                                         {ID_VIEW_EXPANDCOLLAPSE, "", {}}}},
                                       {-1,
                                        "&Configuration",
                                        {{ID_CONFIGURATION_COUNTRY, "", {}},
                                         SEP,
                                         {ID_CONFIGURATION_CUSTOMER, "", {}},
                                         SEP,
                                         statusOnAdd,
                                         SEP,
                                         {ID_CONFIGURATION_VALIDATE, "", {}},
                                         {ID_CONFIGURATION_WIZARD, "", {}}}},
                                       {-1,
                                        "Com&ponent",
                                        {{ID_COMPONENT_ADD, "", {}},
                                         {ID_COMPONENT_ADDBYQTY, "", {}},
                                         {ID_COMPONENT_DELETE, "", {}},
                                         {ID_COMPONENT_COPY, "", {}},
                                         {ID_COMPONENT_PASTE, "", {}},
                                         SEP,
                                         setStatus,
                                         SEP,
                                         {ID_COMPONENT_CONFIGSELECTEDWZD, "", {}},
                                         {ID_COMPONENT_ALWAYSADDWZD, "", {}}}},
                                       {-1, "&Database", {{ID_DATABASE_ENABLE, "", {}}}},
                                       window,
                                       help};

    std::function<QMenu*(const Item&, QWidget*)> build = [&](const Item& item, QWidget* parent) {
        auto* menu = new QMenu(QString::fromUtf8(item.text), parent);
        m_pCommands->WatchMenu(menu);
        for (const Item& child : item.popup) {
            if (child.id == 0)
                menu->addSeparator();
            else if (child.id == -1)
                menu->addMenu(build(child, menu));
            else
                menu->addAction(Action(child.id));
        }
        return menu;
    };
    m_pQuoteMenu = build({-1,
                          "&Quote",
                          {{ID_REFRESH_PRICE, "", {}},
                           {ID_ADJUST_PRICE, "", {}},
                           {ID_DELETE_SELECTION, "", {}},
                           SEP,
                           {ID_AVAILABILITY_PAGE, "", {}},
                           {ID_MAIL_APPLICATION, "", {}}}},
                         this);
    for (auto& [id, items] : {std::pair{128, &menu128}, std::pair{129, &menu129}, std::pair{518, &menu518}})
        for (const Item& item : *items)
            m_menus[id].append(build(item, this));
    // Every command's accelerator works whatever menu is shown.
    for (const auto& d : kDescriptions)
        addAction(Action(d.id));
}

QList<QMenu*> CMainFrame::GetMenus(int resourceId) const {
    auto it = m_menus.find(resourceId);
    return it == m_menus.end() ? QList<QMenu*>() : it->second;
}

void CMainFrame::ApplyMenu(int resourceId) {
    if (m_nCurrentMenu == resourceId)
        return;
    m_nCurrentMenu = resourceId;
    menuBar()->clear();
    for (QMenu* menu : GetMenus(resourceId))
        menuBar()->addMenu(menu);
    if (resourceId == 518 && m_bQuoteMenu) {
        const auto top = menuBar()->actions();
        menuBar()->insertMenu(top.size() > 4 ? top[4] : nullptr, m_pQuoteMenu);
    }
    if (resourceId == 518 && m_bCartMenu && m_pCartMenu) {
        const auto top = menuBar()->actions();
        menuBar()->insertMenu(top.size() > 4 ? top[4] : nullptr, m_pCartMenu);
    }
}

void CMainFrame::EnableQuoteMenu(bool enable) {
    if (m_bQuoteMenu == enable)
        return;
    m_bQuoteMenu = enable;
    const int shown = m_nCurrentMenu;
    m_nCurrentMenu = 0;
    ApplyMenu(shown);
}

// The menu of the active window: the workspace menu in Solution Mode, the configuration window's
// in Configuration Mode, the frame's own without a mode.
void CMainFrame::ApplyModeMenu() {
    if (m_nMode == MODE_SOLUTION && !Workspaces().empty())
        ApplyMenu(129);
    else if (m_nMode == MODE_CONFIGURATION && !m_registrator.GetResourceType(1, KIND_FRAME)->Empty())
        ApplyMenu(518);
    else
        ApplyMenu(128);
}

QMenu* CMainFrame::ConfigurationMenu() const {
    for (QAction* action : menuBar()->actions())
        if (action->menu() &&
            action->text().compare(QStringLiteral("&Configuration"), Qt::CaseInsensitive) == 0)
            return action->menu();
    return nullptr;
}

void CMainFrame::SetLanguageMenu() {
    InsertLanguageMenu(ConfigurationMenu());
}

void CMainFrame::InsertLanguageMenu(QMenu* configuration) {
    if (!configuration)
        return;
    const auto actions = configuration->actions();
    if (actions.size() > 1 &&
        actions[1]->text().compare(QStringLiteral("Language"), Qt::CaseInsensitive) == 0)
        return;
    if (!m_pLanguageMenu) {
        m_pLanguageMenu = new QMenu(QStringLiteral("Language"), this);
        std::vector<std::string> languages;
        CIni::GetInstance()->GetValueList("language_ini", languages, "LANGUAGE", "V");
        const std::string current = CIni::GetInstance()->GetValue("language_ini", "LANGUAGE_INFO", "V");
        int id = ID_LANGUAGE_FIRST;
        for (const auto& language : languages) {
            QAction* action = m_pLanguageMenu->addAction(QString::fromStdString(language));
            action->setData(id++);
            action->setCheckable(true);
            action->setChecked(language == current);
            ConnectDocumentCommand(action, id - 1);
        }
    }
    configuration->insertMenu(actions.size() > 1 ? actions[1] : nullptr, m_pLanguageMenu);
}

void CMainFrame::SetSolutionMenu() {
    InsertSolutionMenu(ConfigurationMenu());
}

void CMainFrame::InsertSolutionMenu(QMenu* configuration) {
    if (!configuration)
        return;
    for (QAction* action : configuration->actions())
        if (action->text().compare(QStringLiteral("Solution"), Qt::CaseInsensitive) == 0)
            return;
    if (!m_pSolutionMenu) {
        m_pSolutionMenu = new QMenu(QStringLiteral("Solution"), this);
        std::vector<std::string> solutions;
        CIni::GetInstance()->GetValueList("solution_ini", solutions, "SOLUTION", "V");
        const std::string current = CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
        int id = ID_SOLUTION_FIRST;
        for (const auto& solution : solutions) {
            QAction* action = m_pSolutionMenu->addAction(QString::fromStdString(solution));
            action->setData(id++);
            action->setCheckable(true);
            action->setChecked(solution == current);
            ConnectDocumentCommand(action, id - 1);
        }
    }
    const auto actions = configuration->actions();
    configuration->insertMenu(actions.size() > 2 ? actions[2] : nullptr, m_pSolutionMenu);
}

QMenu* CMainFrame::ConfigurationMenuOf(int resourceId) const {
    for (QMenu* menu : GetMenus(resourceId))
        if (menu->title().compare(QStringLiteral("&Configuration"), Qt::CaseInsensitive) == 0)
            return menu;
    return nullptr;
}

// ---- Solution profile ----

void CMainFrame::TakeBaseMenus() {
    std::function<void(QMenu*)> take = [&](QMenu* menu) {
        const QList<QAction*> entries = menu->actions();
        m_baseEntries[menu] = entries;
        for (QAction* entry : entries)
            if (entry->menu())
                take(entry->menu());
    };
    for (int id : {129, 518}) {
        m_baseBars[id] = m_menus[id];
        for (QMenu* menu : m_menus[id])
            take(menu);
    }
}

// Undoes what a profile inserted or removed; the popups it created go with it.
void CMainFrame::RestoreBaseMenus() {
    for (const auto& [id, bar] : m_baseBars)
        m_menus[id] = bar;
    for (const auto& [menu, entries] : m_baseEntries) {
        for (QAction* entry : menu->actions())
            menu->removeAction(entry);
        menu->addActions(entries);
        for (QMenu* child : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (!m_baseEntries.count(child))
                child->deleteLater();
    }
}

void CMainFrame::ApplySolutionProfile() {
    CSolutionCtr* profile = CSolutionCtr::GetInstance();
    const bool again = !m_strProfileSolution.empty();
    QMenu* configuration518 = ConfigurationMenuOf(518);
    const bool language518 = configuration518 && m_pLanguageMenu &&
                             configuration518->actions().contains(m_pLanguageMenu->menuAction());
    m_strProfileSolution = CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    profile->Reload();
    RestoreBaseMenus();
    // The solution's own entries go into the menus of both modes, found by their texts.
    for (int id : {129, 518}) {
        QtSolutionMenu bar(m_menus[id], [this](int command) { return m_pCommands->Action(command); });
        profile->UpdateMenus(bar);
    }
    if (again) {
        InsertLanguageMenu(ConfigurationMenuOf(129));
        InsertSolutionMenu(ConfigurationMenuOf(129));
        if (language518)
            InsertLanguageMenu(ConfigurationMenuOf(518));
        const int shown = m_nCurrentMenu;
        m_nCurrentMenu = 0;
        ApplyMenu(shown ? shown : 128);
        UpdateDynamicMenuStates();
    }
    // The Modes toolbar comes and goes with the solution once the frame shows a mode.
    CToolBarEx* modes = GetToolBar(0, IDR_MODES);
    if (modes && isVisible() && m_nMode != MODE_NONE) {
        if (!profile->IsValidUIElement(CSolutionCtr::UI_MODE_TOOLBAR))
            modes->hide();
        else if (modes->isHidden())
            ShowModeElements(m_nMode);
    }
    // A solution without the mode shown opens in its default mode.
    if (isVisible() && m_nMode != MODE_NONE && !profile->IsApplicationModeSupported(m_nMode)) {
        const int fallback = profile->GetDefaultApplicationMode();
        if (fallback == MODE_CONFIGURATION || fallback == MODE_SOLUTION)
            SwitchMode(fallback);
    }
    if (m_pCommands)
        m_pCommands->UpdateAll();
}

void CMainFrame::OnDocumentUpdate(long hint) {
    if (hint & HINT_WORKSPACES)
        SyncWorkspaces();
    // Another solution (chosen, or brought by a file) changes the catalogue and the workspaces.
    if ((hint & (HINT_WORKSPACES | HINT_CATALOG_RELOADED)) == 0)
        return;
    if (CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V") != m_strProfileSolution)
        ApplySolutionProfile();
}

void CMainFrame::ConnectDocumentCommand(QAction* action, int id) {
    const bool handled = m_pDocument && m_pDocument->HandlesCommand(id);
    action->setEnabled(handled && m_pDocument->IsCommandEnabled(id));
    if (!handled)
        return;
    connect(action, &QAction::triggered, this, [this, id] {
        m_pDocument->ExecuteCommand(id);
        UpdateDynamicMenuStates();
        m_pCommands->UpdateAll();
    });
}

void CMainFrame::UpdateDynamicMenuStates() {
    for (QMenu* menu : {m_pLanguageMenu, m_pSolutionMenu}) {
        if (!menu || !m_pDocument)
            continue;
        for (QAction* action : menu->actions()) {
            const int id = action->data().toInt();
            if (!m_pDocument->HandlesCommand(id))
                continue;
            action->setEnabled(m_pDocument->IsCommandEnabled(id));
            action->setChecked(m_pDocument->IsCommandChecked(id));
        }
    }
}

void CMainFrame::UpdateDynamicMenus() {
    const int shown = m_nCurrentMenu;
    ApplyMenu(129);
    SetLanguageMenu();
    SetSolutionMenu();
    ApplyMenu(shown ? shown : 128);
}

// ---- Modes ----

std::vector<CSolutionChildFrame*> CMainFrame::Workspaces() {
    return m_registrator.Resources<CSolutionChildFrame>(2, KIND_FRAME);
}

void CMainFrame::ShowModeElements(int mode) {
    CToolBarEx* left = GetToolBar(0, IDR_STANDARD);
    CToolBarEx* modes = GetToolBar(0, IDR_MODES);
    if (CSolutionCtr::GetInstance()->IsValidUIElement(CSolutionCtr::UI_MODE_TOOLBAR)) {
        DockToolBarRightOf(modes, true, left);
        left = modes;
    } else if (modes) {
        modes->hide();
    }
    if (mode != MODE_NONE)
        for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(mode, KIND_TOOLBAR)) {
            DockToolBarRightOf(bar, true, left);
            left = bar;
        }
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, left);
    if (mode == MODE_NONE)
        return;
    auto windows = m_registrator.Resources<QMdiSubWindow>(mode, KIND_FRAME);
    if (windows.empty()) {
        if (mode == MODE_CONFIGURATION) {
            // The cart and quote window comes with the cart; the mode window is there and holds nothing yet.
            // The window stands for the cart and the quote; the quote's menu comes with it.
            EnableQuoteMenu(true);
            auto* frame = new CConfigurationChildFrame(m_pMdi);
            if (m_modeWindowContent)
                m_modeWindowContent(*frame);
            m_registrator.Register(1, KIND_FRAME, &frame->GetRegistable());
            m_pMdi->addSubWindow(frame);
            frame->showMaximized();
            m_pLastFrame = m_pMdi->currentSubWindow();
        } else {
            OpenWorkspaceWindow(
                QString::fromStdString(m_pDocument ? m_pDocument->GetConfigurationName() : "Suite 1"));
            SyncWorkspaces();
        }
    } else {
        for (QMdiSubWindow* window : windows)
            window->show();
    }
}

void CMainFrame::HideModeElements(int mode) {
    for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(mode, KIND_TOOLBAR))
        bar->hide();
    for (QMdiSubWindow* window : m_registrator.Resources<QMdiSubWindow>(mode, KIND_FRAME))
        window->hide();
}

void CMainFrame::SwitchMode(int target) {
    if (m_nMode == target)
        return;
    const int other = target == MODE_SOLUTION ? MODE_CONFIGURATION : MODE_SOLUTION;
    m_nMode = target;
    if (m_pDocument)
        m_pDocument->SetWorkingMode(target);
    QMdiSubWindow* active = m_pMdi->currentSubWindow();
    QMdiSubWindow* back = m_pLastFrame;
    HideModeElements(other);
    ShowModeElements(target);
    if (back && m_registrator.Resources<QMdiSubWindow>(target, KIND_FRAME).size() && back->parentWidget() &&
        !back->isHidden()) {
        if (active && active->isMaximized())
            back->showMaximized();
        m_pMdi->setActiveSubWindow(back);
    }
    if (active)
        m_pLastFrame = active;
    ApplyModeMenu();
    if (target == MODE_CONFIGURATION)
        SetLanguageMenu();
    CIni::GetInstance()->SetValue("TSLY_ini", "CURRENT_MODE", std::to_string(target), "V");
    m_pCommands->UpdateAll();
}

void CMainFrame::ChangeAppMode(int mode) {
    // A file may name any number; only the two modes switch.
    if (mode != MODE_CONFIGURATION && mode != MODE_SOLUTION)
        return;
    SwitchMode(mode);
    // During start-up the window is shown once, at its end.
    if (isVisible())
        showMaximized();
}

void CMainFrame::UpdateModes() {
    if (m_pDocument)
        m_pDocument->SetWorkingMode(m_nMode);
    const int stored = ReadInt(CIni::GetInstance()->GetValue("TSLY_ini", "CURRENT_MODE", "V"), 0);
    if (stored == m_nMode) {
        ShowModeElements(m_nMode);
        ApplyModeMenu();
        return;
    }
    if (stored == MODE_CONFIGURATION) {
        m_nMode = MODE_SOLUTION;
        SwitchMode(MODE_CONFIGURATION);
    } else {
        m_nMode = MODE_CONFIGURATION;
        SwitchMode(MODE_SOLUTION);
    }
}

void CMainFrame::UpdateSplash() {
    if (m_pSplash)
        m_pSplash->repaint();
}

void CMainFrame::DestroySplash() {
    if (m_pSplash)
        m_pSplash->CloseSplash();
    m_pSplash.reset();
}

// ---- Docking bars ----

void CMainFrame::ToggleBar(QWidget* bar) {
    if (bar)
        bar->setVisible(bar->isHidden());
}

void CMainFrame::RestoreBarState(CCoolDialogBar* bar, int defaultStyle, int defaultShow) {
    using TSLY::Platform::Hive;
    using TSLY::Platform::Registry;
    const std::string key = CCoolDialogBar::StateKey(bar->objectName());
    std::string show, style;
    int showCmd = defaultShow;
    int styleWord = defaultStyle;
    if (Registry::ReadString(Hive::User, key, "ShowCmd", show) &&
        Registry::ReadString(Hive::User, key, "CBRS", style)) {
        showCmd = ReadInt(show, defaultShow);
        styleWord = ReadInt(style, defaultStyle);
    } else {
        Registry::WriteString(Hive::User, key, "ShowCmd", std::to_string(defaultShow));
        Registry::WriteString(Hive::User, key, "x1", "0");
        Registry::WriteString(Hive::User, key, "y1", "0");
        Registry::WriteString(Hive::User, key, "CBRS", std::to_string(defaultStyle));
        Registry::WriteString(Hive::User, key, "Floating", "0");
    }
    addDockWidget(CCoolDialogBar::AreaOfStyle(styleWord), bar);
    bar->setVisible(showCmd != 0);
}

void CMainFrame::SaveBarState(CCoolDialogBar* bar) {
    using TSLY::Platform::Hive;
    using TSLY::Platform::Registry;
    // A floating bar keeps the state of its last docked run.
    if (bar->isFloating())
        return;
    const std::string key = CCoolDialogBar::StateKey(bar->objectName());
    const bool visible = (m_pDocument && m_pDocument->IsPrintPreview()) || !bar->isHidden();
    const QPoint at = bar->mapToGlobal(QPoint(0, 0));
    Registry::WriteString(Hive::User, key, "ShowCmd", visible ? "1" : "0");
    Registry::WriteString(Hive::User, key, "x1", std::to_string(at.x()));
    Registry::WriteString(Hive::User, key, "y1", std::to_string(at.y()));
    Registry::WriteString(Hive::User, key, "CBRS",
                          std::to_string(CCoolDialogBar::StyleOfArea(dockWidgetArea(bar))));
    Registry::WriteString(Hive::User, key, "Floating", "0");
}

// ---- Close prompt and workspaces ----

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
    m_pDocument->SetPrompt(!m_pDocument->IsSaved());
    if (!m_pDocument->Save())
        return false;
    m_pDocument->SetPrompt(prompt);
    return true;
}

bool CMainFrame::ProcessCloseDialog(bool closeWindow) {
    const RequestQueue::BusyScope busy(m_pRequests);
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
        if (closeWindow) {
            m_pDocument->SetStatusDocto(false);
            m_pDocument->SetModifiedFlag(false);
        }
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_pDocument && m_pDocument->IsPrintPreview()) {
        m_pDocument->SetPrintPreview(false);
        event->ignore();
        return;
    }
    // The window system's close waits for the running load, save or dialog, as other requests do.
    if (event->spontaneous() && m_pRequests->IsBusy()) {
        event->ignore();
        m_pRequests->Post("close", [this] { close(); });
        return;
    }
    if (ProcessCloseDialog(true))
        event->accept();
    else
        event->ignore();
}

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
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Dropped solution files open one after the other, as if each were named on the command line.
void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const std::string path = CSingleInstance::CheckLaunchPath(url.toLocalFile().toUtf8());
        if (!path.empty())
            m_pRequests->Post([this, path] {
                if (m_onLaunchFile)
                    m_onLaunchFile(path, true);
            });
    }
    event->acceptProposedAction();
}

void CMainFrame::OnFileClose() {
    if (!ProcessCloseDialog(false))
        return;
    if (CToolBarEx* modes = GetToolBar(0, IDR_MODES))
        modes->hide();
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, GetToolBar(0, IDR_STANDARD));
    DeleteWorkspaces();
    m_nLastMode = m_nMode;
    m_nMode = MODE_NONE;
    HideModeElements(MODE_CONFIGURATION);
    HideModeElements(MODE_SOLUTION);
    ApplyMenu(128);
    SetLanguageMenu();
    if (m_pDocument) {
        m_pDocument->ResetForNewFile();
        m_pDocument->UpdateAllViews(HINT_ALL);
    }
    m_pCommands->UpdateAll();
}

int CMainFrame::GetWorkspaceCount() {
    return static_cast<int>(Workspaces().size());
}

CSolutionChildFrame* CMainFrame::OpenWorkspaceWindow(const QString& configurationName) {
    auto* frame = new CSolutionChildFrame(m_pMdi, configurationName);
    if (m_modeWindowContent)
        m_modeWindowContent(*frame);
    m_registrator.Register(2, KIND_FRAME, &frame->GetRegistable());
    m_pMdi->addSubWindow(frame);
    frame->showMaximized();
    m_pMdi->setActiveSubWindow(frame);
    return frame;
}

CSolutionChildFrame* CMainFrame::CreateNewWorkspace() {
    if (GetWorkspaceCount() >= MAX_WORKSPACES) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_MAXIMUM_WORKSPACES");
        return nullptr;
    }
    const std::string name = m_pDocument ? m_pDocument->CreateConfiguration() : std::string();
    if (name.empty()) {
        CMessageList::GetInstance()->DisplayErrorMessage("Command failed.");
        return nullptr;
    }
    CSolutionChildFrame* frame = OpenWorkspaceWindow(QString::fromStdString(name));
    m_pDocument->UpdateAllViews(HINT_WORKSPACES);
    return frame;
}

void CMainFrame::OnDeleteWorkspace() {
    auto* frame = qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow());
    if (!frame || !m_pDocument)
        return;
    if (m_pDocument->ConfigurationsCounter() > 1 && GetWorkspaceCount() > 1) {
        // The document may ask first; a configuration it keeps keeps its window.
        const int before = m_pDocument->ConfigurationsCounter();
        m_pDocument->DeleteConfiguration(frame->GetConfigurationName().toStdString());
        if (m_pDocument->ConfigurationsCounter() == before)
            return;
        delete frame;
    } else {
        m_pDocument->CleanConfiguration();
        frame->SetConfigurationName(QString::fromStdString(m_pDocument->GetConfigurationName()));
    }
    m_pDocument->UpdateAllViews(HINT_WORKSPACES);
}

void CMainFrame::DeleteWorkspaces() {
    // The work of these configurations has been given up: they go without a question.
    auto windows = Workspaces();
    while (windows.size() > 1) {
        const std::string name = windows.front()->GetConfigurationName().toStdString();
        delete windows.front();
        if (m_pDocument)
            m_pDocument->DiscardConfiguration(name);
        windows = Workspaces();
    }
    // Configurations without a window of their own (Solution Mode not shown yet) go as well.
    const std::string kept =
        windows.empty() ? std::string() : windows.front()->GetConfigurationName().toStdString();
    while (m_pDocument && m_pDocument->ConfigurationsCounter() > 1) {
        const int before = m_pDocument->ConfigurationsCounter();
        const auto names = m_pDocument->GetConfigurationNames();
        auto other = std::find_if(names.begin(), names.end(), [&kept](const auto& n) { return n != kept; });
        m_pDocument->DiscardConfiguration(other == names.end() ? names.back() : *other);
        if (m_pDocument->ConfigurationsCounter() >= before)
            break;
    }
    if (m_nMode == MODE_CONFIGURATION && !windows.empty())
        m_pLastFrame = windows.front();
    if (m_pDocument)
        m_pDocument->CleanConfiguration();
    if (!windows.empty()) {
        windows.front()->showNormal();
        SyncWorkspaces();
    }
}

void CMainFrame::SyncWorkspaces() {
    auto windows = Workspaces();
    // Solution Mode's windows come when the mode is first shown.
    if (!m_pDocument || windows.empty())
        return;
    const auto names = m_pDocument->GetConfigurationNames();
    if (names.empty())
        return;
    // Windows in the order they were opened, as the document appends its configurations.
    std::sort(windows.begin(), windows.end(), [](CSolutionChildFrame* a, CSolutionChildFrame* b) {
        return a->GetRegistable().GetId() < b->GetRegistable().GetId();
    });
    while (windows.size() > names.size()) {
        delete windows.back();
        windows.pop_back();
    }
    QMdiSubWindow* active = m_pMdi->currentSubWindow();
    while (windows.size() < names.size()) {
        windows.push_back(OpenWorkspaceWindow(QString::fromStdString(names[windows.size()])));
        if (m_nMode != MODE_SOLUTION)
            windows.back()->hide();
    }
    const std::string current = m_pDocument->GetConfigurationName();
    CSolutionChildFrame* shown = nullptr;
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->SetConfigurationName(QString::fromStdString(names[i]));
        if (!shown && names[i] == current)
            shown = windows[i];
    }
    // The current configuration's window is the active one.
    if (m_nMode == MODE_SOLUTION && shown)
        m_pMdi->setActiveSubWindow(shown);
    else if (active && active->parentWidget())
        m_pMdi->setActiveSubWindow(active);
}

// ---- Help, availability page, mail ----

void CMainFrame::LaunchHelp() {
    const std::string& base = TSLY::Platform::GetAppPath();
    const std::string path = TSLY::Platform::ResolvePathIgnoringCase(base, "help/index.html");
    const QFileInfo file(QString::fromStdString(path));
    // Only a page inside the installation's help folder is handed to the desktop.
    const QString helpDir = QDir(QString::fromStdString(base) + "help").canonicalPath();
    if (!file.isFile() || helpDir.isEmpty() || !file.canonicalFilePath().startsWith(helpDir + "/")) {
        CMessageList::GetInstance()->DisplayErrorMessage("The help pages are not installed (" + path + ").");
        return;
    }
    m_urlOpener(QUrl::fromLocalFile(file.canonicalFilePath()));
}

bool CMainFrame::IsAvailabilityPageEnabled() const {
    CIni* ini = CIni::GetInstance();
    return ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V") == "General Purpose" &&
           ini->GetValue("region_ini", "CURRENT_COUNTRY", "V") == "US";
}

void CMainFrame::OnAvailabilityPage() {
    const QUrl url(
        QString::fromStdString(CIni::GetInstance()->GetValue("TSLY_ini", "AVAILABILITY_WEB_PAGE", "V")),
        QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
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
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder.filePath(QStringLiteral("quote.txt"));
    if (!m_quoteWriter(path.toStdString()))
        return;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [dir = folder.path()] { QDir(dir).removeRecursively(); });
}

// ---- Commands with dialogs ----

void CMainFrame::OnDatabaseEnable(bool checkProfile) {
    if (checkProfile && !CSolutionCtr::GetInstance()->IsValidUIElement(CSolutionCtr::UI_ACCESS_LEVEL))
        return;
    using TSLY::Presentation::Views::Dialogs::CAccessDlg;
    CAccessDlg::RunAccessCommand(this);
}

void CMainFrame::OnPriceFormat() {
    using TSLY::Presentation::Views::Dialogs::CPriceFormatDlg;
    CPriceFormatDlg dialog(this);
    dialog.SetPriceFormat(m_pDocument->GetPriceFormat());
    if (RunModal(dialog) == QDialog::Accepted)
        m_pDocument->SetPriceFormat(dialog.GetPriceFormat());
}

void CMainFrame::OnAdjustPrice() {
    using TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg;
    // The dialog edits a copy; Cancel leaves the document's adjustment as it was.
    TSLY::Domain::Shopping::CPriceAdjustment edited = m_pDocument->GetAdjustment();
    CPriceAdjustDlg dialog(this);
    dialog.SetPriceAdjustment(&edited);
    if (RunModal(dialog) == QDialog::Accepted)
        m_pDocument->SetAdjustment(edited);
}

void CMainFrame::OnAutoArrangeOff() {
    if (!m_pDocument || !m_pDocument->IsAutoOn())
        return;
    CMessageList::GetInstance()->DisplayInfoMessageKey("INF_MSG_AUTOARRANGE_OFF");
    m_pDocument->SetAutoArrange(false);
    m_pDocument->SetStatusDocto(true);
    m_pDocument->SetModifiedFlag(true);
    SetSolutionAutoArrange(false);
}

// ---- Focus routing ----

bool CMainFrame::SwitchPane() {
    QString text = QStringLiteral("Switching to ");
    QWidget* focus = QApplication::focusWidget();
    void* current = nullptr;
    for (CComponentsDlg* pane : {m_pCatalog, m_pInformation})
        if (focus && (focus == pane || pane->isAncestorOf(focus)))
            current = pane;
    if (!current)
        current = m_pMdi->currentSubWindow();

    // The docked panes, then the windows of the current mode, each in enumeration order.
    CRegistrator::Table table;
    for (const auto& [id, entry] : m_registrator.GetResourceType(0, KIND_PANE)->Entries())
        table.Insert(id, entry);
    for (const auto& [id, entry] : m_registrator.GetResourceType(m_nMode, KIND_FRAME)->Entries())
        table.Insert(id, entry);
    const auto entries = table.Entries();
    if (entries.empty())
        return false;
    size_t target = entries.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second->GetResource() == current) {
            target = (i + 1) % entries.size();
            break;
        }
    void* resource = entries[target].second->GetResource();
    if (resource == m_pCatalog || resource == m_pInformation) {
        auto* pane = static_cast<CComponentsDlg*>(resource);
        pane->setFocus(Qt::TabFocusReason);
        text += pane == m_pCatalog ? QStringLiteral("Component Catalog Tree.")
                                   : QStringLiteral("Component Information Window.");
    } else {
        auto* window = static_cast<QMdiSubWindow*>(resource);
        window->show();
        m_pMdi->setActiveSubWindow(window);
        if (window->widget())
            window->widget()->setFocus(Qt::TabFocusReason);
        if (auto* workspace = qobject_cast<CSolutionChildFrame*>(window))
            text += QString::fromStdString(
                        CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V")) +
                    " - " + workspace->GetConfigurationName();
        else if (qobject_cast<CConfigurationChildFrame*>(window))
            text = QStringLiteral("Configuration Mode");
        else
            text.clear();
    }
    m_strStatus = text;
    statusBar()->showMessage(text);
    return true;
}

bool CMainFrame::SwitchWindowPane(bool next) {
    QMdiSubWindow* window = m_pMdi->currentSubWindow();
    if (!window || !window->widget())
        return false;
    // The panes of every splitter of the window, in the order the splitters were made.
    QList<QSplitter*> splitters = window->widget()->findChildren<QSplitter*>();
    if (auto* own = qobject_cast<QSplitter*>(window->widget()))
        splitters.prepend(own);
    QList<QWidget*> panes;
    for (QSplitter* splitter : splitters)
        for (int i = 0; i < splitter->count(); ++i)
            if (QWidget* pane = splitter->widget(i);
                pane && !qobject_cast<QSplitter*>(pane) && pane->isVisible())
                panes.append(pane);
    if (panes.size() < 2)
        return false;
    QWidget* focus = QApplication::focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    const qsizetype count = panes.size();
    const qsizetype target = current < 0 ? 0 : (current + (next ? 1 : count - 1)) % count;
    QWidget* pane = panes[target];
    // A pane that takes no focus itself hands it to its first child that does.
    if (pane->focusPolicy() == Qt::NoFocus)
        for (QWidget* child : pane->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus && child->isVisible()) {
                pane = child;
                break;
            }
    pane->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QString CMainFrame::GetStatusText() const {
    return m_strStatus;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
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
