// What a document from outside may hold, counted as the parser decodes it: the same bounds
// whatever encoding the document declares, and no document type at all.
#include "platform/DocumentLimits.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"

#include <xercesc/framework/MemBufInputSource.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TSLY::Platform::GuardedDOMParser;
using TSLY::Platform::MAX_ATTRIBUTES;
using TSLY::Platform::MAX_TEXT_BYTES;

// The document in the encoding its declaration names.
std::string Encoded(const std::string& body, const char* encoding) {
    return TSLY::Test::Recode("<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>" + body,
                              "UTF-8", encoding);
}

// The refusal of an outside document's parse, or "" when it was read; "not read" when it was
// refused otherwise.
std::string Refusal(const std::string& content, bool checkOnly) {
    TSLY::Platform::XercesScope xerces;
    GuardedDOMParser parser(true);
    parser.SetCheckOnly(checkOnly);
    parser.SetDocumentBytes(content.size());
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                            "doc", false);
    parser.parse(source);
    if (parser.Refused())
        return parser.Refusal();
    return parser.getErrorCount() == 0 && (checkOnly || parser.getDocument()->getDocumentElement())
               ? ""
               : "not read";
}

std::string Attributes(std::size_t count) {
    std::string tag = "<R";
    for (std::size_t i = 0; i < count; ++i)
        tag += " a" + std::to_string(i) + "=\"\"";
    return tag + "/>";
}

const char* const ENCODINGS[] = {"UTF-8", "UTF-16", "IBM037", "ISO-8859-1"};

TEST(DocumentLimits, TheAttributesOfAnElementAreCountedInEveryEncoding) {
    for (const char* encoding : ENCODINGS) {
        SCOPED_TRACE(encoding);
        for (const bool checkOnly : {true, false}) {
            EXPECT_EQ(Refusal(Encoded(Attributes(MAX_ATTRIBUTES), encoding), checkOnly), "");
            EXPECT_EQ(Refusal(Encoded(Attributes(MAX_ATTRIBUTES + 1), encoding), checkOnly),
                      "it holds an element with more than 1000 attributes");
        }
    }
    // A start tag of countless attributes is refused while it is read, before it is held whole.
    EXPECT_EQ(Refusal(Encoded(Attributes(400000), "IBM037"), true),
              "it holds an element with more than 1000 attributes");
}

TEST(DocumentLimits, TextsValuesAndCommentsAreBoundInDecodedCharacters) {
    const std::string within(MAX_TEXT_BYTES, 'x');
    const std::string past(MAX_TEXT_BYTES + 1, 'x');
    struct Case {
        const char* name;
        std::string body;
        const char* encoding;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"text", "<R>" + within + "</R>", "UTF-8", ""},
        {"text past", "<R>" + past + "</R>", "UTF-8", "it holds a text longer than 16 MB"},
        {"text in pieces past", "<R>" + within + "&amp;</R>", "UTF-8", "it holds a text longer than 16 MB"},
        {"value", "<R V=\"" + within + "\"/>", "UTF-16", ""},
        {"comment past", "<R><!--" + past + "--></R>", "UTF-8", "it holds a text longer than 16 MB"},
        {"name past", "<R " + past + "=\"\"/>", "UTF-8", "it holds a text longer than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content = Encoded(c.body, c.encoding);
        ASSERT_FALSE(content.empty());
        EXPECT_EQ(Refusal(content, true), c.why);
    }
    // CJK U+4E3C is 3C 4E in UTF-16LE: a value past the bound that holds a "<" every other byte.
    std::string value;
    value.reserve(3 * MAX_TEXT_BYTES + 3);
    for (std::size_t i = 0; i <= MAX_TEXT_BYTES; ++i)
        value += "\xE4\xB8\xBC";
    EXPECT_EQ(Refusal(Encoded("<R V=\"" + value + "\"/>", "UTF-16LE"), true),
              "it holds a text longer than 16 MB");
}

TEST(DocumentLimits, AnOutsideDocumentDeclaresNoDocumentType) {
    const std::string attlist = "<!DOCTYPE R [<!ATTLIST R a0 CDATA \"v\" a1 CDATA \"v\">]><R/>";
    for (const char* encoding : ENCODINGS)
        for (const std::string& body : {attlist, std::string("<!DOCTYPE R SYSTEM \"r.dtd\"><R/>"),
                                        std::string("<!DOCTYPE R [<!ENTITY e \"x\">]><R>&e;</R>")})
            for (const bool checkOnly : {true, false})
                EXPECT_EQ(Refusal(Encoded(body, encoding), checkOnly), "it declares a document type")
                    << encoding << " " << body;
}

// Pieces made of their number up to the size.
template <typename Make> std::string Pieces(std::size_t bytes, Make make) {
    std::string text;
    for (std::size_t n = 0; text.size() < bytes; ++n)
        text += make(n);
    return text;
}

std::string Numbered(const char* before, std::size_t n, const char* after) {
    return before + std::to_string(n) + after;
}

// A document of countless small pieces is refused at the first piece past the budget of its size,
// each budget named as such; so is one whose pieces bring names without end.
TEST(DocumentLimits, EachBudgetOfADocumentsSizeIsRefusedByItsOwnName) {
    using TSLY::Platform::ParseBudget;
    struct Case {
        const char* name;
        std::string content;
        std::size_t ParseBudget::*budget;
        const char* what;
    };
    auto within = [](std::size_t bytes, auto make) { return "<R>" + Pieces(bytes, make) + "</R>"; };
    const Case cases[] = {
        {"empty elements", within(200000, [](std::size_t) { return "<a/>"; }), &ParseBudget::elements,
         "elements"},
        {"attributes",
         within(400000,
                [](std::size_t) {
                    return "<a b='' c='' d='' e='' f='' g='' h='' i='' j='' k='' "
                           "l='' m='' n='' o='' p='' q='' r='' s='' t='' u=''/>";
                }),
         &ParseBudget::attributes, "attributes"},
        {"texts", within(200000, [](std::size_t) { return "x<!---->"; }), &ParseBudget::texts,
         "texts, comments and instructions"},
        {"element names", within(20000, [](std::size_t n) { return Numbered("<n", n, "/>"); }),
         &ParseBudget::elementNames, "element names"},
        {"attribute names",
         within(
             160000,
             [](std::size_t n) { return "<k" + std::to_string(n % 10) + Numbered(" a", n / 10, "=''/>"); }),
         &ParseBudget::attributeNames, "attribute names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string number = std::to_string(TSLY::Platform::BudgetFor(c.content.size(), false).*c.budget);
        for (std::size_t at = number.size(); at > 3; at -= 3)
            number.insert(at - 3, ",");
        EXPECT_EQ(Refusal(c.content, true),
                  "it holds more than " + number + " " + c.what + " for a file of this size");
    }
    // More attribute names on one kind of element than one element may carry, each on its own.
    std::string names = "<R>";
    for (std::size_t n = 0; n <= MAX_ATTRIBUTES; ++n)
        names += Numbered("<q a", n, "=''/>");
    EXPECT_EQ(Refusal(names + "</R>", true),
              "it holds more than 1,000 attribute names on one kind of element");
    // What our own files hold stays well within them, whether the parse makes a tree or not.
    const std::string ours = within(60000, [](std::size_t n) {
        return Numbered("\r\n  <COMPONENT_DATA GID=\"G-VX110\" RID=\"", n,
                        "\"><pa V=\"1\"/></COMPONENT_DATA>");
    });
    EXPECT_EQ(Refusal(ours, true), "");
    EXPECT_EQ(Refusal(ours, false), "");
}

} // namespace
