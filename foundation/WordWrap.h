#pragma once
// Breaking a text into lines no wider than a width, between words, for whatever measures the
// text: a single word wider than the width stands alone on its line (Label, Paragraphs) or is
// broken itself (Cells).
#include <functional>
#include <string>
#include <vector>

namespace TSLY {

enum class WrapStyle {
    // One run of words (a label): the blanks at its end stay on the last line while they fit; an
    // empty last line is dropped unless it is the only one. A line break is a character like any.
    Label,
    // Paragraphs broken at line breaks (a carriage return before one is dropped), each starting
    // a line: a paragraph's last blank goes, and an empty paragraph is an empty line.
    Paragraphs,
    // Paragraphs whose text is never lost nor left past the width, as a table's cells need: a
    // line breaks after its last backslash that fits (a port label's place, then its port), else
    // between words; a word wider than the width breaks after its last path separator (a
    // backslash or a slash) that fits, else after its last character that fits; a lone dash
    // stays with the word before it. A word that fits the width is never broken.
    Cells,
};

// At least one line, empty for an empty text.
std::vector<std::string> WrapWords(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& widthOf, WrapStyle style);

} // namespace TSLY
