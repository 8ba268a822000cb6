// The main window's modes, bars, workspace windows and panes.
#include "shell/CMainFrame.h"

#include "document/CBriselDoc.h"
#include "domain/UpdateHint.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/Registry.h"
#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"
#include "shell/CBriselDocLink.h"
#include "shell/CBriselSplash.h"
#include "shell/CCoolDialogBar.h"
#include "shell/CToolBarEx.h"
#include "shell/IShellDocument.h"

#include "views/CBriselView.h"
#include "views/CTabCtrlView.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Configurator::CSolutionCtr;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;

namespace TSLY::Presentation::Shell {

namespace {

// Horizontal tiles lie one above another across the whole width, vertical ones side by side over
// the whole height, in the order the windows were opened.
void TileWindows(QMdiArea* area, Qt::Orientation orientation) {
    // Hidden windows, such as those of the other mode, and minimized ones get no tile.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // A maximized window has to return to its normal state before it can take the geometry of
        // a tile.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Each tile ends where the next one begins, so rounding leaves no gap: a height of 100
            // for three windows gives tops 0, 33 and 66 and heights 33, 33 and 34. With no windows
            // the loop does not run and nothing is divided by zero.
            const int top = space.height() * i / count;
            windows[i]->setGeometry(0, top, space.width(), space.height() * (i + 1) / count - top);
        } else {
            const int left = space.width() * i / count;
            windows[i]->setGeometry(left, 0, space.width() * (i + 1) / count - left, space.height());
        }
    }
}

// Reads the leading number: "12abc" gives 12. Empty text, text that does not start with a number
// and a number too large for int give the fallback.
int ReadInt(const std::string& text, int fallback) {
    int value = fallback;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}
} // namespace

// The handlers look up bars, document and mode when they run, not when they are registered, so a
// bar made or replaced later is still found.
void CMainFrame::RegisterWindowCommands() {
    auto& c = *m_pCommands;
    c.SetHandler(ID_WINDOW_CASCADE, [this] { m_pMdi->cascadeSubWindows(); });
    c.SetHandler(ID_WINDOW_TILE_HORZ, [this] { TileWindows(m_pMdi, Qt::Horizontal); });
    c.SetHandler(ID_WINDOW_TILE_VERT, [this] { TileWindows(m_pMdi, Qt::Vertical); });
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
        c.SetUpdateRule(id,
                        [this](QAction& a) { a.setEnabled(m_pMdi && !m_pMdi->subWindowList().isEmpty()); });
    c.SetHandler(ID_NEXT_PANE, [this] { SwitchWindowPane(true); });
    c.SetHandler(ID_PREV_PANE, [this] { SwitchWindowPane(false); });

    // Docking bars.
    for (int id : {ID_VIEW_COMPONENTSCATALOG, ID_HIDE_COMPONENTSCATALOG, ID_CATALOG_COMPONENTSCATALOG}) {
        c.SetHandler(id, [this] { ToggleBar(m_pCatalogBar); });
        c.SetUpdateRule(id,
                        [this](QAction& a) { a.setChecked(m_pCatalogBar && m_pCatalogBar->isVisible()); });
    }
    for (int id : {ID_VIEW_COMPONENTINFORMATION, ID_CATALOG_COMPINFORMATION}) {
        c.SetHandler(id, [this] { ToggleBar(m_pInformationBar); });
        c.SetUpdateRule(
            id, [this](QAction& a) { a.setChecked(m_pInformationBar && m_pInformationBar->isVisible()); });
    }

    // Toolbars by group and by the current mode.
    const std::pair<int, int> common[] = {{ID_VIEW_STANDARD_TOOLBAR, IDR_STANDARD},
                                          {ID_VIEW_TOOLBAR_MODES, IDR_MODES},
                                          {ID_VIEW_HELP_TOOLBAR, IDR_HELP}};
    for (const auto& [command, resource] : common) {
        // The plain copy is there for the lambdas, as C++17 does not let them capture a structured
        // binding.
        const int bar = resource;
        c.SetHandler(command, [this, bar] { ToggleBar(GetToolBar(0, bar)); });
        c.SetUpdateRule(command, [this, bar](QAction& a) {
            CToolBarEx* toolbar = GetToolBar(0, bar);
            a.setChecked(toolbar && toolbar->isVisible());
        });
    }
    struct ModeBar {
        int id, config, solution;
    };
    const ModeBar perMode[] = {
        {ID_VIEW_TOOLBAR_VIEW, IDR_CONFIG_VIEW, IDR_SOLUTION_VIEW},
        {ID_VIEW_TOOLBAR_CONFIGFUNCTION, IDR_CONFIG_CONFIGURATION, IDR_SOLUTION_CONFIGURATION},
        {ID_VIEW_COMPONENT_TOOLBAR, IDR_CONFIG_COMPONENT, IDR_SOLUTION_COMPONENT}};
    for (auto bar : perMode) {
        // Picks the bar of the mode at the time of the call, so one command serves both modes.
        // Without a mode it yields null, and then the handler does nothing and the tick stays as
        // it was.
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
        const int mode = target;
        c.SetHandler(command, [this, mode] { SwitchMode(mode); });
        c.SetUpdateRule(command, [this, mode](QAction& a) { a.setChecked(m_nMode == mode); });
    }

    // Workspaces.
    c.SetHandler(ID_NEW_WORKSPACE, [this] { CreateNewWorkspace(); });
    // The limit on workspaces is not part of this rule: the command stays enabled, and
    // CreateNewWorkspace tells the user when the limit is reached.
    c.SetUpdateRule(ID_NEW_WORKSPACE, [this](QAction& a) {
        a.setEnabled(m_nMode == MODE_SOLUTION && m_pDocument && m_pDocument->CanCreateConfigurations());
    });
    c.SetHandler(ID_DELETE_WORKSPACE, [this] { OnDeleteWorkspace(); });
}

// The list is built anew from the register at each call. Copies held by callers go stale as soon
// as a window is deleted.
std::vector<CSolutionChildFrame*> CMainFrame::Workspaces() {
    return m_registrator.Resources<CSolutionChildFrame>(2, CRegistrator::KIND_FRAME);
}

// Docks the toolbars in one row and makes sure the mode has a window. "left" is the bar docked
// last, so the row reads Standard, Modes if the solution wants it, the mode's own bars, Help.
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
        for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(mode, CRegistrator::KIND_TOOLBAR)) {
            DockToolBarRightOf(bar, true, left);
            left = bar;
        }
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, left);
    if (mode == MODE_NONE)
        return;
    auto windows = m_registrator.Resources<QMdiSubWindow>(mode, CRegistrator::KIND_FRAME);
    // The first time a mode is shown it has no window yet, so one is made here; later its hidden
    // windows are simply shown again.
    if (windows.empty()) {
        if (mode == MODE_CONFIGURATION) {
            NewShopping();
            m_pLastFrame = m_pMdi->currentSubWindow();
            EnableCartMenu(true);
        } else {
            // This opens a window for the current configuration, or under a stock name without a
            // document. SyncWorkspaces then adds windows for the document's other configurations;
            // it needs at least one window to start from.
            OpenWorkspaceWindow(
                QString::fromStdString(m_pDocument ? m_pDocument->GetConfigurationName() : "Suite 1"));
            SyncWorkspaces();
        }
    } else {
        for (QMdiSubWindow* window : windows)
            window->show();
    }
}

// Windows and bars are hidden, not closed: they stay registered with their contents, and
// ShowModeElements finds them again.
void CMainFrame::HideModeElements(int mode) {
    for (CToolBarEx* bar : m_registrator.Resources<CToolBarEx>(mode, CRegistrator::KIND_TOOLBAR))
        bar->hide();
    for (QMdiSubWindow* window : m_registrator.Resources<QMdiSubWindow>(mode, CRegistrator::KIND_FRAME))
        window->hide();
}

// Changes the mode, swaps the bars and windows, then picks the window to activate and remembers
// the one left behind for the way back.
void CMainFrame::SwitchMode(int target) {
    if (m_nMode == target)
        return;
    const int other = target == MODE_SOLUTION ? MODE_CONFIGURATION : MODE_SOLUTION;
    // Set before any window is shown, because SyncWorkspaces, reached through ShowModeElements,
    // hides the windows it opens unless the mode is already Solution Mode.
    m_nMode = target;
    if (m_pDocument)
        m_pDocument->SetWorkingMode(target);
    // Must be read before the windows are hidden, as hiding can change which one is current.
    QMdiSubWindow* active = m_pMdi->currentSubWindow();
    // With no window shown (after Close) the mode's window fills the work area, as at start.
    const bool fill = !active || active->isHidden() || active->isMaximized();
    // Kept aside now because ShowModeElements may overwrite m_pLastFrame when it makes the
    // configuration window.
    QMdiSubWindow* back = m_pLastFrame;
    HideModeElements(other);
    ShowModeElements(target);
    // The window last active in this mode, else the first it shows: the one before may have
    // been another mode's when no mode was shown in between.
    const auto windows = m_registrator.Resources<QMdiSubWindow>(target, CRegistrator::KIND_FRAME);
    // The search comes first, so isHidden is asked of a window known to belong to this mode, not
    // of a null pointer.
    if (std::find(windows.begin(), windows.end(), back) == windows.end() || back->isHidden()) {
        const auto shown =
            std::find_if(windows.begin(), windows.end(), [](auto* w) { return !w->isHidden(); });
        back = shown == windows.end() ? nullptr : *shown;
    }
    if (back && back->parentWidget()) {
        if (fill)
            back->showMaximized();
        m_pMdi->setActiveSubWindow(back);
    }
    // Maximizing a window restores the one maximized before it, which shows it again though the
    // other mode hid it.
    for (QMdiSubWindow* window : m_registrator.Resources<QMdiSubWindow>(other, CRegistrator::KIND_FRAME))
        window->hide();
    // The window just left becomes the target of the next switch: leaving Configuration Mode from
    // window A makes A the one activated on return.
    if (active)
        m_pLastFrame = active;
    // The menu set must be in place before SetLanguageMenu, which works on the bar being shown.
    ApplyModeMenu();
    if (target == MODE_CONFIGURATION)
        SetLanguageMenu();
    // UpdateModes reads this value back to choose the mode for a new document.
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
        ShowOverWorkArea();
}

void CMainFrame::ShowOverWorkArea() {
    if (!isMaximized())
        setGeometry(screen()->availableGeometry());
    showMaximized();
    // The bars get their starting sizes, 260 pixels of width and 180 of height, the first time the
    // window is shown this way. Later calls keep whatever sizes the user has set.
    if (m_bBarsSized)
        return;
    m_bBarsSized = true;
    // Sizes given before the window has its own do not hold. The workspace windows take the
    // room the bars leave.
    resizeDocks({m_pCatalogBar}, {260}, Qt::Horizontal);
    resizeDocks({m_pInformationBar}, {180}, Qt::Vertical);
}

// Brings the mode into line with the stored one after the document has changed. If they agree, the
// windows are left alone as far as possible; if not, a full switch is made.
void CMainFrame::UpdateModes() {
    if (m_pDocument)
        m_pDocument->SetWorkingMode(m_nMode);
    const int stored = ReadInt(CIni::GetInstance()->GetValue("TSLY_ini", "CURRENT_MODE", "V"), 0);
    if (stored == m_nMode) {
        // The new document has shown the mode's bars and windows. They are shown again only when
        // a file opened since left the mode without a window, or brought a solution that wants
        // the Modes toolbar otherwise.
        const CToolBarEx* modes = GetToolBar(0, IDR_MODES);
        const bool modesWanted = CSolutionCtr::GetInstance()->IsValidUIElement(CSolutionCtr::UI_MODE_TOOLBAR);
        // The second test is true when the bar's state is wrong: hidden though wanted, or shown
        // though not wanted.
        if (m_registrator.Resources<QMdiSubWindow>(m_nMode, CRegistrator::KIND_FRAME).empty() ||
            (modes && modes->isHidden() == modesWanted))
            ShowModeElements(m_nMode);
        ApplyModeMenu();
        return;
    }
    if (stored == MODE_CONFIGURATION) {
        // Pretending to be in the opposite mode keeps SwitchMode from returning early and makes it
        // hide that mode's bars and windows.
        m_nMode = MODE_SOLUTION;
        SwitchMode(MODE_CONFIGURATION);
    } else {
        // A missing or unreadable entry is read as 0. Any number that differs from the current
        // mode and is not MODE_CONFIGURATION leads to Solution Mode.
        m_nMode = MODE_CONFIGURATION;
        SwitchMode(MODE_SOLUTION);
    }
}

void CMainFrame::UpdateSplash() {
    // repaint draws at once, without waiting for the event loop, which may not be running during
    // start-up.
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
    // isHidden reports the bar's own state. isVisible would also be false while the main window is
    // not shown, and the toggle would then go the wrong way.
    if (bar)
        bar->setVisible(bar->isHidden());
}

// Docks the bar where the last run left it. Both the visibility and the style must be stored; if
// either is missing, the defaults are used and written as the first state.
void CMainFrame::RestoreBarState(CCoolDialogBar* bar, int defaultStyle, int defaultShow) {
    using TSLY::Platform::Hive;
    using TSLY::Platform::Registry;
    const std::string key = CCoolDialogBar::StateKey(bar->objectName());
    std::string show, style;
    int showCmd = defaultShow;
    int styleWord = defaultStyle;
    if (Registry::ReadString(Hive::User, key, "ShowCmd", show) &&
        Registry::ReadString(Hive::User, key, "CBRS", style)) {
        // An entry that holds no number falls back to its default on its own, without affecting
        // the other.
        showCmd = ReadInt(show, defaultShow);
        styleWord = ReadInt(style, defaultStyle);
    } else {
        Registry::WriteString(Hive::User, key, "ShowCmd", std::to_string(defaultShow));
        Registry::WriteString(Hive::User, key, "x1", "0");
        Registry::WriteString(Hive::User, key, "y1", "0");
        Registry::WriteString(Hive::User, key, "CBRS", std::to_string(defaultStyle));
        Registry::WriteString(Hive::User, key, "Floating", "0");
    }
    // The dock area comes from the style word, the reverse of what SaveBarState stores with
    // StyleOfArea.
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
    // During print preview the bar is stored as shown whatever its state, so that closing from the
    // preview does not lose it for the next run.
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

void CMainFrame::OnFileClose() {
    // If the prompt is declined, nothing has been changed yet and the file stays open.
    if (!ProcessCloseDialog(false))
        return;
    if (CToolBarEx* modes = GetToolBar(0, IDR_MODES))
        modes->hide();
    DockToolBarRightOf(GetToolBar(0, IDR_HELP), true, GetToolBar(0, IDR_STANDARD));
    // Has to run while m_nMode still holds the mode being left, because DeleteWorkspaces decides
    // by it whether to reset m_pLastFrame.
    DeleteWorkspaces();
    m_nLastMode = m_nMode;
    m_nMode = MODE_NONE;
    // With the mode already cleared, both modes are hidden, so the frame is left with the Standard
    // and Help bars.
    HideModeElements(MODE_CONFIGURATION);
    HideModeElements(MODE_SOLUTION);
    ApplyMenu(128);
    SetLanguageMenu();
    if (m_pDocument) {
        m_pDocument->ResetForNewFile();
        m_pDocument->UpdateAllViews(TSLY::Document::HINT_EVERYTHING);
    }
    m_pCommands->UpdateAll();
}

QWidget* CMainFrame::GetActiveRackView() {
    // The window whose view shows the current configuration itself, not one that shares its name.
    const CBriselDoc* document = CBriselDocLink::DocumentOf(m_pDocument);
    const auto* current = document ? document->GetConfiguration() : nullptr;
    const auto shows = [current](const QMdiSubWindow* window) {
        const auto* tabs = window ? window->findChild<Views::Windows::CSolutionView*>() : nullptr;
        return tabs && current && tabs->GetContext().Configuration() == current;
    };
    QMdiSubWindow* chosen = m_pMdi->activeSubWindow();
    // The active window is taken if it is a workspace showing the current configuration. Otherwise
    // the first workspace that does is used. Without a current configuration an active workspace
    // is accepted as it is.
    if (!qobject_cast<CSolutionChildFrame*>(chosen) || (current && !shows(chosen))) {
        chosen = nullptr;
        for (CSolutionChildFrame* workspace : Workspaces())
            if (!chosen && shows(workspace))
                chosen = workspace;
    }
    auto* view = chosen ? chosen->findChild<Views::Windows::CBriselView*>() : nullptr;
    // A view that exists but is not visible, for instance while its workspace is hidden in
    // Configuration Mode, counts as none.
    return view && view->isVisible() ? view : nullptr;
}

int CMainFrame::GetWorkspaceCount() {
    return static_cast<int>(Workspaces().size());
}

// Fills the window with its content, if a maker for it is set, and registers it for Solution Mode
// before showing it. It also becomes the active window; a caller that wants another one active
// must say so afterwards, as SyncWorkspaces does.
CSolutionChildFrame* CMainFrame::OpenWorkspaceWindow(const QString& configurationName) {
    auto* frame = new CSolutionChildFrame(m_pMdi, configurationName);
    if (m_modeWindowContent)
        m_modeWindowContent(*frame);
    m_registrator.Register(2, CRegistrator::KIND_FRAME, &frame->GetRegistable());
    AddModeWindow(*m_pMdi, *frame);
    frame->showMaximized();
    m_pMdi->setActiveSubWindow(frame);
    return frame;
}

CSolutionChildFrame* CMainFrame::CreateNewWorkspace(bool tellLimit) {
    // Checked before the document is asked, so a refused request leaves no configuration without a
    // window.
    if (GetWorkspaceCount() >= MAX_WORKSPACES) {
        if (tellLimit)
            CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_MAXIMUM_WORKSPACES");
        return nullptr;
    }
    const std::string name = m_pDocument ? m_pDocument->CreateConfiguration() : std::string();
    // An empty name stands both for no document and for a configuration that could not be made.
    // Past this point the document is known to exist.
    if (name.empty()) {
        CMessageList::GetInstance()->DisplayErrorMessage("Command failed.");
        return nullptr;
    }
    CSolutionChildFrame* frame = OpenWorkspaceWindow(QString::fromStdString(name));
    // Sent after the window is open, so that its views are there when the update goes out.
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_SOLUTION);
    return frame;
}

void CMainFrame::OnDeleteWorkspace() {
    // Null when the active window is not a workspace, and then there is nothing to delete.
    auto* frame = qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow());
    if (!frame || !m_pDocument)
        return;
    // One workspace has to remain: the last is emptied instead of deleted.
    if (m_pDocument->ConfigurationsCounter() > 1 && GetWorkspaceCount() > 1) {
        // The document may ask first; a configuration it keeps keeps its window.
        const int before = m_pDocument->ConfigurationsCounter();
        m_pDocument->DeleteConfiguration(frame->GetConfigurationName().toStdString());
        if (m_pDocument->ConfigurationsCounter() == before)
            return;
        delete frame;
    } else {
        m_pDocument->CleanConfiguration();
        // Cleaning may leave the configuration with another name, so the window takes it over from
        // the document.
        frame->SetConfigurationName(QString::fromStdString(m_pDocument->GetConfigurationName()));
    }
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_SOLUTION);
}

// Reduces windows and configurations to one of each and empties the one that remains, ready for
// the next file.
void CMainFrame::DeleteWorkspaces() {
    // The work of these configurations has been given up: they go without a question.
    auto windows = Workspaces();
    while (windows.size() > 1) {
        // The name is copied first because the window that holds it is deleted next. The window
        // goes before its configuration, so it does not outlive the data it shows.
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
        // Picks a configuration other than the one whose window was kept. If none has a different
        // name, the last one goes.
        auto other = std::find_if(names.begin(), names.end(), [&kept](const auto& n) { return n != kept; });
        m_pDocument->DiscardConfiguration(other == names.end() ? names.back() : *other);
        // If the document does not give up the configuration, the count stays the same and the
        // loop ends instead of running forever.
        if (m_pDocument->ConfigurationsCounter() >= before)
            break;
    }
    // The remembered workspace may be among those just deleted, so the next switch to Solution
    // Mode is pointed at the one that was kept.
    if (m_nMode == MODE_CONFIGURATION && !windows.empty())
        m_pLastFrame = windows.front();
    if (m_pDocument)
        m_pDocument->CleanConfiguration();
    // The window kept shows the next file as the first one was shown: filling the work area.
    if (!windows.empty()) {
        windows.front()->showMaximized();
        SyncWorkspaces();
    }
}

// Matches windows to the document's configurations by position, not by name: the first window
// opened shows the first configuration, and so on. Surplus windows go from the end and missing
// ones are opened.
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
    // Read after the surplus windows are gone, so it cannot point to one of them, and before new
    // ones open, since each new one makes itself active.
    QMdiSubWindow* active = m_pMdi->currentSubWindow();
    while (windows.size() < names.size()) {
        // The number of windows is the index of the next name: with one window and three names,
        // names 1 and 2 are opened in turn.
        windows.push_back(OpenWorkspaceWindow(QString::fromStdString(names[windows.size()])));
        // Outside Solution Mode the new windows are made ready but stay out of sight.
        if (m_nMode != MODE_SOLUTION)
            windows.back()->hide();
    }
    const std::string current = m_pDocument->GetConfigurationName();
    CSolutionChildFrame* shown = nullptr;
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->SetConfigurationName(QString::fromStdString(names[i]));
        // If names repeat, the first match counts as the current configuration's window.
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

bool CMainFrame::SwitchPane() {
    // Moves the focus to the next docked pane or window of the current mode and tells the user on
    // the status bar where it went.
    QString text = QStringLiteral("Switching to ");
    QWidget* focus = QApplication::focusWidget();
    // The register hands out untyped pointers, so the current place is kept as an address and
    // compared with them.
    void* current = nullptr;
    for (CComponentsDlg* pane : {m_pCatalog, m_pInformation})
        if (focus && (focus == pane || pane->isAncestorOf(focus)))
            current = pane;
    // When the focus lies in neither docked pane, the current window is the starting point of the
    // round.
    if (!current)
        current = m_pMdi->currentSubWindow();

    // The docked panes, then the windows of the current mode, each in enumeration order.
    CRegistrator::Table table;
    for (const auto& [id, entry] : m_registrator.GetResourceType(0, CRegistrator::KIND_PANE)->Entries())
        table.Insert(id, entry);
    for (const auto& [id, entry] :
         m_registrator.GetResourceType(m_nMode, CRegistrator::KIND_FRAME)->Entries())
        table.Insert(id, entry);
    const auto entries = table.Entries();
    if (entries.empty())
        return false;
    // The last entry is the target if the current place is not in the table.
    size_t target = entries.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second->GetResource() == current) {
            // Wraps round: with four entries, the one after index 3 is index 0.
            target = (i + 1) % entries.size();
            break;
        }
    void* resource = entries[target].second->GetResource();
    // The address has to be matched against the two panes first, since an untyped pointer does not
    // tell what it may be cast to.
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

// Moves the focus among the visible panes of the active window, forwards or backwards, and returns
// false if there are not at least two.
bool CMainFrame::SwitchWindowPane(bool next) {
    QMdiSubWindow* window = m_pMdi->currentSubWindow();
    if (!window || !window->widget())
        return false;
    // The panes of every splitter of the window, in the order the splitters were made.
    QList<QSplitter*> splitters = window->widget()->findChildren<QSplitter*>();
    // findChildren does not report the widget it is called on, so a splitter that is itself the
    // window's content is added by hand.
    if (auto* own = qobject_cast<QSplitter*>(window->widget()))
        splitters.prepend(own);
    QList<QWidget*> panes;
    // A splitter nested in another is skipped as a pane, because it is in the list itself and
    // contributes its own panes.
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
    // Adding count - 1 steps back without going below zero: with three panes, back from index 0
    // gives (0 + 2) % 3 = 2. With the focus in none of them, the first pane is chosen in either
    // direction.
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

// Where the Validation Report sends the user to make the connections it misses.
void CMainFrame::ShowComponentConnections() {
    using TSLY::Presentation::Views::Windows::CSolutionView;
    if (m_nMode == MODE_CONFIGURATION)
        SwitchMode(MODE_SOLUTION);
    // Without a mode, as after closing the file, there is no workspace to lead to, so nothing
    // happens.
    if (m_nMode != MODE_SOLUTION)
        return;
    // Stays null if the active window is not a workspace, and the tab is then left as it is.
    auto* frame = qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow());
    if (auto* tabs = frame ? frame->findChild<CSolutionView*>() : nullptr)
        tabs->setCurrentIndex(CSolutionView::COMPONENT_CONNECTIONS_TAB);
}

} // namespace TSLY::Presentation::Shell
