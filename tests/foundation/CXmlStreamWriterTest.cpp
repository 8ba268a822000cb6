/*
 * Builds the same XML document twice, once in the DOM model and once through the streaming writer,
 * and compares the saved file with the streamed text byte for byte. The fixture hands a build
 * function a twin that forwards each element and attribute to both sides, so one description
 * drives both outputs. Calls have to follow document order, attributes before children, because
 * the writer cannot go back. The last test drives the writer alone with calls that break this
 * order or its limits, and expects the failure from Finish.
 */
#include "foundation/CXmlStreamWriter.h"
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TSLY::Services::XMLManager;
using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;

namespace {

// The same calls made on the document model and on the writer.
struct Twin {
    IXmlDOM& dom;
    CXmlStreamWriter& out;
    struct Pair {
        xercesc::DOMElement* dom;
        CXmlStreamWriter::Element out;
    };
    Pair Add(const std::string& tag, Pair parent) {
        return {dom.AddElement(tag, parent.dom), out.AddElement(tag, parent.out)};
    }
    void Set(Pair element, const std::string& name, const std::string& value) {
        dom.SetAttribute(element.dom, name, value);
        out.SetAttribute(element.out, name, value);
    }
};

class XmlStreamWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
    }
    void TearDown() override { TSLY::Test::ResetServices(); }

    // What the model saves and what the writer writes for the same document.
    std::pair<std::string, std::string> Both(const std::function<void(Twin&, Twin::Pair)>& build) {
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        const std::string path = (dir / "saved.xml").string();
        dom->CreateDocument(path, "Core", "FILE");
        // Declared before the writer, whose sink appends to it by reference, so that it outlives
        // the writer.
        std::string written;
        CXmlStreamWriter out([&written](std::string_view piece) {
            written.append(piece);
            return true;
        });
        Twin twin{*dom, out};
        build(twin, {dom->GetRoot(), out.Begin("FILE")});
        EXPECT_TRUE(dom->Save(true));
        // The end tag of FILE cannot come before this call, as nothing earlier tells the writer
        // that the document is over; the text is complete only now.
        EXPECT_TRUE(out.Finish()) << out.Error();
        return {ReadFile(path), written};
    }

    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

TEST_F(XmlStreamWriterTest, WritesTheBytesTheModelSavesForAnyValue) {
    // Covers markup characters, line breaks, UTF-8 sequences of two, three and four bytes, and
    // text that already looks escaped.
    const std::vector<std::string> values = {
        "",
        "plain 123",
        "a & b < c > d \" e ' f",
        "line\nbreak\r\nand\ttab",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        "]]> &amp; &#x41;",
        std::string(70000, 'x') + "&",
    };
    for (const std::string& value : values) {
        const auto [saved, written] = Both([&value](Twin& twin, Twin::Pair root) {
            // Attributes given out of order, one replaced; nesting, empty and full elements.
            twin.Set(root, "VERSION", "3.0");
            twin.Set(root, "SIZE", "7");
            // The root's attributes are set above because its first child ends the time for them.
            const Twin::Pair section = twin.Add("SECTION", root);
            twin.Set(section, "V", value);
            twin.Set(section, "B", "first");
            twin.Set(section, "B", value);
            twin.Add("EMPTY", section);
            Twin::Pair deep = twin.Add("LIST", section);
            for (int i = 0; i < 3; ++i)
                deep = twin.Add("LEVEL", deep);
            twin.Set(deep, "V", value);
            // Going back to the root ends five open elements at once: three LEVELs, LIST and
            // SECTION.
            twin.Add("LAST", root);
        });
        EXPECT_EQ(written, saved) << "value: " << value.substr(0, 40);
    }
}

TEST_F(XmlStreamWriterTest, CapsTheIndentationOfDeepNestingAsTheModelDoes) {
    const auto [saved, written] = Both([](Twin& twin, Twin::Pair root) {
        Twin::Pair deep = root;
        for (int i = 0; i < 80; ++i)
            deep = twin.Add("D", deep);
        twin.Set(deep, "V", "bottom");
    });
    EXPECT_EQ(written, saved);
}

TEST_F(XmlStreamWriterTest, RefusesWhatCannotBeWrittenInOrder) {
    const std::vector<
        std::pair<const char*, std::function<void(CXmlStreamWriter&, CXmlStreamWriter::Element)>>>
        cases = {
            {"an attribute after a child",
             [](CXmlStreamWriter& out, CXmlStreamWriter::Element root) {
                 out.AddElement("CHILD", root);
                 out.SetAttribute(root, "SIZE", "1");
             }},
            {"a child of a closed element",
             [](CXmlStreamWriter& out, CXmlStreamWriter::Element root) {
                 const auto first = out.AddElement("FIRST", root);
                 // A sibling closes FIRST, so LATE below has no open parent to go into.
                 out.AddElement("SECOND", root);
                 out.AddElement("LATE", first);
             }},
            {"nesting past the parser's limit",
             [](CXmlStreamWriter& out, CXmlStreamWriter::Element root) {
                 // FILE is already open, so this many more elements reach a depth of
                 // XML_NESTING_LIMIT + 1.
                 for (unsigned i = 0; i < TSLY::Platform::XML_NESTING_LIMIT; ++i)
                     root = out.AddElement("D", root);
             }},
        };
    for (const auto& [name, build] : cases) {
        std::string written;
        CXmlStreamWriter out([&written](std::string_view piece) {
            written.append(piece);
            return true;
        });
        // The builders ignore what the calls return; a refusal midway has to be remembered until
        // Finish and Error report it.
        build(out, out.Begin("FILE"));
        EXPECT_FALSE(out.Finish()) << name;
        EXPECT_FALSE(out.Error().empty()) << name;
    }
    // A sink that refuses stops the writing.
    CXmlStreamWriter refused([](std::string_view) { return false; });
    refused.Begin("FILE");
    EXPECT_FALSE(refused.Finish());
}

} // namespace
