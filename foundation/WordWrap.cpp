#include "foundation/WordWrap.h"

namespace TSLY {

namespace {

// The words of one run, blank by blank: two blanks in a row leave an empty word, which keeps the
// second blank. A label reads the empty word after a last blank too, so that blank stays.
void WrapRun(const std::string& run, int width, const std::function<int(const std::string&)>& widthOf,
             bool wordAfterLastBlank, std::vector<std::string>& lines, std::string& line) {
    std::size_t pos = 0;
    while (pos < run.size() || (wordAfterLastBlank && pos == run.size())) {
        std::size_t next = run.find(' ', pos);
        if (next == std::string::npos)
            next = run.size();
        const std::string word = run.substr(pos, next - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && widthOf(candidate) > width) {
            lines.push_back(std::move(line));
            line = word;
        } else {
            line = std::move(candidate);
        }
        pos = next + 1;
    }
}

} // namespace

std::vector<std::string> WrapWords(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& widthOf, WrapStyle style) {
    std::vector<std::string> lines;
    std::string line;
    if (style == WrapStyle::Label) {
        WrapRun(text, width, widthOf, true, lines, line);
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
        WrapRun(paragraph, width, widthOf, false, lines, line);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace TSLY
