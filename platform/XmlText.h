#pragma once
// Text as XML 1.0 carries it: the one rule for every text the program writes into a document (a
// solution, a settings or registry file, a catalogue table or custom prices file, a payload), so
// that whatever it writes reads back.
#include <cstddef>
#include <string>
#include <string_view>

namespace TSLY::Platform {

// True for well-formed UTF-8 whose every character XML 1.0 allows: tab, line feed, carriage return
// and the printable planes, without the other control characters, lone surrogates, U+FFFE or
// U+FFFF.
bool IsXmlText(std::string_view utf8);

// The text as a written document carries it. A vertical tab or a form feed (what word processors
// put at a manual line or page break) becomes a line feed; what XML 1.0 cannot carry, not even as
// a character reference, is dropped: the other control characters below U+0020 but tab, line feed
// and carriage return (a NUL among them, which so no longer ends the text), U+FFFE and U+FFFF, and
// every byte that is not part of a UTF-8 character. A text XML carries comes back unchanged.
std::string XmlCarriedText(std::string_view text);

// The bytes a carried text takes at most once written as a value, with its escapes ("&quot;"
// is the longest): what the writers hold against the reader's text bound.
std::size_t WrittenBytes(std::string_view carried);

// Whether a value that takes this many bytes written fits the reader's text bound
// (MAX_TEXT_BYTES) with room to spare for its element's name, its other short values and the
// indentation. A longer one is refused by the writers, naming it (TooLongText).
bool FitsTextBound(std::size_t writtenBytes);

// Why a written text is refused as too long, for the user: the start of the text, where it goes
// (an element's name) and the bound.
std::string TooLongText(std::string_view carried, std::string_view where);

} // namespace TSLY::Platform
