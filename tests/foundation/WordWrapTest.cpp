// The word wrap of labels, paragraphs and table cells, on a width of one unit per character.
#include "foundation/WordWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TSLY::WrapStyle;
using Lines = std::vector<std::string>;

// Measures bytes, not glyphs: the two-byte "\xC3\xA9" counts as two units, which the case on
// unsplit characters relies on.
int Chars(const std::string& text) {
    return static_cast<int>(text.size());
}

// Each text is wrapped twice at the same width, so a row whose two lists differ shows a real
// difference between the styles. With "ab  " at width 5 the label keeps both blanks, while the
// paragraph comes back as "ab ".
TEST(WordWrap, LabelsAndParagraphsDifferOnlyAtTheirEdges) {
    const struct {
        const char* name;
        std::string text;
        int width;
        Lines label;
        Lines paragraphs;
    } cases[] = {
        {"empty text: one empty line", "", 5, {""}, {""}},
        {"words that fit share a line", "ab cd", 5, {"ab cd"}, {"ab cd"}},
        {"a word that does not fit starts the next line", "ab cd ef", 5, {"ab cd", "ef"}, {"ab cd", "ef"}},
        {"a word wider than the width stands alone", "abcdefg h", 3, {"abcdefg", "h"}, {"abcdefg", "h"}},
        {"leading blanks go in both", "  ab", 5, {"ab"}, {"ab"}},
        {"a blank between words is kept", "ab  cd", 6, {"ab  cd"}, {"ab  cd"}},
        {"a label keeps its trailing blanks, a paragraph drops its last", "ab  ", 5, {"ab  "}, {"ab "}},
        {"a trailing blank that does not fit goes", "abcde ", 5, {"abcde"}, {"abcde"}},
        {"a label does not break at a line break", "ab\ncd", 9, {"ab\ncd"}, {"ab", "cd"}},
        {"an empty paragraph is an empty line", "ab\n\ncd", 9, {"ab\n\ncd"}, {"ab", "", "cd"}},
        {"a carriage return before a line break goes", "ab\r\ncd\r\n", 9, {"ab\r\ncd\r\n"}, {"ab", "cd", ""}},
        {"blanks alone lead, so they go", "   ", 5, {""}, {""}},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the streamed name tells which
        // row failed.
        EXPECT_EQ(TSLY::WrapWords(c.text, c.width, Chars, WrapStyle::Label), c.label) << c.name;
        EXPECT_EQ(TSLY::WrapWords(c.text, c.width, Chars, WrapStyle::Paragraphs), c.paragraphs) << c.name;
    }
}

// A cell keeps every character within its width: words first, then path separators, then anywhere.
TEST(WordWrap, CellsBreakWordsTooWideForTheirColumn) {
    // Widths are picked to sit on the edge. "Ethernet 1" is exactly 10 units, so it fills its line
    // at width 10. "AU3-4\\Ethernet" is exactly 14 and would fit at width 14, yet the break goes
    // after the separator. "MEM16G-J1" has nine units and neither blank nor separator, so width 4
    // cuts it 4, 4 and 1. At width 0 a line still takes one character, so the wrap moves forward.
    const struct {
        const char* name;
        std::string text;
        int width;
        Lines cells;
    } cases[] = {
        {"words that fit wrap as paragraphs", "ab cd ef", 5, {"ab cd", "ef"}},
        {"a port label breaks after its separator", "AU1-2\\Ethernet 1", 10, {"AU1-2\\", "Ethernet 1"}},
        {"the last separator that fits", "BU1\\Side R\\Serial", 6, {"BU1\\", "Side", "R\\", "Serial"}},
        {"a place with a blank stays whole", "AU1\\Side R\\Ethernet 1", 12, {"AU1\\Side R\\", "Ethernet 1"}},
        {"a separator wins over a blank after it", "AU3-4\\Ethernet 1", 14, {"AU3-4\\", "Ethernet 1"}},
        {"the port name stays whole", "AU11-12\\Ethernet 2", 10, {"AU11-12\\", "Ethernet 2"}},
        {"a slash is a separator too", "a/bcdef/gh", 8, {"a/bcdef/", "gh"}},
        {"without separator anywhere", "MEM16G-J1", 4, {"MEM1", "6G-J", "1"}},
        {"the rest of a broken word shares its line", "abcdefg h", 4, {"abcd", "efg", "h"}},
        {"a lone dash stays with the word before",
         "Reseller price - Extended",
         16,
         {"Reseller price -", "Extended"}},
        {"a lone dash stays when the words move down",
         "Reseller price - Extended",
         10,
         {"Reseller", "price -", "Extended"}},
        {"one character at least on a line", "ab", 0, {"a", "b"}},
        {"a character is never split", "\xC3\xA9\xC3\xA9", 3, {"\xC3\xA9", "\xC3\xA9"}},
        {"a line break still breaks", "ab\ncd", 9, {"ab", "cd"}},
    };
    // Cells are compared whole, so a lost character, an extra empty line or a break one place off
    // fails the row.
    for (const auto& c : cases)
        EXPECT_EQ(TSLY::WrapWords(c.text, c.width, Chars, WrapStyle::Cells), c.cells) << c.name;
}

} // namespace
