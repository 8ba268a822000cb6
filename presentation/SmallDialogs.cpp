/*
 * Turns what the user types or picks in a small dialog into a checked value, or into none or -1
 * when it does not fit. Typed text first passes through XmlCarriedText and is then cut by Limit,
 * so the limit counts the characters that are kept. The functions hold no state, and the list
 * lookups return the first match.
 */
#include "presentation/SmallDialogs.h"

#include "platform/XmlText.h"

#include <cctype>
#include <charconv>

namespace TSLY::Presentation::Dialogs {

std::optional<int> ParseQuantity(const std::string& text) {
    if (text.empty() || text.size() > QUANTITY_DIGITS)
        return std::nullopt;
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "5x" is caught by the end
    // pointer. It also reads "-0" as 0, which only the test for '-' turns away.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text[0] == '-' || value < 0 ||
        value > MAX_QUANTITY)
        return std::nullopt;
    return value;
}

std::string Limit(const std::string& text, int length) {
    if (length <= 0)
        return text;
    std::size_t at = 0;
    for (int count = 0; at < text.size() && count < length; ++count) {
        // One character of UTF-8: a lead byte and its continuation bytes.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

std::string TypedText(const std::string& text, int length) {
    return Limit(TSLY::Platform::XmlCarriedText(text), length);
}

// Line breaks are replaced before the cut, so a CR LF pair uses up one character of the limit:
// "a\r\nb" becomes "a b", three characters.
std::string TypedLine(const std::string& text, int length) {
    const std::string carried = TSLY::Platform::XmlCarriedText(text);
    std::string line;
    line.reserve(carried.size());
    for (std::size_t i = 0; i < carried.size(); ++i) {
        if (carried[i] == '\r' && i + 1 < carried.size() && carried[i + 1] == '\n')
            continue; // one blank for a CR LF pair
        line += carried[i] == '\r' || carried[i] == '\n' ? ' ' : carried[i];
    }
    return Limit(line, length);
}

int CountryRow(const std::vector<CountryRecord>& countries, const std::string& country) {
    for (std::size_t i = 0; i < countries.size(); ++i)
        if (countries[i].code == country || countries[i].name == country)
            return static_cast<int>(i);
    return -1;
}

std::optional<std::string> ChosenCountry(const std::vector<CountryRecord>& countries, int row) {
    if (row < 0 || row >= static_cast<int>(countries.size()))
        return std::nullopt;
    return countries[static_cast<std::size_t>(row)].code;
}

// Case is folded byte by byte with tolower, so UTF-8 letters of several bytes are not folded as
// characters.
int RowIgnoringCase(const std::vector<std::string>& entries, const std::string& text) {
    const auto lower = [](std::string value) {
        for (char& c : value)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return value;
    };
    const std::string wanted = lower(text);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (lower(entries[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

} // namespace TSLY::Presentation::Dialogs
