// Catalogue files are read within bounds: no entity declarations, few entity expansions and a
// bounded nesting of elements. A file beyond them is refused with its reason in the log; what
// they let in is copied, walked, written back and freed whole.
#include "MiniCatalogue.h"
#include "TableTestEnv.h"
#include "database/CComponentEntry.h"
#include "database/CMenuEntry.h"
#include "database/CTDump.h"
#include "database/CatalogueReader.h"

#include <gtest/gtest.h>

#include <xercesc/util/SecurityManager.hpp>

#include <filesystem>
#include <functional>
#include <thread>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;
using TSLY::Test::Field;
using TSLY::Test::PartRow;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;
using TSLY::Test::WriteMiniCatalogue;

namespace {

// Joins `times` copies of the text. The buffer is reserved in one go because callers ask for
// nearly a thousand copies of a tag, and the DTD case for 40000 fields goes through the builders
// below. A count of zero or less gives an empty string, so `DeepValue(1, ...)` gets no "s" tags at
// all.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A list field "deep" whose definition nests `levels` fields: each holds one subfield "s",
// the innermost is plain text.
std::string DeepDefinition(int levels) {
    // Opening tags are appended and closing tags collected apart, so the fields nest without
    // recursion. For three levels this gives a list "deep0", a list "s1" inside it and a
    // self-closing varchar "s2", followed by two closing tags. The full names carry the level
    // number, while the short names, which the data uses as tags, are "deep" and then "s"
    // throughout.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        const bool inner = i == levels - 1;
        const std::string name = i == 0 ? "deep" : "s";
        open += "<FIELD name=\"" + name + std::to_string(i) + "\" shortName=\"" + name + "\" type=\"" +
                (inner ? "varchar" : "list") + "\"" + (i == 0 ? " optional=\"true\"" : "") +
                (inner ? "/>" : ">");
        // The innermost field closes itself, so a definition of n levels needs n - 1 closing tags.
        if (!inner)
            close = "</FIELD>" + close;
    }
    return open + close;
}

// The value of "deep" with its `levels` elements, the text at the bottom.
std::string DeepValue(int levels, const std::string& text) {
    // The "deep" element counts as the first level, hence `levels - 1` inner elements: three
    // levels give deep, s, s and then the text. The value fits a definition made by
    // `DeepDefinition` with the same number.
    return "<deep>" + Repeat("<s>", levels - 1) + text + Repeat("</s>", levels - 1) + "</deep>";
}

// The key is named after its field, which is why the tests look rows up with
// `FindFirstByKey("gid", ...)`.
const std::string kKey = "<KEY name=\"gid\" keyField=\"gid\" priority=\"primary\"/>";

std::string Ddl(const std::string& fields) {
    return "<DDL type=\"base\">" + Field("gid", "varchar", "") + fields + kKey + "</DDL>";
}

// The text at the bottom of a row's "deep" value, walked down without recursion.
std::string Bottom(const CTXmlBase* row) {
    // A missing row or a row without the field ends in "(none)", so a failed lookup shows up as a
    // readable mismatch and not as a crash. The loop follows the first "s" child at each step,
    // which is enough because `DeepValue` puts one child in each element.
    const CDField* field = row ? row->FindFieldValue("deep") : nullptr;
    while (field && field->GetChildren("s"))
        field = field->GetChildren("s")->front();
    return field ? std::string(field->GetValue()) : "(none)";
}

// Counts the field itself and then the first subfield of each level, in a loop so that the check
// adds no deep call stack of its own. A null field gives 0, which is what a definition that was
// not copied would show.
int Depth(const CTField* field) {
    int depth = 0;
    for (; field; field = field->GetSubfields().empty() ? nullptr : field->GetSubfields().front().get())
        ++depth;
    return depth;
}

// An entity that grows tenfold at each of `levels` levels, used once in a value.
std::string EntityBomb(int levels) {
    // Entity e0 holds ten characters and each later one names its predecessor ten times. With six
    // levels, e5 stands for 10^6 characters, from a declaration of a few hundred bytes. The
    // function only declares the entities; the caller has to place the reference.
    std::string dtd = "<!DOCTYPE TABLE [\n<!ENTITY e0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i < levels; ++i)
        dtd += "<!ENTITY e" + std::to_string(i) + " \"" + Repeat("&e" + std::to_string(i - 1) + ";", 10) +
               "\">\n";
    return dtd + "]>\n";
}

std::string WithDoctype(const std::string& doctype, const std::string& file) {
    // The document type has to follow the XML declaration, so the position skips the two
    // characters of "?>" and the line break after it. The file given must therefore begin with a
    // declaration that ends in exactly one line break character.
    const auto afterDeclaration = file.find("?>") + 3;
    return file.substr(0, afterDeclaration) + doctype + file.substr(afterDeclaration);
}

} // namespace

// Element depths: TABLE 1, DDL or DATA 2, the top FIELD or ROW 3.
TEST(CatalogueLimits, TablesBeyondTheBoundsAreRefusedWithTheirReason) {
    // The expected messages spell out 1000, so changing the constant means changing these texts
    // too.
    const int limit = kMaxCatalogueNesting;
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    const std::string plainRow = "<DATA><ROW><gid>A</gid></ROW></DATA>";
    // Each nesting case puts its deepest element at 1001. A definition of n fields ends at depth 2
    // + n, so limit - 1 gives 1001. A "deep" value starts below ROW at depth 4 and ends at 3 + n,
    // so limit - 2 gives 1001, while its definition of limit - 3 fields stops at 999 and is
    // accepted. With 997 parent rows at depths 3 to 999, the inner ROW is at 1000 and its gid at
    // 1001.
    const std::vector<Case> cases = {
        {"definitions one level too deep", TableText("T", Ddl(DeepDefinition(limit - 1)), plainRow),
         "element [FIELD] is nested deeper than 1000 levels; the file is refused"},
        {"data one level too deep",
         TableText("T", Ddl(DeepDefinition(limit - 3)),
                   "<DATA><ROW><gid>A</gid>" + DeepValue(limit - 2, "x") + "</ROW></DATA>"),
         "element [s] is nested deeper than 1000 levels"},
        {"parent rows one level too deep",
         TableText("T", Ddl(""),
                   "<DATA>" + Repeat("<ROW type=\"parent\">", limit - 3) + "<ROW><gid>A</gid></ROW>" +
                       Repeat("</ROW>", limit - 3) + "</DATA>"),
         "element [gid] is nested deeper than 1000 levels"},
        {"an entity that expands a millionfold",
         WithDoctype(EntityBomb(6), TableText("T", Ddl(""), "<DATA><ROW><gid>&e5;</gid></ROW></DATA>")),
         "document type [TABLE] with declarations of its own refused: catalogue files declare nothing"},
        {"an external entity",
         WithDoctype("<!DOCTYPE TABLE [<!ENTITY secret SYSTEM \"/etc/passwd\">]>\n",
                     TableText("T", Ddl(""), "<DATA><ROW><gid>&secret;</gid></ROW></DATA>")),
         "document type [TABLE] with declarations of its own refused"},
        {"a parameter entity",
         WithDoctype("<!DOCTYPE TABLE [<!ENTITY % p \"\">]>\n", TableText("T", Ddl(""), plainRow)),
         "document type [TABLE] with declarations of its own refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same reason, so each one runs in an environment of its own and
        // looks in that environment's log.
        TableTestEnv env;
        auto table = std::make_unique<CTXmlDb>();
        EXPECT_FALSE(table->LoadDbFile(env.Write("T.xml", c.file)));
        // Only the start of the log is printed on failure, because the files of these cases are
        // very long.
        EXPECT_TRUE(env.Logged(c.reason)) << env.LogText().substr(0, 4000);
        EXPECT_TRUE(env.Logged("Fatal Error: CTXmlDb::LoadDbFile :")) << env.LogText().substr(0, 4000);
        // The refused table is destroyed within the case, so that freeing whatever the load had
        // built before it stopped is part of the test.
        table.reset();
    }
}

TEST(CatalogueLimits, TheReaderBoundsEntityExpansion) {
    // Xerces has to be initialized before a reader is made. Declared first, the scope is also the
    // last to go, after the reader.
    TSLY::Platform::XercesScope parser;
    xercesc::DefaultHandler handler;
    auto reader = CreateCatalogueReader(&handler, nullptr);
    // Xerces hands properties out as untyped pointers, so this cast is not checked by anything: it
    // must name the class that the reader was given. A null here would mean that no limit was set.
    auto* limits =
        static_cast<xercesc::SecurityManager*>(reader->getProperty(xercesc::XMLUni::fgXercesSecurityManager));
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->getEntityExpansionLimit(), kCatalogueEntityExpansionLimit);
}

// What the bounds let in: a national part's definition and values copied into the shared
// table, a table whose rows inherit through hundreds of parent rows, both written back and
// read again, and every structure freed.
TEST(CatalogueLimits, TheDeepestAcceptedFilesAreCopiedWrittenBackAndFreed) {
    // The numbers are the largest that the data allows: a value of limit - 3 levels ends at depth
    // 1000, and its definition of as many fields at 999.
    const int limit = kMaxCatalogueNesting;
    TableTestEnv env;
    {
        CTXmlDb national;
        // The link field is set before the load, and it ties the national rows to the rows of the
        // shared table by their gid.
        national.SetLinkField("gid");
        ASSERT_TRUE(national.LoadDbFile(
            env.Write("T.xml",
                      TableText("T", Ddl(DeepDefinition(limit - 3)),
                                "<DATA><ROW><gid>A</gid>" + DeepValue(limit - 3, "bottom") + "</ROW></DATA>"),
                      "Database/US")))
            << env.LogText().substr(0, 4000);
        CTXmlDb shared;
        ASSERT_TRUE(shared.LoadWithNlsSource(
            env.Write("T.xml",
                      TableText("T", Ddl(""), "<DATA><ROW><gid>A</gid></ROW><ROW><gid>B</gid></ROW></DATA>")),
            &national));
        // The national part holds A but not B, so the shared row B is left out and one row
        // remains.
        ASSERT_EQ(shared.GetRowCount(), 1);
        // The shared file defines no "deep" field, so both this definition and the value below can
        // only have come from the national part. The full depth of 997 shows that the copy was not
        // cut short.
        EXPECT_EQ(Depth(shared.GetDdl()->GetField("deep")), limit - 3);
        EXPECT_EQ(Bottom(shared.FindFirstByKey("gid", "A")), "bottom");
    }
    {
        // Two deep shapes share one file. Row A sits below 996 parent rows at depths 3 to 998, so
        // it is at 999 and its gid at 1000. Row B stands directly under DATA and its value ends at
        // 1000 as well.
        const std::string path =
            env.Write("Deep.xml",
                      TableText("Deep", Ddl(DeepDefinition(limit - 3) + Field("h")),
                                "<DATA>" + Repeat("<ROW type=\"parent\"><h>1</h>", limit - 4) +
                                    "<ROW><gid>A</gid></ROW>" + Repeat("</ROW>", limit - 4) +
                                    "<ROW><gid>B</gid>" + DeepValue(limit - 3, "bottom") + "</ROW></DATA>"));
        CTXmlDb table;
        ASSERT_TRUE(table.LoadDbFile(path)) << env.LogText().substr(0, 4000);
        // The commit writes to the path the table was loaded from, which is why a second table can
        // read the result from there.
        ASSERT_EQ(table.Commit(), 0);
        CTXmlDb again;
        ASSERT_TRUE(again.LoadDbFile(path)) << env.LogText().substr(0, 4000);
        // Parent rows are not counted as rows of the table: 996 of them are in the file, yet only
        // A and B count.
        ASSERT_EQ(again.GetRowCount(), 2);
        const CTXmlBase* a = again.FindFirstByKey("gid", "A");
        ASSERT_NE(a, nullptr);
        // Row A has no "h" of its own, so the value comes from its parent rows.
        EXPECT_EQ(a->GetValue("h"), "1");
        // Counting the chain shows that the written file still nests every parent row and did not
        // merge them into the row.
        int parents = 0;
        for (const CTXmlBase* p = a->GetParent(); p; p = p->GetParent())
            ++parents;
        EXPECT_EQ(parents, limit - 4);
        EXPECT_EQ(Bottom(again.FindFirstByKey("gid", "B")), "bottom");
        // The dump and the export walk it on a worker thread, as a catalogue load with dumps does.
        const std::string dumps = (env.dir / "dumps/").string();
        std::filesystem::create_directories(dumps);
        bool dumped = false, exported = false;
        std::thread worker([&] {
            dumped = CTDump(&again, dumps).Dump();
            exported = CTDump(&again, dumps).Export();
        });
        // The flags are written by the worker and read here, so the join must come first. It also
        // keeps the locals captured by reference alive while the thread runs.
        worker.join();
        EXPECT_TRUE(dumped);
        EXPECT_TRUE(exported);
    }
}

// A menu whose folders nest as deep as the bounds let them loads, and its tree is walked and
// freed with the catalogue.
TEST(CatalogueLimits, TheDeepestAcceptedMenuLoadsAndIsWalked) {
    CatalogueTestEnv env;
    // DATABASE is at depth 1, the 997 folders at 2 to 998, ENTRY_ID at 999 and KEY at exactly
    // 1000.
    const int folders = kMaxCatalogueNesting - 3; // DATABASE, the folders, ENTRY_ID, KEY
    WriteMiniCatalogue(env, PartRow("A1"),
                       Repeat("<MENU displayText=\"F\" iconIdx=\"1\">", folders) +
                           "<ENTRY_ID file=\"Parts\"><KEY v=\"A1\"/></ENTRY_ID>" +
                           Repeat("</MENU>", folders));
    ASSERT_TRUE(env.LoadMini()) << env.LogText().substr(0, 4000);
    const CMenuEntry* node = CatalogueTestEnv::Db()->GetFirst();
    int depth = 0;
    // Each step goes to the first child. A child that is no menu entry makes `node` null and ends
    // the loop, after its template has been compared with the one the catalogue holds for A1.
    while (node && !node->GetChildList().empty()) {
        const CBaseEntry* child = node->GetChildList().front().get();
        ++depth;
        node = dynamic_cast<const CMenuEntry*>(child);
        if (!node) {
            EXPECT_EQ(dynamic_cast<const CComponentEntry*>(child)->GetTemplate(),
                      CatalogueTestEnv::Db()->GetTemplate("A1"));
        }
    }
    // The walk starts at the root, so it takes 997 steps through the folders and one more to the
    // part: 998.
    EXPECT_EQ(depth, folders + 1);
    // Nothing is compared here; the call has to get through a tree of this depth.
    CatalogueTestEnv::Db()->LogComponentInformation();
}

// A whole catalogue whose national part, table, index or menu goes beyond the bounds fails its
// load with the reason, and keeps nothing of it.
TEST(CatalogueLimits, CataloguesBeyondTheBoundsFailTheirLoad) {
    struct Case {
        const char* name;
        std::function<void(const CatalogueTestEnv&)> damage;
        const char* reason;
    };
    const std::string menu =
        "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
        "<KEY v=\"A1\"/></ENTRY_ID></MENU>";
    const std::vector<Case> cases = {
        {"a national part whose definitions nest 40000 deep",
         [](const CatalogueTestEnv& env) {
             // The index is replaced first, so that the part table is of type "nls" and its
             // national file is read together with it.
             env.WriteIndex(
                 "<Table name=\"Parts.xml\" type=\"nls\" linkField=\"gid\" globalIndexField=\"gid\"/>\n");
             env.WriteMini("Database/US/Parts.xml",
                           CatalogueTestEnv::Table("Parts", "CTComponent",
                                                   Field("gid", "varchar", "") + DeepDefinition(40000) + kKey,
                                                   "<ROW><gid>A1</gid></ROW>"));
         },
         "element [FIELD] is nested deeper than 1000 levels"},
        {"a table with an entity",
         [](const CatalogueTestEnv& env) {
             // The entities are declared but not used in any value, so these cases show that the
             // declaration alone is refused, before any expansion.
             const std::string file = TSLY::Test::ReadFile(env.Mini() + "Database/common/Plain.xml");
             env.WriteMini("Database/common/Plain.xml", WithDoctype(EntityBomb(3), file));
         },
         "CTXmlDb::LoadDbFile :document type [TABLE] with declarations of its own refused"},
        {"an index with an entity",
         [](const CatalogueTestEnv& env) {
             const std::string file = TSLY::Test::ReadFile(env.Mini() + "TableList.xml");
             env.WriteMini("TableList.xml", WithDoctype(EntityBomb(3), file));
         },
         "SaxParseException in CDatabase::LoadDb:document type [TABLE] with declarations of its own refused"},
        {"a menu with an entity",
         [](const CatalogueTestEnv& env) {
             // The document type says TABLE although this is a menu. The expected message quotes
             // the declared name, so it reads the same for table, index and menu, and only the
             // text before it tells which load failed.
             const std::string file = TSLY::Test::ReadFile(env.Mini() + "Database/US/Menu.xml");
             env.WriteMini("Database/US/Menu.xml", WithDoctype(EntityBomb(3), file));
         },
         "SaxParseException in CTMenu::LoadMenu:document type [TABLE] with declarations of its own refused"},
        {"menu folders nested too deep",
         [menu](const CatalogueTestEnv& env) {
             // DATABASE takes the first level, so the 1000th of these 1200 folders is the first
             // one too deep.
             env.WriteMenu("US", Repeat("<MENU displayText=\"F\" iconIdx=\"1\">", 1200) + menu +
                                     Repeat("</MENU>", 1200));
         },
         "SaxParseException in CTMenu::LoadMenu:element [MENU] is nested deeper than 1000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueTestEnv env;
        WriteMiniCatalogue(env, PartRow("A1"), menu);
        // The undamaged catalogue must load first. That ties the later failure to the damage, and
        // it puts an A1 in place which the failed load then has to remove.
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        c.damage(env);
        EXPECT_FALSE(env.LoadMini());
        EXPECT_TRUE(env.Logged(c.reason)) << env.LogText().substr(0, 6000);
        EXPECT_TRUE(env.Logged("Loading database end with error."));
        // The first load had an A1, so a null shows that neither the earlier catalogue nor a
        // half-read new one is left behind.
        EXPECT_EQ(CatalogueTestEnv::Db()->GetTemplateBase("A1"), nullptr);
    }
}
