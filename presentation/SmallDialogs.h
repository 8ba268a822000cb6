#pragma once
// The limits and choices of the small dialogs (add by quantity, group, workspace and custom
// names, customer information, country), without windows: the dialogs only apply them.
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Presentation::Dialogs {

// Add by quantity: at most two digits, 0 to 99.
inline constexpr int MAX_QUANTITY = 99;
inline constexpr int QUANTITY_DIGITS = 2;
// The quantity typed; none for an empty or malformed text, or one outside 0 to 99.
std::optional<int> ParseQuantity(const std::string& text);

// Longest names, in characters; 0: no limit.
inline constexpr int GROUP_NAME_LENGTH = 100;
// A workspace name stands in captions, tabs and every report: as long as a group's at most.
inline constexpr int WORKSPACE_NAME_LENGTH = GROUP_NAME_LENGTH;
inline constexpr int CUSTOM_NAME_LENGTH = 20;
// The customer's eight fields in order (suite name, project, prepared by, four lines, comments).
inline constexpr int CUSTOMER_FIELD_LENGTHS[8] = {34, 27, 35, 35, 35, 35, 35, 0};
// The text cut to a limit (0: kept whole), counted in characters, never inside one.
std::string Limit(const std::string& text, int length);

// What a dialog keeps of a typed or pasted text when the user presses OK: the text as the
// solution file carries it, so that every window and report shows it as Save writes it, cut to
// the field's limit. A one-line field keeps one line: a line break (a vertical tab or a form feed
// among them) becomes a blank.
std::string TypedText(const std::string& text, int length);
std::string TypedLine(const std::string& text, int length);

// The countries of a geography as the country dialog lists them.
struct CountryRecord {
    std::string name; // shown
    std::string code; // stored as the current country
};
// The row to select for a country given by code or by name; -1 when the list has none of it
// (the first row is then selected when there is one).
int CountryRow(const std::vector<CountryRecord>& countries, const std::string& country);
// The code the dialog's OK gives for a selected row; none while no row is selected, so that OK
// does nothing until a country is chosen.
std::optional<std::string> ChosenCountry(const std::vector<CountryRecord>& countries, int row);
// The first entry equal to the text without regard to case (how the current geography is found);
// -1 when there is none.
int RowIgnoringCase(const std::vector<std::string>& entries, const std::string& text);

} // namespace TSLY::Presentation::Dialogs
