/*
 * Answers message keys with English texts compiled into the program. The constant array is the one
 * place the texts are kept. A hash map over it, built on the first lookup, serves single keys,
 * while the full key list is read straight from the array and never touches the map. Both routes
 * hand out pointers or views into string literals, so no text is copied and a caller has nothing
 * to free. The data never changes once built, and the two public functions can be called in either
 * order. Texts leave here raw, with their %s placeholders still in them.
 */
#include "foundation/BuiltInMessages.h"

#include <unordered_map>

namespace TSLY {
namespace {

// One row of the table. Both members only refer to literals, which lets the whole array be
// constexpr: no code has to run at startup to fill it, so a lookup made while another source
// file's static objects are being constructed still finds every row. Row order means nothing to a
// lookup but does show in the result of BuiltInMessageKeys. A new row needs a key that no other
// row has, because the map holds one text per key.
struct BuiltIn {
    // Matched byte for byte, case included, so keys that look nearly alike are separate entries:
    // INF_MSG_SUITE gives "Suite:" with a colon, INF_MSG_SUITE_ gives "Suite" without one. The map
    // and the key list both keep this view rather than a copy of the characters, so it has to
    // refer to storage that lasts as long as the program, as a literal does.
    std::string_view key;
    // A plain C string, so it ends at its first zero byte and can go directly to printf-style
    // functions. Long texts are written as several adjacent literals, which the language joins
    // into one; the space between two words at such a seam must therefore stand inside one of the
    // pieces. Spaces and line breaks at the ends belong to the text and are not trimmed:
    // INF_MSG_PREFERENCE_DRACK begins with CR LF, and INF_MSG_WORKSPACE_PARAGRAPH1 ends in a
    // space, so that another text can follow directly.
    const char* text;
};

// The English text of every message key the program itself uses. An installation's message file
// overrides any of them; a key it lacks still reads as below.
constexpr BuiltIn BUILT_IN[] = {
    {"ERR_MSG_UNABLE_TO_OPEN_DB_FILES",
     "Unable to open the catalogue database files.\r\nTessaly will close now."},
    {"ERR_MSG_CAN_NOT_LOAD_FILE", "Unable to load the file %s. %s"},
    {"ERR_MSG_REINSTALL", "Please reinstall Tessaly."},
    {"ERR_MSG_COMPILATION_ERROR", "Compilation error in the rule file %s at line %s near %s. %s"},
    {"ERR_MSG_CIPHER_UNAVAILABLE",
     "The price cipher could not be started: OpenSSL's legacy provider (DES) is not installed.\r\nEnciphered "
     "catalogue prices are shown as ??? until it is installed."},
    {"ERR_MSG_CAN_NOT_CREATE_VARIABLE", "Cannot create the variable %s in the rule file %s at line %s. %s"},
    {"ERR_MSG_CAN_NOT_INCLUDE_FILE", "Cannot include the rule file %s in the rule file %s at line %s. %s"},
    {"ERR_MSG_CAN_NOT_RUN_FILE", "Cannot run the rule file %s from the rule file %s. %s"},
    {"ERR_MSG_CAN_NOT_TRANSFER_MEMORY", "Cannot transfer the memory %s in the rule file %s at line %s. %s"},
    {"ERR_MSG_CAN_NOT_ASSIGN_VAR", "Cannot assign the variable %s in the rule file %s at line %s. %s"},
    {"ERR_MSG_LITERAL_DEFINITION",
     "The trace text in the rule file %s at line %s does not match its arguments."},
    {"ERR_MSG_RULE_RUN_STOPPED_RESTARTS",
     "The rules of %s were stopped: they restarted and ran rule files %s times, the most one run allows. "
     "Components they had added, now removed again: %s."},
    {"ERR_MSG_RULE_RUN_STOPPED_ADDED",
     "The rules of %s were stopped: they added more components than the %s one run allows. Components they "
     "had added, now removed again: %s."},
    {"ERR_MSG_RULE_RUN_STOPPED_STEPS",
     "The rules of %s were stopped: they took more than the %s steps one run allows. Components they had "
     "added, now removed again: %s."},
    {"LOG_MSG_TRACE", "Trace %s: %s"},
    {"LOG_MSG_TRACE_ERROR", "Trace error: %s"},
    {"ERR_MSG_WARNING_TITLE", "Warning"},
    {"QST_MSG_CHANGE_RACK_DISTANCES", "%s: with the longer distances some cables may no longer reach. Remove "
                                      "the connections whose cables are now too short?"},
    {"INF_MSG_MAX_DISTANCE_RACKS", "The distance between racks can be at most %s inches or %s millimeters."},
    {"INF_MSG_MAX_DISTANCE_FLOOR",
     "The distance from the cabinet to the cable channel can be at most %s inches or %s millimeters."},
    {"INF_MSG_PREFERENCE_RSM", "Rack sequence mode: %s"},
    {"INF_MSG_RSM_LEFT", "Expand left"},
    {"INF_MSG_RSM_LEFT_RIGHT", "Alternate left and right"},
    {"INF_MSG_RSM_RIGHT", "Expand right"},
    {"INF_MSG_INCHES", "in"},
    {"INF_MSG_PREFERENCE_DRACK", "\r\nDistance between racks: %s"},
    {"INF_MSG_PREFERENCE_DFLOOR", "\r\nDistance from cabinet to cable channel: %s"},
    {"ERR_MSG_NOT_COMPATIBLE", "The component %s does not fit in %s"},
    {"ERR_MSG_EXPORT_NO_TYPE",
     "Nothing was exported to %s: choose one of the export types (Dorvent, quote CSV, text or spreadsheet)."},
    {"ERR_MSG_EXPORT_FAILED", "The quote could not be written to %s. The file that was there is unchanged. "
                              "Check that the folder exists and that you may write to it."},
    {"EXC_MSG_ERROR_APPLICATION_VERSION",
     "The file %s was written by a version of Tessaly that this one cannot read."},
    {"EXC_MSG_ERROR_NO_DATA_RECOVERED", "The file %s could not be read; no data was recovered."},
    {"EXC_MSG_ERROR_COMP_NOT_FOUND",
     "Some components of the file %s are not in the catalogue and were left out."},
    {"EXC_MSG_ERROR_CONN_NOT_FOUND", "Some connections of the file %s could not be restored."},
    {"EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND",
     "Some connections of the file %s join components that could not be restored."},
    {"EXC_MSG_ERROR_NOT_A_SOLUTION_FILE",
     "The file %s is damaged or is not a Tessaly solution file: %s. Nothing was opened."},
    {"ERR_MSG_CAN_NOT_SAVE_FILE",
     "The solution could not be saved to %s: %s.\r\nThe file that was there is unchanged; your work is still "
     "open. Save it under another name or in another folder."},
    {"ERR_MSG_SAVE_TEXT_TOO_LONG",
     "The solution was not saved to %s: %s. Shorten that text and save "
     "again.\r\nThe file that was there is unchanged; your work is still open."},
    {"ERR_MSG_SAVE_NOT_READABLE",
     "The solution was not saved to %s, as Tessaly would not open the new file again: %s.\r\nThe file that "
     "was there is unchanged; your work is still open."},
    {"ERR_MSG_LANGUAGE_NOT_INSTALLED",
     "The file names the language %s, which is not installed. Tessaly stays in %s."},
    {"EXC_MSG_FILE_REPLACE", "%s already exists.\r\nDo you want to replace it?"},
    {"QST_MSG_HIGHEST_DB_VERSION",
     "The file %s was saved with a newer catalogue than the one installed. Open it anyway?"},
    {"QST_MSG_DELETE", "Delete %s?"},
    {"QST_MSG_DELETE_CONNECTED", "%s has connections. Delete it with its connections?"},
    {"QST_MSG_DELETE_ALL_CONNECTED", "%s has connections. Delete it and everything connected to it?"},
    {"QST_MSG_REMOVE_MANUAL_ADDED", "Remove the parts added to %s as well?"},
    {"QST_MSG_REMOVE", "Remove %s from the configuration?"},
    {"QST_MSG_REMOVE_CONNECTED", "%s has connections. Remove it with its connections?"},
    {"AUX_MSG_THIS_CONFIGURATION", "this configuration"},
    {"AUX_MSG_NEW", "New"},
    {"AUX_MSG_EXISTING", "Existing"},
    {"INF_MSG_CONNECTING_COMPONENTS", "Connecting components. Please wait..."},
    {"ERR_MSG_WRONG_QUANTITY", "The quantity must be a number greater than 0."},
    {"INF_MSG_AUTOCONNECT_NOTHING_CHOSEN",
     "OK is available once you choose what to connect: Power, Console or RIO."},
    {"INF_MSG_AUTOCONNECT_NO_POWER_SOURCE",
     "OK is available once Power has a source: choose \"Use only existing power devices\" or a PDU to add."},
    {"ERR_MSG_NO_PROGRAM_TO_OPEN", "No program could be started to show %s. Install a web browser and make "
                                   "it the desktop's default, then try again."},
    {"ERR_MSG_HANDED_OVER_FILE_REFUSED",
     "The file %s handed over by another start of Tessaly was not opened: only an existing solution file "
     "(.tp3 or .etp), named by its full path without line breaks or other control characters, can be "
     "opened."},
    {"ERR_MSG_MAXIMUM_WORKSPACES", "A solution can have at most 25 workspaces."},
    {"ERR_MSG_SUITES_NOT_OPENED",
     "Not all suites of the file %s were opened: a solution can have at most %s workspaces, and the file "
     "holds %s more. Saving the solution will not keep the suites that were not opened."},
    {"ERR_MSG_WORKSPACE_NAME_IN_USE", "Another workspace of this solution already has that name."},
    {"INF_MSG_ACCESS_GRANTED", "Access granted."},
    {"INF_MSG_BASIC_ACCESS_GRANTED", "Basic access granted."},
    {"ERR_MSG_PWD_INCORRECT", "The password is incorrect."},
    {"QST_MSG_SET_AUTO_ADJUST_PRICES", "The adjusted prices will be calculated from the percentages again "
                                       "and manually entered prices will be lost. Continue?"},
    {"QST_MSG_SET_REFRESH_PRICES", "Every price of the cart will be read again from the catalogue and the "
                                   "discounts and uplifts applied again. Continue?"},
    {"QST_MSG_DELETE_SELECTED_ITEMS", "Delete the ticked groups and parts from the solution?"},
    {"ERR_MSG_EMPTY_GROUP_NAME", "Please type a name for the group."},
    {"INF_MSG_AUTOARRANGE_OFF", "Auto arrange is off: components stay where you place them."},
    {"ERR_MSG_DIFFERENT_PASTE_SETTINGS", "The component was copied under another solution, country or "
                                         "program version and cannot be pasted here."},
    {"ERR_MSG_CONFIG_NOT_EMPTY", "Remove every component from the workspaces and the cart before you choose "
                                 "another country or solution."},
    {"INF_MSG_LOADING_CONFIGURATION", "Building..."},
    {"INF_MSG_CI_PART_NUMBER", "Part number: %s"},
    {"INF_MSG_CI_CUSTOM_NAME", "Custom name: %s"},
    {"INF_MSG_CI_FORM_FACTOR", "Form factor: %s"},
    {"INF_MSG_CI_SIZE", "Size (W x D x H): %s x %s x %s mm"},
    {"INF_MSG_CI_WEIGHT", "Weight: %s kg"},
    {"INF_MSG_CI_POWER", "Power: %s W"},
    {"INF_MSG_CI_PRICES", "Prices"},
    {"INF_MSG_CI_TECHNICAL", "Technical information"},
    {"INF_MSG_TITLECABLE", "CONNECTION REPORT"},
    {"INF_MSG_TEXT03FLOOR", "Leave %s mm or %s in. between racks."},
    {"INF_MSG_TEXT04FLOOR", "Keep the cabinets %s mm or %s in. from the cable channel."},
    {"INF_MSG_DRAWING_NOT_TO_SCALE", "Drawing not to scale"},
    {"INF_MSG_SPACE_BETWEEN_RACKS", "Space between racks: %s mm / %s in."},
    {"INF_MSG_ROW_CONTINUES_NEXT", "Continued on the next page: rack %s"},
    {"INF_MSG_ROW_CONTINUES_PREVIOUS", "Continued from the previous page: rack %s"},
    {"INF_MSG_SUITE_WIDTH", "Whole suite: %s"},
    {"INF_MSG_WORKSPACE_NAME", "Workspace"},
    {"INF_MSG_FLOORSPACE_NAME", "Floor"},
    {"INF_MSG_DRAG_COMPONENTS", "Drag components here that stand beside the racks, or press F9 in the "
                                "workspace to move the selected part to the floor. "},
    {"INF_MSG_FINISHED_ADDING_COMPONENTS",
     "When you have finished adding components, select one and press F9 to move it into the current rack."},
    {"INF_MSG_FRONT", "FRONT"},
    {"INF_MSG_WHAT_IS_TREE_COMPONENT", "Option not available for Tree Component"},
    {"INF_MSG_WHAT_IS_COMPONENT_LIST", "Option not available in the Component List"},
    {"INF_MSG_WHAT_IS_CONNECTION_LIST", "Option not implemented for Connection List"},
    {"INF_MSG_WHAT_IS_DETAIL_SHEET", "Option not available for ExplorerDetailScrollView"},
    {"INF_MSG_RESOURCES_OPTION_NOT_AVAILABLE", "Option not available for ResourcesView"},
    {"INF_MSG_DBW_NOTHING_TO_EXPORT", "There are not modified records to export."},
    {"INF_MSG_DBW_ONE_EXPORTED", "One record was successfully exported."},
    {"INF_MSG_DBW_EXPORTED", "%s records were successfully exported."},
    {"INF_MSG_DBW_NOTHING_TO_IMPORT", "The file does not have records to import."},
    {"INF_MSG_DBW_ONE_IMPORTED", "One record was successfully imported."},
    {"INF_MSG_DBW_IMPORTED", "%s records were successfully imported."},
    {"ERR_MSG_DBW_IMPORT_FAILED", "An error occurs while importing data: %s"},
    {"ERR_MSG_DBW_IMPORT_EXCEPTION", "There was an error when importing."},
    {"QST_MSG_DBW_SAVE_CHANGES", "Some records were modified Do you want to save them ?"},
    {"QST_MSG_DBW_RESTORE_DEFAULTS", "Do you want to restore default values ?"},
    {"ERR_MSG_DBW_RESTORE_FAILED", "There was an error restoring the default values"},
    {"ERR_MSG_DBW_NOT_STORED",
     "The change for the part %s could not be stored; the cell shows the stored value again."},
    {"ERR_MSG_DBW_COMMIT_FAILED", "The custom prices could not be written to their file. Your changes are "
                                  "still open: try OK again, or Cancel and No to discard them."},
    {"ERR_MSG_FAP_PICK_REFUSED",
     "The part %s cannot be placed in the unconfigured area; it was not ordered."},
    {"ERR_MSG_WIZARD_NOT_PLACED", "%s could not be placed in the unconfigured area and was not added."},
    {"ERR_MSG_DBW_EXPORT_FAILED", "The custom prices could not be written to %s. Check that the folder "
                                  "exists and that you may write to it."},
    {"ERR_MSG_PRINT_FAILED", "The reports could not be printed to %s: %s. Check that the folder exists and "
                             "that you may write to it, or choose another printer."},
    {"INF_MSG_CART_WHAT_IS_THIS",
     "Shopping Cart\r\nThe tree at the left shows every suite with its parts, options and cables, its floor, "
     "and the unconfigured area. The list at the right holds the groups of the cart: drop a part from the "
     "tree, the catalogue or another group on a group to file it there, and right-click a group to rename or "
     "delete it."},
    {"INF_MSG_QUOTE_WHAT_IS_THIS",
     "Quote\r\nEach group of the cart with one row per set of equal parts, their quantity and the unit and "
     "extended price of every price column shown, and the totals. Tick rows and choose Delete Selection to "
     "take them out; Refresh Prices reads the catalogue prices again. With a manual Discount/Uplift, click a "
     "row twice to type its adjusted unit price."},
    {"ERR_MSG_DBW_BAD_PRICE",
     "The price of the part %s was not changed: %s is not a price. Type an amount from 0 "
     "to %s, or -1, -2 or -3 for ???, WDFM or standard."},
    {"WRN_MSG_DBW_PRICES_REFUSED",
     "%s prices of the file were not imported because they are not amounts from 0 "
     "to %s; the earlier prices of those parts stay: %s."},
    {"INF_MSG_WORKSPACE_PARAGRAPH1",
     "The workspace shows the racks of this suite side by side, the first at the right. "},
    {"INF_MSG_WORKSPACE_PARAGRAPH2", "Pick a rack in the Components catalogue and add it, then add the parts "
                                     "that go into it: they go into the selected rack. "},
    {"INF_MSG_WORKSPACE_PARAGRAPH3", "Click a part to select it and see its links; press it again and drag "
                                     "it to move it to another rack or to the floor below."},
    // Captions of the printed reports.
    {"INF_MSG_TITLEQUOTE", "QUOTE"},
    {"INF_MSG_BOX", "BOX"},
    {"INF_MSG_PRODUCTNUMBER", "Product Number"},
    {"INF_MSG_DESCRIPTION", "Description"},
    {"INF_MSG_QTY", "Qty."},
    {"INF_MSG_STATUS", "Status"},
    {"INF_MSG_POSITION", "Position"},
    {"INF_MSG_RACKPOS", "Rack-U/C-Bay"},
    {"INF_MSG_CABLE", "Cable"},
    {"INF_MSG_COMPONENT", "Component"},
    {"INF_MSG_CONNECTION", "Connection"},
    {"INF_MSG_FROM", "From"},
    {"INF_MSG_TO", "To"},
    {"INF_MSG_SUITE", "Suite:"},
    {"INF_MSG_COUNTRY", "Country:"},
    {"INF_MSG_LANGUAGE", "Language:"},
    {"INF_MSG_PAGE", "Page"},
    {"INF_MSG_TITLEUNCONFIG", "LIST PER UNCONFIGURED OPTIONS"},
    {"INF_MSG_TITLEORDER", "PARTS LIST TO ORDER"},
    {"INF_MSG_BAN01ORDER", "List per suite"},
    {"INF_MSG_PARTSFLOOR", "Parts on floor"},
    {"INF_MSG_TITLEPOS", "PARTS LIST"},
    {"INF_MSG_BAN01POS", "List sorted by position"},
    {"INF_MSG_TITLEREPORT", "VALIDATION REPORT"},
    {"INF_MSG_BAN01REPORT", "Validation Information"},
    {"INF_MSG_BAN02REPORT", "Comments"},
    {"INF_MSG_DEFVALIDATION", "Everything is OK or there is nothing to report"},
    {"INF_MSG_TITLESPEC", "Planning Information"},
    {"INF_MSG_SUMMARY", "Configuration Resources"},
    {"INF_MSG_TITLEWRK", "WORKSPACE"},
    {"INF_MSG_SUITE_", "Suite"},
    {"INF_MSG_TITLEFLOOR", "FLOOR PLAN"},
    {"INF_MSG_TEXT01FLOOR",
     " There must be 305mmm (12 in.) of clearance on the top of a rack for proper air ventilation."},
    {"INF_MSG_TEXT02FLOOR",
     "Be sure there is a minimum of 51mm (2 in.) clearance between the front of each component and the "
     "inside of the front door and the back of each component and the inside of the rear door"},
    {"INF_MSG_TITLERACK", "RACK PICTURE"},
    {"INF_MSG_RACK", "Rack"},
};

// Gives the index from key to text, building it on the first call and returning the same map from
// then on. It is a function rather than a global object so that the map exists whenever it is
// first asked for, even during the static initialisation of another source file. The result is
// const: callers can search it but not add to it, which is what allows several threads to read it
// at once without a lock.
const std::unordered_map<std::string_view, const char*>& Table() {
    // The language runs the initialiser of a local static once, and makes threads that arrive
    // meanwhile wait until it is done, so nobody sees a half-filled map. Filling it inside a
    // lambda lets the finished map be declared const. Should building it throw, for instance for
    // lack of memory, the static counts as not initialised and the next call tries again.
    static const std::unordered_map<std::string_view, const char*> table = [] {
        std::unordered_map<std::string_view, const char*> map;
        // Each row adds one pair of key view and text pointer; the characters stay where the
        // array's literals are. emplace does nothing when the key is already held, so if two rows
        // shared a key the earlier one would win here, while BuiltInMessageKeys would list that
        // key twice.
        for (const BuiltIn& entry : BUILT_IN)
            map.emplace(entry.key, entry.text);
        // Returning the local map moves it or builds it in place, so the entries are not copied
        // one by one.
        return map;
    }();
    // A reference to the static itself, so no call copies the map. The map is destroyed with the
    // other static objects at exit, which means a lookup belongs before that point and not in a
    // destructor that may run later.
    return table;
}

} // namespace

// Looks the key up in the map and returns the literal's address, which stays valid for the rest of
// the run and must not be freed or written to. The key is needed only during the call and does not
// have to end in a zero byte, so a slice of a longer string will do. For example, "INF_MSG_BOX"
// returns "BOX", whereas "inf_msg_box" matches no row and returns null. Callers must test for null
// before using the result as a string.
const char* BuiltInMessage(std::string_view key) {
    // The map's key type is itself a string_view, so the search hashes and compares the caller's
    // characters directly, without building a std::string first.
    const auto it = Table().find(key);
    // Both calls of Table() return the same object, which is what makes comparing the iterator
    // with this end() valid. An unknown key ends here as null instead of being inserted, as
    // operator[] would do on a map that can be changed. No row has a null text, so null can only
    // mean that the key was not found.
    return it == Table().end() ? nullptr : it->second;
}

// Collects the keys from the array, not from the map, so calling it does not cause the map to be
// built. The keys happen to come in the order of the rows, but the declaration promises no order,
// so a caller that needs one should sort. The vector belongs to the caller; the views in it refer
// to the literals and remain valid after the vector is gone, or when they are copied elsewhere.
std::vector<std::string_view> BuiltInMessageKeys() {
    std::vector<std::string_view> keys;
    // std::size gives the number of rows, not bytes, and follows the array as rows are added. With
    // that much room reserved, the loop below allocates nothing more.
    keys.reserve(std::size(BUILT_IN));
    // Every row is taken as it stands, without a check for repeats, so the result has exactly as
    // many elements as the array has rows.
    for (const BuiltIn& entry : BUILT_IN)
        keys.push_back(entry.key);
    // The vector is moved or built in place for the caller. Each call makes a fresh one, so
    // changing the result affects neither the table nor what later calls return.
    return keys;
}

} // namespace TSLY
