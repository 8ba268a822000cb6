/*
 * Checks a text by decoding it one character at a time and testing each code point against the
 * ranges of XML 1.0. It stops at the first fault; an empty text passes.
 */
#include "foundation/XmlText.h"

namespace TSLY {
namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

bool IsXmlText(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, starts no
            // character.
            return false;
        }
        // Tested before the continuation bytes are read, so a sequence cut off at the end is
        // refused, not read past.
        if (i + length > utf8.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The shortest form only: an overlong one could hide a character the check refuses.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E2 82 AC gives 0x2, 0x82, then 0x20AC, above 0x800, and passes; C0 80 gives 0, below
        // 0x80, and fails.
        if (c < smallest[length] || !IsXmlChar(c))
            return false;
        i += length;
    }
    return true;
}

} // namespace TSLY
