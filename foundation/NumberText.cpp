#include "foundation/NumberText.h"

#include <charconv>

namespace TSLY {

std::string FormatFixed(double value, int decimals, int width) {
    char buffer[512]; // the largest double in fixed notation with a few decimals
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : decimals);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace TSLY
