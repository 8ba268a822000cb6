#pragma once
// The search options shared by the Database Window and Find a Part: the text, the "Using:" boxes
// ("Part number", "Description") and the "Match" choice ("All", "Partial"), with the rules that
// enable "Search" and "All" and the catalogue search type they select.
#include <string>

namespace TSLY::Presentation::CatalogDialogs {

struct PartSearchForm {
    // Catalogue search types (CDatabase::Search).
    static constexpr int ANY_CONTAINS = 0;
    static constexpr int DESCRIPTION_CONTAINS = 5;
    static constexpr int PART_NUMBER_CONTAINS = 6;
    static constexpr int PART_NUMBER_EQUALS = 7;
    static constexpr int NO_SEARCH = -1;

    std::string text;
    bool byPartNumber = true;
    bool byDescription = false;
    bool matchAll = true; // "All" checked, else "Partial"
    bool allEnabled = true;
    bool searchEnabled = false;

    void TextChanged(const std::string& newText);
    void PartNumberClicked(bool checked);
    // Checking it forces "Partial" and disables "All"; unchecking enables "All" again.
    void DescriptionClicked(bool checked);
    // Enter in the search text runs the search only when "Search" is enabled.
    bool RunsOnEnter() const { return searchEnabled; }
    // The catalogue search type of the options; NO_SEARCH when no "Using:" box is checked.
    int SearchType() const;
};

} // namespace TSLY::Presentation::CatalogDialogs
