// The main window's menus and toolbars: building them from lists of commands, the mode's menu,
// the language and solution menus, and the solution profile's changes.
#include "shell/CMainFrame.h"

#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CIni.h"
#include "pricing/CSecurityCtr.h"
#include "shell/CToolBarEx.h"
#include "shell/CommandIcons.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/IShellDocument.h"
#include "shell/QtSolutionMenu.h"

#include <QAction>
#include <QMenuBar>

#include <functional>
#include <utility>
#include <vector>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Configurator::CSolutionCtr;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;

namespace TSLY::Presentation::Shell {

namespace {

// Zero marks a separator in both the menu and the toolbar lists, so no command placed in those
// lists may have the id 0.
constexpr int SEP = 0;
// The popup that the Language and Solution popups join; found by its title.
constexpr const char* CONFIGURATION_MENU = "&Configuration";

// A menu's entry: a command, a separator (SEP) or a popup with entries of its own.
struct Entry {
    Entry(int command) : id(command) {} // NOLINT(google-explicit-constructor): lists read as ids
    Entry(const char* popup, std::vector<Entry> entries) : title(popup), items(std::move(entries)) {}
    // A popup keeps -1 here. CreateMenus tests for SEP first and then for a title, so a popup is
    // not taken for a separator.
    int id = -1;
    // Null for a command or a separator; the title is what tells a popup from a command.
    const char* title = nullptr;
    std::vector<Entry> items;
};

struct ToolBar {
    // Together with the group this is the key under which GetToolBar is asked for the bar later.
    int resource;
    const char* title;
    // 0 common, 1 Configuration Mode, 2 Solution Mode.
    int group;
    // Command ids from left to right, with SEP where a gap belongs.
    std::vector<int> buttons;
};

} // namespace

// Each bar is built hidden and registered under its group, and ShowModeElements later docks and
// shows the bars of the mode wanted. A bar missing from the register would therefore stay hidden
// when its mode is shown.
bool CMainFrame::CreateToolBars() {
    const ToolBar bars[] = {
        {IDR_STANDARD, "Standard", 0, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT}},
        {IDR_MODES, "Modes", 0, {ID_MODE_CONFIGURATION, ID_MODE_SOLUTION}},
        {IDR_HELP, "Help", 0, {ID_HELP_FINDER, ID_APP_ABOUT}},
        {IDR_CONFIG_CONFIGURATION,
         "Configuration",
         1,
         {ID_CONFIGURATION_WIZARD, ID_CONFIGURATION_VALIDATE, SEP, ID_STATUSONADD_NEW,
          ID_STATUSONADD_EXISTING}},
        {IDR_CONFIG_COMPONENT,
         "Component",
         1,
         {ID_COMPONENT_ADD, ID_COMPONENT_ADDBYQTY, ID_COMPONENT_DELETE, ID_COMPONENT_COPY, ID_COMPONENT_PASTE,
          SEP, ID_COMPONENT_CONFIGSELECTEDWZD, ID_COMPONENT_ALWAYSADDWZD, SEP, ID_SETSTATUS_NEW,
          ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED}},
        {IDR_CONFIG_VIEW,
         "View",
         1,
         {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, SEP, ID_VIEW_DATABASEWINDOW,
          ID_VIEW_FINDAPART, SEP, ID_VIEW_EXPANDCOLLAPSE}},
        {IDR_SOLUTION_CONFIGURATION,
         "Configuration",
         2,
         {ID_NEW_WORKSPACE, ID_DELETE_WORKSPACE, SEP, ID_AUTOARRANGE_ON, ID_AUTOARRANGE_OFF,
          ID_WORKSPACE_RACKPREFERENCES, ID_WORKSPACE_AUTOCONNECT, ID_CONFIGURATION_VALIDATE, SEP,
          ID_STATUSONADD_NEW, ID_STATUSONADD_EXISTING}},
        {IDR_SOLUTION_COMPONENT,
         "Component",
         2,
         {ID_COMPONENT_ADD, ID_COMPONENT_DELETE, ID_COMPONENT_REMOVE, ID_COMPONENT_COPY, ID_COMPONENT_PASTE,
          SEP, ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED}},
        {IDR_SOLUTION_VIEW,
         "View",
         2,
         {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, SEP, ID_VIEW_EXPANDCOLLAPSE}},
    };
    for (const ToolBar& layout : bars) {
        auto* bar = new CToolBarEx(this, layout.resource, QString::fromUtf8(layout.title));
        for (int id : layout.buttons) {
            if (id == SEP) {
                bar->addSeparator();
                continue;
            }
            QAction* action = Action(id);
            // The icon belongs to the command's action, not to the bar. A command listed in
            // several bars, such as ID_COMPONENT_ADD in both "Component" bars, gets its icon at
            // the first one and keeps it.
            if (action->icon().isNull())
                action->setIcon(CommandIcon(id, *action));
            bar->addAction(action);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        bar->hide();
        m_registrator.Register(layout.group, CRegistrator::KIND_TOOLBAR, &bar->GetRegistable());
    }
    return true;
}

// Builds three menu sets, known by the numbers 128, 129 and 518, which ApplyMenu puts on the menu
// bar one at a time. The entry lists are plain values and may be repeated: "help" stands in all
// three sets and becomes three separate QMenu objects that use the same command actions.
void CMainFrame::CreateMenus() {
    const Entry file128{"&File", {ID_FILE_NEW, ID_FILE_OPEN, SEP, ID_APP_EXIT}};
    const Entry fileFull{"&File",
                         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, SEP, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                          ID_FILE_EXPORT, SEP, ID_FILE_PRINT_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, SEP,
                          ID_APP_EXIT}};
    const Entry toolbars128{"&Toolbars", {ID_VIEW_STANDARD_TOOLBAR, ID_VIEW_HELP_TOOLBAR}};
    const Entry toolbarsFull{"&Toolbars",
                             {ID_VIEW_STANDARD_TOOLBAR, ID_VIEW_TOOLBAR_VIEW, ID_VIEW_TOOLBAR_CONFIGFUNCTION,
                              ID_VIEW_COMPONENT_TOOLBAR, ID_VIEW_HELP_TOOLBAR}};
    const Entry connections{"Co&nnection Types",
                            {ID_CONNTYPE_POWER, ID_CONNTYPE_CONSOLE, ID_CONNTYPE_SCSI, ID_CONNTYPE_FIBRE,
                             ID_CONNTYPE_NETWORK, ID_CONNTYPE_REMOTEIO}};
    const Entry statusOnAdd{"&Status on Add", {ID_STATUSONADD_NEW, ID_STATUSONADD_EXISTING}};
    const Entry setStatus{"S&et Status", {ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED}};
    const Entry help{"&Help", {ID_HELP_FINDER, SEP, ID_APP_ABOUT}};
    const Entry window{"&Window", {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}};

    const std::vector<Entry> menu128 = {file128,
                                        {"&View",
                                         {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, SEP,
                                          toolbars128, SEP, ID_VIEW_EXPANDCOLLAPSE}},
                                        {CONFIGURATION_MENU, {ID_CONFIGURATION_COUNTRY}},
                                        help};
    const std::vector<Entry> menu129 = {
        fileFull,
        {"&View",
         {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, SEP, toolbarsFull, connections, SEP,
          ID_VIEW_EXPANDCOLLAPSE}},
        {CONFIGURATION_MENU, {ID_CONFIGURATION_COUNTRY, SEP, ID_CONFIGURATION_CUSTOMER, SEP, statusOnAdd}},
        {"Com&ponent",
         {ID_COMPONENT_ADD, ID_COMPONENT_DELETE, ID_COMPONENT_COPY, ID_COMPONENT_PASTE, SEP, setStatus,
          ID_COMPONENT_SETNAME}},
        {"Work&space",
         {ID_NEW_WORKSPACE, ID_DELETE_WORKSPACE, ID_WORKSPACE_NAME, SEP, ID_WORKSPACE_RACKPREFERENCES,
          Entry{"Auto Arrange", {ID_AUTOARRANGE_ON, ID_AUTOARRANGE_OFF}}, ID_WORKSPACE_AUTOCONNECT,
          ID_CONFIGURATION_VALIDATE}},
        window,
        help};
    const std::vector<Entry> menu518 = {
        fileFull,
        {"&View",
         {ID_VIEW_COMPONENTSCATALOG, ID_VIEW_COMPONENTINFORMATION, ID_VIEW_DATABASEWINDOW, ID_VIEW_FINDAPART,
          SEP, ID_PRICE_FORMAT, SEP, toolbarsFull, SEP, ID_VIEW_EXPANDCOLLAPSE}},
        {CONFIGURATION_MENU,
         {ID_CONFIGURATION_COUNTRY, SEP, ID_CONFIGURATION_CUSTOMER, SEP, statusOnAdd, SEP,
          ID_CONFIGURATION_VALIDATE, ID_CONFIGURATION_WIZARD}},
        {"Com&ponent",
         {ID_COMPONENT_ADD, ID_COMPONENT_ADDBYQTY, ID_COMPONENT_DELETE, ID_COMPONENT_COPY, ID_COMPONENT_PASTE,
          SEP, setStatus, SEP, ID_COMPONENT_CONFIGSELECTEDWZD, ID_COMPONENT_ALWAYSADDWZD}},
        {"&Database", {ID_DATABASE_ENABLE}},
        window,
        help};

    // The function type is spelled out because the lambda calls itself for nested popups, which a
    // lambda held in an auto variable could not do by name. Each nested menu gets the enclosing
    // menu as its parent; RestoreBaseMenus relies on that when it looks for popups among a menu's
    // direct children.
    std::function<QMenu*(const Entry&, QWidget*)> build = [&](const Entry& popup, QWidget* parent) {
        auto* menu = new QMenu(QString::fromUtf8(popup.title), parent);
        m_pCommands->WatchMenu(menu);
        for (const Entry& entry : popup.items) {
            if (entry.id == SEP)
                menu->addSeparator();
            else if (entry.title)
                menu->addMenu(build(entry, menu));
            else
                menu->addAction(Action(entry.id));
        }
        return menu;
    };
    // The quote and cart menus belong to no set. ApplyMenu inserts them into the bar of 518 while
    // their flags are on.
    m_pQuoteMenu = build({"&Quote",
                          {ID_REFRESH_PRICE, ID_ADJUST_PRICE, ID_DELETE_SELECTION, SEP, ID_AVAILABILITY_PAGE,
                           ID_MAIL_APPLICATION}},
                         this);
    m_pCartMenu = build({"C&art", {ID_CART_NEWGROUP, ID_CART_GROUPNAME, SEP, ID_CART_DELETEGROUP}}, this);
    m_pCartMenu->setObjectName(QStringLiteral("cartMenu"));
    for (auto& [id, items] : {std::pair{128, &menu128}, std::pair{129, &menu129}, std::pair{518, &menu518}})
        for (const Entry& item : *items)
            m_menus[id].append(build(item, this));
    // Every command's accelerator works whatever menu is shown.
    for (const Command& command : CommandTable())
        addAction(Action(command.id));
}

// An unknown id yields an empty list and adds nothing to the map, so applying such an id leaves
// the bar empty.
QList<QMenu*> CMainFrame::GetMenus(int resourceId) const {
    auto it = m_menus.find(resourceId);
    return it == m_menus.end() ? QList<QMenu*>() : it->second;
}

// Returns at once when the set is already shown. A caller that has changed the contents of the
// shown set must first put 0 into m_nCurrentMenu, as EnableQuoteMenu and ApplySolutionProfile do,
// or the bar keeps the old menus.
void CMainFrame::ApplyMenu(int resourceId) {
    if (m_nCurrentMenu == resourceId)
        return;
    m_nCurrentMenu = resourceId;
    // Clearing takes the menus off the bar without deleting them, as the frame is their parent;
    // they can be put back later.
    menuBar()->clear();
    for (QMenu* menu : GetMenus(resourceId))
        menuBar()->addMenu(menu);
    // In the set as CreateMenus builds it, index 4 is "Database" after File, View, Configuration
    // and Component, so the quote menu goes in front of it. With four menus or fewer the null
    // position appends it at the end.
    if (resourceId == 518 && m_bQuoteMenu) {
        const auto top = menuBar()->actions();
        menuBar()->insertMenu(top.size() > 4 ? top[4] : nullptr, m_pQuoteMenu);
    }
    if (resourceId == 518 && m_bCartMenu && m_pCartMenu) {
        // The bar is read again because the quote menu may have just taken index 4. With both
        // flags on the order becomes Component, Cart, Quote, Database.
        const auto top = menuBar()->actions();
        menuBar()->insertMenu(top.size() > 4 ? top[4] : nullptr, m_pCartMenu);
    }
}

void CMainFrame::EnableQuoteMenu(bool enable) {
    if (m_bQuoteMenu == enable)
        return;
    m_bQuoteMenu = enable;
    // Forgetting the current id makes ApplyMenu rebuild the same set. If no set has been applied
    // yet, both values are 0 and nothing is built.
    const int shown = m_nCurrentMenu;
    m_nCurrentMenu = 0;
    ApplyMenu(shown);
}

// The menu of the active window: the workspace menu in Solution Mode, the configuration window's
// in Configuration Mode, the frame's own without a mode.
void CMainFrame::ApplyModeMenu() {
    // The mode alone is not enough: without a registered window for it the frame falls back to set
    // 128.
    if (m_nMode == MODE_SOLUTION && !Workspaces().empty())
        ApplyMenu(129);
    else if (m_nMode == MODE_CONFIGURATION &&
             !m_registrator.GetResourceType(1, CRegistrator::KIND_FRAME)->Empty())
        ApplyMenu(518);
    else
        ApplyMenu(128);
}

// Searches the bar as it is shown now, so the result depends on the set last applied.
// ConfigurationMenuOf finds the popup of a given set whether it is shown or not.
QMenu* CMainFrame::ConfigurationMenu() const {
    for (QAction* action : menuBar()->actions())
        if (action->menu() &&
            action->text().compare(QLatin1String(CONFIGURATION_MENU), Qt::CaseInsensitive) == 0)
            return action->menu();
    return nullptr;
}

void CMainFrame::SetLanguageMenu() {
    InsertLanguageMenu(ConfigurationMenu());
}

// Can be called repeatedly for the same menu. One Language menu, owned by the frame, serves every
// Configuration popup it is inserted into.
void CMainFrame::InsertLanguageMenu(QMenu* configuration) {
    if (!configuration)
        return;
    const auto actions = configuration->actions();
    // The second place is where this method puts the popup, right after the country command, so a
    // look there tells whether it is already in.
    if (actions.size() > 1 &&
        actions[1]->text().compare(QStringLiteral("Language"), Qt::CaseInsensitive) == 0)
        return;
    // The entries are read from the settings once, on first use. Later changes of state reach them
    // through UpdateDynamicMenuStates.
    if (!m_pLanguageMenu) {
        m_pLanguageMenu = new QMenu(QStringLiteral("Language"), this);
        std::vector<std::string> languages;
        CIni::GetInstance()->GetValueList("language_ini", languages, "LANGUAGE", "V");
        const std::string current = CIni::GetInstance()->GetValue("language_ini", "LANGUAGE_INFO", "V");
        int id = ID_LANGUAGE_FIRST;
        for (const auto& language : languages) {
            QAction* action = m_pLanguageMenu->addAction(QString::fromStdString(language));
            // The id is stored in the action and then advanced, hence the "id - 1" below: the
            // first language carries ID_LANGUAGE_FIRST both in its data and in its connection.
            action->setData(id++);
            action->setCheckable(true);
            action->setChecked(language == current);
            ConnectDocumentCommand(action, id - 1);
        }
    }
    // With a single entry in the popup, as in set 128, the null position appends the menu after
    // it.
    configuration->insertMenu(actions.size() > 1 ? actions[1] : nullptr, m_pLanguageMenu);
}

void CMainFrame::SetSolutionMenu() {
    InsertSolutionMenu(ConfigurationMenu());
}

// Works like InsertLanguageMenu, but looks through the whole popup for an existing entry, since
// its place depends on whether Language is there.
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
    // The third place follows Language if that was inserted first: Country, Language, Solution.
    // Without it the popup lands behind the separator that follows Country in sets 129 and 518.
    configuration->insertMenu(actions.size() > 2 ? actions[2] : nullptr, m_pSolutionMenu);
}

QMenu* CMainFrame::ConfigurationMenuOf(int resourceId) const {
    for (QMenu* menu : GetMenus(resourceId))
        if (menu->title().compare(QLatin1String(CONFIGURATION_MENU), Qt::CaseInsensitive) == 0)
            return menu;
    return nullptr;
}

// ---- Solution profile ----

void CMainFrame::TakeBaseMenus() {
    // Records the entries of a menu and of every popup below it. Whatever the menus hold at this
    // moment counts as the base that RestoreBaseMenus returns to, so this has to run before a
    // profile changes them.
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
        // Removing an action does not delete it, so the recorded entries can be added back in
        // their first order just below.
        for (QAction* entry : menu->actions())
            menu->removeAction(entry);
        menu->addActions(entries);
        // Popups that are children of this menu but were not recorded came later and are deleted
        // once control is back in the event loop. The Language and Solution menus are children of
        // the frame, so they are taken out of the popup but survive.
        for (QMenu* child : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (!m_baseEntries.count(child))
                child->deleteLater();
    }
}

// Brings menus, Modes toolbar and mode into line with the current solution. The base menus are
// restored before the new entries go in; otherwise the entries of the previous solution would pile
// up.
void CMainFrame::ApplySolutionProfile() {
    CSolutionCtr* profile = CSolutionCtr::GetInstance();
    // An empty name means that no profile has been applied before. Then there are no Language and
    // Solution popups to put back.
    const bool again = !m_strProfileSolution.empty();
    QMenu* configuration518 = ConfigurationMenuOf(518);
    // Has to be asked before RestoreBaseMenus takes the popup out. Set 518 gets it back below if
    // it had it; set 129 gets both popups in any case.
    const bool language518 = configuration518 && m_pLanguageMenu &&
                             configuration518->actions().contains(m_pLanguageMenu->menuAction());
    // OnDocumentUpdate compares with this name, so the profile is not applied again until the
    // solution changes.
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
        // The shown set keeps its number though its menus have changed, so the number is reset to
        // force a rebuild.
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
        // Any other answer leaves the mode alone, because SwitchMode would accept the number and
        // take it as the new mode.
        const int fallback = profile->GetDefaultApplicationMode();
        if (fallback == MODE_CONFIGURATION || fallback == MODE_SOLUTION)
            SwitchMode(fallback);
    }
    if (m_pCommands)
        m_pCommands->UpdateAll();
}

// The hint is a set of bits. Workspaces are matched first; then either bit leads to the comparison
// of solutions, and a hint with neither of them ends here.
void CMainFrame::OnDocumentUpdate(long hint) {
    if (hint & HINT_WORKSPACES)
        SyncWorkspaces();
    // Another solution (chosen, or brought by a file) changes the catalogue and the workspaces.
    if ((hint & (HINT_WORKSPACES | HINT_CATALOG_RELOADED)) == 0)
        return;
    if (CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V") != m_strProfileSolution)
        ApplySolutionProfile();
}

// A command the document does not handle stays in the menu, disabled and without a connection.
void CMainFrame::ConnectDocumentCommand(QAction* action, int id) {
    const bool handled = m_pDocument && m_pDocument->HandlesCommand(id);
    action->setEnabled(handled && m_pDocument->IsCommandEnabled(id));
    if (!handled)
        return;
    // Clicking a checkable action flips its own tick. The states are therefore read back from the
    // document afterwards, which also clears the tick of the entry chosen before.
    connect(action, &QAction::triggered, this, [this, id] {
        m_pDocument->ExecuteCommand(id);
        UpdateDynamicMenuStates();
        m_pCommands->UpdateAll();
    });
}

// Copies the document's enabled and checked states into the two menus, finding each command by the
// id in the action's data. Setting a tick here does not emit triggered, so no command runs.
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

// SetLanguageMenu and SetSolutionMenu work on the bar being shown, so set 129 is applied for a
// moment and the earlier one put back, or 128 if there was none. Language goes first because the
// place of Solution counts on it.
void CMainFrame::UpdateDynamicMenus() {
    const int shown = m_nCurrentMenu;
    ApplyMenu(129);
    SetLanguageMenu();
    SetSolutionMenu();
    ApplyMenu(shown ? shown : 128);
}

// ---- Modes ----

} // namespace TSLY::Presentation::Shell
