#pragma once
// The program's main window: toolbars by group, the status bar, the two docking bars, the mode
// windows and the menus of the two modes, the commands of the frame and their update rules. The
// views see of it only what they ask (IViewFrame).
#include "presentation/CRegistrator.h"
#include "shell/CChildFrames.h"
#include "shell/CCommandRegistry.h"
#include "shell/RequestQueue.h"
#include "views/IViewFrame.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace TSLY::Presentation::Views::Windows {
class CQuoteView;
}

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Shell {

class CBriselSplash;
class CComponentsDlg;
class CCoolDialogBar;
class CToolBarEx;
class IShellDocument;

class CMainFrame : public QMainWindow, public Views::Windows::IViewFrame {
    Q_OBJECT
public:
    static constexpr int MAX_WORKSPACES = 25;

    explicit CMainFrame(IShellDocument* document);
    ~CMainFrame() override;

    // Creation: splash, toolbars, status bar, docking bars (restored from the user hive). False: fail.
    bool Create();

    IShellDocument* GetDocument() const { return m_pDocument; }
    Services::Registration::CRegistrator* GetRegistrator() { return &m_registrator; }
    Commands::CCommandRegistry& GetCommands() { return *m_pCommands; }
    // Requests from outside (handed-over files, drops, the window system's close) wait here until
    // no load, save, command or modal dialog runs.
    RequestQueue& GetRequests() { return *m_pRequests; }
    QAction* Action(int id) override { return m_pCommands->Action(id); }
    void UpdateCommands() override { m_pCommands->UpdateAll(); }
    void ExecuteDocumentCommand(int id) override;
    QMdiArea* GetMdiArea() const { return m_pMdi; }
    CCoolDialogBar* GetCatalogBar() const { return m_pCatalogBar; }
    CCoolDialogBar* GetInformationBar() const { return m_pInformationBar; }
    CComponentsDlg* GetComponentCatalogDockingDialog() const { return m_pCatalog; }
    CComponentsDlg* GetComponentInformationDockingDialog() const { return m_pInformation; }

    // Hooks of the application object.
    void SetFileNewHandler(std::function<void()> handler) { m_onFileNew = std::move(handler); }
    // The flag says whether the user still has to be asked about unsaved work.
    void SetLaunchFileHandler(std::function<void(const std::string&, bool)> handler) {
        m_onLaunchFile = std::move(handler);
    }
    // Writes the quote's text export into the file; without it there is nothing to mail.
    void SetQuoteWriter(std::function<bool(const std::string& path)> writer) {
        m_quoteWriter = std::move(writer);
    }
    // Starts a program with an argument list (never through a shell); replaceable by tests.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    void SetLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    using UrlOpener = std::function<bool(const QUrl& url)>;
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // A double click on a component in a view: the wizard's pages when it is a server.
    void ConfigureSelectedOnDoubleClick() override;
    // After Add or the catalogue tree placed a component: the wizard's pages on it when it is a
    // server and the user chose to always add with the wizard. Add knows the placed component
    // as the selection that replaced the one before, a drop by the component itself.
    void ConfigureAddedWithWizard(TSLY::Domain::Component::IComponent* selectedBefore);
    void ConfigureDroppedWithWizard(TSLY::Domain::Component::IComponent* dropped);

    // Fills each new mode window (workspace or configuration window) with its views; without it
    // they hold a stand-in.
    using ModeWindowContent = std::function<void(QMdiSubWindow& window)>;
    void SetModeWindowContent(ModeWindowContent content) { m_modeWindowContent = std::move(content); }

    // Modes.
    int GetMode() const override { return m_nMode; }
    int GetLastMode() const { return m_nLastMode; }
    void SetMode(int mode) { m_nMode = mode; }
    void ShowModeElements(int mode);
    void HideModeElements(int mode);
    void SwitchMode(int target);
    // The component connections of the active workspace, in Solution Mode.
    void ShowComponentConnections();
    void ChangeAppMode(int mode);
    void UpdateModes();
    // Shows the window maximised over the free area of its screen, also where nothing maximises
    // it (a display without a window manager); the first time, the docking bars then take their
    // first sizes from the window's.
    void ShowOverWorkArea();
    int GetCurrentMenu() const { return m_nCurrentMenu; }

    CToolBarEx* GetToolBar(int group, int resourceId);
    std::vector<CToolBarEx*> VisibleToolBarsLeftToRight();

    void UpdateSplash();
    void DestroySplash();

    // Close prompt, workspaces, help, availability page, mail.
    bool ProcessCloseDialog(bool closeWindow);
    void OnFileClose();
    bool AskToSave();
    // None at the workspace limit, told to the user unless the caller tells it itself.
    CSolutionChildFrame* CreateNewWorkspace(bool tellLimit = true);
    void OnDeleteWorkspace();
    void DeleteWorkspaces();
    // One workspace window per configuration of the document, in its order and with its name.
    void SyncWorkspaces();
    int GetWorkspaceCount();
    // The shown rack drawing of the document's current suite; none while no workspace shows it.
    QWidget* GetActiveRackView();
    void LaunchHelp();
    void OnAvailabilityPage();
    bool IsAvailabilityPageEnabled() const;
    void OnMailApplication();
    // The private folder of the last mail's attachment (kept only while the mail client may read it).
    const QString& GetLastMailFolder() const { return m_strLastMailFolder; }

    // Commands with dialogs.
    void OnComponentAddByQty();
    void OnComponentSetname();
    void OnWorkspaceName();
    void OnDatabaseEnable(bool checkProfile = true);
    void OnPriceFormat();
    void OnAdjustPrice();
    void OnAutoArrangeOff();
    // The catalogue dialogs (MainFrameDatabase.cpp).
    void OnDatabaseWindow();
    void OnFindAPart();
    void OnAbout();

    // Ctrl+Tab: the next pane or mode window gets the focus and the status bar names it.
    bool SwitchPane();
    // F6 and Shift+F6: the focus goes to the next (previous) pane of the active window's split
    // panes; a window without split panes keeps it. False when nothing moved.
    bool SwitchWindowPane(bool next);
    QString GetStatusText() const;

    // Language and Solution popups of the "&Configuration" menu.
    void SetLanguageMenu();
    void SetSolutionMenu();
    void UpdateDynamicMenus();
    // The Language and Solution entries' states, as the document says.
    void UpdateDynamicMenuStates();

    // The current solution's profile: its menu entries in the two workspace menus and the Modes
    // toolbar. Applied anew whenever the solution is another than the one last applied.
    void ApplySolutionProfile();
    const std::string& GetProfileSolution() const { return m_strProfileSolution; }
    // Every hint the document broadcasts.
    void OnDocumentUpdate(long hint);
    // Keys the drawing and tree views pass on (MainFrameWorkspace.cpp): Insert adds the catalogue
    // item, Delete deletes the selected component; true when the key did something.
    bool OnKeyDown(int key) override;

    // The "&Quote" popup of the configuration window's menu, inserted while the quote is shown.
    void EnableQuoteMenu(bool enable) override;
    QMenu* GetQuoteMenu() const { return m_pQuoteMenu; }
    // The quote view of a Configuration Mode window that shows its quote; none when none does.
    Views::Windows::CQuoteView* GetQuoteView() const;
    void OnRefreshPrice();
    void OnDeleteSelection();
    // The "C&art" popup, inserted while the cart is shown, and its commands.
    void EnableCartMenu(bool enable) override;
    QMenu* GetCartMenu() const { return m_pCartMenu; }
    void OnCartNewGroup();
    void OnCartGroupName();
    void OnCartDeleteGroup();
    // Opens the Configuration Mode window (cart and quote tabs) of the document; its cart menu
    // follows once the mode's elements are shown.
    void NewShopping();

    // Stored state of the two docking bars.
    void SaveBarState(CCoolDialogBar* bar);
    void RestoreBarState(CCoolDialogBar* bar, int defaultStyle, int defaultShow);

    // The frame's context menu: the bars and the toolbars.
    QMenu* createPopupMenu() override;

    // Menus of the frame (resource id 128, 129, 518).
    QList<QMenu*> GetMenus(int resourceId) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Describes every command of the command table, then each part of the frame adds the
    // handlers and update rules of its commands.
    void CreateCommands();
    void RegisterFileCommands();
    // Windows, panes, bars, toolbars, modes and workspaces (MainFrameWindows.cpp).
    void RegisterWindowCommands();
    // MainFrameComponents.cpp.
    void RegisterComponentCommands();
    // Auto arrange and the commands the document answers.
    void RegisterDocumentCommands();
    // Access, price format and adjustment, availability page and mail.
    void RegisterPricingCommands();
    // MainFrameDatabase.cpp.
    void RegisterDatabaseCommands();
    // File > Print and Print Preview (MainFramePrint.cpp).
    void RegisterPrintCommands();
    // MainFrameCart.cpp.
    void RegisterCartCommands();
    // MainFrameWizard.cpp.
    void RegisterWizardCommands();
    // Commands the "Component Connections" window answers while it holds the focus
    // (MainFrameExplorer.cpp).
    void RegisterExplorerCommands();
    // Menus and toolbars from their lists of commands (MainFrameMenus.cpp).
    void CreateMenus();
    bool CreateToolBars();
    void DockToolBarRightOf(CToolBarEx* bar, bool show, CToolBarEx* left);
    void ApplyMenu(int resourceId);
    void ApplyModeMenu();
    QMenu* ConfigurationMenu() const;
    std::vector<CSolutionChildFrame*> Workspaces();
    CSolutionChildFrame* OpenWorkspaceWindow(const QString& configurationName);
    void ToggleBar(QWidget* bar);
    void ConnectDocumentCommand(QAction* action, int id);
    void InsertLanguageMenu(QMenu* configuration);
    void InsertSolutionMenu(QMenu* configuration);
    QMenu* ConfigurationMenuOf(int resourceId) const;
    void TakeBaseMenus();
    void RestoreBaseMenus();

    IShellDocument* m_pDocument;
    Services::Registration::CRegistrator m_registrator;
    Commands::CCommandRegistry* m_pCommands;
    RequestQueue* m_pRequests;
    QMdiArea* m_pMdi = nullptr;
    CCoolDialogBar* m_pCatalogBar = nullptr;
    CCoolDialogBar* m_pInformationBar = nullptr;
    CComponentsDlg* m_pCatalog = nullptr;
    CComponentsDlg* m_pInformation = nullptr;
    std::unique_ptr<CBriselSplash> m_pSplash;
    QPointer<QMdiSubWindow> m_pLastFrame;
    std::map<int, QList<QMenu*>> m_menus;
    // The workspace menus as built, before any solution profile changed them.
    std::map<int, QList<QMenu*>> m_baseBars;
    std::map<QMenu*, QList<QAction*>> m_baseEntries;
    std::string m_strProfileSolution;
    QMenu* m_pLanguageMenu = nullptr;
    QMenu* m_pSolutionMenu = nullptr;
    QMenu* m_pQuoteMenu = nullptr;
    bool m_bQuoteMenu = false;
    QMenu* m_pCartMenu = nullptr;
    bool m_bCartMenu = false;
    int m_nCurrentMenu = 0;
    int m_nMode = 2;
    int m_nLastMode = 2;
    bool m_bCloseConfirmed = false;
    bool m_bBarsSized = false;
    std::function<void()> m_onFileNew;
    std::function<void(const std::string&, bool)> m_onLaunchFile;
    std::function<bool(const std::string&)> m_quoteWriter;
    Launcher m_launcher;
    UrlOpener m_urlOpener;
    ModeWindowContent m_modeWindowContent;
    QString m_strLastMailFolder;
    QString m_strStatus;
};

} // namespace TSLY::Presentation::Shell
