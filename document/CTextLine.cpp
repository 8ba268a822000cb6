/*
 * Collects rows as 8-bit text in one buffer, converting each text before it is padded or cut, and
 * hands the whole to ExportText::WriteWhole on Flush.
 */
#include "document/CTextLine.h"

#include "document/ExportText.h"

namespace TSLY::Document {

void CTextLine::AddText(const std::string& text) {
    m_strBuffer += ExportText::OnOneLine(ExportText::ToAnsi(text));
}

void CTextLine::AddRepeated(char character, const std::string& text, int count) {
    if (count > 0)
        m_strBuffer.append(static_cast<std::size_t>(count), character);
    AddText(text);
}

void CTextLine::AddField(const std::string& text, const std::string& suffix, short alignment, int width) {
    // Fitted in 8-bit form, so that one character is one byte.
    std::string field = ExportText::CellText(text);
    const auto size = static_cast<std::size_t>(width > 0 ? width : 0);
    // With width 8, "ABCDEFGHIJ" becomes "ABCDEFGJ": seven characters and the last one. A width of
    // 0 or less leaves just the suffix.
    if (field.size() > size)
        field = size == 0 ? std::string() : field.substr(0, size - 1) + field.back();
    if (field.size() < size) {
        if (alignment == ALIGN_RIGHT)
            field.insert(0, size - field.size(), ' ');
        else
            field.append(size - field.size(), ' ');
    }
    // Already converted by CellText, so it is appended directly and not through AddText.
    m_strBuffer += field;
    AddText(suffix);
}

void CTextLine::AddColumn(const std::string& text, const std::string& suffix, short alignment, int width) {
    // An empty suffix becomes a blank so that neighbouring columns do not run together.
    const std::string ending = suffix.empty() ? std::string(" ") : suffix;
    if (text.empty())
        AddRepeated(' ', ending, width);
    else
        AddField(text, ending, alignment, width);
}

void CTextLine::EndLine() {
    m_strBuffer += "\r\n";
}

void CTextLine::Clear() {
    m_strBuffer.clear();
}

std::uint32_t CTextLine::Flush(const std::string& path) const {
    return ExportText::WriteWhole(path, m_strBuffer, "CTextLine::Flush");
}

} // namespace TSLY::Document
