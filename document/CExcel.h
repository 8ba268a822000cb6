#pragma once
// Our spreadsheet writer: the calls the quote export makes, over libxlsxwriter. The library
// writes each cell once with its final format, so every call is buffered and the workbook is
// emitted at CloseExcel. Cells are named in A1 notation; rows and columns count from 1.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ExcelOptions {

class CExcel {
public:
    // The characters one cell holds; a longer text is cut to it (and the cut logged).
    static constexpr std::size_t CELL_TEXT_LIMIT = 32767;

    CExcel() = default;
    CExcel(const CExcel&) = delete;
    CExcel& operator=(const CExcel&) = delete;

    void CreateWorkbook();
    void CreateWorksheet(const std::string& name);

    // Range operations take the first and the last cell of a rectangle.
    // The fill of the cells, as an index of the classic 56-colour palette (1 to 56).
    void SetColor(const std::string& first, const std::string& last, int colorIndex);
    void SetCellHeight(const std::string& first, const std::string& last, double height);
    void SetCellWidth(const std::string& first, const std::string& last, double width);
    // bold and italic are 0 or 1.
    void SetCellFontSize(const std::string& first, const std::string& last, double size, int bold,
                         int italic);
    void SetCellWrapText(const std::string& first, const std::string& last, int flag);
    void SetCellNumberFormat(const std::string& first, const std::string& last, const std::string& format);
    // The cells show what they hold as text.
    void SetCellTextFormat(const std::string& first, const std::string& last);
    // One text shown across the rectangle (kept in its first cell).
    void MergeCells(const std::string& first, const std::string& last, const std::string& text);

    // A text cell: always a string, never read as a number or a formula.
    void SetCellValue(int row, int column, const std::string& text);
    void SetCellNumber(int row, int column, double value);
    void SetCellFormula(int row, int column, const std::string& formula);

    // Builds the workbook and puts it under path in one piece; 0x20000001, or 0x10000013 (logged)
    // when it could not be made or written or a cell was refused (any old file stays as it was).
    std::uint32_t CloseExcel(const std::string& path);

    // "A" for 1, "Z" for 26, "AA" for 27.
    static std::string ColumnName(int column);
    // A1 notation to (row, column); false for anything else.
    static bool ParseCell(const std::string& name, int& row, int& column);

private:
    struct Style {
        int colorIndex = 0;
        double fontSize = 0;
        bool bold = false;
        bool italic = false;
        bool wrap = false;
        std::string numberFormat;
        auto Tie() const { return std::tie(colorIndex, fontSize, bold, italic, wrap, numberFormat); }
        bool operator==(const Style& other) const { return Tie() == other.Tie(); }
        bool operator<(const Style& other) const { return Tie() < other.Tie(); }
    };
    enum class Kind { None, Text, Number, Formula };
    struct Cell {
        Kind kind = Kind::None;
        std::string text;
        double number = 0;
        Style style;
    };
    struct Merge {
        int firstRow, firstColumn, lastRow, lastColumn;
        std::string text;
    };
    using Key = std::pair<int, int>;

    template <class F> void ForRange(const std::string& first, const std::string& last, F&& apply);
    Cell& At(int row, int column) { return m_cells[{row, column}]; }
    std::uint32_t Emit(const std::string& file) const;

    std::string m_strSheet = "Sheet1";
    std::map<Key, Cell> m_cells;
    std::map<int, double> m_rowHeights;
    std::map<int, double> m_columnWidths;
    std::vector<Merge> m_merges;
};

} // namespace ExcelOptions
