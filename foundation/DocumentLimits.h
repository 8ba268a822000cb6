#pragma once
// How much a document from outside the installation may hold: a solution file, a clipboard or
// drag payload, a pricing import. Parsing keeps several copies of every text, so a file of one
// huge value takes many times its size in memory; such input is refused before it is parsed.
// The largest real solutions (10,000 components) are about 14 MB, and their longest values a
// few hundred bytes; a description holding every character XML allows is some 4 MB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TSLY::Services::XMLManager {

inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = std::uint64_t{256} << 20;
// The longest stretch between two markup openings ("<"): a value, a text, or a tag with its
// attributes.
inline constexpr std::size_t MAX_TEXT_BYTES = std::size_t{16} << 20;

// Why the content goes beyond the limits, for the user ("it holds a text longer than 16 MB");
// empty when it keeps them.
std::string WhyBeyondLimits(std::string_view content, std::uint64_t maxBytes = MAX_DOCUMENT_BYTES,
                            std::size_t maxText = MAX_TEXT_BYTES);

} // namespace TSLY::Services::XMLManager
