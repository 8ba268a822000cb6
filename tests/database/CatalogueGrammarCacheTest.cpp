// A load reads each grammar file once, and still validates every file against the grammar
// file it names: two grammars without a target namespace never stand in for each other.
#include "TableTestEnv.h"
#include "database/CatalogueReader.h"
#include "platform/XercesScope.h"

#include <gtest/gtest.h>

#include <xercesc/sax2/DefaultHandler.hpp>

#include <filesystem>
#include <fstream>

using namespace TSLY::Services::Database;
using TSLY::Test::TableTestEnv;

namespace {

// The tests look only at the outcome of a parse and not at its messages, so short texts with the
// expected placeholders are enough.
const CatalogueParseTexts kTexts{"first failed %s", "problem %s line %d column %d", "sax %s", "xml %s",
                                 "other"};

// A grammar whose root R holds one V of the given type.
std::string Grammar(const std::string& type) {
    // There is no target namespace, and R and V are named alike in each grammar, so only the type
    // of V tells two of them apart: "twelve" conforms to xs:string but not to xs:int.
    return "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
           "<xs:element name=\"R\"><xs:complexType><xs:sequence><xs:element name=\"V\" type=\"" +
           type + "\"/></xs:sequence></xs:complexType></xs:element></xs:schema>\n";
}

std::string Document(const std::string& grammar, const std::string& value) {
    return "<?xml version=\"1.0\"?>\n<!-- a file -->\n<R "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
           "   xsi:noNamespaceSchemaLocation=\"" +
           grammar + "\"><V>" + value + "</V></R>\n";
}

void Put(const std::filesystem::path& file, const std::string& text) {
    // The stream in the next line is a temporary that closes at the end of its statement, so the
    // text is on disk before a parse opens the file. An existing file is overwritten.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

bool Parses(const std::filesystem::path& file) {
    xercesc::DefaultHandler handler;
    // The flag stays false, so the parse is not asked to stop early and a result other than Done
    // comes from the file or its grammar.
    const bool stopped = false;
    return ParseCatalogueFile(file.string(), &handler, stopped, kTexts) == CatalogueParse::Done;
}

} // namespace

TEST(CatalogueGrammarCache, EachFileIsValidatedAgainstTheGrammarFileItNames) {
    TableTestEnv env;
    TSLY::Platform::XercesScope parser;
    const auto root = env.root();
    // The same relative address names a different grammar file in each folder.
    Put(root / "numbers/G.xsd", Grammar("xs:int"));
    // This grammar has the same file name as the one in "numbers" but another type. A cache keyed
    // by the address as written would mix them up: texts/word.xml would fail as a number, or
    // numbers/bad.xml would pass as a text.
    Put(root / "texts/G.xsd", Grammar("xs:string"));
    Put(root / "numbers/good.xml", Document("G.xsd", "12"));
    Put(root / "numbers/bad.xml", Document("G.xsd", "twelve"));
    Put(root / "texts/word.xml", Document("G.xsd", "twelve"));
    // The file lies beside the string grammar but names the one for numbers, so "twelve" has to be
    // refused. The folder of the document alone does not decide.
    Put(root / "texts/byPath.xml", Document("../numbers/G.xsd", "twelve"));
    Put(root / "texts/other.xml", Document("Other.xsd", "12")); // no such grammar file

    // The same answers with the cache as without it, in any order, again and again.
    const std::vector<std::pair<std::string, bool>> cases{
        {"numbers/good.xml", true},  {"texts/word.xml", true},   {"numbers/bad.xml", false},
        {"texts/byPath.xml", false}, {"texts/word.xml", true},   {"numbers/good.xml", true},
        {"texts/other.xml", false},  {"numbers/bad.xml", false}, {"texts/word.xml", true},
    };
    for (const auto& [file, valid] : cases)
        EXPECT_EQ(Parses(root / file), valid) << file << " without the cache";
    // The cache is not handed to Parses; it takes effect by being in scope. Being declared after
    // the parser scope, it is also destroyed before the XML library shuts down.
    const CatalogueGrammarCache cache;
    // The first round fills the cache and the second meets it filled, so a grammar left by one
    // file must not change the answer for another.
    for (int round = 0; round < 2; ++round)
        for (const auto& [file, valid] : cases)
            EXPECT_EQ(Parses(root / file), valid) << file << " with the cache, round " << round;
}

TEST(CatalogueGrammarCache, OnlyAPlainlyNamedGrammarIsTaken) {
    TableTestEnv env;
    const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const struct {
        std::string text;
        std::string named;
    } cases[] = {
        {"<?xml version=\"1.0\"?><!-- c --><?pi x?>\n<R " + xsi +
             " xsi:noNamespaceSchemaLocation='a/G.xsd'/>",
         "a/G.xsd"},
        {"\xEF\xBB\xBF<R xmlns:s=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "s:noNamespaceSchemaLocation=\"G.xsd\">",
         "G.xsd"},
        {"<!DOCTYPE R SYSTEM \"r.dtd\"><R " + xsi + " xsi:noNamespaceSchemaLocation=\"G.xsd\"/>", ""},
        {"<R " + xsi + " xsi:noNamespaceSchemaLocation=\"G.xsd\" xsi:schemaLocation=\"u H.xsd\"/>", ""},
        {"<R xmlns:xsi=\"urn:other\" xsi:noNamespaceSchemaLocation=\"G.xsd\"/>", ""},
        {"<R " + xsi + " xsi:noNamespaceSchemaLocation=\"G&#46;xsd\"/>", ""},
        {"<R " + xsi + " xsi:noNamespaceSchemaLocation=\" G.xsd\"/>", ""},
        {"<R " + xsi + "/>", ""},
        {"<R " + xsi + " xsi:noNamespaceSchemaLocation=\"G.xsd\"", ""}, // the tag never ends
    };
    // An empty expected name means that no grammar is reported. The prefix does not count but its
    // namespace does: "s" bound to the instance namespace is accepted, "xsi" bound to "urn:other"
    // is not. A document type, a second schema address, a character reference (&#46; is a dot) or
    // a leading blank each lead to no name, though the attribute is there.
    for (const auto& c : cases) {
        const auto file = env.root() / "head.xml";
        // One file is overwritten for each case, so the name has to be read from its present
        // content.
        Put(file, c.text);
        EXPECT_EQ(NamedNoNamespaceSchema(file.string()), c.named) << c.text;
    }
}
