#include "platform/XmlText.h"

#include "platform/DocumentLimits.h"
#include "platform/FileAccess.h"

#include <algorithm>

namespace TSLY::Platform {
namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 character at i: its code point and length; length 0 when the byte at i starts no
// character (a stray continuation byte, a cut or overlong sequence, an encoded surrogate).
std::size_t DecodeAt(std::string_view utf8, std::size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > utf8.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // The shortest form only: an overlong one could hide a character the rule drops.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

} // namespace

bool IsXmlText(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (IsPrintableAscii(utf8[i])) {
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeAt(utf8, i, c);
        if (length == 0 || !IsXmlChar(c))
            return false;
        i += length;
    }
    return true;
}

std::string XmlCarriedText(std::string_view text) {
    // Most texts are carried as they are: no copy is built for them.
    if (IsXmlText(text))
        return std::string(text);
    std::string carried;
    carried.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = DecodeAt(text, i, c);
        if (length == 0) {
            ++i;
            continue;
        }
        if (c == 0xB || c == 0xC)
            carried += '\n';
        else if (IsXmlChar(c))
            carried.append(text.substr(i, length));
        i += length;
    }
    return carried;
}

std::size_t ReadCharacters(std::string_view carried, TextPlace place) {
    // A carried text is well-formed UTF-8: a character per lead byte, and two UTF-16 units for
    // one of four bytes.
    std::size_t units = 0;
    for (const char c : carried) {
        const auto byte = static_cast<unsigned char>(c);
        units += static_cast<std::size_t>((byte & 0xC0) != 0x80) + static_cast<std::size_t>(byte >= 0xF0);
    }
    if (place == TextPlace::Value)
        units += static_cast<std::size_t>(std::count_if(carried.begin(), carried.end(), [](char c) {
            return c == '&' || c == '<' || c == '"' || c == '\t' || c == '\n' || c == '\r';
        }));
    return units;
}

std::size_t MaxWrittenCharacters(TextPlace place) {
    // A line end and 64 levels of indentation (the pretty print's deepest), with room to spare.
    constexpr std::size_t INDENT_ROOM = 256;
    return place == TextPlace::Value ? MAX_TEXT_BYTES : MAX_TEXT_BYTES - INDENT_ROOM;
}

bool FitsTextBound(std::size_t readCharacters, TextPlace place) {
    return readCharacters <= MaxWrittenCharacters(place);
}

std::string TooLongText(std::string_view carried, std::string_view where) {
    // The start of the text names it; a cut never splits a character, and a line break shows as a
    // space in the one-line excerpt.
    constexpr std::size_t EXCERPT = 40;
    std::string excerpt;
    std::size_t i = 0;
    for (std::size_t shown = 0; i < carried.size() && shown < EXCERPT; ++shown) {
        char32_t c = 0;
        const std::size_t length = std::max<std::size_t>(1, DecodeAt(carried, i, c));
        if (c == '\t' || c == '\n' || c == '\r')
            excerpt += ' ';
        else
            excerpt.append(carried.substr(i, length));
        i += length;
    }
    if (i < carried.size())
        excerpt += "...";
    return "the text \"" + excerpt + "\" in " + std::string(where) + " is longer than " +
           SizeText(MAX_TEXT_BYTES) + ", the most a file holds";
}

} // namespace TSLY::Platform
