#pragma once
// The commands the document handles (Export, Country, Solution, Language, customer record,
// connection kinds, Copy, Paste, locations, printer setup), each with the rule that enables it
// or checks it, the opening of a file the user chose, and those it hands on to the main window (Close,
// printing, the view and configuration windows). The window layer maps its menu items and buttons to these
// numbers.
#include "document/IPersistent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Document {

class IDocumentDialogs;

enum DocumentCommand : int {
    ID_FILE_CLOSE = 57602,
    ID_FILE_EXPORT = 32914,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_COUNTRY = 32781,
    ID_SOLUTION_FIRST = 36000,
    ID_SOLUTION_LAST = 36010,
    ID_LANGUAGE_FIRST = 37000,
    ID_LANGUAGE_LAST = 37010,
    ID_CUSTOMER_INFORMATION = 32992,
    ID_SHOW_POWER = 33049,
    ID_SHOW_CONSOLE = 32892,
    ID_SHOW_SCSI = 32893,
    ID_SHOW_FIBRE_CHANNEL = 32894,
    ID_SHOW_NETWORK = 33048,
    ID_SHOW_REMOTE_IO = 32895,
    ID_EDIT_COPY = 33112,
    ID_EDIT_PASTE = 33113,
    ID_RESERVE_LOCATION = 32904,
    ID_FREE_LOCATION = 32905,
    // Handed to the main window.
    ID_USER_ACCESS_LEVEL = 33104,
    ID_VIEW_COMPONENT_CATALOG = 32778,
    ID_VIEW_FIND_A_PART = 32922,
    ID_VIEW_DATABASE_WINDOW = 32945,
    ID_VIEW_EXPAND_COLLAPSE = 32780,
    ID_CONFIGURATION_VALIDATE = 32799,
    ID_CONFIGURATION_WIZARD = 32925,
    ID_CONFIGURATION_RACK_PREFERENCES = 32899,
};

struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// One menu-item setting of a solution: the item's command number as text and whether the
// current country offers it ("true", "false", or empty when the country names no setting).
struct MenuSetting {
    std::string id;
    std::string enable;
};

class CDocumentCommands {
public:
    // Runs a command of the main window (Close, Print, Print Preview, the view and configuration
    // windows); false when the window cannot run it (no catalogue tree to print, for one).
    using FrameCommand = std::function<bool(int command)>;

    // The dialogs may be none: the commands that need one then do nothing.
    CDocumentCommands(CBriselDoc& document, IDocumentDialogs* dialogs);

    // Without a main window the commands it runs are not handled here, and printing is off.
    void SetFrameCommand(FrameCommand frame) { m_frame = std::move(frame); }

    bool Handles(int command) const;
    // Runs a command this class handles; false for any other.
    bool Execute(int command);
    CommandState GetState(int command) const;

    // Opens a solution file the user chose (File > Open, a file named at start, handed over or
    // dropped): loads it over the work without asking for a path and tells how the load ended.
    // A ".tp3" path that is no readable file is told and loads nothing.
    LoadOutcome OpenPath(const std::string& path);
    void OnFileExport();
    void OnCountry();
    void OnSolution(int index);
    void OnLanguage(int index);
    void OnCustomerInformation();
    void OnToggleConnectionKind(int command);
    void OnCopy();
    void OnPaste();
    void OnReserveLocation(bool reserve);
    // Stores the printer chosen in the print-setup dialog, always upright.
    void OnPrintSetup();
    void OnPrintPreview();

    // Tells the user how a solution file load ended, all of it, and takes the file as the
    // document's when it was read.
    void ReportLoadError(const LoadOutcome& outcome, const std::string& path);
    // No component in any workspace, in the unconfigured area or in the cart.
    bool AreAllAreasEmpty() const;

    // The menu-item settings of the solution in "solution_ini"; an item enabled for the solution
    // takes the country's own setting.
    static std::vector<MenuSetting> GetMenuSettingInfo(const std::string& solution,
                                                       const std::string& country);
    // Applies a setting to a menu item's state: 1 enables it (the item 32921 only while the
    // current configuration holds a component), 0 disables it, anything else leaves it.
    void SetEnableMenu(int command, int setting, CommandState& state) const;

private:
    static bool IsFrameCommand(int command);
    // Takes a file read whole or in part as the document's and brings every view to it.
    void SettleOpenedFile(bool whole, const std::string& path);

    CBriselDoc& m_document;
    IDocumentDialogs* m_pDialogs;
    FrameCommand m_frame;
};

} // namespace TSLY::Document
