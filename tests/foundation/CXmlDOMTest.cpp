/*
 * Drives the XML document wrapper with files and buffers in a temporary folder and checks what it
 * reads, refuses, writes and logs. The helpers of the fixture bring a text in as an outside file,
 * as a file of the installation or as a clipboard payload, and of these only the installation file
 * may declare a document type. Many tests save a document and load it into a second wrapper,
 * because what is written has to be readable again. Refusals are told apart by the reasons in the
 * log or in GetSaveError, so the log must be open before a document is loaded.
 */
#include "foundation/CXmlDOM.h"
#include "foundation/CBriselLog.h"
#include "platform/DocumentLimits.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "platform/XmlText.h"
#include "support/HostileXml.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace TSLY::Services::XMLManager;
using TSLY::Platform::XML_NESTING_LIMIT;
using TSLY::Test::EntityBombXml;
using TSLY::Test::NestedXml;
using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

// Gives each test an empty folder and a log inside it. The log is an ordinary file there, so a
// test that lists the folder has to allow for test.log beside its own documents.
class XmlDomTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open(logFile(), false);
    }
    void TearDown() override { TSLY::Test::ResetServices(); }

    std::string logFile() const { return (dir / "test.log").string(); }
    std::string LogText() const { return ReadFile(logFile()); }
    // Used between the cases of one test. They search the log for a reason, and an entry left by
    // the case before could satisfy the search in place of the current one.
    void ResetLog() {
        CBriselLog::Destroy();
        CBriselLog::GetInstance()->Open(logFile(), false);
    }
    std::unique_ptr<IXmlDOM> LoadText(const std::string& name, const std::string& text,
                                      bool validate = false) {
        // The wrapper is returned whether or not the load worked, so callers have to look at
        // HasError. PLACEHOLDER is only the name of the root that a failed load leaves behind; a
        // document that loads brings its own.
        WriteFile(dir / name, text);
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        dom->Load((dir / name).string(), "PLACEHOLDER", validate);
        return dom;
    }
    // A file of the installation under dir/inst.
    std::unique_ptr<IXmlDOM> LoadInstallationText(const std::string& name, const std::string& text,
                                                  bool validate = false) {
        WriteFile(dir / "inst" / name, text);
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        // Has to be set before Load, since the folder decides which rules the parse follows: a
        // file inside it may declare a document type and read grammars from there.
        dom->SetInstallationFolder((dir / "inst").string() + "/");
        dom->Load((dir / "inst" / name).string(), "PLACEHOLDER", validate);
        return dom;
    }
    // An empty document with a root, which is what ImportElementFromBuffer needs as the owner of
    // the elements it creates. Nothing is written to clip.xml until a test calls Save.
    std::unique_ptr<IXmlDOM> Clipboard() {
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        dom->CreateDocument((dir / "clip.xml").string(), "Core", "CLIPBOARD_DATA");
        return dom;
    }

    // Declared before dir, so it is destroyed last. The wrappers are locals of the test bodies and
    // are gone before any member of the fixture, so no document outlives Xerces.
    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

TEST_F(XmlDomTest, MissingFileLeavesEmptyDocumentThatAnswersNothing) {
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    dom->Load((dir / "absent.xml").string(), "TSLY_INI", true);
    EXPECT_TRUE(dom->HasError());
    ASSERT_NE(dom->GetDocument(), nullptr);
    // The root of the empty document takes the name passed to Load. Callers can therefore use
    // GetRoot after a failed load, although lookups find nothing.
    EXPECT_EQ(TSLY::Platform::ToUtf8(dom->GetRoot()->getTagName()), "TSLY_INI");
    EXPECT_FALSE(dom->Parse(true));
    EXPECT_EQ(dom->GetNode("KEY"), nullptr);
    EXPECT_EQ(dom->GetNodes("KEY"), nullptr);
    EXPECT_FALSE(dom->Save(true));
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.xml"));
    const std::string log = LogText();
    EXPECT_NE(log.find("Fatal Error: CXmlDOM "), std::string::npos) << log;
    EXPECT_NE(log.find("Warning: CXmlDOM::GetNode cannot get node = KEY"), std::string::npos);
    EXPECT_NE(log.find("Warning: CXmlDOM::GetNodes cannot get nodes = KEY"), std::string::npos);
}

TEST_F(XmlDomTest, LookupsSearchDescendantsInDocumentOrder) {
    auto dom = LoadText("a.xml", "<A><B V='1'><A V='inner'/></B><C><A V='deeper-later'/></C><D/>text</A>");
    ASSERT_FALSE(dom->HasError());
    // The root itself is never answered, even when its name is asked for.
    DOMElement* a = dom->GetNode("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dom->GetAttribute(a, "V"), "inner");
    // The count is 2, one A below B and one below C; the root A is left out.
    EXPECT_EQ(dom->GetNodes("A")->getLength(), 2u);
    EXPECT_EQ(dom->GetNodes(dom->GetRoot(), "")->getLength(), 4u); // all children, text included
    EXPECT_EQ(dom->GetNode("missing"), nullptr);
    EXPECT_EQ(dom->GetNodeValue("B"), "");
    EXPECT_EQ(dom->GetAttribute(nullptr, "V"), "");
    EXPECT_TRUE(dom->HasAttribute(dom->GetNode("B"), "V"));
    EXPECT_FALSE(dom->HasAttribute(dom->GetNode("D"), "V"));
    // A path is followed from parent to child, one name for each level. C.A skips the A inside B
    // and gives the second A of the document, while C.B finds nothing although a B exists
    // elsewhere.
    EXPECT_EQ(dom->GetNodeByPath("C.A"), dom->GetNodes("A")->item(1));
    EXPECT_EQ(dom->GetNodeByPath(std::vector<std::string>{"B", "A"}), a);
    EXPECT_EQ(dom->GetNodeByPath("C.B"), nullptr);
    EXPECT_EQ(LogText().find("Warning"), std::string::npos); // plain misses are not logged
}

TEST_F(XmlDomTest, GetNextChildWalksEveryChildNode) {
    auto dom = LoadText("c.xml", "<R><P><X/> <Y/></P></R>");
    DOMNode* p = dom->GetNode("P");
    int index = 0, type = -5;
    std::string name;
    std::vector<std::pair<std::string, int>> seen;
    std::vector<int> indexes;
    // The index goes in as the position to read and comes back as the next one, or as -1 after the
    // last child. The three children of P, with the blank between the elements as a text node,
    // give 1, 2 and -1.
    while (index != -1) {
        DOMNode* n = dom->GetNextChild(p, index, type, name);
        ASSERT_NE(n, nullptr);
        seen.emplace_back(name, type);
        indexes.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"X", 1}, {"#text", 3}, {"Y", 1}}));
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, -1}));
    // P has children 0 to 2, so 3 lies past the end. The call then clears type and name as well,
    // and the -1 would end a loop like the one above.
    index = 3;
    EXPECT_EQ(dom->GetNextChild(p, index, type, name), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(name, "");
    index = 0;
    EXPECT_EQ(dom->GetNextChild(nullptr, index, type, name), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(XmlDomTest, GetTextGivesTheFirstPlainText) {
    // Only the first text node counts: M stops at the element b, and in N the CDATA section is
    // passed over although it comes first.
    auto dom = LoadText("t.xml", "<R><M>first<b/>second</M><N><![CDATA[cdata]]>plain</N><E/></R>");
    EXPECT_EQ(dom->GetText(dom->GetNode("M")), "first");
    EXPECT_EQ(dom->GetText(dom->GetNode("N")), "plain");
    EXPECT_EQ(dom->GetText(dom->GetNode("E")), "");
}

TEST_F(XmlDomTest, SaveWritesPrettyCrLfDocumentAndKeepsItStable) {
    auto dom = LoadText("s.xml", "<SETTINGS><INI_INFO FILE_NAME='x'/><K V='1'><C V='2'/></K></SETTINGS>");
    dom->SetAttribute(dom->GetNode("K"), "V", "changed");
    dom->AddElementWithAttribute("NEW", "V", "n", dom->GetRoot());
    ASSERT_TRUE(dom->Save(true));
    const std::string first = ReadFile(dir / "s.xml");
    // A search from the end that may start only at position 0 asks whether the text begins with
    // the declaration.
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << first;
    EXPECT_NE(first.find("\r\n<SETTINGS>\r\n  <INI_INFO FILE_NAME=\"x\"/>\r\n  <K V=\"changed\">\r\n"
                         "    <C V=\"2\"/>\r\n  </K>\r\n  <NEW V=\"n\"/>\r\n</SETTINGS>"),
              std::string::npos)
        << first;
    // Reads the file byte by byte because a search for CR LF alone would not reveal a line that
    // ends without the carriage return.
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] == '\n') {
            ASSERT_TRUE(i > 0 && first[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) // no temporary copy left
        EXPECT_TRUE(entry.path().filename() == "s.xml" || entry.path().filename() == "test.log")
            << entry.path();

    // Loading and saving again gives the same bytes: the indentation does not pile up.
    std::unique_ptr<IXmlDOM> again(CXmlDOM::Create());
    again->Load((dir / "s.xml").string(), "TSLY_INI", true);
    ASSERT_FALSE(again->HasError());
    ASSERT_TRUE(again->Save(true));
    EXPECT_EQ(ReadFile(dir / "s.xml"), first);

    // Without the pretty form the indentation is dropped, even though this document was loaded
    // from an indented file.
    ASSERT_TRUE(again->Save(false));
    EXPECT_EQ(ReadFile(dir / "s.xml").find("\r\n  <"), std::string::npos);
}

TEST_F(XmlDomTest, CreatedDocumentSavesWithItsRoot) {
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    ASSERT_TRUE(dom->CreateDocument((dir / "new.xml").string(), "Core", "FILE"));
    DOMElement* info = dom->AddElement("VERSION_INFO", dom->GetRoot());
    dom->AddElementWithAttribute("VERSION", "V", "3", info);
    dom->AddElementWithAttribute("OTHER", "V", "4", info);
    EXPECT_EQ(dom->ToString(info), "<VERSION_INFO><VERSION V=\"3\"/><OTHER V=\"4\"/></VERSION_INFO>");
    // Removes what is below the element but keeps the element itself, which is then written in the
    // short form.
    dom->RemoveChildren(info);
    EXPECT_EQ(dom->ToString(info), "<VERSION_INFO/>");
    EXPECT_EQ(dom->ToString(nullptr), "");
    ASSERT_TRUE(dom->Save(true));
    EXPECT_NE(ReadFile(dir / "new.xml").find("<FILE>\r\n  <VERSION_INFO/>\r\n</FILE>"), std::string::npos);
}

TEST_F(XmlDomTest, LongNamesAndValuesAreKeptWhole) {
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    const std::string dirName = (dir / std::string(200, 'd')).string();
    std::filesystem::create_directories(dirName);
    std::string longPath = dirName;
    // Each folder name has 200 characters, below the usual limit of 255 for one name, so only the
    // path as a whole grows long. A step adds 201 characters until there are at least 2100.
    while (longPath.size() < 2100)
        longPath += "/" + std::string(200, 'e');
    std::filesystem::create_directories(longPath);
    ASSERT_TRUE(dom->CreateDocument(longPath + "/f.xml", "Core", "R"));
    const std::string value(5000, 'v');
    const std::string name(2100, 'n');
    dom->SetAttribute(dom->GetRoot(), name, value);
    EXPECT_EQ(dom->GetAttribute(dom->GetRoot(), name), value);
    ASSERT_TRUE(dom->Save(false));
    auto back = std::unique_ptr<IXmlDOM>(CXmlDOM::Create());
    back->Load(longPath + "/f.xml", "R", false);
    ASSERT_FALSE(back->HasError());
    EXPECT_EQ(back->GetAttribute(back->GetRoot(), name), value);
}

// Whatever text a value or an element's text is given, the saved file and the payload read back,
// with the text as XML carries it.
TEST_F(XmlDomTest, AnyTextIsWrittenSoThatFileAndPayloadReadBack) {
    // Vertical tab and form feed become line feeds. Characters that XML cannot carry vanish, as do
    // NUL, U+FFFF and a lone lead byte, so "end" and "cut" end up with the two blanks that stood
    // around them. The length 12 is given because the literal holds a NUL, at which the string
    // would otherwise end.
    const struct {
        std::string given;
        std::string read;
    } texts[] = {
        {"line\vbreak\fpage", "line\nbreak\npage"},
        {std::string("nul\0and\x01\x1b[1m", 12), "nuland[1m"},
        {"end\xEF\xBF\xBF \xC3 cut", "end  cut"},
        {"a & b < \"c\" \t\r\n \xC3\xA9", "a & b < \"c\" \t\r\n \xC3\xA9"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text.given));
        const std::string path = (dir / "written.xml").string();
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        ASSERT_TRUE(dom->CreateDocument(path, "Core", "TABLE"));
        // The same text goes into an attribute and into element content, since the two are escaped
        // by different rules: a tab or line feed in an attribute has to be written as a character
        // reference, or the reader turns it into a blank.
        DOMElement* row = dom->AddElementWithAttribute("ROW", "desc", text.given, dom->GetRoot());
        dom->AppendText(dom->AddElement("pn", row), text.given);
        ASSERT_TRUE(dom->Save(true)) << dom->GetSaveError();
        std::unique_ptr<IXmlDOM> back(CXmlDOM::Create());
        back->Load(path, "TABLE", false);
        ASSERT_FALSE(back->HasError());
        EXPECT_EQ(back->GetAttribute(back->GetNode("ROW"), "desc"), text.read);
        EXPECT_EQ(back->GetText(back->GetNode("pn")), text.read);

        std::unique_ptr<IXmlDOM> clipboard = Clipboard();
        // The payload takes the other way out, through ToString and back through a buffer, and has
        // to give the same text as the file.
        DOMElement* pasted = clipboard->ImportElementFromBuffer(dom->ToString(dom->GetRoot()));
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(clipboard->GetAttribute(static_cast<DOMElement*>(pasted->getFirstChild()), "desc"),
                  text.read);
    }
}

// A text no reader would take is not written: the save names it and the file stays as it was.
// Neither is a copy the reader would refuse for any other reason.
TEST_F(XmlDomTest, WhatWouldNotReadBackLeavesTheFileAsItWas) {
    const std::string path = (dir / "kept.xml").string();
    WriteFile(path, "<TABLE/>");
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    // CreateDocument only notes the path; the file that already exists there is not touched before
    // a save succeeds.
    ASSERT_TRUE(dom->CreateDocument(path, "Core", "TABLE"));
    // The seven characters of "pasted " come on top of the full limit, so the value is too long,
    // and its beginning is what the error has to quote.
    dom->SetAttribute(dom->AddElement("ROW", dom->GetRoot()), "desc",
                      "pasted " + std::string(TSLY::Platform::MAX_TEXT_BYTES, 'p'));
    EXPECT_FALSE(dom->Save(true));
    EXPECT_EQ(dom->GetSaveError().rfind("the text \"pasted ppp", 0), 0u) << dom->GetSaveError().substr(0, 80);
    EXPECT_NE(dom->GetSaveError().find("in ROW is longer than 16 MB"), std::string::npos);
    // ToString is held to the same rule as Save and gives an empty payload instead of one that
    // could not be read back.
    EXPECT_EQ(dom->ToString(dom->GetRoot()), "");
    EXPECT_EQ(ReadFile(path), "<TABLE/>");

    // More attributes on one element than the reader takes.
    std::unique_ptr<IXmlDOM> wide(CXmlDOM::Create());
    ASSERT_TRUE(wide->CreateDocument(path, "Core", "TABLE"));
    DOMElement* row = wide->AddElement("ROW", wide->GetRoot());
    // Counts up to and including the limit, which makes one attribute more than the reader
    // accepts. Each value is short, so the number alone causes the refusal.
    for (std::size_t i = 0; i <= TSLY::Platform::MAX_ATTRIBUTES; ++i)
        wide->SetAttribute(row, "a" + std::to_string(i), "v");
    EXPECT_FALSE(wide->Save(true));
    EXPECT_NE(wide->GetSaveError().find("more than 1000 attributes"), std::string::npos)
        << wide->GetSaveError();
    EXPECT_EQ(ReadFile(path), "<TABLE/>");
    for (const auto& entry : std::filesystem::directory_iterator(dir / ""))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A value and a text that take the most the reader holds are written, and read back by the
// check of the new copy; one more character is refused by name before anything is written.
TEST_F(XmlDomTest, TheWritersBoundIsTheReadersCount) {
    using TSLY::Platform::MaxWrittenCharacters;
    using TSLY::Platform::ReadCharacters;
    using TSLY::Platform::TextPlace;
    // Every kind of character that is written as it is, or as an escape, or is two units.
    const std::string mix = "&<\"\t\n\r>'\xc3\xa9\xf0\x9f\x98\x80x";
    // Builds a text that uses up the bound exactly. Whole copies of the mix are added as often as
    // its cost fits, and the rest is filled with x, which costs one. With a bound of 100 and a
    // cost of 30, for instance, that would be three copies and ten x.
    const auto longest = [&mix](TextPlace place) {
        const std::size_t most = MaxWrittenCharacters(place);
        const std::size_t each = ReadCharacters(mix, place);
        std::string text;
        for (std::size_t i = 0; i < most / each; ++i)
            text += mix;
        return text.append(most % each, 'x');
    };
    const std::string path = (dir / "longest.xml").string();
    WriteFile(path, "<TABLE/>");
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    ASSERT_TRUE(dom->CreateDocument(path, "Core", "TABLE"));
    DOMElement* row = dom->AddElement("ROW", dom->GetRoot());
    dom->SetAttribute(row, "desc", longest(TextPlace::Value));
    dom->AppendText(dom->AddElement("NOTE", row), longest(TextPlace::Content));
    ASSERT_TRUE(dom->Save(true)) << dom->GetSaveError();
    // What is on disk stays: a save replaces the file by a new one, of a new time.
    const auto written = std::filesystem::last_write_time(path);

    // Value and content are tried in turn, as the bound is asked for by place. In each round only
    // the one text is too long, by the single x added to it.
    for (const TextPlace place : {TextPlace::Value, TextPlace::Content}) {
        std::unique_ptr<IXmlDOM> over(CXmlDOM::Create());
        ASSERT_TRUE(over->CreateDocument(path, "Core", "TABLE"));
        DOMElement* element = over->AddElement("ROW", over->GetRoot());
        if (place == TextPlace::Value)
            over->SetAttribute(element, "desc", longest(place) + "x");
        else
            over->AppendText(element, longest(place) + "x");
        EXPECT_FALSE(over->Save(true));
        EXPECT_NE(over->GetSaveError().find("...\" in ROW is longer than 16 MB"), std::string::npos)
            << over->GetSaveError().substr(0, 80);
        EXPECT_EQ(std::filesystem::last_write_time(path), written);
    }
}

// Every writer checks its new copy from the file, as the load reads a file, and for the load's
// reasons: nothing of the copy is held whole.
TEST_F(XmlDomTest, ANewCopyIsCheckedFromItsFileForTheLoadsReasons) {
    using TSLY::Platform::MAX_TEXT_BYTES;
    WriteFile(dir / "prices.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='CUSTOM_PRICES'>"
              "<xs:complexType><xs:sequence><xs:element name='P' minOccurs='0' maxOccurs='unbounded'/>"
              "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    WriteFile(dir / "good.xml", "<CUSTOM_PRICES><P desc=\"a &amp; b\"/></CUSTOM_PRICES>\r\n");
    WriteFile(dir / "invalid.xml", "<CUSTOM_PRICES><Q/></CUSTOM_PRICES>");
    WriteFile(dir / "cut.xml", "<CUSTOM_PRICES><P desc=\"a");
    WriteFile(dir / "long.xml", "<P desc=\"" + std::string(MAX_TEXT_BYTES + 1, 'x') + "\"/>");
    WriteFile(dir / "huge.xml", "<");
    // The file is extended to 1 GiB without writing its content, which is enough to pass the limit
    // of 256 MB. The reason expected below names the size and not the broken markup, so the size
    // is checked first.
    std::filesystem::resize_file(dir / "huge.xml", std::uint64_t{1} << 30);
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The check has to find out that it is no regular file without getting stuck on it.
    ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0644), 0);
    struct Case {
        const char* file;
        bool grammar;
        const char* why;
    };
    // An empty reason means that the file can be read. The same invalid.xml passes without a
    // grammar and fails with one, so it is the schema that refuses it and not the markup.
    const Case cases[] = {
        {"good.xml", true, ""},
        {"invalid.xml", false, ""},
        {"invalid.xml", true, "it does not follow its grammar"},
        {"cut.xml", false, "it is not well-formed XML"},
        {"long.xml", false, "it holds a text longer than 16 MB"},
        {"huge.xml", false, "the file is larger than 256 MB"},
        {"fifo.xml", false, "not a regular file"},
        {"missing.xml", false, "No such file or directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CXmlDOM::WhyUnreadable((dir / c.file).string(), c.grammar ? (dir / "prices.xsd").string() : ""),
            c.why)
            << c.file << (c.grammar ? " with its grammar" : "");
}

TEST_F(XmlDomTest, BufferIsReadAsUtf8AndImportedUnattached) {
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    ASSERT_TRUE(dom->CreateDocument((dir / "clip.xml").string(), "Core", "CLIPBOARD_DATA"));
    // Whatever the declaration says, the bytes are UTF-8, as ToString writes them.
    const std::string text = "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x84\xA2 \xE2\x82\xAC \xC2\x80 \xF0\x9F\x96\xA5";
    // The declaration names another encoding on purpose. If it were followed, the two bytes of the
    // accented letter would be read as two characters and the comparison below would fail.
    const std::string buffer =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><COMPONENT DESC=\"" + text + "\"><X/></COMPONENT>";
    DOMElement* element = dom->ImportElementFromBuffer(buffer);
    ASSERT_NE(element, nullptr);
    // The element belongs to the document but has no parent yet; the caller decides where to
    // append it, and until then no lookup from the root finds it.
    EXPECT_EQ(element->getParentNode(), nullptr);
    EXPECT_EQ(dom->GetAttribute(element, "DESC"), text);
    dom->AppendChild(element, dom->GetRoot());
    EXPECT_EQ(dom->GetNode("X")->getParentNode(), element);
    // An empty buffer gives null without marking the wrapper as failed, unlike a buffer that does
    // not parse.
    EXPECT_EQ(dom->ImportElementFromBuffer(""), nullptr);
    EXPECT_FALSE(dom->HasError());
    // A byte that is no UTF-8 is no payload this program wrote.
    EXPECT_EQ(dom->ImportElementFromBuffer("<COMPONENT DESC=\"Caf\xE9\"/>"), nullptr);
}

TEST_F(XmlDomTest, BufferThatFailsToParseGivesNothing) {
    // The buffers fail for different reasons: tags that do not match, an attribute given twice, no
    // markup at all and a second root. Each gets a wrapper of its own, because the error state
    // stays once it is set.
    for (const std::string buffer : {"<A><B></A>", "<A x='1' x='2'/>", "not xml at all", "<A/><B/>"}) {
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        ASSERT_TRUE(dom->CreateDocument((dir / "clip.xml").string(), "Core", "R"));
        EXPECT_EQ(dom->ImportElementFromBuffer(buffer), nullptr) << buffer;
        EXPECT_TRUE(dom->HasError()) << buffer;
        // Once failed, the wrapper imports nothing more.
        EXPECT_EQ(dom->ImportElementFromBuffer("<A/>"), nullptr);
    }
    EXPECT_NE(LogText().find(
                  "Fatal Error: IXMLPersistent::ImportElementFromBuffer. Couldn't parse element buffered"),
              std::string::npos);
}

TEST_F(XmlDomTest, OutsideInputReadsNoExternalEntityOrDtd) {
    WriteFile(dir / "secret.txt", "SECRET");
    // The secret file exists and can be read, so its text missing from the log shows that the
    // entity was not followed, not that there was nothing to find.
    const std::string secret = (dir / "secret.txt").string();
    // A file that does not belong to the installation may declare no document type at all.
    auto dom = LoadText("in.xml", "<!DOCTYPE R [<!ENTITY e SYSTEM \"file://" + secret +
                                      "\">]><R><A>&e;</A><B>x</B></R>");
    EXPECT_TRUE(dom->HasError());
    EXPECT_EQ(dom->GetNode("A"), nullptr);
    EXPECT_NE(LogText().find("Fatal Error: CXmlDOM refused: it declares a document type"), std::string::npos)
        << LogText();

    EXPECT_EQ(Clipboard()->ImportElementFromBuffer("<!DOCTYPE A [<!ENTITY e SYSTEM \"" + secret +
                                                   "\">]><A>&e;</A>"),
              nullptr);
    EXPECT_EQ(LogText().find("SECRET"), std::string::npos);

    // Remote grammars are never fetched, not even for a validating parse.
    ResetLog();
    // The log names the document type and not the address, which shows that the refusal came at
    // the declaration and not from an attempt to fetch that failed.
    EXPECT_TRUE(LoadText("r.xml", "<!DOCTYPE R SYSTEM \"http://127.0.0.1:9/x.dtd\"><R/>", true)->HasError());
    EXPECT_NE(LogText().find("refused: it declares a document type"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("127.0.0.1"), std::string::npos) << LogText();
}

TEST_F(XmlDomTest, InstallationFileResolvesGrammarsOnlyInsideTheInstallation) {
    std::filesystem::create_directories(dir / "inst" / "Settings");
    // Requires V on A, so that leaving the attribute out, as the second document does, fails only
    // if this grammar was really read.
    WriteFile(dir / "inst" / "Settings" / "s.dtd",
              "<!ELEMENT R (A)><!ELEMENT A (#PCDATA)><!ATTLIST A V CDATA #REQUIRED>");
    WriteFile(dir / "elsewhere.dtd", "<!ELEMENT R ANY>");
    WriteFile(dir / "secret.txt", "SECRET");
    const std::string inst = (dir / "inst").string() + "/";

    auto load = [&](const std::string& text) {
        WriteFile(dir / "inst" / "Settings" / "doc.xml", text);
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        dom->SetInstallationFolder(inst);
        dom->Load((dir / "inst" / "Settings" / "doc.xml").string(), "TSLY_INI", true);
        return dom;
    };
    EXPECT_FALSE(load("<!DOCTYPE R SYSTEM \"s.dtd\"><R><A V='1'/></R>")->HasError());
    EXPECT_TRUE(load("<!DOCTYPE R SYSTEM \"s.dtd\"><R><A/></R>")->HasError()); // validated against it
    // From inst/Settings the path climbs two levels to a grammar that exists there and would
    // accept the document. The refusal is therefore due to the place and not to a missing file or
    // a failed validation.
    EXPECT_TRUE(load("<!DOCTYPE R SYSTEM \"../../elsewhere.dtd\"><R><A V='1'/></R>")->HasError());
    EXPECT_NE(LogText().find("refused to read the external resource ../../elsewhere.dtd"), std::string::npos);

    // An external entity of an installation file is read only from the installation too.
    auto dom = load("<!DOCTYPE R SYSTEM \"s.dtd\" [<!ENTITY e SYSTEM \"file://" +
                    (dir / "secret.txt").string() + "\">]><R><A V='1'>&e;</A></R>");
    // The refused entity contributes nothing, so the element is left without text.
    EXPECT_EQ(dom->GetText(dom->GetNode("A")), "");
    EXPECT_NE(LogText().find("refused to read the external resource file://" + (dir / "secret.txt").string()),
              std::string::npos);
}

TEST_F(XmlDomTest, InstallationEntitiesAreExpandedIntoTheDocument) {
    // The entity is decoded in two steps. In the declaration &#38; becomes an ampersand, which
    // leaves "General &amp; Co" as its value; where &v; is used that is parsed again and gives
    // "General & Co".
    auto dom = LoadInstallationText("e.xml", "<!DOCTYPE R [<!ENTITY v \"General &#38;amp; Co\">]>"
                                             "<R><A V=\"&v;\">&v; text</A></R>");
    ASSERT_FALSE(dom->HasError());
    EXPECT_EQ(dom->GetText(dom->GetNode("A")), "General & Co text");
    EXPECT_EQ(dom->GetAttribute(dom->GetNode("A"), "V"), "General & Co");
    // The saved copy carries no reference to a declaration it does not have.
    ASSERT_TRUE(dom->Save(true));
    EXPECT_EQ(ReadFile(dir / "inst" / "e.xml").find("&v;"), std::string::npos);
    std::unique_ptr<IXmlDOM> again(CXmlDOM::Create());
    again->Load((dir / "inst" / "e.xml").string(), "R", false);
    ASSERT_FALSE(again->HasError());
    EXPECT_EQ(again->GetText(again->GetNode("A")), "General & Co text");
}

// One way a document comes in; refuses reads it and tells whether it was refused.
struct Intake {
    const char* name;
    std::function<bool(const std::string&)> refuses;
};

TEST_F(XmlDomTest, EntityBombsEndAtTheDeclarationOrAtTheExpansionLimit) {
    const std::string bomb = EntityBombXml(40);
    // Outside files and buffers are stopped at the declaration, before an entity can be used.
    // Installation files may declare entities, so for them the limit on the number of expansions
    // has to end the parse.
    const std::vector<std::pair<Intake, std::string>> cases = {
        {{"outside file", [&](const std::string& t) { return LoadText("bomb.xml", t)->HasError(); }},
         "refused: it declares a document type"},
        {{"buffer", [&](const std::string& t) { return Clipboard()->ImportElementFromBuffer(t) == nullptr; }},
         "refused: it declares a document type"},
        {{"installation file",
          [&](const std::string& t) { return LoadInstallationText("bomb.xml", t)->HasError(); }},
         "more than '" + std::to_string(TSLY::Platform::XML_ENTITY_EXPANSION_LIMIT) + "' entity expansions"},
    };
    for (const auto& [intake, reason] : cases) {
        ResetLog();
        EXPECT_TRUE(intake.refuses(bomb)) << intake.name;
        const std::string log = LogText();
        EXPECT_NE(log.find("Fatal Error: CXmlDOM "), std::string::npos) << intake.name;
        EXPECT_NE(log.find(reason), std::string::npos) << intake.name << "\n" << log;
    }
}

TEST_F(XmlDomTest, DeepNestingIsRefusedWhereverTheDocumentComesFrom) {
    const std::string deep = NestedXml(100000);
    const std::vector<Intake> intakes = {
        {"outside file", [&](const std::string& t) { return LoadText("deep.xml", t)->HasError(); }},
        {"buffer", [&](const std::string& t) { return Clipboard()->ImportElementFromBuffer(t) == nullptr; }},
        {"installation file",
         [&](const std::string& t) { return LoadInstallationText("deep.xml", t)->HasError(); }},
    };
    for (const auto& intake : intakes) {
        ResetLog();
        EXPECT_TRUE(intake.refuses(deep)) << intake.name;
        // All three ways have to give the same reason with a position. Only the start of the
        // column is compared, since its number is not part of what is checked.
        EXPECT_NE(LogText().find("Fatal Error: CXmlDOM refused: elements nested deeper than " +
                                 std::to_string(XML_NESTING_LIMIT) + " levels, line=1, column="),
                  std::string::npos)
            << intake.name << "\n"
            << LogText();
    }
}

TEST_F(XmlDomTest, NestingUpToTheLimitIsReadAndWrittenAndNothingDeeper) {
    const int limit = static_cast<int>(XML_NESTING_LIMIT);
    EXPECT_TRUE(LoadText("over.xml", NestedXml(limit + 1))->HasError());

    // A branch that ends in text comes first, so that the depth is counted across it.
    auto dom = LoadText("limit.xml", "<r><p>text</p>" + NestedXml(limit - 1) + "</r>");
    ASSERT_FALSE(dom->HasError());
    ASSERT_TRUE(dom->Save(false)) << dom->GetSaveError();
    const std::string saved = ReadFile(dir / "limit.xml");
    std::unique_ptr<IXmlDOM> again(CXmlDOM::Create());
    again->Load((dir / "limit.xml").string(), "R", false);
    ASSERT_FALSE(again->HasError());
    EXPECT_EQ(again->GetNodes("a")->getLength(), XML_NESTING_LIMIT - 1);
    EXPECT_EQ(again->GetText(again->GetNode("p")), "text");

    // One level more, built in memory, is not written: it could not be read back.
    xercesc::DOMNodeList* all = dom->GetNodes("a");
    // The last a in document order is the innermost one, so a child below it lies one level past
    // the limit.
    dom->AddElement("a", all->item(all->getLength() - 1));
    EXPECT_FALSE(dom->Save(false));
    EXPECT_EQ(ReadFile(dir / "limit.xml"), saved);
    EXPECT_NE(LogText().find("CXmlDOM::Save cannot write " + (dir / "limit.xml").string() +
                             ": elements nested deeper than"),
              std::string::npos);
}

TEST_F(XmlDomTest, PrettySaveGrowsInProportionToTheDepth) {
    auto saved = [&](int depth) {
        auto dom = LoadText("deep.xml", NestedXml(depth, "<b V='1'/>"));
        EXPECT_TRUE(dom->Save(true)) << depth;
        return ReadFile(dir / "deep.xml");
    };
    const std::string half = saved(1000);
    const std::string full = saved(2000);
    // Two blanks for each level, before both the opening and the closing tag, would add up to
    // about 2 * 2000 * 2000 bytes, or 8 million. The bound of 600,000 can be met only if the
    // indentation stops growing at some depth.
    EXPECT_LT(full.size(), 2000u * 300u);
    // Twice the depth may give at most 2.1 times the size; indentation that grew with each level
    // would bring it close to four times.
    EXPECT_LT(full.size(), half.size() * 21 / 10);
    // The top of the document is indented as always.
    EXPECT_EQ(full.find("?>\r\n<a>\r\n  <a>\r\n    <a>\r\n"), full.find("?>")) << full.substr(0, 200);

    // Read back and saved again: the same bytes, the deep lines included.
    std::unique_ptr<IXmlDOM> again(CXmlDOM::Create());
    again->Load((dir / "deep.xml").string(), "R", false);
    ASSERT_FALSE(again->HasError());
    ASSERT_TRUE(again->Save(true));
    EXPECT_EQ(ReadFile(dir / "deep.xml"), full);
}

TEST_F(XmlDomTest, ImportedBufferIsRefusedOrSavesAndReadsBackTheSame) {
    struct Case {
        std::string buffer;
        bool imported;
    };
    // The refused buffers declare a document type, use an entity or a prefix nobody declared, or
    // have a name with two colons. In the accepted ones each prefix is bound inside the buffer
    // itself, so the element stays readable when it is saved under another root.
    const std::vector<Case> cases = {
        {"<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>", false},
        {"<A>&undeclared;</A>", false},
        {"<p:A/>", false},
        {"<A p:x=\"1\"/>", false},
        {"<A><p:B/></A>", false},
        {"<a:b:c/>", false},
        {"<A xmlns:p=\"urn:p\"><p:B p:x=\"1\">t</p:B><C/></A>", true},
        {"<A><B xmlns=\"urn:d\"><C/></B><D/></A>", true},
        {"<A>&amp;&#65;&lt;<![CDATA[<x>]]><!--c--></A>", true},
    };
    for (const auto& c : cases) {
        auto dom = Clipboard();
        DOMElement* element = dom->ImportElementFromBuffer(c.buffer);
        if (!c.imported) {
            EXPECT_EQ(element, nullptr) << c.buffer;
            EXPECT_TRUE(dom->HasError()) << c.buffer;
            continue;
        }
        ASSERT_NE(element, nullptr) << c.buffer;
        // Taken before the element is attached, so that the comparison after saving and loading
        // covers the whole way. The clipboard root was empty, which makes the imported element its
        // first child.
        const std::string text = dom->ToString(element);
        dom->AppendChild(element, dom->GetRoot());
        ASSERT_TRUE(dom->Save(false)) << c.buffer;

        std::unique_ptr<IXmlDOM> back(CXmlDOM::Create());
        back->Load((dir / "clip.xml").string(), "X", false);
        ASSERT_FALSE(back->HasError()) << c.buffer << "\n" << ReadFile(dir / "clip.xml");
        EXPECT_EQ(back->ToString(back->GetRoot()->getFirstElementChild()), text) << c.buffer;
    }
}

TEST_F(XmlDomTest, SchemaLocationValidatesOutsideInput) {
    WriteFile(dir / "prices.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='CUSTOM_PRICES'>"
              "<xs:complexType><xs:sequence><xs:element name='P' minOccurs='0' maxOccurs='unbounded'/>"
              "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    // Does the steps one by one instead of calling Load, because the schema has to be set before
    // the parse. CreateDocument supplies the path that Parse then reads.
    auto load = [&](const std::string& text) {
        WriteFile(dir / "import.xml", text);
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        dom->CreateDocument((dir / "import.xml").string(), "Core", "CUSTOM_PRICES");
        dom->SetSchemaLocation((dir / "prices.xsd").string());
        dom->Parse(true);
        return dom;
    };
    // The documents name no schema themselves; the one set by the caller decides, and it allows P
    // but not Q below the root.
    EXPECT_FALSE(load("<CUSTOM_PRICES><P/></CUSTOM_PRICES>")->HasError());
    EXPECT_TRUE(load("<CUSTOM_PRICES><Q/></CUSTOM_PRICES>")->HasError());
}

TEST_F(XmlDomTest, ParserWarningIsLoggedWithoutFailingTheLoad) {
    // Declaring an attribute twice is allowed in XML, where the first declaration counts, so the
    // parser only warns. The text is loaded as an installation file because an outside file would
    // be refused for its document type.
    auto dom = LoadInstallationText("w.xml",
                                    "<!DOCTYPE R [<!ELEMENT R EMPTY><!ATTLIST R V CDATA #IMPLIED>"
                                    "<!ATTLIST R V CDATA #IMPLIED>]><R V='1'/>",
                                    true);
    EXPECT_FALSE(dom->HasError());
    EXPECT_EQ(dom->GetAttribute(dom->GetRoot(), "V"), "1");
    EXPECT_NE(
        LogText().find("Warning: CXmlDOM attribute 'V' has already been declared for element 'R', line=1, "
                       "column="),
        std::string::npos);
}

} // namespace
