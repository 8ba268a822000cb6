#include "document/CCsvLine.h"

#include "document/ExportText.h"

namespace TSLY::Document {

void CCsvLine::AddCell(const std::string& text) {
    std::string cell = ExportText::ToAnsi(ExportText::Trim(text));
    if (cell.find_first_of(",\"\r\n") != std::string::npos) {
        std::string quoted = "\"";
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
