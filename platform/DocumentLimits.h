#pragma once
// How much an XML document may hold, and the read of a document from outside the installation
// (a solution file, a clipboard or drag payload, a pricing import) within those limits.
// Parsing keeps several copies of every text and of every attribute, so a file of one huge value
// or of one huge tag takes many times its size in memory; the parse refuses such a document as
// it decodes it (platform/GuardedDOMParser.h), whatever encoding the document declares. The
// largest real solutions (10,000 components) are about 14 MB, and their longest values a few
// hundred bytes; a description holding every character XML allows is some 4 MB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TSLY::Platform {

inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = std::uint64_t{256} << 20;
// The longest text, value or name, in characters as the parser decodes them (UTF-16 units): a
// text of this many bytes in UTF-8 or in the local code page always keeps it.
inline constexpr std::size_t MAX_TEXT_BYTES = std::size_t{16} << 20;
// Attributes of one element. Nothing we write gives an element more than a handful; the parser
// holds every attribute of an element at once, at some hundred bytes each.
inline constexpr std::size_t MAX_ATTRIBUTES = 1000;

// Elements nested deeper than this are refused when read, and never written: deeper trees
// would exhaust the stack of the parser library's recursive copies and writers.
inline constexpr unsigned XML_NESTING_LIMIT = 4096;

// Entity references that one document may expand. Only installation documents may declare
// entities at all; nothing we ship needs more than a handful.
inline constexpr std::size_t XML_ENTITY_EXPANSION_LIMIT = 1000;

// The pieces of memory the parse of an outside document of that size may hold at once. A parse
// holds about a thousand (its grammar, its buffers) and a tree a few more per kilobyte of long
// values; one start tag of countless attributes holds several per attribute, all before the
// element is handed on and its attributes can be counted, and is refused as such.
inline constexpr std::size_t MaxParsePieces(std::uint64_t documentBytes) {
    return 65536 + static_cast<std::size_t>(documentBytes / 128);
}

// What the parse of an outside document may meet, grown with the document's size: a document
// of many small pieces is refused before what it makes of them outgrows the document itself.
// Our own files hold an element every 16 bytes or more (a price import's fields; a solution's
// every 40, a payload's every 30), an attribute every 20, some hundred different names and a
// handful of attribute names on each kind of element; a flood of empty elements one every 4
// bytes, and each new name costs the parser a declaration of its own (and an attribute name on
// a kind of element a place in each later start tag of that kind).
struct ParseBudget {
    std::size_t elements;
    std::size_t attributes;
    std::size_t texts; // texts, comments and instructions
    std::size_t elementNames;
    std::size_t attributeNames;     // of all kinds of element together
    std::size_t attributeNamesKind; // on one kind of element
};
// tree: the parse makes a tree of the document, some hundred bytes a node; a parse that only
// checks or writes records holds a few bytes an element.
ParseBudget BudgetFor(std::uint64_t documentBytes, bool tree);

// Why the document is refused, for the user; each names what the parse met.
inline constexpr const char* REFUSED_DOCUMENT_TYPE = "it declares a document type";
std::string TextBeyondLimits();       // "it holds a text longer than 16 MB"
std::string AttributesBeyondLimits(); // "it holds an element with more than 1000 attributes"
// "it holds more than 1,234 elements for a file of this size", and the same of the rest.
std::string ElementsBeyondBudget(std::size_t budget);
std::string AttributesBeyondBudget(std::size_t budget);
std::string TextsBeyondBudget(std::size_t budget);
std::string ElementNamesBeyondBudget(std::size_t budget);
std::string AttributeNamesBeyondBudget(std::size_t budget);
std::string AttributeNamesOfAKindBeyondBudget(std::size_t budget); // "... on one kind of element"

// The first characters of an XML document as ASCII, whatever family of encodings it is in (UTF-8
// and single-byte ones, UTF-16, UCS-4 or EBCDIC, as its first bytes tell): what its declaration
// and root's start tag say can be read before it is parsed. A character outside ASCII reads as
// DEL.
std::string AsciiHead(std::string_view content, std::size_t characters);
// The encoding the document's declaration names; empty when it names none.
std::string DeclaredEncoding(std::string_view asciiHead);
// Whether the text is an encoding's name as a declaration may give one: ASCII letters first, then
// letters, digits, ".", "_" and "-". What is not is refused by the parse as malformed.
bool IsEncodingName(std::string_view name);

// Reads a document from outside the installation whole, within the limits: a file larger than
// the document bound is refused before it is read, a FIFO is not waited on. False with the
// reason for the user when the content is not to be parsed.
bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason);

} // namespace TSLY::Platform
