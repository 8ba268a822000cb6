// The catalogue index and what the load does with its entries: folders, national parts,
// duplicates, foreign keys, and the failures that end a load with their log lines.
#include "MiniCatalogue.h"
#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTXmlDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;
using TSLY::Test::Field;
using TSLY::Test::PartRow;
using TSLY::Test::PartsDdl;
using TSLY::Test::WriteMiniCatalogue;

namespace {

// One menu folder "P" holding one entry that names row A1 of Parts. Tests that load with it reach
// the folder with GetFirst()->GetChildList().front(), and the component entry as that folder's
// first child.
const std::string kMenu = "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
                          "<KEY v=\"A1\"/></ENTRY_ID></MENU>";

// By default the entry asks for its rows to go into the global index by gid. Attributes given by a
// caller replace that default instead of adding to it, so Entry("Loose.xml", "") names a table
// without globalIndexField, and a type or linkField must be passed together with globalIndexField
// where both are wanted.
std::string Entry(const std::string& name, const std::string& attributes = "globalIndexField=\"gid\"") {
    return "<Table name=\"" + name + "\" " + attributes + "/>\n";
}

// A national part of Parts: the rows a country offers and its own values for them.
std::string NationalParts(const std::string& rows) {
    // The part carries the same table name as the shared file but declares only gid and loc, so
    // the rows passed in need nothing more than their id and, where the country has its own value,
    // a loc.
    return CatalogueTestEnv::Table(
        "Parts", "CTComponent",
        Field("gid", "varchar", " trim=\"full\"") + Field("loc") +
            "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
        rows);
}

// A catalogue without tables is still a good load: the menu root exists, the lists are empty and a
// match lookup gives null. Missing cables are only warned about, so the log still ends with the
// line of a successful load.
TEST(CatalogueIndex, AnEmptyIndexLoadsAnEmptyCatalogueWithItsMenu) {
    CatalogueTestEnv env;
    env.WriteIndex("");
    env.WriteMenu("US", "");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    EXPECT_TRUE(db->GetTableList().empty());
    EXPECT_TRUE(db->GetConnectorTypes().empty());
    EXPECT_EQ(db->GetMatches("A<->B", 0), nullptr);
    ASSERT_NE(db->GetFirst(), nullptr);
    for (const char* line :
         {"Loading Foreign Values was ok.", "Warning: CDatabase::LoadPartialMatches. Could not find cables.",
          "Warning: CDatabase::LoadPartialMatchesByCable. Could not find cables.", "Loading devices.",
          "Loading menu end.", "Loading database end sucessfully."})
        EXPECT_TRUE(env.Logged(line)) << line;
}

// The national part decides which shared rows are offered. US lists A1 and A3, so A2 disappears
// and A1 takes loc "us"; CA lists A2 and A1, so A3 disappears and A1 takes loc "ca".
TEST(CatalogueIndex, NationalPartsChooseAndOverlayTheSharedRows) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(env, PartRow("A1") + PartRow("A2") + PartRow("A3"), kMenu);
    // This index replaces the one WriteMiniCatalogue made, leaving Parts as its single table.
    // linkField names the field by which national and shared rows are paired.
    env.WriteIndex(Entry("Parts.xml", "type=\"NLS\" linkField=\"gid\" globalIndexField=\"gid\""));
    env.WriteMini("Database/US/Parts.xml", NationalParts("<ROW><gid>A1</gid><loc>us</loc></ROW>"
                                                         "<ROW><gid>A3</gid></ROW>"));
    env.WriteMini("Database/CA/Parts.xml", NationalParts("<ROW><gid>A2</gid><loc>ca</loc></ROW>"
                                                         "<ROW><gid>A1</gid><loc>ca</loc></ROW>"));
    env.WriteMenu("CA", kMenu);
    ASSERT_TRUE(env.LoadMini("US")) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    EXPECT_EQ(db->GetCompPtrList("parts")->size(), 2u);
    EXPECT_EQ(db->GetTemplate("A1")->GetValue("loc"), "us");
    EXPECT_EQ(db->GetTemplate("A2"), nullptr);
    EXPECT_NE(db->GetTemplate("A3"), nullptr);
    // The merged table is reloaded only with the whole catalogue: its rows, and the menu's
    // entries pointing at them, stay.
    CTXmlBase* a1 = db->GetTemplate("A1");
    // The checks after the refused reload compare the pointer a1 and not just the id, because a
    // row read anew with the same id would leave the menu entry pointing at the old object.
    EXPECT_FALSE(db->FindTable("Parts")->Reload());
    EXPECT_TRUE(env.Logged("Error: CTXmlDb::Reload table [Parts] was joined with its national or sub part"));
    EXPECT_EQ(db->GetCompPtrList("parts")->size(), 2u);
    EXPECT_EQ(db->GetTemplate("A2"), nullptr);
    EXPECT_EQ(db->GetTemplate("A1"), a1);
    ASSERT_NE(db->GetFirst(), nullptr);
    const auto* folder = dynamic_cast<CMenuEntry*>(db->GetFirst()->GetChildList().front().get());
    ASSERT_NE(folder, nullptr);
    const auto* entry = dynamic_cast<CComponentEntry*>(folder->GetChildList().front().get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTemplate(), a1);
    // The second load runs on the same database object, so db stays usable while a1 and the menu
    // entries fetched above belong to the earlier load and must not be used past this point.
    ASSERT_TRUE(env.LoadMini("CA")) << env.LogText();
    EXPECT_EQ(db->GetTemplate("A1")->GetValue("loc"), "ca");
    EXPECT_NE(db->GetTemplate("A2"), nullptr);
    EXPECT_EQ(db->GetTemplate("A3"), nullptr);
    // Two ids, A1 and A2: the rows that the US load put into the global index are not counted on
    // top.
    EXPECT_EQ(db->GetGlobalIndex()->GetCount(), 2);
}

TEST(CatalogueIndex, TheIndexNamesOtherFoldersForSharedAndFamilyTables) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(env, PartRow("A1"), kMenu);
    env.WriteIndex(Entry("Parts.xml"), " common=\"shared\" family=\"\" subcommon=\"\"");
    // WriteMiniCatalogue puts the shared tables under Database/common, so the folder is renamed
    // after it has run. The load can then succeed only if the index's common attribute is
    // followed.
    std::filesystem::rename(env.Mini() + "Database/common", env.Mini() + "Database/shared");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    EXPECT_NE(CatalogueTestEnv::Db()->GetTemplate("A1"), nullptr);
    EXPECT_TRUE(env.Logged("LoadDbFile [" + env.Mini() + "Database/shared/Parts.xml]"));

    // An empty attribute keeps the usual folder; a name in another letter case is found.
    env.WriteIndex(Entry("parts.XML") + Entry("Family.xml", "type=\"Family\""), " common=\"\"");
    // Folder and file now both differ in case from what the loader asks for: the folder on disk is
    // "Common" and the index says "parts.XML" for Parts.xml.
    std::filesystem::rename(env.Mini() + "Database/shared", env.Mini() + "Database/Common");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetTableList().size(), 2u);
}

TEST(CatalogueIndex, ElementNamesIgnoreLetterCaseButAttributeNamesDoNot) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(env, PartRow("A1"), kMenu);
    // The index is checked against this grammar instead of the usual one, so that odd spellings
    // get as far as the loader and its own handling of them is what is tested.
    env.WriteLaxGrammar("LaxIndex.xsd", "DATABASE");
    env.WriteIndex("<table name=\"Family.xml\" type=\"family\"/>\n<TABLE name=\"Parts.xml\" "
                   "globalIndexField=\"gid\"/>\n",
                   "", "LaxIndex.xsd");
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetTableList().size(), 2u);

    env.WriteMini("Database/US/Parts.xml", NationalParts("<ROW><gid>A1</gid></ROW>"));
    // The type value "nls" is recognised, but "LinkField" is not taken for linkField. The load
    // therefore fails with the loader's own message about a missing link field, although the
    // national file is in place.
    env.WriteIndex("<Table name=\"Parts.xml\" type=\"nls\" LinkField=\"gid\" globalIndexField=\"gid\"/>\n",
                   "", "LaxIndex.xsd");
    EXPECT_FALSE(env.LoadMini());
    EXPECT_TRUE(env.Logged("Error: CDatabase::LoadTables Table [Parts.xml] LinkField is missing"));
}

// Tables are told apart by the name inside the file, without regard to case, and not by the file
// name: Again.xml declares "PARTS" and so clashes with Parts.xml. The first one read wins, which
// makes the order of the index entries matter.
TEST(CatalogueIndex, ASecondTableOfTheSameNameIsDiscardedWithItsGlobalIds) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(env, PartRow("A1") + PartRow("A2"), kMenu);
    env.WriteMini("Database/common/Again.xml",
                  CatalogueTestEnv::Table("PARTS", "CTComponent", PartsDdl(), PartRow("B1") + PartRow("B2")));
    env.WriteMini("Database/US/Plain.xml",
                  CatalogueTestEnv::Table("Plain", "CTXmlBase", PartsDdl(), PartRow("P9")));
    // Plain is listed twice, first as national only, read from Database/US with row P9, then as a
    // shared table. The second is dropped with a warning, and the load still succeeds.
    env.WriteIndex(Entry("Parts.xml") + Entry("Again.xml") + Entry("Plain.xml", "type=\"nls_only\"") +
                   Entry("Plain.xml", "type=\"\""));
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    EXPECT_TRUE(env.Logged("Warning: CDatabase::LoadTables Table [parts] was already loaded"));
    EXPECT_TRUE(env.Logged("Warning: CDatabase::LoadTables Table [plain] was already loaded"));
    EXPECT_EQ(db->GetTableList().size(), 2u);
    // The discarded table's rows were in the global index while it loaded; none stays there.
    EXPECT_EQ(db->GetTemplateBase("B1"), nullptr);
    EXPECT_EQ(db->GetTemplateBase("B2"), nullptr);
    EXPECT_NE(db->GetTemplate("A1"), nullptr);
    // Only A1 and A2 are counted. B1 and B2 went with their table, and P9 was never entered
    // because the entry for Plain has no globalIndexField.
    EXPECT_EQ(db->GetGlobalIndex()->GetCount(), 2);
    // The national-only table came first and stays.
    EXPECT_EQ(db->GetCompPtrList("Plain")->front()->GetValue("gid"), "P9");
}

TEST(CatalogueIndex, ForeignKeysLinkRowsOrReportMissingRows) {
    CatalogueTestEnv env;
    const std::string links = Field("ref") + "<KEY name=\"refKey\" keyField=\"ref\" type=\"multi\"/>\n";
    WriteMiniCatalogue(env, "", kMenu);
    // Parts is written again with three foreign keys, two of them on the same field ref. The key
    // to Plain has a name, so its rows are kept under "linked" and not under the foreign table's
    // name. DYNAMIC is no table of this catalogue, yet the load accepts it and logs nothing about
    // it.
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table(
                      "Parts", "CTComponent",
                      PartsDdl(links) +
                          "<FOREIGNKEY keyField=\"famk\" foreignFile=\"Family\" foreignKey=\"pKey\"/>\n"
                          "<FOREIGNKEY keyField=\"ref\" foreignFile=\"Plain\" foreignKey=\"pKey\" "
                          "name=\"Linked\"/>\n"
                          "<FOREIGNKEY keyField=\"ref\" foreignFile=\"DYNAMIC\" foreignKey=\"any\"/>",
                      PartRow("A1", "true", "", "<famk>SRV</famk><ref>PLAIN-1</ref>") +
                          PartRow("A2", "true", "", "<famk>NONE</famk><ref>0</ref>") +
                          PartRow("A3", "true", "", "<famk> </famk><ref>LOST</ref>")));
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    CTBase* a1 = db->GetTemplate("A1");
    // A link to the family table gives the row its kinds; any other gives it the found rows.
    EXPECT_TRUE(a1->ContainsListValue("SRV"));
    // The list exists only if some row was found. A2, whose ref is "0", gets null further down and
    // not an empty list, so callers have to test the pointer before they use it.
    ASSERT_NE(a1->GetListField("linked"), nullptr);
    EXPECT_EQ(a1->GetListField("linked")->front(), db->GetCompPtrList("Plain")->front().get());
    EXPECT_EQ(db->GetTemplate("A2")->GetListField("linked"), nullptr);
    EXPECT_TRUE(
        env.Logged("Warning: Row not found foreign value. Table=Parts,FF=family,Field=famk,Value=NONE"));
    EXPECT_TRUE(
        env.Logged("Warning: Row not found foreign value. Table=Parts,FF=linked,Field=ref,Value=LOST"));
    // A value of "0" or blanks is no reference.
    EXPECT_FALSE(env.Logged("Value=0"));
    // The pattern includes the line end so that it matches only a warning whose value is empty.
    // Without it, the expected line for A2, which ends in Value=NONE, would match as well.
    EXPECT_FALSE(env.Logged("Field=famk,Value=\r\n"));
    EXPECT_FALSE(env.Logged("dynamic"));
    EXPECT_TRUE(env.Logged("Loading Foreign Values was ok."));
}

// One way to break a catalogue, with the traces it must leave in the log.
struct Failure {
    const char* name;
    // Called when the whole small catalogue has been written and before it is loaded, so a case
    // changes only the files it is about.
    std::function<void(const CatalogueTestEnv&)> damage;
    // Pieces of text that must all be found in the log; they may be parts of longer lines.
    std::vector<std::string> logged;
};

// Each case starts from a complete catalogue in an environment of its own, so the damage is the
// one thing that can make the load fail. Besides its own lines, each failure must also end with
// the common closing line.
TEST(CatalogueIndex, LoadsThatFailLeaveTheirReasonInTheLog) {
    // Parts with the usual fields and row A1, plus the foreign keys of the case. The lambdas in
    // the table capture it by copy because they are called later through std::function.
    auto parts = [](const std::string& foreignKeys) {
        return CatalogueTestEnv::Table("Parts", "CTComponent", PartsDdl() + foreignKeys, PartRow("A1"));
    };
    const std::vector<Failure> cases = {
        {"national part without link field",
         [](const CatalogueTestEnv& env) {
             env.WriteMini("Database/US/Parts.xml", NationalParts("<ROW><gid>A1</gid></ROW>"));
             env.WriteIndex(Entry("Parts.xml", "type=\"nls_sub\" globalIndexField=\"gid\""));
             // Both the US and the subcommon file are supplied, so that the absent linkField is
             // the reason for the failure and not an absent file.
             env.WriteMini("Database/subcommon/Parts.xml", NationalParts("<ROW><gid>A1</gid></ROW>"));
         },
         {"Error: CDatabase::LoadTables Table [Parts.xml] LinkField is missing"}},
        {"table grammar missing",
         [](const CatalogueTestEnv& env) {
             env.WriteMini("Database/common/Parts.xml",
                           CatalogueTestEnv::Table("Parts", "CTComponent", PartsDdl(), PartRow("A1"),
                                                   "../../Schemas/Gone.xsd"));
         },
         {"Schemas/Gone.xsd', line=0, column=0", "Error: no declaration found for element 'TABLE'"}},
        {"index grammar missing",
         [](const CatalogueTestEnv& env) { env.WriteIndex(Entry("Parts.xml"), "", "Gone.xsd"); },
         {"Error: CDatabase no declaration found for element 'DATABASE'"}},
        {"table file missing",
         [](const CatalogueTestEnv& env) {
             std::filesystem::remove(env.Mini() + "Database/common/Plain.xml");
         },
         {"CTXmlDb::LoadDbFile:unable to open primary document entity"}},
        {"national part missing",
         [](const CatalogueTestEnv& env) {
             // No file is written to Database/US here, so the entry asks for a national part that
             // is not there. Unlike a missing row, that ends the load.
             env.WriteIndex(Entry("Parts.xml", "type=\"nls\" linkField=\"gid\" globalIndexField=\"gid\""));
         },
         {"Database/US/Parts.xml' "}},
        {"index missing",
         [](const CatalogueTestEnv& env) { std::filesystem::remove(env.Mini() + "TableList.xml"); },
         {"Fatal Error: SaxParseException in CDatabase::LoadDb:unable to open primary document entity"}},
        {"index cut off",
         [](const CatalogueTestEnv& env) {
             env.WriteIndex(Entry("Parts.xml"));
             const std::string index = TSLY::Test::ReadFile(env.Mini() + "TableList.xml");
             // Cutting five characters off the end leaves a file that opens but breaks off early,
             // which sets this case apart from the one above, where the index cannot be opened at
             // all.
             env.WriteMini("TableList.xml", index.substr(0, index.size() - 5));
         },
         {"Fatal Error: CDatabase "}},
        {"foreign table unknown",
         [parts](const CatalogueTestEnv& env) {
             env.WriteMini(
                 "Database/common/Parts.xml",
                 parts("<FOREIGNKEY keyField=\"famk\" foreignFile=\"Kinds\" foreignKey=\"pKey\"/>"));
         },
         {"Error: CDatabase::LoadForeignValues Table [Parts] has a foreign reference to an invalid "
          "table=Kinds"}},
        {"foreign key unknown",
         [parts](const CatalogueTestEnv& env) {
             // The table Family exists, but its key is called pKey. This reaches the check of the
             // key name, which comes after the check of the table name in the case before.
             env.WriteMini(
                 "Database/common/Parts.xml",
                 parts("<FOREIGNKEY keyField=\"famk\" foreignFile=\"Family\" foreignKey=\"famKey\"/>"));
         },
         {"Error: CDatabase::LoadForeignValues Table [Parts] has a foreign key to table=Family but the key "
          "[famKey] "
          "does not exist."}},
        {"table outside its folder",
         [](const CatalogueTestEnv& env) { env.WriteIndex(Entry("../common/Parts.xml")); },
         {"Error: CDatabase::LoadTables Table [../common/Parts.xml] is not a file name."}},
        {"shared folder outside the catalogue",
         [](const CatalogueTestEnv& env) {
             env.WriteIndex(Entry("Parts.xml"), " common=\"../../GeneralPurpose\"");
         },
         {"Error: CDatabase::startElement folder [../../GeneralPurpose] of \"common\" is not a folder "
          "name."}},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueTestEnv env;
        WriteMiniCatalogue(env, PartRow("A1"), kMenu);
        // The order matters: damage overwrites or removes files that WriteMiniCatalogue has just
        // made, and the load has to see the result.
        c.damage(env);
        EXPECT_FALSE(env.LoadMini());
        for (const std::string& line : c.logged)
            EXPECT_TRUE(env.Logged(line)) << line << "\n" << env.LogText();
        EXPECT_TRUE(env.Logged("Loading database end with error.")) << env.LogText();
    }
}

// A load clears the old catalogue before the outcome is known, and a failure on the way empties
// what was read so far. Callers therefore can't fall back on the previous catalogue, and pointers
// to its rows are no longer valid.
TEST(CatalogueIndex, AFailedLoadLeavesNothingOfTheEarlierCatalogue) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    // The selection is a pointer to a row of the first load, so it has to be reset along with the
    // tables; otherwise it would refer to a row that is gone.
    db->SetSelectedTemplate(db->GetTemplate("G-VX110"));
    std::filesystem::remove(env.Demo() + "Database/common/Racks.xml");
    EXPECT_FALSE(env.LoadDemo());
    // The program ends after a failed load; nothing of the earlier catalogue is left to use.
    EXPECT_EQ(db->GetSelectedTemplate(), nullptr);
    EXPECT_EQ(db->GetFirst(), nullptr);
    EXPECT_EQ(db->GetMatches("C14<->C13", 0), nullptr);
    EXPECT_EQ(db->GetAssocCablesMap(), nullptr);
    EXPECT_TRUE(db->GetConnectorTypes().empty());
    // Nor anything of the tables read before the failure: the catalogue is empty.
    EXPECT_TRUE(db->GetTableList().empty());
    EXPECT_EQ(db->FindTable("Family"), nullptr);
    EXPECT_EQ(db->FindTable("Servers"), nullptr);
    EXPECT_EQ(db->GetTemplate("G-VX110"), nullptr);
    EXPECT_EQ(db->GetGlobalIndex()->GetCount(), 0);
    // The next good load is whole.
    std::filesystem::copy_file(TSLY::Test::SourceDir() +
                                   "/installation/Solutions/GeneralPurpose/Database/common/Racks.xml",
                               env.Demo() + "Database/common/Racks.xml");
    // The same database object recovers once the missing file is back, with no need to destroy it
    // first.
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    EXPECT_NE(db->GetTemplate("G-VX110"), nullptr);
    const std::string index = TSLY::Test::ReadFile(env.Demo() + "TableList.xml");
    std::size_t entries = 0;
    // The space in the search text restricts the count to the entries' opening tags. Starting
    // again at at + 1 keeps find from returning the same place for ever.
    for (auto at = index.find("<Table "); at != std::string::npos; at = index.find("<Table ", at + 1))
        ++entries;
    EXPECT_EQ(db->GetTableList().size(), entries);

    // The country id is used as a folder name, so one with a path in it is refused with a log
    // line. An empty id fails too.
    EXPECT_FALSE(db->LoadDb(env.Demo(), "AM", "../US"));
    EXPECT_TRUE(env.Logged("Error: CDatabase::LoadDb country id [../US] is not a folder name."));
    EXPECT_FALSE(db->LoadDb(env.Demo(), "AM", ""));
}

TEST(CatalogueIndex, TheCountryNameComesFromTheRegionSettings) {
    struct Case {
        const char* region;
        const char* country;
        const char* name;
    };
    // One environment serves all the cases because the database has to remember the name between
    // loads. "ca" and the EU case expect "United States" only because the AM/US case ran before
    // them; placed right after the first case they would give "Canada".
    CatalogueTestEnv env;
    // A region matches in any letter case, a country only exactly; an unknown one keeps the name.
    for (const Case& c : {Case{"am", "CA", "Canada"}, Case{"AM", "US", "United States"},
                          Case{"AM", "ca", "United States"}, Case{"EU", "CA", "United States"}}) {
        SCOPED_TRACE(std::string(c.region) + " " + c.country);
        // An unknown pair of region and country does not make the load fail; only the name stays
        // as it was. The region id is kept exactly as given, so "am" is not turned into "AM".
        EXPECT_TRUE(CatalogueTestEnv::Db()->LoadDb(env.Demo(), c.region, c.country)) << env.LogText();
        EXPECT_EQ(CatalogueTestEnv::Db()->GetCountryName(), c.name);
        EXPECT_EQ(CatalogueTestEnv::Db()->GetRegionId(), c.region);
    }
    // Destroying the database drops the remembered name as well: the next Db() call gives one that
    // has loaded nothing, whose country name is "US".
    CDatabase::Destroy();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetCountryName(), "US");
}

TEST(CatalogueIndex, PathsWithBackslashesAreFound) {
    CatalogueTestEnv env;
    std::string path = env.Demo();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    // Taking off the last character removes the closing separator too, so the load has to add it
    // again as well as turn the backslashes round for GetSolutionPath() to equal env.Demo().
    path.pop_back();
    ASSERT_TRUE(CatalogueTestEnv::Db()->LoadDb(path, "AM", "US")) << env.LogText();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetSolutionPath(), env.Demo());
}

} // namespace

namespace {
// The file with the named elements' tags spelled another way (an attribute value that looks
// like a tag is not touched: tags start with "<" or "</").
std::string Respell(std::string text, const std::vector<std::pair<std::string, std::string>>& names) {
    for (const auto& [from, to] : names)
        for (const std::string prefix : {"<", "</"})
            for (const char end : {' ', '>', '/'}) {
                // The character after the name is part of the search text so that a short name
                // does not match the start of a longer one: without it, DATA to Data would turn
                // "<DATABASE" into "<DataBASE".
                const std::string a = prefix + from + end, b = prefix + to + end;
                // The search goes on behind the inserted text, so a replacement is never itself
                // searched again for the same name.
                for (auto at = text.find(a); at != std::string::npos; at = text.find(a, at + b.size()))
                    text.replace(at, a.size(), b);
            }
    return text;
}
} // namespace

// The loader reads element names in any letter case; the bundled grammars take the upper-case,
// lower-case and capitalised spellings, so a catalogue written so loads whole.
TEST(CatalogueIndex, TheBundledGrammarsTakeTheSpellingsTheLoaderReads) {
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, PartRow("A1") + PartRow("A2"),
        "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
        "<KEY v=\"A1\"/></ENTRY_ID><ENTRY_ID file=\"Parts\"><KEY v=\"A2\"/></ENTRY_ID></MENU>");
    // This version of Parts brings in the elements a plain table lacks: a list field with an
    // attribute and a nested field, a foreign key, and a parent row around A1. Each of them has to
    // be read in the changed spelling too.
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table(
                      "Parts", "CTComponent",
                      PartsDdl("<FIELD name=\"L\" shortName=\"lst\" type=\"list\" optional=\"true\">"
                               "<ATTRIBUTE name=\"A\" shortName=\"a\" type=\"varchar\" optional=\"true\"/>"
                               "<FIELD name=\"S\" shortName=\"s\" type=\"varchar\"/></FIELD>\n") +
                          "<FOREIGNKEY keyField=\"famk\" foreignFile=\"Family\" foreignKey=\"pKey\"/>",
                      "<ROW type=\"parent\"><sbbpn>S1</sbbpn>" +
                          PartRow("A1", "true", "", "<famk>SRV</famk>") + "</ROW>" +
                          PartRow("A2", "true", "", "<lst a=\"x\"><s>1</s></lst>")));
    const std::vector<std::vector<std::pair<std::string, std::string>>> spellings = {
        {{"TABLE", "table"},
         {"DDL", "ddl"},
         {"FIELD", "field"},
         {"ATTRIBUTE", "attribute"},
         {"KEY", "key"},
         {"FOREIGNKEY", "foreignkey"},
         {"DATA", "data"},
         {"ROW", "row"},
         {"DATABASE", "database"},
         {"MENU", "menu"},
         {"ENTRY_ID", "entry_id"},
         {"Table", "table"}},
        {{"TABLE", "Table"},
         {"DDL", "Ddl"},
         {"FIELD", "Field"},
         {"ATTRIBUTE", "Attribute"},
         {"KEY", "Key"},
         {"FOREIGNKEY", "ForeignKey"},
         {"DATA", "Data"},
         {"ROW", "Row"},
         {"DATABASE", "Database"},
         {"MENU", "Menu"},
         {"ENTRY_ID", "Entry_Id"},
         {"Table", "TABLE"}},
    };
    const std::vector<std::string> files = {"TableList.xml", "family/Family.xml", "Database/common/Parts.xml",
                                            "Database/common/Plain.xml", "Database/US/Menu.xml"};
    // The texts are read once and kept, so each set of spellings is applied to the original files
    // and not to the output of the set before.
    std::vector<std::string> originals;
    for (const auto& file : files)
        originals.push_back(TSLY::Test::ReadFile(env.Mini() + file));
    for (const auto& names : spellings) {
        SCOPED_TRACE(names.front().second);
        for (std::size_t i = 0; i < files.size(); ++i)
            env.WriteMini(files[i], Respell(originals[i], names));
        // Pair 7 is ROW and file 2 is Parts.xml. Finding the parent row in its new spelling proves
        // that the files really changed; otherwise the load below could pass on unchanged ones.
        ASSERT_NE(
            TSLY::Test::ReadFile(env.Mini() + files[2]).find("<" + names[7].second + " type=\"parent\">"),
            std::string::npos);
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        CDatabase* db = CatalogueTestEnv::Db();
        ASSERT_EQ(db->GetTableList().size(), 3u);
        CTBase* a1 = db->GetTemplate("A1");
        ASSERT_NE(a1, nullptr);
        EXPECT_TRUE(a1->ContainsListValue("SRV"));
        // The value stands in the parent row only, so finding it on A1 shows that the nesting of
        // rows was recognised. A2 lies outside the parent.
        EXPECT_EQ(a1->GetValue("sbbpn"), "S1");
        // An attribute of a list field is addressed by short names joined with a dot: "lst.a" is
        // attribute a of the field lst.
        EXPECT_EQ(db->GetTemplate("A2")->GetValue("lst.a"), "x");
        ASSERT_NE(db->GetFirst(), nullptr);
        const auto* folder = dynamic_cast<CMenuEntry*>(db->GetFirst()->GetChildList().front().get());
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->GetChildList().size(), 2u);
    }
}

// A table whose rows the catalogue points at (by catalogue id, from the menu, from other
// tables' foreign rows) is reloaded only with the whole catalogue; one nothing points at is
// read again from its file.
TEST(CatalogueIndex, ReloadingATableWhoseRowsTheCatalogueHoldsIsRefused) {
    // Each table is held in a different way: Parts by the global index, Listed by the menu alone,
    // Linked by the foreign key of A1. Nothing refers to Loose, which makes it the one that may be
    // reloaded.
    CatalogueTestEnv env;
    WriteMiniCatalogue(
        env, PartRow("A1", "true", "", "<ref>K1</ref>"),
        "<MENU displayText=\"P\" description=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\">"
        "<KEY v=\"A1\"/></ENTRY_ID><ENTRY_ID file=\"Listed\"><KEY v=\"L1\"/></ENTRY_ID></MENU>");
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table(
                      "Parts", "CTComponent",
                      PartsDdl(Field("ref")) +
                          "<FOREIGNKEY keyField=\"ref\" foreignFile=\"Linked\" foreignKey=\"pKey\"/>",
                      PartRow("A1", "true", "", "<ref>K1</ref>")));
    for (const char* name : {"Listed", "Linked", "Loose"})
        env.WriteMini(std::string("Database/common/") + name + ".xml",
                      CatalogueTestEnv::Table(name, "CTComponent", PartsDdl(),
                                              PartRow(std::string(name) == "Listed"   ? "L1"
                                                      : std::string(name) == "Linked" ? "K1"
                                                                                      : "N1")));
    // The entries with empty attributes keep those three tables out of the global index. With the
    // default attributes they would all be held by it, and the menu and the foreign key would not
    // be tested on their own.
    env.WriteIndex(Entry("Parts.xml") + Entry("Listed.xml", "") + Entry("Linked.xml", "") +
                   Entry("Loose.xml", ""));
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    // The pointers are taken before any reload and compared afterwards, so the test notices rows
    // that were replaced by equal ones.
    CTXmlBase* a1 = db->GetTemplate("A1");
    CTXmlBase* l1 = db->FindTable("Listed")->FindFirstByKey("pKey", "L1");
    CTXmlBase* k1 = db->FindTable("Linked")->FindFirstByKey("pKey", "K1");
    ASSERT_TRUE(a1 && l1 && k1);
    ASSERT_NE(a1->GetListField("linked"), nullptr);

    for (const char* name : {"Parts", "Listed", "Linked"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(db->FindTable(name)->Reload());
        EXPECT_TRUE(env.Logged(std::string("Error: CTXmlDb::Reload table [") + name +
                               "] has rows that the catalogue points at"));
    }
    EXPECT_EQ(db->GetTemplate("A1"), a1);
    EXPECT_EQ(a1->GetListField("linked")->front(), k1);
    const auto* folder = dynamic_cast<CMenuEntry*>(db->GetFirst()->GetChildList().front().get());
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->GetChildList().size(), 2u);
    EXPECT_EQ(dynamic_cast<CComponentEntry*>(folder->GetChildList()[0].get())->GetTemplate(), a1);
    EXPECT_EQ(dynamic_cast<CComponentEntry*>(folder->GetChildList()[1].get())->GetTemplate(), l1);

    // The file now holds N2 in place of N1. Finding N2 and no longer N1 shows that the rows were
    // exchanged, not added to the old ones.
    env.WriteMini("Database/common/Loose.xml",
                  CatalogueTestEnv::Table("Loose", "CTComponent", PartsDdl(), PartRow("N2")));
    EXPECT_TRUE(db->FindTable("Loose")->Reload());
    EXPECT_NE(db->FindTable("Loose")->FindFirstByKey("pKey", "N2"), nullptr);
    EXPECT_EQ(db->FindTable("Loose")->FindFirstByKey("pKey", "N1"), nullptr);
}
