/*
 * Builds comma-separated text in one buffer and hands it over whole to be written. AddCell cleans
 * a cell, decides whether it needs quotes and appends it; the count of cells in the current line
 * decides whether a comma goes first, so EndLine must close a line before the next one starts.
 * Flush leaves the buffer as it is, so Clear is needed before another export is built.
 */
#include "document/CCsvLine.h"

#include "document/ExportText.h"

#include <cctype>
#include <string_view>

namespace TSLY::Document {

namespace {

// An optional sign, digits with point or comma separators, an optional exponent.
bool IsNumber(const std::string& cell) {
    std::size_t i = cell[0] == '+' || cell[0] == '-' ? 1 : 0;
    bool digit = false;
    for (; i < cell.size() &&
           (std::isdigit(static_cast<unsigned char>(cell[i])) || cell[i] == '.' || cell[i] == ',');
         ++i)
        digit = digit || std::isdigit(static_cast<unsigned char>(cell[i]));
    // An exponent counts only after a digit and needs a digit of its own: "1e5" passes, while "1e"
    // leaves i at the exponent's start and fails.
    if (digit && i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        ++i;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
            ++i;
        const std::size_t exponent = i;
        while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i])))
            ++i;
        digit = i > exponent;
    }
    return digit && i == cell.size();
}

// A spreadsheet opening the file would run such a cell as a formula.
bool ReadsAsFormula(const std::string& cell) {
    // The empty test comes first because IsNumber looks at the first character. "-1,5" is a number
    // and stays plain; "-A1" is treated as a formula.
    return !cell.empty() && std::string_view("=+-@").find(cell[0]) != std::string_view::npos &&
           !IsNumber(cell);
}

} // namespace

void CCsvLine::AddCell(const std::string& text) {
    // The tests below look at the converted text, so a sign behind leading blanks is found too.
    std::string cell = ExportText::CellText(text);
    const bool formula = ReadsAsFormula(cell);
    if (formula || cell.find_first_of(",\"") != std::string::npos) {
        // The apostrophe inside the quotes keeps the cell text.
        std::string quoted = formula ? "\"'" : "\"";
        // For example, the cell -a"b becomes "'-a""b" in the buffer.
        for (char c : cell) {
            if (c == '"')
                quoted += '"';
            quoted += c;
        }
        quoted += '"';
        cell = std::move(quoted);
    }
    if (m_nCellsInLine > 0)
        m_strBuffer += ',';
    m_strBuffer += cell;
    ++m_nCellsInLine;
}

void CCsvLine::AddEmptyCell() {
    m_strBuffer += ',';
    ++m_nCellsInLine;
}

void CCsvLine::EndLine() {
    m_strBuffer += "\r\n";
    m_nCellsInLine = 0;
}

void CCsvLine::Clear() {
    m_strBuffer.clear();
    m_nCellsInLine = 0;
}

std::uint32_t CCsvLine::Flush(const std::string& path) const {
    return ExportText::WriteWhole(path, m_strBuffer, "CCsvLine::Flush");
}

} // namespace TSLY::Document
