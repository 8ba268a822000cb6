// Text between the program's UTF-8 and the parser's UTF-16.
#include "platform/XercesScope.h"

#include <gtest/gtest.h>

#include <string>

using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace {
// Copies the units up to the terminating zero, so the result outlives a temporary XStr. The cast
// relies on the parser's characters being 16 bits wide.
std::u16string Units(const XStr& x) {
    return std::u16string(reinterpret_cast<const char16_t*>(x.get()));
}
} // namespace

TEST(XercesText, RoundTripsEveryLengthOfCharacter) {
    // One, two, three and four bytes: "a", "é", "€", U+1F600 (a surrogate pair).
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    XStr x(text);
    EXPECT_EQ(Units(x), u"a\u00e9\u20ac\U0001F600");
    EXPECT_EQ(ToUtf8(x.get()), text);
    EXPECT_EQ(ToUtf8(nullptr), "");
    EXPECT_EQ(Units(XStr("")), u"");
}

TEST(XercesText, BytesThatAreNotUtf8AreTakenAsLatin1) {
    for (const std::string& bad :
         {std::string("caf\xe9"), std::string("\xc0\xaf"), std::string("\xed\xa0\x80"),
          std::string("\xf4\x90\x80\x80"), std::string("\xe2\x82")}) {
        std::u16string expected;
        // Unsigned, because a signed char would widen 0xE9 to 0xFFE9 instead of U+00E9.
        for (unsigned char c : bad)
            expected.push_back(c);
        EXPECT_EQ(Units(XStr(bad)), expected);
    }
}

TEST(XercesText, HalfASurrogatePairBecomesTheReplacementCharacter) {
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(ToUtf8(reinterpret_cast<const XMLCh*>(lone)), "a\xef\xbf\xbd"
                                                            "b\xef\xbf\xbd");
    // The length counts UTF-16 units, so the range ends right after the unpaired 0xD800.
    EXPECT_EQ(ToUtf8(reinterpret_cast<const XMLCh*>(lone), 2), "a\xef\xbf\xbd");
}
