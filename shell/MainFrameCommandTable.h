/*
 * Holds the shapes and data from which the main window's menus and commands are described. Item
 * nests menus by value, with SEP as its ready-made separator, while a Description row gives the
 * wording and keys of one command. The two meet only in the command id, so a menu entry and its
 * description must use the same constant. The constants here are inline, so the source files that
 * include this header share one table instead of holding a copy each.
 */
#pragma once
// The main window's command and menu tables, shared by the files that build its commands and menus.
#include "presentation/CRegistrator.h"
#include "presentation/CommandIds.h"

#include <vector>

namespace TSLY::Presentation::Shell::MainFrameTable {

using namespace TSLY::Presentation::Commands;

// Aliases rather than repeated numbers: these three follow the registrator's own values, so a
// resource registered under one of them is found by code that uses CRegistrator's name for the
// kind.
inline constexpr int KIND_TOOLBAR = Services::Registration::CRegistrator::KIND_TOOLBAR;
inline constexpr int KIND_FRAME = Services::Registration::CRegistrator::KIND_FRAME;
inline constexpr int KIND_PANE = Services::Registration::CRegistrator::KIND_PANE;

// One menu entry and, for a popup, its whole subtree. Copying an Item copies the nested entries
// too, but the text is only a pointer, so it must outlive the Item, as a string literal does.
struct Item {
    // Decides how the other fields are read: {0, "", {}} is a separator, {-1, "&File", {...}}
    // opens its nested entries, and another value names a command. Command ids must therefore stay
    // clear of 0 and -1.
    int id; // 0 separator, -1 popup
    const char* text;
    // A vector may be declared here while Item is still incomplete, as C++17 allows; a plain Item
    // member could not. Left empty for entries that open nothing.
    std::vector<Item> popup;
};

// One object can be repeated between the groups of any menu; const keeps one menu's use from
// altering another's.
inline const Item SEP{0, "", {}};

// Texts, prompts ("status prompt\ntool tip") and accelerators of the commands.
struct Description {
    // The key of a row. Texts cannot serve for this: "&New" stands for both ID_FILE_NEW and
    // ID_STATUSONADD_NEW.
    int id;
    // An ampersand marks the letter for keyboard use in Qt menus, so "E&xit" answers to X; a
    // literal ampersand has to be doubled.
    const char* text;
    // Cut at the newline, the prompt of ID_FILE_NEW gives the status text "Creates a new
    // configuration file." and the tool tip "New". ID_GOTO_KIT has no newline and so no tool tip
    // part, and "" has neither.
    const char* prompt;
    // Empty for a command without keys. The keys given differ from row to row, and must: Qt treats
    // a sequence shared by two enabled actions in one window as ambiguous and triggers neither.
    const char* shortcut;
};

// Rows stand in no sorted order, and the array takes its size from them, so a row can be added
// anywhere without a count to adjust. Each id constant is listed once. Fill all four fields: a
// pointer left out becomes null, not the empty string the rows use for missing text.
inline const Description kDescriptions[] = {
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

} // namespace TSLY::Presentation::Shell::MainFrameTable
