/*
 * Converts text between UTF-8 and the parser's UTF-16 without the library's transcoders. XStr
 * tries DecodeUtf8 and, when that refuses, widens each byte to one unit; ToUtf8 narrows the ASCII
 * head with NarrowAscii and sends the rest through PutUtf8, one code point at a time. Neither
 * direction reports malformed input: it still yields some text. NameIsNoCase compares in place and
 * builds no string.
 */
#include "platform/XercesScope.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TSLY::Platform {

namespace {
// Decodes strict UTF-8 (no overlong forms, no encoded surrogates, nothing above U+10FFFF)
// into UTF-16; false when the bytes are not UTF-8. Done by hand: the parser's transcoders
// are made anew for every call, which costs more than the conversion on every element.
bool DecodeUtf8(const std::string& text, std::basic_string<XMLCh>& out) {
    out.clear();
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out.push_back(c);
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all remain: a three-byte lead with two bytes left
        // has extra 2 and is refused.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // A code point above U+FFFF becomes a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits give D83D and lower ten bits DE00.
            out.push_back(static_cast<XMLCh>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<XMLCh>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<XMLCh>(cp));
        }
        p += extra + 1;
    }
    return true;
}

// The two arguments to append are the start and end of the bytes just written.
void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, cp));
}
} // namespace

// Does not check cp, so callers pass a real code point and leave room for four bytes.
char* PutUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::size_t NarrowAscii(const XMLCh* text, std::size_t length, char* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Selects the bits above the low seven; a unit is ASCII exactly when none of them is set.
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= length; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Each ASCII unit compares as all ones, so the mask is 0xFFFF only when all eight are
        // ASCII. Otherwise the plain loop below takes the units before the first other one.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, notAscii), _mm_setzero_si128())) != 0xFFFF)
            break;
        // The units are all below 0x80, so packing them to bytes loses nothing; the low half holds
        // the eight results.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
    }
#endif
    for (; i < length && text[i] < 0x80; ++i)
        out[i] = static_cast<char>(text[i]);
    return i;
}

XStr::XStr(const std::string& text) {
    std::basic_string<XMLCh> decoded;
    if (DecodeUtf8(text, decoded)) {
        m_data = std::make_unique<XMLCh[]>(decoded.size() + 1);
        std::char_traits<XMLCh>::copy(m_data.get(), decoded.data(), decoded.size());
        m_data[decoded.size()] = 0;
        return;
    }
    // Not UTF-8: take the bytes as single-byte text (Latin-1).
    m_data = std::make_unique<XMLCh[]>(text.size() + 1);
    // The cast to unsigned char keeps high bytes from being sign-extended: 0xE9 becomes U+00E9,
    // not 0xFFE9.
    for (size_t i = 0; i < text.size(); ++i)
        m_data[i] = static_cast<unsigned char>(text[i]);
    m_data[text.size()] = 0;
}

std::string ToUtf8(const XMLCh* text) {
    return text ? ToUtf8(text, std::char_traits<XMLCh>::length(text)) : std::string();
}

bool NameIsNoCase(const XMLCh* name, const char* word) {
    if (!name)
        return *word == 0;
    auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
    // A name shorter than the word stops here, because its closing zero differs from the word's
    // next letter; a longer one fails the test after the loop.
    for (; *word; ++name, ++word)
        if (lower(*name) != lower(static_cast<unsigned char>(*word)))
            return false;
    return *name == 0;
}

std::string ToUtf8(const XMLCh* text, std::size_t length) {
    std::string out;
    ToUtf8(text, length, out);
    return out;
}

void ToUtf8(const XMLCh* text, std::size_t length, std::string& out) {
    out.clear();
    if (!text)
        return;
    // Most catalogue text is ASCII: narrowed in one pass.
    out.resize(length);
    const std::size_t ascii = NarrowAscii(text, length, out.data());
    if (ascii == length)
        return;
    // Drops the filler behind the ASCII head, so that the rest is appended directly after it.
    out.resize(ascii);
    // Three bytes per unit is the most needed: a single unit takes up to three, and a pair takes
    // four for its two.
    out.reserve(ascii + (length - ascii) * 3);
    for (std::size_t i = ascii; i < length; ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Joins a pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i skips the second half.
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD); // half a pair is no character
        } else {
            AppendUtf8(out, c);
        }
    }
}

} // namespace TSLY::Platform
