/*
 * Works out from a document's size how much its parse may meet, words the refusals, and reads an
 * XML declaration before any parser runs. AsciiHead brings the start of a document in a wide or
 * EBCDIC encoding to one byte a character; DeclaredEncoding searches that text for the encoding's
 * name, and IsEncodingName tells whether such a name is well formed. The functions keep no state
 * between calls.
 */
#include "platform/DocumentLimits.h"

#include "platform/FileAccess.h"

#include <algorithm>

namespace TSLY::Platform {

std::string TextBeyondLimits() {
    return "it holds a text longer than " + SizeText(MAX_TEXT_BYTES);
}

std::string AttributesBeyondLimits() {
    return "it holds an element with more than " + std::to_string(MAX_ATTRIBUTES) + " attributes";
}

namespace {

// A count as the user reads it, with thousands separated.
std::string Count(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so that an insertion does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Three digits or fewer stay as they are.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string MoreThan(std::size_t budget, const char* what) {
    return "it holds more than " + Count(budget) + " " + what;
}

} // namespace

ParseBudget BudgetFor(std::uint64_t documentBytes, bool tree) {
    const auto bytes = static_cast<std::size_t>(documentBytes);
    // The constant part leaves room for small documents. For 1 MiB with a tree this is 4096 +
    // 1048576 / 16 = 69632; without one it is 4096 + 1048576 / 8 = 135168.
    const std::size_t nodes = 4096 + bytes / (tree ? 16 : 8);
    // The values follow the order of ParseBudget's fields. All have the same type, so a change of
    // order in one place alone would swap limits unnoticed. For 1 MiB the names come to 1024 +
    // 1024 = 2048 for elements and 4096 + 4096 = 8192 for attributes.
    return {nodes, nodes, nodes, 1024 + bytes / 1024, 4096 + bytes / 256, MAX_ATTRIBUTES};
}

std::string ElementsBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "elements for a file of this size");
}

std::string AttributesBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "attributes for a file of this size");
}

std::string TextsBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "texts, comments and instructions for a file of this size");
}

std::string ElementNamesBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "element names for a file of this size");
}

std::string AttributeNamesBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "attribute names for a file of this size");
}

std::string AttributeNamesOfAKindBeyondBudget(std::size_t budget) {
    return MoreThan(budget, "attribute names on one kind of element");
}

namespace {

// The EBCDIC code of each character a declaration and a start tag are written with; the same in
// every EBCDIC code page.
char FromEbcdic(unsigned char code) {
    static const struct {
        unsigned char first;
        char from;
        int count;
    } RUNS[] = {{0x81, 'a', 9},  {0x91, 'j', 9},  {0xA2, 's', 8},  {0xC1, 'A', 9}, {0xD1, 'J', 9},
                {0xE2, 'S', 8},  {0xF0, '0', 10}, {0x40, ' ', 1},  {0x4C, '<', 1}, {0x6E, '>', 1},
                {0x7E, '=', 1},  {0x7F, '"', 1},  {0x7D, '\'', 1}, {0x4B, '.', 1}, {0x6D, '_', 1},
                {0x6F, '?', 1},  {0x61, '/', 1},  {0x60, '-', 1},  {0x7A, ':', 1}, {0x0D, '\r', 1},
                {0x25, '\n', 1}, {0x15, '\n', 1}, {0x05, '\t', 1}};
    // A run maps consecutive codes to consecutive characters: 0x83 lies two past the run's start
    // 0x81 and gives 'a' + 2, which is 'c'. A code in no run gives DEL.
    for (const auto& run : RUNS)
        if (code >= run.first && code < run.first + run.count)
            return static_cast<char>(run.from + (code - run.first));
    return '\x7F';
}

bool StartsWith(std::string_view content, std::string_view bytes) {
    // Content shorter than the bytes sought does not match, as substr stops at its end.
    return content.substr(0, bytes.size()) == bytes;
}

} // namespace

std::string AsciiHead(std::string_view content, std::size_t characters) {
    using namespace std::string_view_literals;
    std::string head;
    if (StartsWith(content, "\x4C\x6F\xA7\x94"sv)) {
        for (std::size_t i = 0; i < content.size() && head.size() < characters; ++i)
            head += FromEbcdic(static_cast<unsigned char>(content[i]));
        return head;
    }
    // The width of a character and where its ASCII byte is in it.
    std::size_t width = 1;
    std::size_t low = 0;
    // The four-byte forms are tested first, because the UTF-16 mark FF FE is also the start of the
    // UCS-4 mark FF FE 00 00. The literals are string views since a plain C string would end at
    // its first zero byte.
    if (StartsWith(content, "\0\0\xFE\xFF"sv) || StartsWith(content, "\0\0\0<"sv)) {
        width = 4;
        low = 3;
    } else if (StartsWith(content, "\xFF\xFE\0\0"sv) || StartsWith(content, "<\0\0\0"sv)) {
        width = 4;
    } else if (StartsWith(content, "\xFE\xFF"sv) || StartsWith(content, "\0<\0?"sv)) {
        width = 2;
        low = 1;
    } else if (StartsWith(content, "\xFF\xFE"sv) || StartsWith(content, "<\0?\0"sv)) {
        width = 2;
    }
    // Single-byte text is copied as it is, so a UTF-8 byte order mark stays in front as three
    // bytes.
    if (width == 1)
        return std::string(content.substr(0, characters));
    for (std::size_t at = 0; at + width <= content.size() && head.size() < characters; at += width) {
        // A character is ASCII when its low byte is below 0x80 and its other bytes are zero. In
        // big-endian UTF-16, 00 3C gives '<', while the mark FE FF gives one DEL. An incomplete
        // character at the end is left out.
        bool ascii = static_cast<unsigned char>(content[at + low]) < 0x80;
        for (std::size_t k = 0; k < width; ++k)
            ascii = ascii && (k == low || content[at + k] == '\0');
        head += ascii ? content[at + low] : '\x7F';
    }
    return head;
}

std::string DeclaredEncoding(std::string_view head) {
    // Past a byte order mark, the declaration opens the document.
    const std::size_t open = head.find("<?xml");
    // A wide byte order mark puts the declaration at 1 and a UTF-8 one at 3; text found further in
    // does not open the document.
    if (open == std::string_view::npos || open > 4)
        return {};
    const std::size_t close = head.find("?>", open);
    const std::string_view declaration =
        head.substr(open, close == std::string_view::npos ? head.size() : close);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    std::size_t at = declaration.find_first_of("\"'", key);
    if (at == std::string_view::npos)
        return {};
    // The value ends at the same kind of quote that opened it. A head cut off before that quote
    // gives no name.
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return {};
    return std::string(declaration.substr(at + 1, end - at - 1));
}

bool IsEncodingName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason) {
    return ReadRegularFile(path, content, reason, MAX_DOCUMENT_BYTES);
}

} // namespace TSLY::Platform
