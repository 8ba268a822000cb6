/*
 * Checks raw content against a total size and a longest stretch without "<", in one pass and
 * without parsing.
 */
#include "foundation/DocumentLimits.h"

#include "platform/FileAccess.h"

#include <cstring>

namespace TSLY::Services::XMLManager {

std::string WhyBeyondLimits(std::string_view content, std::uint64_t maxBytes, std::size_t maxText) {
    if (content.size() > maxBytes)
        return "it is larger than " + TSLY::Platform::SizeText(maxBytes);
    const char* at = content.data();
    const char* const end = at + content.size();
    while (at < end) {
        const auto* open = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
        const char* const stop = open ? open : end;
        // With maxText 3, "<abc<" passes, as three bytes lie between the openings, and "<abcd<" is
        // refused.
        if (static_cast<std::size_t>(stop - at) > maxText)
            return "it holds a text longer than " + TSLY::Platform::SizeText(maxText);
        at = stop + 1;
    }
    return {};
}

} // namespace TSLY::Services::XMLManager
