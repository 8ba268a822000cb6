// What a document from outside may hold before it is parsed: its size, and the longest stretch
// of text or tag between two markup openings.
#include "foundation/DocumentLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TSLY::Services::XMLManager::MAX_TEXT_BYTES;
using TSLY::Services::XMLManager::WhyBeyondLimits;

// With a text bound of 10 bytes: a stretch counts from a "<" to the next, tag included.
TEST(DocumentLimits, TextsAndSizesUpToTheLimitsPassAndOneByteMoreIsNamed) {
    struct Case {
        const char* name;
        std::string content;
        std::uint64_t maxBytes;
        const char* why;
    };
    const Case cases[] = {
        {"tag and text at the limit", "<C>" + std::string(8, 'A') + "<D/>", 100, ""},
        {"one byte more", "<C>" + std::string(9, 'A') + "<D/>", 100, "it holds a text longer than 10 bytes"},
        {"value past it", "<C V=\"" + std::string(9, 'A') + "\"/>", 100,
         "it holds a text longer than 10 bytes"},
        {"leading text at the limit", std::string(10, ' ') + "<D/>", 100, ""},
        {"leading text past it", std::string(11, ' ') + "<D/>", 100, "it holds a text longer than 10 bytes"},
        {"trailing text past it", "<D/>" + std::string(8, ' '), 100, "it holds a text longer than 10 bytes"},
        {"many short stretches", "<C><D>1234567</D><D>1234567</D></C>", 100, ""},
        {"size at the limit", "<C/><C/><C/>", 12, ""},
        {"size past it", "<C/><C/><C/>", 11, "it is larger than 11 bytes"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhyBeyondLimits(c.content, c.maxBytes, 10), c.why) << c.name;
}

TEST(DocumentLimits, TheTextBoundIsToldInMegabytes) {
    EXPECT_EQ(WhyBeyondLimits(std::string(MAX_TEXT_BYTES, ' ')), "");
    EXPECT_EQ(WhyBeyondLimits(std::string(MAX_TEXT_BYTES + 1, ' ')), "it holds a text longer than 16 MB");
}

} // namespace
