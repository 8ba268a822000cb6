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

// Why the document is refused, for the user; each names what the parse met.
inline constexpr const char* REFUSED_DOCUMENT_TYPE = "it declares a document type";
std::string TextBeyondLimits();       // "it holds a text longer than 16 MB"
std::string AttributesBeyondLimits(); // "it holds an element with more than 1000 attributes"

// Reads a document from outside the installation whole, within the limits: a file larger than
// the document bound is refused before it is read, a FIFO is not waited on. False with the
// reason for the user when the content is not to be parsed.
bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason);

} // namespace TSLY::Platform
