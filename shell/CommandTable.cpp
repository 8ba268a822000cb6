/*
 * Keeps one fixed table that ties a command id to its menu text, help text, shortcut, picture and
 * check flag, and offers two ways in: the whole table in row order, or one row by its id. The rows
 * are compile-time constants, so they can be read from the first static initialiser on and do not
 * change while the program runs. Themed and Drawn fill in a row's picture; FindCommandPicture
 * later reaches it through FindCommand, and CommandIcon turns it into an icon. A row without a
 * picture is still a full command and is shown with a plate of initials.
 */
#include "shell/CommandTable.h"

#include "shell/CommandIds.h"

namespace TSLY::Presentation::Commands {

namespace {

// The one name serves twice: first as the theme icon to ask for, then as the bitmap to fall back
// on. "document-new" asks the desktop theme for document-new and, where the theme lacks it, loads
// Bitmaps/Toolbar/document-new.bmp. A new themed row therefore needs a bitmap of the same name, or
// it ends up with the initials plate on such desktops.
constexpr CommandPicture Themed(const char* name) {
    return {name, name};
}
// One of the program's own drawings, with no theme icon for it.
constexpr CommandPicture Drawn(const char* file) {
    // The null theme name makes CommandIcon return before it asks the theme. The file is given
    // without folder or extension, since ToolbarBitmap adds both: "view-expand" becomes
    // Bitmaps/Toolbar/view-expand.bmp.
    return {nullptr, file};
}
// Gives the bare true at the end of a row a readable name. It is the last field, so a row that
// sets it must fill in all the fields before it, which is why some rows carry "" and {} as
// placeholders. A row that stops earlier leaves the rest to their defaults.
constexpr bool CHECK = true;

// Each row gives the id, the menu text with & before its access key, the help text, the shortcut,
// the picture and the check flag. The help text is mostly a sentence, a line break and a short
// name, but it can be empty or, as for ID_GOTO_KIT, have no line break, so code that splits it
// must cope with both. Captions repeat ("New" and "Installed" among them), so only the id
// identifies a row. The shortcuts given here all differ; keep it so, because Qt triggers neither
// of two active actions that share a key.
constexpr Command COMMANDS[] = {
    // File, Window and Help.
    {ID_FILE_NEW, "&New", "Creates a new configuration file.\nNew", "Ctrl+N", Themed("document-new")},
    {ID_FILE_OPEN, "&Open...", "Opens an existing configuration file.\nOpen", "Ctrl+O",
     Themed("document-open")},
    {ID_FILE_CLOSE, "&Close", "Closes the active configuration file.\nClose"},
    {ID_FILE_SAVE, "&Save", "Saves the active configuration file.\nSave", "Ctrl+S", Themed("document-save")},
    {ID_FILE_SAVE_AS, "Save &As...", "Saves the active configuration file with a new name.\nSave As"},
    {ID_FILE_EXPORT, "&Export...", "Exports the quote to a file.\nExport"},
    {ID_FILE_PRINT_SETUP, "Print Set&up...", "Changes the printer and printing options.\nPrint Setup"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Displays full pages.\nPrint Preview"},
    {ID_FILE_PRINT, "&Print...", "Prints all or some pages.\nPrint", "Ctrl+P", Themed("document-print")},
    {ID_APP_EXIT, "E&xit", "Quits the application; promps to save documents.\nExit"},
    {ID_WINDOW_CASCADE, "&Cascade", "Arranges the windows as overlaping tiles.\nCascade"},
    {ID_WINDOW_TILE_HORZ, "Tile H&orizontally",
     "Arranges the windows as horizontal,  nonoverlaping tiles.\nTile Horizontally"},
    {ID_WINDOW_TILE_VERT, "&Tile Vertically",
     "Arranges the windows as vetical,  nonoverlaping tiles.\nTile Vertically"},
    {ID_HELP_FINDER, "&Help Contents", "Displays help for the current task or command topics.\nContents", "",
     Themed("help-contents")},
    {ID_APP_ABOUT, "&About Tessaly", "Displays program information and version.\nAbout", "",
     Themed("help-about")},
    // View: the docking bars, the toolbars and the connection types.
    {ID_VIEW_COMPONENTSCATALOG, "Co&mponent Catalog",
     "Shows or hides Components Catalog Tree.\nComponent Catalog", "Ctrl+M", Drawn("view-catalogue"), CHECK},
    {ID_VIEW_COMPONENTINFORMATION, "Component &Information",
     "Shows or hides Component Information window.\nComponent Information", "", Drawn("view-information"),
     CHECK},
    {ID_VIEW_EXPANDCOLLAPSE, "E&xpand/Collapse Components",
     "Expands/Collapses Component Catalog Tree.\nExpand/Collapse Components", "Ctrl+Shift+X",
     Drawn("view-expand")},
    {ID_VIEW_STANDARD_TOOLBAR, "&Standard", "", "", {}, CHECK},
    {ID_CATALOG_COMPONENTSCATALOG, "Component Catalog", "", "", {}, CHECK},
    {ID_CATALOG_COMPINFORMATION, "Component Information", "", "", {}, CHECK},
    {ID_VIEW_MESSAGE_LOG, "Message Log"},
    {ID_VIEW_SOLUTION_TOOLBAR, "Solution"},
    {ID_VIEW_HELP_TOOLBAR, "&Help", "", "", {}, CHECK},
    {ID_VIEW_TOOLBAR_VIEW, "&View", "", "", {}, CHECK},
    {ID_VIEW_TOOLBAR_CONFIGFUNCTION, "&Configuration", "", "", {}, CHECK},
    {ID_VIEW_COMPONENT_TOOLBAR, "C&omponent", "", "", {}, CHECK},
    {ID_VIEW_TOOLBAR_MODES, "&Modes", "", "", {}, CHECK},
    {ID_CONNTYPE_POWER, "&Power"},
    {ID_CONNTYPE_CONSOLE, "&Console"},
    {ID_CONNTYPE_SCSI, "&SCSI"},
    {ID_CONNTYPE_FIBRE, "&Fibre Channel", "List all components \nComponent List"},
    {ID_CONNTYPE_NETWORK, "&Network"},
    {ID_CONNTYPE_REMOTEIO, "&Remote Input/Output"},
    // Configuration.
    {ID_CONFIGURATION_COUNTRY, "&Country", "", "Ctrl+Y"},
    {ID_CONFIGURATION_CUSTOMER, "C&ustomer Information"},
    {ID_STATUSONADD_NEW, "&New",
     "Sets New status when adding devices to the configuration.\nStatus on add - New", "",
     Drawn("status-new"), CHECK},
    {ID_STATUSONADD_EXISTING, "&Existing",
     "Sets Existing status when adding devices to the configuration.\nStatus on add - Existing", "",
     Drawn("status-existing"), CHECK},
    {ID_CONFIGURATION_VALIDATE, "&Validate",
     "Verifies stablity, usability and connections of the current configuration.\nValidate", "Ctrl+Shift+V",
     Themed("dialog-ok")},
    {ID_CONFIGURATION_WIZARD, "&Wizard...",
     "Configures a component by using  the Wizard Feature\nWizard Configurator", "Ctrl+A",
     Drawn("tools-wizard")},
    {ID_VIEW_DATABASEWINDOW, "&Database Window", "Shows or hides Database window.\nDatabase window", "Ctrl+D",
     Drawn("database")},
    {ID_VIEW_FINDAPART, "&Find a Part", "Find A Part.\nFind A Part", "Ctrl+Shift+F", Themed("edit-find")},
    // Components.
    {ID_PRICE_FORMAT, "Price &Format..."},
    {ID_COMPONENT_ADD, "&Add", "Adds the selected component to the configuration.\nAdd", "",
     Themed("list-add")},
    {ID_COMPONENT_ADDBYQTY, "Add by &Quantity",
     "Adds the selected quantity of components to the configuration.\nAdd by quantity", "",
     Themed("list-add")},
    {ID_COMPONENT_DELETE, "&Delete", "Deletes the selected component to the configuration.\nDelete", "",
     Themed("edit-delete")},
    {ID_COMPONENT_REMOVE, "&Remove", "Removes the selected component from the configuration.\nRemove", "",
     Themed("list-remove")},
    {ID_COMPONENT_INSTALL, "&Install"},
    {ID_COMPONENT_COPY, "&Copy", "Copies the selected component.\nCopy", "Ctrl+C", Themed("edit-copy")},
    {ID_COMPONENT_PASTE, "&Paste", "Pastes the copied component.\nPaste", "Ctrl+V", Themed("edit-paste")},
    {ID_SETSTATUS_NEW, "New",
     "Sets New status to the selected component in the configuration.\nSet Status - New", "",
     Drawn("status-new"), CHECK},
    {ID_SETSTATUS_EXISTING, "Existing",
     "Sets Existing status to the selected component in the configuration.\nSet Status - Existing", "",
     Drawn("status-existing"), CHECK},
    {ID_SETSTATUS_INSTALLED, "Installed",
     "Sets Installed status to the selected component in the configuration.\nSet Status - Installed", "",
     Drawn("status-installed"), CHECK},
    {ID_COMPONENT_SETNAME, "Set Name"},
    {ID_GOTO_KIT, "Kit", "Makes selected the Kit to which the Kit Member belongs to"},
    {ID_GOTO_INSTALLED, "Installed", "Makes selected the Container where the Kit Member is located"},
    {ID_COMPONENT_CONFIGSELECTEDWZD, "Configure &selected with Wizard...",
     "Configures Selected Component With Wizard\nConfigure with Wizard", "", Drawn("tools-wizard")},
    {ID_COMPONENT_ALWAYSADDWZD, "A&lways add Component with Wizard",
     "Always add components by using Wizard.\nAlways add Component with Wizard", "", Drawn("tools-wizard"),
     CHECK},
    // Access, workspaces and modes.
    {ID_DATABASE_ENABLE, "&User Access Level...", "", "Ctrl+U"},
    {ID_VIEW_ACCESS, "User Access"},
    {ID_NEW_WORKSPACE, "&New Workspace", "Adds a New workspace to the solution \nNew Workspace", "",
     Drawn("workspace-new")},
    {ID_DELETE_WORKSPACE, "&Delete Workspace", "Deletes a Workspace from the Solution\nDelete Workspace",
     "Ctrl+F4", Drawn("workspace-delete")},
    {ID_WORKSPACE_NAME, "Workspace &Name..."},
    {ID_WORKSPACE_RACKPREFERENCES, "&Rack Preferences...",
     "Sets rack preferences to the configuration.\nRack Preferences", "Ctrl+K", Themed("configure")},
    {ID_AUTOARRANGE_ON, "&On", "Sets Auto Arrange On \nAuto Arrange - On", "", Drawn("arrange-on"), CHECK},
    {ID_AUTOARRANGE_OFF, "O&ff", "Sets Auto Arrange Off\nAuto Arrange - Off", "", Drawn("arrange-off"),
     CHECK},
    {ID_WORKSPACE_AUTOCONNECT, "Auto &Connect...", "Shows the auto connect dialog\nAuto Connect Dialog",
     "Ctrl+Shift+A", Themed("network-wired")},
    {ID_MODE_CONFIGURATION, "Configuration Mode", "Enables Configuration Mode\nConfiguration Mode", "",
     Drawn("mode-configuration"), CHECK},
    {ID_MODE_SOLUTION, "Solution Mode", "Enables Solution Mode\nSolution Mode", "", Drawn("mode-solution"),
     CHECK},
    // The quote, the panes and the help.
    {ID_REFRESH_PRICE, "&Refresh Prices"},
    {ID_ADJUST_PRICE, "Discount/Uplift..."},
    {ID_DELETE_SELECTION, "D&elete Selection"},
    {ID_AVAILABILITY_PAGE, "&Availability Web Page"},
    {ID_MAIL_APPLICATION, "&Mail Application"},
    {ID_NEXT_PANE, "Next Pane", "Switch to the next window pane\nNext Pane", "F6"},
    {ID_PREV_PANE, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6"},
    {ID_HELP_CONTENTS, "Contents", "Displays the table of contents for the online documentation.\nContents",
     "F1"},
    // The catalogue tree's context menu shows the bar under this entry.
    {ID_HIDE_COMPONENTSCATALOG, "Component Catalog", "", "", {}, CHECK},
    // Nothing serves these two: they stay disabled.
    {ID_CONFIGURATION_BUILDPREFERENCE, ""},
    {ID_CONFIGURATION_BUILD, ""},
    // The cart.
    {ID_CART_NEWGROUP, "New Group..."},
    {ID_CART_GROUPNAME, "Group Name..."},
    {ID_CART_DELETEGROUP, "Delete Group"},
};

} // namespace

// The span is a view of the static array, not a copy: it stays valid for the whole run, and its
// elements are const. Rows come in the order they are written above, which is by topic and not by
// id, so a caller cannot use a binary search on them.
std::span<const Command> CommandTable() {
    // The array's length goes into the span by itself, so adding or removing a row needs no count
    // to be changed.
    return COMMANDS;
}

// Searches from the first row and stops at the first match, so a second row with the same id would
// never be found here, though it would still appear in CommandTable. The pointer leads into the
// static array: a caller may keep it and must not free it.
const Command* FindCommand(int id) {
    // The loop variable has to be a reference. With a copy, the address returned below would be
    // that of a local that is gone once the function returns.
    for (const Command& command : COMMANDS)
        if (command.id == id)
            return &command;
    // An id without a row is an ordinary answer, not an error, so callers must test for null
    // before reading a field. FindCommandPicture does so and passes the null on, and CommandIcon
    // then draws the initials plate.
    return nullptr;
}

} // namespace TSLY::Presentation::Commands
