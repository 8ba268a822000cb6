/*
 * Keeps cells, row heights, column widths and merges in memory and turns them into an xlsx file in
 * one pass. Range setters change only their own fields of a cell's style and value setters only
 * its content, so formatting and values may come in either order. CloseExcel has Emit build the
 * file in a temporary folder, reads it back and hands the bytes to the shared export writer.
 * CreateWorkbook empties the buffers, so it has to come before the calls that fill them.
 */
#include "document/CExcel.h"

#include "document/ExportText.h"
#include "document/IPersistent.h"
#include "foundation/CBriselLog.h"
#include "platform/FileAccess.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <xlsxwriter.h>

namespace ExcelOptions {

using TSLY::Document::STORAGE_DONE;
using TSLY::Document::STORAGE_FAILED;

namespace {

// The classic spreadsheet palette, indexes 1 to 56.
constexpr std::array<std::uint32_t, 56> PALETTE = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

void Log(const std::string& text) {
    CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CExcel::CloseExcel. " + text);
}

// A folder of our own for the library's output, removed with the object.
class PrivateFolder {
public:
    // mkdtemp writes the unique suffix into pattern itself and creates the folder for its owner
    // alone. m_path is set only on success, so an empty path tells CloseExcel that there is no
    // folder.
    PrivateFolder() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tessaly-xlsx-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    // Runs on every return from CloseExcel, so it also clears up after a failed build. With the
    // error code a failed removal is ignored instead of throwing out of a destructor.
    ~PrivateFolder() {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The UTF-8 text of a cell: as held when it is UTF-8, else read as 8-bit text; cut to the
// characters a cell holds, which the library would otherwise refuse, leaving the cell empty.
std::string CellText(const std::string& held, int row, int column) {
    std::string text = TSLY::Platform::IsValidUtf8(held) ? held : TSLY::Platform::FromWindows1252(held);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes count: an
        // accented letter of two bytes is one character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (++characters > CExcel::CELL_TEXT_LIMIT) {
            // Here i is at the lead byte of character 32768, so cutting at i keeps 32767 whole
            // characters and splits none. The rest is counted only to give the log the full
            // length.
            std::size_t total = characters;
            for (std::size_t j = i + 1; j < text.size(); ++j)
                total += (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80 ? 1 : 0;
            CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                           "CExcel::CloseExcel. The text of cell " +
                                               CExcel::ColumnName(column) + std::to_string(row) + " has " +
                                               std::to_string(total) + " characters; cut to the " +
                                               std::to_string(CExcel::CELL_TEXT_LIMIT) + " a cell holds");
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace

// The letters work as digits from 1 to 26 without a zero, hence column - 1 in both steps, and are
// found from the right. For 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A: AB. Zero or less
// gives an empty name.
std::string CExcel::ColumnName(int column) {
    std::string name;
    for (; column > 0; column = (column - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

// Needs capital letters, then digits, and nothing after them, so a1, A, 12 and A1:B2 are refused.
// AB12 gives column 1 * 26 + 2 = 28 and row 12. row and column are overwritten even when the
// result is false.
bool CExcel::ParseCell(const std::string& name, int& row, int& column) {
    std::size_t i = 0;
    column = 0;
    // The bound stops the sum once it passes the last column, 16384, so a long run of letters
    // can't overflow the int. The row loop does the same at 1048576.
    for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z' && column <= 16384; ++i)
        column = column * 26 + (name[i] - 'A' + 1);
    row = 0;
    const std::size_t digits = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && row <= 1048576; ++i)
        row = row * 10 + (name[i] - '0');
    return digits > 0 && i > digits && i == name.size() && column >= 1 && column <= 16384 && row >= 1 &&
           row <= 1048576;
}

// Takes any two opposite corners: B3 and A1 cover the same six cells as A1 and B3. If either name
// doesn't parse, apply is not called and nothing is logged.
template <class F> void CExcel::ForRange(const std::string& first, const std::string& last, F&& apply) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!ParseCell(first, r1, c1) || !ParseCell(last, r2, c2))
        return;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            apply(r, c);
}

void CExcel::CreateWorkbook() {
    m_cells.clear();
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_merges.clear();
}

void CExcel::CreateWorksheet(const std::string& name) {
    m_strSheet = name;
}

// At creates a cell that isn't there yet, with Kind::None. Emit writes such a cell as a formatted
// blank, so the fill shows even without a value.
void CExcel::SetColor(const std::string& first, const std::string& last, int colorIndex) {
    ForRange(first, last, [&](int r, int c) { At(r, c).style.colorIndex = colorIndex; });
}

void CExcel::SetCellHeight(const std::string& first, const std::string& last, double height) {
    ForRange(first, last, [&](int r, int) { m_rowHeights[r] = height; });
}

void CExcel::SetCellWidth(const std::string& first, const std::string& last, double width) {
    ForRange(first, last, [&](int, int c) { m_columnWidths[c] = width; });
}

void CExcel::SetCellFontSize(const std::string& first, const std::string& last, double size, int bold,
                             int italic) {
    ForRange(first, last, [&](int r, int c) {
        Style& style = At(r, c).style;
        style.fontSize = size;
        style.bold = bold != 0;
        style.italic = italic != 0;
    });
}

void CExcel::SetCellWrapText(const std::string& first, const std::string& last, int flag) {
    ForRange(first, last, [&](int r, int c) { At(r, c).style.wrap = flag != 0; });
}

void CExcel::SetCellNumberFormat(const std::string& first, const std::string& last,
                                 const std::string& format) {
    ForRange(first, last, [&](int r, int c) { At(r, c).style.numberFormat = format; });
}

void CExcel::SetCellTextFormat(const std::string& first, const std::string& last) {
    SetCellNumberFormat(first, last, "@");
}

// The corners are stored top left first, because Emit's lookup compares against them in that
// order. If either name doesn't parse, no merge is added.
void CExcel::MergeCells(const std::string& first, const std::string& last, const std::string& text) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (ParseCell(first, r1, c1) && ParseCell(last, r2, c2))
        m_merges.push_back({std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2), text});
}

void CExcel::SetCellValue(int row, int column, const std::string& text) {
    Cell& cell = At(row, column);
    cell.kind = Kind::Text;
    cell.text = text;
}

void CExcel::SetCellNumber(int row, int column, double value) {
    Cell& cell = At(row, column);
    cell.kind = Kind::Number;
    cell.number = value;
}

void CExcel::SetCellFormula(int row, int column, const std::string& formula) {
    Cell& cell = At(row, column);
    cell.kind = Kind::Formula;
    cell.text = formula;
}

// Building in a private folder first means that path is touched only once a complete workbook has
// been read back; each early return leaves it alone.
std::uint32_t CExcel::CloseExcel(const std::string& path) {
    PrivateFolder folder;
    if (folder.path().empty()) {
        Log("No temporary folder for [" + path + "]");
        return STORAGE_FAILED;
    }
    const std::string built = folder.path() + "/quote.xlsx";
    if (Emit(built) != STORAGE_DONE)
        return STORAGE_FAILED;
    std::string bytes, reason;
    if (!TSLY::Platform::ReadRegularFile(built, bytes, reason)) {
        Log("Couldn't read the built workbook: " + reason);
        return STORAGE_FAILED;
    }
    return TSLY::Document::ExportText::WriteWhole(path, bytes, "CExcel::CloseExcel");
}

// Writes sizes, then merges, then cells. Once the workbook exists, each return has to pass through
// workbook_close, which also frees the sheet and the formats. Rows and columns count from 1 here
// and from 0 in the library, hence the - 1 in the calls.
std::uint32_t CExcel::Emit(const std::string& file) const {
    lxw_workbook* workbook = workbook_new(file.c_str());
    if (!workbook) {
        Log("The workbook could not be created");
        return STORAGE_FAILED;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, m_strSheet.c_str());
    if (!sheet)
        sheet = workbook_add_worksheet(workbook, nullptr);
    std::map<Style, lxw_format*> formats;
    // Makes one library format per distinct style on first use, so a thousand cells of the same
    // look share it. The default style gives null, which the library takes as no format.
    const auto formatOf = [&](const Style& style) -> lxw_format* {
        if (style == Style{})
            return nullptr;
        auto& format = formats[style];
        if (!format) {
            format = workbook_add_format(workbook);
            if (style.colorIndex >= 1 && style.colorIndex <= static_cast<int>(PALETTE.size())) {
                format_set_pattern(format, LXW_PATTERN_SOLID);
                format_set_bg_color(format, PALETTE[static_cast<std::size_t>(style.colorIndex - 1)]);
            }
            if (style.fontSize > 0)
                format_set_font_size(format, style.fontSize);
            if (style.bold)
                format_set_bold(format);
            if (style.italic)
                format_set_italic(format);
            if (style.wrap)
                format_set_text_wrap(format);
            if (!style.numberFormat.empty())
                format_set_num_format(format, style.numberFormat.c_str());
        }
        return format;
    };
    const auto styleAt = [&](int r, int c) {
        const auto it = m_cells.find({r, c});
        return it == m_cells.end() ? Style{} : it->second.style;
    };

    for (const auto& [column, width] : m_columnWidths)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                             width, nullptr);
    for (const auto& [row, height] : m_rowHeights)
        worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr);

    const auto merged = [&](int r, int c) {
        for (const Merge& m : m_merges)
            if (r >= m.firstRow && r <= m.lastRow && c >= m.firstColumn && c <= m.lastColumn)
                return true;
        return false;
    };
    // The first cell the library refuses fails the export: a quote with a hole is no quote.
    lxw_error refused = LXW_NO_ERROR;
    std::string refusedCell;
    // Keeps only the first error and its cell; the loops run on, and the test after them ends the
    // export.
    const auto check = [&](lxw_error error, int r, int c) {
        if (error != LXW_NO_ERROR && refused == LXW_NO_ERROR) {
            refused = error;
            refusedCell = ColumnName(c) + std::to_string(r);
        }
    };
    // The library writes the text and format of the whole rectangle here, so only the style of its
    // first cell counts.
    for (const Merge& m : m_merges)
        check(worksheet_merge_range(
                  sheet, static_cast<lxw_row_t>(m.firstRow - 1), static_cast<lxw_col_t>(m.firstColumn - 1),
                  static_cast<lxw_row_t>(m.lastRow - 1), static_cast<lxw_col_t>(m.lastColumn - 1),
                  CellText(m.text, m.firstRow, m.firstColumn).c_str(),
                  formatOf(styleAt(m.firstRow, m.firstColumn))),
              m.firstRow, m.firstColumn);

    for (const auto& [key, cell] : m_cells) {
        const auto [r, c] = key;
        // Writing a cell inside a merged range would replace what the merge put there, so values
        // and styles buffered for such cells are passed over.
        if (merged(r, c))
            continue;
        const auto row = static_cast<lxw_row_t>(r - 1);
        const auto column = static_cast<lxw_col_t>(c - 1);
        lxw_format* format = formatOf(cell.style);
        switch (cell.kind) {
        case Kind::Text:
            check(worksheet_write_string(sheet, row, column, CellText(cell.text, r, c).c_str(), format), r,
                  c);
            break;
        case Kind::Number:
            check(worksheet_write_number(sheet, row, column, cell.number, format), r, c);
            break;
        case Kind::Formula:
            // No calculated result is given; the spreadsheet program works out the value when it
            // opens the file.
            check(worksheet_write_formula(sheet, row, column, cell.text.c_str(), format), r, c);
            break;
        case Kind::None:
            if (format)
                check(worksheet_write_blank(sheet, row, column, format), r, c);
            break;
        }
    }
    if (refused != LXW_NO_ERROR) {
        // This call is needed to free the workbook. Its own error is ignored, as the export has
        // already failed, and a file it writes goes with the temporary folder.
        workbook_close(workbook);
        Log("Cell " + refusedCell + " could not be written: " + lxw_strerror(refused));
        return STORAGE_FAILED;
    }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        Log(std::string("The workbook could not be saved: ") + lxw_strerror(error));
        return STORAGE_FAILED;
    }
    return STORAGE_DONE;
}

} // namespace ExcelOptions
