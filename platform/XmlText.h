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

// Where a written text goes: an attribute's value, or the text content of an element.
enum class TextPlace { Value, Content };

// The characters a carried text takes in the reader, as its text bound counts them: UTF-16
// units of the text as decoded, an escape ("&amp;", "&#xA;") being the one character it stands
// for. The parser holds each character of a value that is written as an escape (an ampersand, a
// "<", a double quote, a tab, a line feed or a carriage return) with a mark before it: two
// units. What the writers hold against the reader's text bound.
std::size_t ReadCharacters(std::string_view carried, TextPlace place);

// The most characters in the reader (ReadCharacters) a written text may take: the reader's text
// bound (MAX_TEXT_BYTES). Text content takes less: a pretty print puts a line end and
// indentation after it, within the same run of characters, where a child element follows.
std::size_t MaxWrittenCharacters(TextPlace place);

// Whether a text of this many characters in the reader is within MaxWrittenCharacters. A longer
// one is refused by the writers, naming it (TooLongText).
bool FitsTextBound(std::size_t readCharacters, TextPlace place);

// Why a written text is refused as too long, for the user: the start of the text, where it goes
// (the field of a window that edits it, else its element's name) and the bound.
std::string TooLongText(std::string_view carried, std::string_view where);

} // namespace TSLY::Platform
