#include "foundation/WordWrap.h"

namespace TSLY {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// Where a word wider than the width breaks: after its last path separator that fits, else after
// its last whole character that fits; one character at least.
std::size_t BreakOf(const std::string& word, int width,
                    const std::function<int(const std::string&)>& widthOf) {
    std::size_t fits = 0;
    std::size_t separator = 0;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        if (end < word.size() && IsContinuation(word[end]))
            continue;
        if (widthOf(word.substr(0, end)) > width)
            break;
        fits = end;
        if (word[end - 1] == '\\' || word[end - 1] == '/')
            separator = end;
    }
    if (separator > 0)
        return separator;
    if (fits > 0)
        return fits;
    std::size_t first = 1;
    while (first < word.size() && IsContinuation(word[first]))
        ++first;
    return first;
}

// The words of one run, blank by blank: two blanks in a row leave an empty word, which keeps the
// second blank. A label reads the empty word after a last blank too, so that blank stays.
void WrapRun(const std::string& run, int width, const std::function<int(const std::string&)>& widthOf,
             WrapStyle style, std::vector<std::string>& lines, std::string& line) {
    const bool cells = style == WrapStyle::Cells;
    std::size_t pos = 0;
    while (pos < run.size() || (style == WrapStyle::Label && pos == run.size())) {
        std::size_t next = run.find(' ', pos);
        if (next == std::string::npos)
            next = run.size();
        // "Price - Extended" never breaks before its dash.
        while (cells && next + 2 <= run.size() && run[next + 1] == '-' &&
               (next + 2 == run.size() || run[next + 2] == ' '))
            next += 2;
        std::string word = run.substr(pos, next - pos);
        pos = next + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (line.empty() && !cells) {
            line = std::move(candidate);
            continue;
        }
        if (widthOf(candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        while (cells && word.size() > 1 && widthOf(word) > width) {
            const std::size_t at = BreakOf(word, width, widthOf);
            lines.push_back(word.substr(0, at));
            word.erase(0, at);
        }
        line = std::move(word);
    }
}

// A cell's text in pieces that each end with a backslash, as a port label names its place, then
// its port: the line breaks after the last backslash that fits, so that neither the place nor the
// port name is broken while it fits a line; a piece wider than the width breaks between words.
void WrapSegments(const std::string& text, int width, const std::function<int(const std::string&)>& widthOf,
                  std::vector<std::string>& lines, std::string& line) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\\', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string piece = text.substr(start, end - start);
        start = end;
        if (widthOf(line + piece) <= width) {
            line += piece;
            continue;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        line.clear();
        if (widthOf(piece) <= width)
            line = piece;
        else
            WrapRun(piece, width, widthOf, WrapStyle::Cells, lines, line);
    }
}

} // namespace

std::vector<std::string> WrapWords(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& widthOf, WrapStyle style) {
    std::vector<std::string> lines;
    std::string line;
    if (style == WrapStyle::Label) {
        WrapRun(text, width, widthOf, style, lines, line);
        if (!line.empty() || lines.empty())
            lines.push_back(std::move(line));
        return lines;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        line.clear();
        if (style == WrapStyle::Cells)
            WrapSegments(paragraph, width, widthOf, lines, line);
        else
            WrapRun(paragraph, width, widthOf, style, lines, line);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace TSLY
