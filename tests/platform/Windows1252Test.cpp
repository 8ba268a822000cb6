/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions, and the UTF-8 validity
 * test.
 */
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

using namespace TSLY::Platform;

TEST(Windows1252, ConvertsBothWays) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {{"plain 12.50", "plain 12.50"},
                 {"caf\u00E9 \u00FF", "caf\xE9 \xFF"},
                 {"\u20AC\u201C\u0178\u2122", "\x80\x93\x9F\x99"},
                 {"\u0081\u009D", "\x81\x9D"}}; // undefined bytes map to their control characters
    for (const auto& c : cases) {
        EXPECT_EQ(ToWindows1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(FromWindows1252(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Windows1252, MissingCharactersBecomeQuestionMarksAndStrayBytesStay) {
    // One question mark stands for each character, not each byte: the last one takes four bytes in
    // UTF-8.
    EXPECT_EQ(ToWindows1252("\u4E2D\u0100x\U0001F600"), "??x?");
    EXPECT_EQ(ToWindows1252("a\xE9z\xC3"), "a\xE9z\xC3"); // not UTF-8: already single bytes
}

TEST(Windows1252, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8("ok \u00E9\u20AC\U0001F600"));
    // In order: a lead byte alone, an overlong "/", the surrogate U+D800, a sequence cut short,
    // and U+110000, past the last code point.
    for (const char* bad : {"\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}
