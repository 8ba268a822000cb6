#pragma once
// What the Database Window shows and does, without a window: the visible price types, the grid's
// columns, the rows of a catalogue search, cell edits stored at once as custom prices of the
// part number, commit and roll-back of "CustomPrices" and "PCtry", export and import of custom
// prices files and the restore of the catalogue's own prices. Messages go through the platform's
// message boxes, files through its file chooser; the window only paints and forwards.
#include "presentation/PartSearchForm.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace TSLY::Presentation::Views::NetDialogs {
class ISearchProgress;
}

namespace TSLY::Presentation::CatalogDialogs {

// One visible price type: its heading, its price type bit and its price column key ("pa"...).
struct PriceColumn {
    std::string description;
    int type = 0;
    std::string key;
};

// One shown column of the grid.
struct GridColumn {
    std::string name; // "pn", "desc" or the price column key
    std::string header;
    int width = 0;
    bool editable = false;
    bool rightAligned = false;
};

class DatabaseWindow {
public:
    static constexpr const char* CAPTION = "Database Window";
    static constexpr const char* NOT_FOUND = "Not Found";
    static constexpr const char* PRICING_FILTER = "Pricing files (*.tpri)|*.tpri";
    static constexpr int PART_NUMBER_WIDTH = 80;
    static constexpr int PRICE_WIDTH = 100;
    // The description column takes what the price columns leave of 540, at least 80.
    static int DescriptionWidth(int priceTypes);

    // The owner's progress bar receives the progress of searches, exports, imports and restores.
    explicit DatabaseWindow(Views::NetDialogs::ISearchProgress* progressOwner = nullptr);

    // The visible price columns of the security controller, the adjusted price left out.
    void LoadPriceTypes();
    // Rebuilds the columns unless the number of price types is the same non-zero number as
    // before; true when they were rebuilt.
    bool SetColumns();
    const std::vector<PriceColumn>& PriceTypes() const { return m_priceTypes; }
    const std::vector<GridColumn>& Columns() const { return m_columns; }

    // A newly shown window: columns, an empty grid, "Partial", an empty search text.
    void Load();
    PartSearchForm& Form() { return m_form; }
    const PartSearchForm& Form() const { return m_form; }

    // Searches with the form's options; nothing when no "Using:" box is checked.
    void Search();
    bool IsFound() const { return m_bFound; }
    // A search that found nothing shows one "Not Found" row.
    std::size_t RowCount() const { return m_bFound ? m_rows.size() : (m_bSearched ? 1 : 0); }
    // The text of a shown column; prices are read from the catalogue when first asked for.
    std::string Cell(std::size_t row, std::size_t column) const;
    bool IsEditable(std::size_t column) const;
    // Stores a changed description or price at once (not written to the file); answers the text
    // the cell shows afterwards: the typed description, the formatted price, or the earlier text
    // when the entry was refused or could not be stored. A price that is not an amount from 0 to
    // MAX_PRICE (nor one of the marks -1, -2, -3) is refused with a message naming the part.
    std::string EditCell(std::size_t row, std::size_t column, const std::string& text);

    bool IsChanged() const { return m_bChanged; }
    bool GetUpdateDesc() const { return m_bUpdateDesc; }
    void SetUpdateDesc(bool update) { m_bUpdateDesc = update; }
    void CleanUp() { m_bChanged = false; }

    // OK: writes the custom prices when something changed. False (the error shown) when they
    // could not be written; the changes then stay open for another OK or a Cancel.
    bool Ok();
    // Cancel, and the window's own close: asks to save changed records; Yes writes them, No
    // reloads "CustomPrices" and "PCtry" from their files. False (the error shown) when Yes could
    // not write them: the window stays open with the changes.
    bool Cancel();
    void Export();
    void Import();
    // Asks first; on Yes deletes every custom price, reloads the list prices and searches again.
    void RestoreDefaults();

private:
    struct Row {
        std::string cgid;
        std::string partNumber;
        std::string description;
        mutable std::vector<std::string> prices; // empty until first shown
    };

    void FillPrices(const Row& row) const;
    // Every row of the part number shows its prices anew (an edit applies to all of them).
    void ForgetPrices(const std::string& partNumber);
    void ResetProgress();
    void ShowMessage(int kind, const std::string& key, const std::vector<std::string>& arguments = {}) const;
    // Custom rows with their values made readable, to store again after a failed import.
    using Snapshot = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& snapshot);

    Views::NetDialogs::ISearchProgress* m_pProgressOwner;
    PartSearchForm m_form;
    std::vector<PriceColumn> m_priceTypes;
    std::vector<GridColumn> m_columns;
    std::vector<Row> m_rows;
    bool m_bFound = false;
    bool m_bSearched = false;
    bool m_bChanged = false;
    bool m_bUpdateDesc = false;
};

} // namespace TSLY::Presentation::CatalogDialogs
