#pragma once
// How much an XML document may hold, and the read of a document from outside the installation
// (a solution file, a clipboard or drag payload, a pricing import) within those limits.
// Parsing keeps several copies of every text and of every attribute, so a file of one huge value
// or of one huge tag takes many times its size in memory; such input is refused before it is
// parsed. The largest real solutions (10,000 components) are about 14 MB, and their longest
// values a few hundred bytes; a description holding every character XML allows is some 4 MB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TSLY::Platform {

inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = std::uint64_t{256} << 20;
// The longest stretch between two markup openings ("<"): a value, a text, or a tag with its
// attributes.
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

// Why the content goes beyond the limits, for the user ("it holds a text longer than 16 MB");
// empty when it keeps them.
std::string WhyBeyondLimits(std::string_view content, std::uint64_t maxBytes = MAX_DOCUMENT_BYTES,
                            std::size_t maxText = MAX_TEXT_BYTES, std::size_t maxAttributes = MAX_ATTRIBUTES);

// Reads a document from outside the installation whole, within the limits: a file larger than
// the document bound is refused before it is read, a FIFO is not waited on. False with the
// reason for the user when the content is not to be parsed.
bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason);

} // namespace TSLY::Platform
