// What a document from outside may hold before it is parsed: its size, the longest stretch of
// text or tag between two markup openings, and the attributes of one element.
#include "platform/DocumentLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TSLY::Platform::MAX_ATTRIBUTES;
using TSLY::Platform::MAX_TEXT_BYTES;
using TSLY::Platform::WhyBeyondLimits;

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

// With an attribute bound of 3: only the attributes of a start tag count, not a "=" in a value,
// a text, an end tag or markup that holds no element.
TEST(DocumentLimits, ElementsUpToTheAttributeBoundPassAndOneMoreIsNamed) {
    struct Case {
        const char* name;
        std::string content;
        bool refused;
    };
    const Case cases[] = {
        {"three", "<C a=\"1\" b=\"2\" c='3'/>", false},
        {"four", "<C a=\"1\" b=\"2\" c='3' d=\"\"/>", true},
        {"four on the root", "<?xml version=\"1.0\"?>\n<C a=\"\" b=\"\" c=\"\" d=\"\"><D/></C>", true},
        {"spaces around =", "<C a = \"\" b= \"\" c =\"\" d\n=\n\"\"/>", true},
        {"= and > in values", "<C a=\"x=y=z\" b='>=>=' c=\"=\"/>", false},
        {"= in a text", "<C a=\"\" b=\"\" c=\"\">x=1 y=2 z=3 w=4</C>", false},
        {"three on each of many", "<C a=\"\" b=\"\" c=\"\"><D a=\"\" b=\"\" c=\"\"/></C>", false},
        {"comment", "<C><!-- <D a=\"\" b=\"\" c=\"\" d=\"\"/> --></C>", false},
        {"CDATA", "<C><![CDATA[ <D a=\"\" b=\"\" c=\"\" d=\"\"/> ]]></C>", false},
        {"processing instruction", "<?pi a=\"\" b=\"\" c=\"\" d=\"\"?><C/>", false},
        {"after a comment", "<!-- x --><C a=\"\" b=\"\" c=\"\" d=\"\"/>", true},
        {"unclosed value", "<C a=\"\" b=\"\" c=\"\" d=\"=\"=", true},
        {"unclosed comment", "<C><!-- <D a=\"\" b=\"\" c=\"\" d=\"\"/>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhyBeyondLimits(c.content, 1000, 1000, 3),
                  c.refused ? "it holds an element with more than 3 attributes" : "")
            << c.name;
}

TEST(DocumentLimits, TheAttributeBoundIsToldWithItsNumber) {
    const auto element = [](std::size_t attributes) {
        std::string text = "<FILE><COMMENTS";
        for (std::size_t i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "=\"\"";
        return text + "/></FILE>";
    };
    EXPECT_EQ(WhyBeyondLimits(element(MAX_ATTRIBUTES)), "");
    EXPECT_EQ(WhyBeyondLimits(element(MAX_ATTRIBUTES + 1)),
              "it holds an element with more than 1000 attributes");
}

} // namespace
