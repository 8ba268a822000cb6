#pragma once
// The whole content of a comma-separated export, built in memory and written in one piece.
// Cells are held as Windows-1252 bytes; lines end with CR LF.
#include <cstdint>
#include <string>

namespace TSLY::Document {

class CCsvLine {
public:
    CCsvLine() = default;
    virtual ~CCsvLine() = default;
    CCsvLine(const CCsvLine&) = delete;
    CCsvLine& operator=(const CCsvLine&) = delete;

    // One cell, on one line (control characters made blanks) and trimmed. Every cell but the
    // first of a line is preceded by a comma, so an empty cell keeps its place. A cell holding a
    // comma or a double quote is quoted with its inner quotes doubled, so that a reader gets the
    // text back. A text a spreadsheet would run as a formula (beginning with "=", "+", "-" or
    // "@" and not a number) is quoted behind an apostrophe, so that it is shown as text.
    void AddCell(const std::string& text);
    // One comma, also at the start of a line: there it stands for an empty first cell.
    void AddEmptyCell();
    void EndLine();

    // Replaces the target file's content by the buffer; 0x20000001, or 0x10000013 when nothing
    // was written (any old file is left as it was).
    std::uint32_t Flush(const std::string& path) const;

    const std::string& GetText() const { return m_strBuffer; }
    // Empty again, as when made.
    void Clear();

private:
    std::string m_strBuffer;
    int m_nCellsInLine = 0;
};

} // namespace TSLY::Document
