// The one rule for texts written into XML: what XML 1.0 carries stays, a vertical tab or form feed
// becomes a line feed, and the rest is dropped.
#include "platform/XmlText.h"

#include <gtest/gtest.h>

#include <string>

using TSLY::Platform::IsXmlText;
using TSLY::Platform::XmlCarriedText;

TEST(XmlText, KeepsWhatXmlCarriesAndDropsOrBreaksTheRest) {
    const struct {
        std::string given;
        std::string carried;
    } cases[] = {
        {"", ""},
        {"plain & <markup> \"quoted\"", "plain & <markup> \"quoted\""},
        {"tab\tline\nreturn\r\n", "tab\tline\nreturn\r\n"},
        // A word processor's manual line and page breaks.
        {"one\vtwo\fthree", "one\ntwo\nthree"},
        // The other C0 controls, the NUL among them: it no longer ends the text.
        {std::string("a\0b\x01"
                     "c\x08"
                     "d\x1b"
                     "e\x1f"
                     "f",
                     11),
         "abcdef"},
        // DEL and the C1 controls are XML characters.
        {"del\x7f c1\xc2\x85", "del\x7f c1\xc2\x85"},
        // The two non-characters XML leaves out; those next to them stay.
        {"\xef\xbf\xbe|\xef\xbf\xbf|\xef\xbf\xbd|\xef\xbf\xbc", "||\xef\xbf\xbd|\xef\xbf\xbc"},
        // Two, three and four bytes, up to the last code point.
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
        // Bytes that are not UTF-8: a Latin-1 byte, a stray continuation byte, a cut sequence,
        // overlong forms, an encoded surrogate, a code point past U+10FFFF, bytes no UTF-8 has.
        {"caf\xe9!", "caf!"},
        {"a\x80"
         "b",
         "ab"},
        {"cut \xe2\x82", "cut "},
        {"\xc0\xaf\xe0\x80\xaf/", "/"},
        {"\xed\xa0\x80x", "x"},
        {"\xf4\x90\x80\x80y", "y"},
        {"\xfe\xff z", " z"},
        // A cut sequence before a good character keeps the character.
        {"\xe2\x82\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        const std::string carried = XmlCarriedText(c.given);
        EXPECT_EQ(carried, c.carried) << testing::PrintToString(c.given);
        EXPECT_TRUE(IsXmlText(carried)) << testing::PrintToString(c.given);
        EXPECT_EQ(XmlCarriedText(carried), carried) << testing::PrintToString(c.given);
        EXPECT_EQ(IsXmlText(c.given), carried == c.given) << testing::PrintToString(c.given);
    }
}

TEST(XmlText, ATooLongTextIsNamedByItsStartAndWhereItGoes) {
    const std::string text = "First line\nsecond line with \xc3\xa9 and more words than the excerpt shows";
    const std::string why = TSLY::Platform::TooLongText(text, "COMMENTS");
    EXPECT_EQ(why, "the text \"First line second line with \xc3\xa9 and more w...\" in COMMENTS is longer "
                   "than 16 MB, the most a file holds");
    EXPECT_EQ(TSLY::Platform::TooLongText("short", "NAME"),
              "the text \"short\" in NAME is longer than 16 MB, the most a file holds");
}

// As the reader's text bound counts: UTF-16 units, and a mark before each escaped character of a
// value.
TEST(XmlText, ATextIsCountedAsTheReaderHoldsIt) {
    using TSLY::Platform::ReadCharacters;
    using TSLY::Platform::TextPlace;
    const struct {
        std::string carried;
        std::size_t value;
        std::size_t content;
    } cases[] = {
        {"", 0, 0},
        {"plain text", 10, 10},
        {"&", 2, 1},
        {"<\"\t\n\r", 10, 5},
        {">'", 2, 2},
        {"\xc3\xa9\xe2\x82\xac", 2, 2},
        {"\xf0\x9f\x98\x80", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCharacters(c.carried, TextPlace::Value), c.value) << testing::PrintToString(c.carried);
        EXPECT_EQ(ReadCharacters(c.carried, TextPlace::Content), c.content)
            << testing::PrintToString(c.carried);
    }
}
