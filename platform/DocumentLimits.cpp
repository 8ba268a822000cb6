#include "platform/DocumentLimits.h"

#include "platform/FileAccess.h"

#include <cstring>

namespace TSLY::Platform {
namespace {

bool Opens(const char* at, const char* end, std::string_view markup) {
    return static_cast<std::size_t>(end - at) >= markup.size() &&
           std::memcmp(at, markup.data(), markup.size()) == 0;
}

// Where the markup opening at `open` ends when it may hold "<" of its own (a comment, a CDATA
// section, a processing instruction): nothing in it is an element. Null for any other markup.
const char* EndOfOpaqueMarkup(const char* open, const char* end) {
    struct Opaque {
        std::string_view opening;
        std::string_view closing;
    };
    static constexpr Opaque OPAQUE[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const Opaque& markup : OPAQUE) {
        if (!Opens(open, end, markup.opening))
            continue;
        const std::string_view rest(open + markup.opening.size(),
                                    static_cast<std::size_t>(end - open) - markup.opening.size());
        const std::size_t close = rest.find(markup.closing);
        return close == std::string_view::npos ? end : rest.data() + close + markup.closing.size();
    }
    return nullptr;
}

// The attributes of the start tag from `at` (past its "<") on: the "=" outside quoted values up
// to the tag's end. A tag holds no "<", not even in its values, so it ends by `stop` at the latest.
std::size_t CountAttributes(const char* at, const char* stop) {
    std::size_t count = 0;
    for (; at < stop; ++at) {
        const char c = *at;
        if (c == '"' || c == '\'') {
            const auto* close =
                static_cast<const char*>(std::memchr(at + 1, c, static_cast<std::size_t>(stop - at - 1)));
            if (!close)
                break;
            at = close;
        } else if (c == '=') {
            ++count;
        } else if (c == '>') {
            break;
        }
    }
    return count;
}

} // namespace

std::string WhyBeyondLimits(std::string_view content, std::uint64_t maxBytes, std::size_t maxText,
                            std::size_t maxAttributes) {
    if (content.size() > maxBytes)
        return "it is larger than " + SizeText(maxBytes);
    const char* at = content.data();
    const char* const end = at + content.size();
    const char* opaqueEnd = at; // markup up to here holds no element
    bool afterOpening = false;  // the stretch at `at` follows a "<"
    while (at < end) {
        const auto* open = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
        const char* const stop = open ? open : end;
        if (static_cast<std::size_t>(stop - at) > maxText)
            return "it holds a text longer than " + SizeText(maxText);
        // The tag that opened this stretch, unless it is an end tag, a declaration or within
        // markup that holds no element.
        if (afterOpening && at - 1 >= opaqueEnd && at < stop && *at != '/' && *at != '!' && *at != '?' &&
            CountAttributes(at, stop) > maxAttributes)
            return "it holds an element with more than " + std::to_string(maxAttributes) + " attributes";
        if (open && open >= opaqueEnd)
            if (const char* skipped = EndOfOpaqueMarkup(open, end))
                opaqueEnd = skipped;
        at = stop + 1;
        afterOpening = true;
    }
    return {};
}

bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason) {
    if (!ReadRegularFile(path, content, reason, MAX_DOCUMENT_BYTES))
        return false;
    reason = WhyBeyondLimits(content);
    if (reason.empty())
        return true;
    std::string().swap(content);
    return false;
}

} // namespace TSLY::Platform
