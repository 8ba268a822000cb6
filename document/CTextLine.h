#pragma once
// The whole content of a fixed-width text export, built in memory and written in one piece.
// Text is held as Windows-1252 bytes, so widths count characters; lines end with CR LF.
#include <cstdint>
#include <string>

namespace TSLY::Document {

class CTextLine {
public:
    // Alignments of AddField and AddColumn; any other value aligns left.
    static constexpr short ALIGN_LEFT = 1;
    static constexpr short ALIGN_RIGHT = 2;

    CTextLine() = default;
    virtual ~CTextLine() = default;
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;

    // Texts never break a row: control characters, line ends among them, become blanks.
    void AddText(const std::string& text);
    // The character count times (nothing for a count of 0 or less), then the text.
    void AddRepeated(char character, const std::string& text, int count);
    void AddSpaces(const std::string& text, int count) { AddRepeated(' ', text, count); }
    // The trimmed text fitted to exactly width characters, then the suffix. A longer text keeps
    // its first width - 1 characters and its last one; a shorter one is padded with blanks.
    void AddField(const std::string& text, const std::string& suffix, short alignment, int width);
    // A field of width characters and its suffix (one blank when the suffix is empty); an empty
    // text gives width blanks.
    void AddColumn(const std::string& text, const std::string& suffix, short alignment, int width);
    void EndLine();

    // As CCsvLine::Flush.
    std::uint32_t Flush(const std::string& path) const;

    const std::string& GetText() const { return m_strBuffer; }
    // Empty again, as when made.
    void Clear();

private:
    std::string m_strBuffer;
};

} // namespace TSLY::Document
