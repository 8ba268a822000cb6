/*
 * Loads XML tables through CTXmlDb inside a throwaway installation, TableTestEnv, and checks the
 * rows, definitions, indexes and log lines that result. Fixtures are copied in with Install or
 * composed with TableText and Write; both give the path that LoadDbFile takes. Failure tests
 * expect a false result together with a fragment of the log, so the wording of the loader's
 * messages is part of what is tested. Joined tables are loaded part first, then main table, after
 * which the part is destroyed. Where a global index is used, it belongs to the environment and is
 * shared by the tables attached to it, so it has to outlive them.
 */
#include "TableTestEnv.h"

#include "database/CTComponent.h"
#include "database/CTLoadableTable.h"
#include "database/CTXmlException.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TSLY::Services::Database;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;

namespace {

// Small valid definition for tests whose subject is the data or the load flow: one varchar field
// and the primary key on it. It declares no h field, which the national part test at the end
// relies on.
const char* const kDdl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" description="Global id" type="varchar"/>
    <KEY name="gid" keyField="gid" priority="primary"/>
  </DDL>)";

// Reads one field from the rows in list order, so that a comparison checks the order of a lookup
// result as well as its members.
std::vector<std::string> Texts(const CTRowList& rows, const char* field) {
    std::vector<std::string> out;
    for (auto* r : rows)
        out.push_back(r->GetValue(field));
    return out;
}

} // namespace

// Walks through one fixture with four rows and checks where a value may come from: the element's
// text, the attribute named by "syn", a default, or a parent row. Other tests reuse Parts.xml, so
// a change to that fixture reaches them too.
TEST(TableLoad, RowsTakeDefaultsParentsSynTrimAndListFields) {
    TableTestEnv env;
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Install("Parts.xml"))) << env.LogText();
    EXPECT_EQ(table.GetName(), "Parts");
    EXPECT_EQ(table.GetTemplate(), "CTComponent");
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_TRUE(env.Logged("Starting CTXmlDb::LoadDbFile ["));

    // The key is asked for as "GID" here and as "gid" below; key names are matched without regard
    // to case.
    CTXmlBase* p1 = table.FindFirstByKey("GID", "P-1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->GetValue("pn"), "PN100");        // trim "right"
    EXPECT_EQ(p1->GetValue("desc"), "Server, 2U"); // trim "full"
    EXPECT_EQ(p1->GetValue("wght"), "21.5");       // from the attribute "syn" names
    EXPECT_EQ(p1->GetValue("st"), "active");       // the field's default
    EXPECT_FLOAT_EQ(p1->GetFloatValue("h"), 88.9f);
    EXPECT_EQ(p1->GetValue("famlst.prim"), "SRV");
    EXPECT_EQ(p1->GetValue("famlst.rank"), "1"); // the attribute's default
    CTStringList families;
    EXPECT_TRUE(p1->GetListValues("famlst.famk", families, true));
    EXPECT_EQ(families, (CTStringList{"SRV", "SRV2U"}));

    // Rows inside a parent row inherit its values; their own win. A nested row takes no
    // defaults of its own, so the parent's status shows through.
    CTXmlBase* p2 = table.FindFirstByKey("gid", "P-2");
    CTXmlBase* p3 = table.FindFirstByKey("gid", "P-3");
    ASSERT_TRUE(p2 && p3);
    EXPECT_EQ(p2->GetValue("h"), "44.45");
    EXPECT_EQ(p2->GetValue("st"), "legacy");
    EXPECT_EQ(p3->GetValue("h"), "10");
    EXPECT_EQ(p3->GetValue("desc"), "Shelf & rails"); // one value across the entity
    // An element named in another case is accepted and kept under the name as written.
    EXPECT_EQ(p3->GetValue("U"), "1");
    // Reading a value is stricter than accepting the element: the definition takes "U" for its
    // field u, but the row keeps the value under "U" and a read of "u" gives an empty text.
    EXPECT_EQ(p3->GetValue("u"), "");

    CTRowList found;
    // FindByKey returns the number of matches and fills the list. P-3 spells its part number in
    // another case and still matches, yet the index orders its entries with case, so the two
    // upper-case entries P-2 and P-4 come before it.
    EXPECT_EQ(table.FindByKey("pn", "PN200", &found), 3);
    EXPECT_EQ(Texts(found, "gid"), (std::vector<std::string>{"P-2", "P-4", "P-3"}));
    EXPECT_EQ(table.FindByKey("prim", "RCK", &found), 1);
    // A key name the table does not have gives 0 matches, the same answer as a value that is not
    // found.
    EXPECT_EQ(table.FindByKey("nokey", "RCK", &found), 0);

    // The definition's field order is the fixed hash order of its field map (101 buckets).
    std::vector<CTField*> fields;
    ASSERT_EQ(table.GetDdl()->GetFields(fields), 8);
    std::vector<std::string> names;
    for (auto* f : fields)
        names.push_back(f->GetShortName());
    // The list covers the eight top-level fields only; famk and the attributes of famlst are not
    // among them. A field added to Parts.xml changes this list as well as the count above, and its
    // place follows from the hash, not from its place in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"h", "u", "wght", "famlst", "pn", "st", "desc", "gid"}));
    // Path properties are found without regard to case too: the attribute read from the row as
    // "rank" is asked for as "RANK" here.
    EXPECT_EQ(table.GetDdl()->GetField("famlst")->GetPathProperty("RANK", 3), "int");
    EXPECT_EQ(p1->GetFieldType("u"), 1);
}

// A load in this environment also dumps the table to the log. The expected fragments include
// leading blanks, two for a list field and three for a value inside it, so the indentation of the
// dump is checked as well.
TEST(TableLoad, DebugLevelLogsTheWholeTable) {
    TableTestEnv env;
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Install("Parts.xml")));
    EXPECT_TRUE(env.Logged("Loggin data for Parts"));
    EXPECT_TRUE(env.Logged("Number of rows=4, Number of elements in list=4"));
    EXPECT_TRUE(env.Logged("  Begin->[famlst]="));
    EXPECT_TRUE(env.Logged("   famlst.[prim]=SRV"));
    EXPECT_TRUE(env.Logged("  List of fields famk"));
}

// Pairs each broken fixture with the log line of the check that has to stop it, from XML syntax
// through the definition to single rows. The line matters as much as the false result, since a
// file refused by some other check would also return false. For NoGrammar.xml only "line=" is
// expected, which leaves the parser's wording open.
TEST(TableLoad, MalformedFilesFailWithTheirLogLine) {
    struct Case {
        const char* fixture;
        const char* line;
    };
    const Case cases[] = {
        {"BadXml.xml", "Fatal Error: expected end of tag 'nm', line=13, column=33"},
        {"UnknownField.xml", "CTData::FieldStarted field[colour] is not in ddl[UnknownField]."},
        {"MissingRequired.xml",
         "CTData:VerifyRequiredFieldsInRow Row [2] does not have field [nm] in MissingRequired db."},
        {"DuplicateKey.xml",
         "CTData::AddRowToIndex Error index duplicated Table=DuplicateKey, Index=gid row=2, value= B-1 "},
        {"MissingSubfield.xml", "CTData:VerifyRequiredSubFields Field kinds in row [0] does not have "
                                "subfield [kind] in MissingSubfield db."},
        {"NoPrimaryKey.xml", "CTXmlDb::endElement DDl does not have primary key."},
        {"NoGrammar.xml", "line="},
        // The component's height with a mangled type: its getters would raise at every read.
        {"table-field-not-double.xml", "CTDdl::VerifyDdl. Field [h] of table Example is declared [floa!!!"},
    };
    for (const Case& c : cases) {
        // The environment is new for each case, so a line logged by an earlier fixture cannot
        // satisfy the check of a later one.
        TableTestEnv env;
        // Held by pointer so that destroying a half-read table is a step of its own, inside the
        // case that produced it.
        auto table = std::make_unique<CTXmlDb>();
        EXPECT_FALSE(table->LoadDbFile(env.Install(c.fixture))) << c.fixture;
        EXPECT_TRUE(env.Logged(c.line)) << c.fixture << "\n" << env.LogText();
        table.reset(); // what was read so far goes with the table
    }
}

TEST(TableLoad, MissingFileFails) {
    TableTestEnv env;
    CTXmlDb table;
    EXPECT_FALSE(table.LoadDbFile((env.root() / "Database/common/Nothing.xml").string()));
    // GetRows is null as long as no data part has been read. Callers have to tell that apart from
    // an empty list, which DefinitionDetails gets from a bare DATA element.
    EXPECT_EQ(table.GetRows(), nullptr);
}

// Breaks one rule of the definition per case, with no rows given, so the refusal comes from the
// definition alone. Duplicate field and key names are found without regard to case, as the pairs
// gid and GID show.
TEST(TableLoad, DefinitionErrors) {
    struct Case {
        const char* ddl;
        const char* line;
    };
    // The last two cases concern keys on a path inside a list field. A key may point to an
    // ATTRIBUTE of the list, as famlst.prim does in DefinitionDetails, but not to a nested FIELD:
    // famlst.famk is refused although famk is declared there. A foreign key does accept
    // famlst.famk.
    const Case cases[] = {
        {R"(<DDL><FIELD name="a" shortName="gid" type="varchar"/><KEY name="gid" keyField="gid" priority="primary"/></DDL>)",
         "CTDdl::VerifyDdl. Type is required."},
        {R"(<DDL type="other"><FIELD name="a" shortName="gid" type="varchar"/></DDL>)",
         "CTDdl::VerifyDdl. Type must be nls or base."},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"/><FIELD name="b" shortName="GID" type="varchar"/></DDL>)",
         "CTDdl::AddField. Field[gid] is duplicated"},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"><FIELD name="b" shortName="x" type="varchar"/></FIELD></DDL>)",
         "CTDdl::startElement gid is not list and has subfields."},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"/><KEY name="gid" keyField="gid" priority="primary"/><KEY name="g2" keyField="gid" priority="PRIMARY"/></DDL>)",
         "CTDdl::AddKey there are more than one primary keys."},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"/><KEY name="gid" keyField="nope" priority="primary"/></DDL>)",
         "CTDdl::AddKey Key field [nope] does not exist."},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"/><KEY name="gid" keyField="gid"/><KEY name="GID" keyField="gid"/></DDL>)",
         "CTDdl::AddKey Keys duplicated.gid"},
        {R"(<DDL type="base"><FIELD name="a" shortName="gid" type="varchar"/><FOREIGNKEY keyField="nope" foreignFile="x" foreignKey="y"/></DDL>)",
         "CTDdl::AddFKey Key field does not exist.nope"},
        {R"(<DDL type="base"><FIELD name="a" shortName="famlst" type="list"><ATTRIBUTE name="f" shortName="famk" type="varchar"/></FIELD><KEY name="k" keyField="famlst.other" priority="primary"/></DDL>)",
         "CTDdl::AddKey Key field [other] does not exist."},
        {R"(<DDL type="base"><FIELD name="a" shortName="famlst" type="list"><FIELD name="f" shortName="famk" type="varchar"/></FIELD><KEY name="k" keyField="famlst.famk" priority="primary"/></DDL>)",
         "CTDdl::AddKey Key field [famk] does not exist."},
    };
    for (const Case& c : cases) {
        TableTestEnv env;
        CTXmlDb table;
        // The definition text is part of the failure message because the cases have no names of
        // their own.
        EXPECT_FALSE(table.LoadDbFile(env.Write("Ddl.xml", TableText("Ddl", c.ddl, "")))) << c.ddl;
        EXPECT_TRUE(env.Logged(c.line)) << c.ddl << "\n" << env.LogText();
    }
}

// Covers the optional settings of a definition that loads. The words are written in mixed case on
// purpose, such as "NLS", "TRUE" and "Right", to show that they are read without regard to case.
TEST(TableLoad, DefinitionDetails) {
    TableTestEnv env;
    CTXmlDb table;
    const char* ddl = R"(<DDL type="NLS" encrypted="TRUE">
    <FIELD name="Same" shortName="gid" description="Global id" type="varchar" trim="Right"/>
    <FIELD name="Same" shortName="a" type="varchar" trim="LEFT" optional="true"/>
    <FIELD name="C" shortName="b" type="varchar" trim="full" optional="true"/>
    <FIELD name="D" shortName="c" type="varchar" trim="both" optional="true"/>
    <FIELD name="Families" shortName="famlst" type="list" optional="true">
      <ATTRIBUTE name="Primary" shortName="prim" type="varchar" optional="true"/>
      <FIELD name="Key" shortName="famk" type="varchar"/>
    </FIELD>
    <KEY name="gid" keyField="gid" priority="primary"/>
    <KEY name="prim" keyField="famlst.prim" type="multi"/>
    <FOREIGNKEY keyField="famlst.famk" foreignFile="Family" foreignKey="famk"/>
    <FOREIGNKEY keyField="famlst.prim" foreignFile="Other" foreignKey="k"/>
  </DDL>)";
    ASSERT_TRUE(table.LoadDbFile(env.Write("Details.xml", TableText("Details", ddl, "<DATA/>"))));
    CTDdl* d = table.GetDdl();
    EXPECT_TRUE(d->GetEncrypted());
    // A repeated short name is an error, but a repeated long name is only logged: both fields
    // stay, and the lookup from long to short name leads to the later one.
    EXPECT_EQ(d->GetShortName("Same"), "a"); // the second field took the long name
    EXPECT_TRUE(env.Logged("CTDdl::AddField. FieldLongName[Same] is duplicated."));
    // Trim is a small number: right gives 1, left 2 and full 3, which is the two sides together. A
    // word outside these three, like "both" on field c, gives 0 and does not fail the load.
    EXPECT_EQ(d->GetField("gid")->GetTrim(), 1);
    EXPECT_EQ(d->GetField("a")->GetTrim(), 2);
    EXPECT_EQ(d->GetField("b")->GetTrim(), 3);
    EXPECT_EQ(d->GetField("c")->GetTrim(), 0);
    EXPECT_TRUE(table.HasForeignKeys());
    EXPECT_EQ(table.GetForeignKeys()->size(), 2u);
    EXPECT_TRUE(table.GetForeignKeys()->front()->IsFamily());
    // The bare DATA element creates the row list, so it is there but empty.
    EXPECT_NE(table.GetRows(), nullptr);
    EXPECT_EQ(table.GetRowCount(), 0);
}

// Two definition faults that need special input: an attribute with no field around it, and a list
// field that declares nothing inside. The second definition loads by itself; the fault appears
// only once a row uses the field.
TEST(TableLoad, AttributeOutsideFieldAndListWithoutSubfields) {
    {
        TableTestEnv env;
        CTXmlDb table;
        const char* ddl = R"(<DDL type="base"><ATTRIBUTE name="x" shortName="lonely" type="varchar"/></DDL>)";
        // The table grammar refuses this frame already; a lax one lets the definition see it.
        EXPECT_FALSE(table.LoadDbFile(env.Write("A.xml", TableText("A", ddl, "", env.LaxGrammar("TABLE")))));
        EXPECT_TRUE(env.Logged("CTDdl::startElement. Attribute [lonely] without field."));
    }
    TableTestEnv env;
    CTXmlDb table;
    const char* ddl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" type="varchar"/>
    <FIELD name="Bare" shortName="bare" type="list" optional="true"/>
    <KEY name="gid" keyField="gid" priority="primary"/></DDL>)";
    EXPECT_FALSE(table.LoadDbFile(
        env.Write("B.xml", TableText("B", ddl, "<DATA><ROW><gid>1</gid><bare>x</bare></ROW></DATA>"))));
    // This message counts from 0, so row [0] is the first row. The duplicate messages of
    // AddRowToIndex count the row itself: the third row of ADuplicateEndsTheTableAtItsRow is
    // reported as row=3.
    EXPECT_TRUE(env.Logged("CTData::endElement The bare field in row [0] does not have any subfields in B"));
}

// A table may consist of a definition alone. The load succeeds, and lookups have to cope with the
// absent row list by answering 0 or null.
TEST(TableLoad, TableWithoutDataFindsNothing) {
    TableTestEnv env;
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Write("Empty.xml", TableText("Empty", kDdl, ""))));
    EXPECT_EQ(table.GetRows(), nullptr);
    CTRowList found;
    EXPECT_EQ(table.FindByKey("gid", "x", &found), 0);
    EXPECT_EQ(table.FindFirstByKey("gid", "x"), nullptr);
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(TableLoad, NamesInAnyCaseAndForeignElementsBeforeTheDefinition) {
    TableTestEnv env;
    // XML Schema compares element names with case, so the lower-case root needs a grammar made for
    // "table" to get past the parser. What is tested is how the loader itself treats Ddl, data,
    // row and Row, an unknown element before the definition, and loose text inside a row.
    const std::string text = R"(<?xml version="1.0"?>
<table xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation=")" +
                             env.LaxGrammar("table") + R"(" name="Mixed">
  <Remark>ignored</Remark>
  <Ddl type="Base"><Field name="g" shortName="gid" type="varchar"/><Key name="gid" keyField="gid" priority="primary"/></Ddl>
  <data><row>text between fields is ignored<gid>M-1</gid></row><Row><gid>M-2</gid></Row></data>
</table>)";
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Write("Mixed.xml", text))) << env.LogText();
    EXPECT_EQ(table.GetRowCount(), 2);
    // The first row is the one with loose text before its gid element; that text must not end up
    // in the value.
    EXPECT_EQ(table.GetRows()->front()->GetValue("gid"), "M-1");
}

// The grammar address stands in the table file itself, so the loader restricts where it may lead.
// One fixture names a remote address, the other a path that leaves the installation.
TEST(TableLoad, GrammarsOnlyFromInsideTheInstallation) {
    for (const char* fixture : {"RemoteGrammar.xml", "OutsideGrammar.xml"}) {
        // Created inside the loop so that the copy below goes into a new folder: copy_file throws
        // when its target already exists.
        TableTestEnv env;
        // A copy of the grammar where the file points, just outside the installation folder.
        std::filesystem::copy_file(env.root() / "Schemas/Table.xsd", env.dir / "Outside.xsd");
        CTXmlDb table;
        EXPECT_FALSE(table.LoadDbFile(env.Install(fixture))) << fixture;
        EXPECT_TRUE(env.Logged("refused: only grammars inside the installation folder are read")) << fixture;
    }
}

TEST(TableLoad, AGrammarThatIsNoFileIsRefused) {
    // Inside the installation, but folders: never handed to the parser.
    for (const char* address : {".", "../.", "../../Schemas"}) {
        // The addresses are relative. From a folder two levels below the root, such as
        // Database/common, "../../Schemas" is the folder that holds Table.xsd: the place is
        // allowed, but it is not a file. The refusal is logged with the same words as for a place
        // outside.
        TableTestEnv env;
        const std::string text = std::string(R"(<?xml version="1.0"?>
<TABLE xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation=")") +
                                 address + R"(" name="Folder">
  <DDL type="base"><FIELD name="g" shortName="gid" type="varchar"/><KEY name="gid" keyField="gid" priority="primary"/></DDL>
</TABLE>)";
        CTXmlDb table;
        EXPECT_FALSE(table.LoadDbFile(env.Write("Folder.xml", text))) << address;
        EXPECT_TRUE(env.Logged("refused: only grammars inside the installation folder are read")) << address;
    }
}

// Follows the entries of two tables in one shared global index. Rows enter it while the file is
// read, so field and index are set before LoadDbFile, and a table that fails midway keeps its
// entries until it is destroyed.
TEST(TableLoad, GlobalIndexDuplicatesFailAndAFailedTableLeavesNoRowsBehind) {
    // Declared before the tables and therefore destroyed after them. Tables take their rows out of
    // the index when they go, so the index must still exist then.
    TableTestEnv env;
    auto parts = std::make_unique<CTXmlDb>();
    parts->SetGlobalIndexField("gid");
    parts->SetGlobalIndex(&env.globalIndex);
    ASSERT_TRUE(parts->LoadDbFile(env.Install("Parts.xml")));
    EXPECT_EQ(env.globalIndex.GetCount(), 4);

    auto global = std::make_unique<CTXmlDb>();
    global->SetGlobalIndexField("gid");
    EXPECT_TRUE(global->HasGlobalIndexField());
    global->SetGlobalIndex(&env.globalIndex);
    EXPECT_FALSE(global->LoadDbFile(env.Install("Global.xml"))) << env.LogText();
    EXPECT_TRUE(env.Logged(
        "CTData::AddRowToIndex Error global index duplicated Table=Global, Index=GlobalIndex , value=P-1"))
        << env.LogText();
    EXPECT_EQ(env.globalIndex.GetCount(), 5); // G-1 of the failed table is in it
    global.reset();                           // the owner deletes a failed table ...
    EXPECT_EQ(env.globalIndex.GetCount(), 4); // ... and its rows leave the index with it
    EXPECT_EQ(env.globalIndex.FindFirst("G-1"), nullptr);
    // Global.xml also has a row P-1, the duplicate that ended its load. Removing the failed
    // table's rows must not take away the entry of the same value that belongs to Parts.
    EXPECT_EQ(env.globalIndex.FindFirst("P-1"), parts->FindFirstByKey("gid", "P-1"));

    CTXmlDb blank;
    // A name made of blanks counts as no global index field at all.
    blank.SetGlobalIndexField("   ");
    EXPECT_FALSE(blank.HasGlobalIndexField());
}

// Joins a common table with its national part. The link field gid pairs the rows: a common row
// without a partner is dropped, and in a pair the national value wins, as desc shows, while values
// the part lacks, such as pn, stay.
TEST(TableLoad, NationalPartFiltersAndOverlays) {
    TableTestEnv env;
    auto nls = std::make_unique<CTXmlDb>();
    ASSERT_TRUE(nls->LoadDbFile(env.Install("Nls.xml", "Database/US")));
    // The link field may be set after the part was loaded, but it has to be known before the join
    // below.
    nls->SetLinkField("gid");

    CTXmlDb main;
    main.SetGlobalIndexField("gid");
    main.SetGlobalIndex(&env.globalIndex);
    ASSERT_TRUE(main.LoadWithNlsSource(env.Install("Shared.xml"), nls.get()));
    nls.reset(); // the database deletes the part right after the load

    ASSERT_EQ(main.GetRowCount(), 2); // S-2 has no national row
    EXPECT_EQ(main.FindFirstByKey("gid", "S-2"), nullptr);
    CTXmlBase* s1 = main.FindFirstByKey("gid", "S-1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->GetValue("desc"), "Local one");
    EXPECT_EQ(s1->GetValue("pn"), "SP1");
    EXPECT_EQ(s1->GetValue("price.cur"), "EUR");
    CTStringList tiers;
    s1->GetListValues("price.tier", tiers, true);
    EXPECT_EQ(tiers, (CTStringList{"A"}));
    EXPECT_NE(main.GetDdl()->GetField("price"), nullptr);
    // The price value came from the national part, whose definition was deleted with it. The value
    // therefore has to refer to the main table's own field definition, or this pointer would
    // dangle.
    EXPECT_EQ(s1->FindFieldValue("price")->GetDefinition(), main.GetDdl()->GetField("price"));
    // A field declared int in the part and float in the common table is only reported. The load
    // goes on with the common type.
    EXPECT_TRUE(env.Logged("CTXmlDb::AddNlsFields2dll Nls field and common field are not of same type. "
                           "Table=Prices,Field=h,NlsType=int,CommonType=float"));
    // The index holds the two joined rows; the dropped S-2 must leave no entry.
    EXPECT_EQ(env.globalIndex.GetCount(), 2);

    // Its own file alone is not the table: a reload or a write-back is refused, and the
    // table and the file stay as they are.
    const std::string file = TSLY::Test::ReadFile(env.root() / "Database/common/Shared.xml");
    EXPECT_FALSE(main.Reload());
    EXPECT_TRUE(env.Logged("Error: CTXmlDb::Reload table [Prices] was joined with its national or sub part; "
                           "it is reloaded only with the whole catalogue."));
    EXPECT_EQ(main.Commit(), -1);
    EXPECT_TRUE(env.Logged("Error: CTXmlDb::Commit table [Prices] holds the rows and values of its national "
                           "or sub part;"));
    // With the last argument true, SetValue changes the row and then commits. The commit is
    // refused, hence -1, but the new value stays in memory, as the check of desc further down
    // shows. A result of -1 therefore does not say that the row is unchanged.
    EXPECT_EQ(main.SetValue("S-1", {{"desc", "changed"}}, true), -1);
    EXPECT_EQ(TSLY::Test::ReadFile(env.root() / "Database/common/Shared.xml"), file);
    ASSERT_EQ(main.GetRowCount(), 2);
    EXPECT_EQ(main.FindFirstByKey("gid", "S-2"), nullptr);
    // The row is still the same object, so pointers taken before the refused reload remain valid.
    EXPECT_EQ(main.FindFirstByKey("gid", "S-1"), s1);
    EXPECT_EQ(s1->GetValue("desc"), "changed");
    EXPECT_EQ(env.globalIndex.GetCount(), 2);
}

// Loads the same main table with a sub part in both modes. Without SetSubIntr the part's values
// are merged in and three rows remain; with it only the row that the part also has is kept, here
// S-2.
TEST(TableLoad, SubPartsMergeOrFilter) {
    for (bool filtering : {false, true}) {
        TableTestEnv env;
        auto sub = std::make_unique<CTXmlDb>();
        sub->SetSubIntr(filtering);
        sub->SetLinkField("gid");
        ASSERT_TRUE(sub->LoadDbFile(env.Install("Sub.xml", "Database/subcommon")));

        CTXmlDb main;
        // Unlike the national part, which is handed to LoadWithNlsSource, a sub part is attached
        // first and then joined by the ordinary LoadDbFile.
        main.SetSubTable(sub.get());
        ASSERT_TRUE(main.LoadDbFile(env.Install("Shared.xml")));
        sub.reset();
        EXPECT_EQ(main.GetRowCount(), filtering ? 1 : 3);
        CTXmlBase* s2 = main.FindFirstByKey("gid", "S-2");
        ASSERT_NE(s2, nullptr);
        // In the joined row pn and extra come from the sub part, while desc is still the main
        // table's own text.
        EXPECT_EQ(s2->GetValue("pn"), "SUB2");
        EXPECT_EQ(s2->GetValue("extra"), "x2");
        EXPECT_EQ(s2->GetValue("desc"), "Shared two");
        EXPECT_FALSE(main.Reload());
        EXPECT_EQ(main.GetRowCount(), filtering ? 1 : 3);
        EXPECT_EQ(main.FindFirstByKey("gid", "S-2"), s2);
    }
}

// Reloads one table object twice, first from a file cut in half and then from the whole file.
// Neither the error state nor the rows of an earlier load may survive into the next one.
TEST(TableLoad, ReloadStartsFromAFreshState) {
    TableTestEnv env;
    CTXmlDb table;
    const std::string path = env.Install("Parts.xml");
    table.SetGlobalIndexField("gid");
    table.SetGlobalIndex(&env.globalIndex);
    ASSERT_TRUE(table.LoadDbFile(path));

    const std::string good = TSLY::Test::ReadFile(path);
    TSLY::Test::WriteFile(path, good.substr(0, good.size() / 2));
    EXPECT_FALSE(table.Reload());
    TSLY::Test::WriteFile(path, good);
    EXPECT_TRUE(table.Reload()); // the failed load's error does not stay
    EXPECT_EQ(table.GetRowCount(), 4);
    // Four entries, not eight: the rows of the first load left the index before the new ones went
    // in. The check below makes sure that the entry leads to a row the table holds now.
    EXPECT_EQ(env.globalIndex.GetCount(), 4);
    EXPECT_EQ(env.globalIndex.FindFirst("P-1"), table.FindFirstByKey("gid", "P-1"));
}

// Maps the type words of a loadable table to its flags. The words are read without regard to case,
// and the combined ones imply the simpler flag: "Nls_Only" is also nls, "SUB_INTR" is also sub,
// and "nls_sub" sets both nls and sub.
TEST(TableLoad, LoadableTableTypeWords) {
    struct Case {
        const char* type;
        bool nls, nlsOnly, sub, subIntr, family;
    };
    for (const Case& c :
         {Case{"NLS", true, false, false, false, false}, Case{"nls_sub", true, false, true, false, false},
          Case{"Nls_Only", true, true, false, false, false}, Case{"sub", false, false, true, false, false},
          Case{"SUB_INTR", false, false, true, true, false}, Case{"family", false, false, false, false, true},
          Case{"", false, false, false, false, false}}) {
        CTLoadableTable t;
        t.SetType(c.type);
        EXPECT_EQ(t.IsNls(), c.nls) << c.type;
        EXPECT_EQ(t.IsNlsOnly(), c.nlsOnly) << c.type;
        EXPECT_EQ(t.IsSub(), c.sub) << c.type;
        EXPECT_EQ(t.IsSubIntr(), c.subIntr) << c.type;
        EXPECT_EQ(t.IsFamily(), c.family) << c.type;
    }
}

// Rows can only be checked against a definition that is already there, and a second definition
// would change the rules for rows already read. Both orders end the load.
TEST(TableLoad, DataBeforeTheDefinitionOrASecondDefinitionFails) {
    struct Case {
        const char* body;
        const char* line;
    };
    const Case cases[] = {
        {"<DATA><ROW><gid>1</gid></ROW></DATA>", "CTXmlDb::startElement DATA before DDL in ["},
        {"<DDL type=\"base\"><FIELD shortName=\"gid\" type=\"varchar\"/><KEY name=\"gid\" keyField=\"gid\" "
         "priority=\"primary\"/></DDL><DATA><ROW><gid>1</gid></ROW></DATA><DDL type=\"base\"/>",
         "CTXmlDb::startElement second DDL in ["},
    };
    for (const Case& c : cases) {
        TableTestEnv env;
        CTXmlDb table;
        // The whole body goes in where the definition normally stands, and the lax grammar lets it
        // through, so that the loader's own order checks are reached instead of the parser's
        // refusal.
        EXPECT_FALSE(table.LoadDbFile(
            env.Write("Order.xml", TableText("Order", c.body, "", env.LaxGrammar("TABLE")))));
        EXPECT_TRUE(env.Logged(c.line)) << env.LogText();
    }
}

TEST(TableLoad, CutOffFilesFailWithoutHarm) {
    TableTestEnv env;
    const std::string whole =
        TSLY::Test::ReadFile(std::filesystem::path(TSLY::Test::TestDataDir()) / "database/Parts.xml");
    // Cuts at 0, 97, 194 and so on, always short of the full length, so the first file is empty
    // and the last one lacks its end. The odd step makes the cuts fall into tags, values and
    // attributes alike.
    for (std::size_t cut = 0; cut < whole.size(); cut += 97) {
        CTXmlDb table;
        table.SetGlobalIndexField("gid");
        table.SetGlobalIndex(&env.globalIndex);
        EXPECT_FALSE(table.LoadDbFile(env.Write("Cut.xml", whole.substr(0, cut)))) << cut;
    }
    // The cut files share one index, so an entry left behind by a single failed table would still
    // be counted here.
    EXPECT_EQ(env.globalIndex.GetCount(), 0);
}

TEST(TableLoad, TheExampleTableFileLoads) {
    TableTestEnv env;
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Install("Example.xml"))) << env.LogText();
    EXPECT_EQ(table.GetRowCount(), 3);
    // The lookup names the key, gidKey, which need not be the name of the field it is built on.
    EXPECT_EQ(table.FindFirstByKey("gidKey", "EX-3")->GetValue("h"), "44.45");
}

// A duplicate in the middle of a file: the load fails at that row as if the rows were entered
// one by one; the rows before it stay found, the rows after it are not the table's.
TEST(TableLoad, ADuplicateEndsTheTableAtItsRow) {
    TableTestEnv env;
    const char* const ddl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" description="Global id" type="varchar"/>
    <FIELD name="Name" shortName="nm" description="Name" type="varchar"/>
    <KEY name="gid" keyField="gid" priority="primary"/>
    <KEY name="nm" keyField="nm" type="unique"/>
  </DDL>)";
    // D-3 has a new gid but repeats the nm of D-2, so the primary key accepts it and the unique
    // key refuses it. D-4 has no fault of its own and shows that reading stops at the duplicate.
    const std::string data = "<DATA><ROW><gid>D-2</gid><nm>b</nm></ROW><ROW><gid>D-1</gid><nm>a</nm></ROW>"
                             "<ROW><gid>D-3</gid><nm>b</nm></ROW><ROW><gid>D-4</gid><nm>c</nm></ROW></DATA>";
    auto table = std::make_unique<CTXmlDb>();
    table->SetGlobalIndexField("gid");
    table->SetGlobalIndex(&env.globalIndex);
    EXPECT_FALSE(table->LoadDbFile(env.Write("Dup.xml", TableText("Dup", ddl, data))));
    EXPECT_TRUE(env.Logged("CTData::AddRowToIndex Error index duplicated Table=Dup, Index=nm row=3, value=b"))
        << env.LogText();
    // The refused row is still counted, so the count is 3, but it can be found through neither the
    // gid key nor the global index. Only D-2 and D-1 have entries there.
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_NE(table->FindFirstByKey("gid", "D-1"), nullptr);
    EXPECT_EQ(table->FindFirstByKey("gid", "D-3"), nullptr);
    EXPECT_EQ(table->FindFirstByKey("gid", "D-4"), nullptr);
    EXPECT_EQ(env.globalIndex.GetCount(), 2);
    EXPECT_EQ(env.globalIndex.FindFirst("D-3"), nullptr);
    table.reset();
    EXPECT_EQ(env.globalIndex.GetCount(), 0);
}

// A template's rows read some fields as numbers (the height as float, its units as int): a table
// that declares such a field with a type the read does not take is refused whole, so that no
// caller of the template's getters meets the type error later. Other templates, and fields the
// template does not read, keep whatever type they declare.
TEST(TableLoad, AFieldATemplateReadsAsANumberMustBeDeclaredAsOne) {
    const struct {
        const char* tableTemplate;
        const char* field;
        const char* type;
        bool loads;
    } cases[] = {
        {"CTComponent", "h", "varchar", false},        {"CTComponent", "h", "int", false},
        {"CTContainer", "h", "list", false},           {"CTComponent", "hu", "float", false},
        {"CTPlugElement", "cbllen", "varchar", false}, {"CTConnector", "posh", "float", false},
        {"CTEmptySpace", "base", "double", false},     {"CTGroup", "nomm", "varchar", false},
        {"CTComponent", "h", "double", true},          {"CTComponent", "hu", "long", true},
        {"CTConnector", "h", "varchar", true},         {"CTXmlBase", "h", "varchar", true},
        {"CTComponent", "colour", "floa!!t", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tableTemplate) + " " + c.field + " " + c.type);
        TableTestEnv env;
        const std::string ddl =
            std::string(R"(<DDL type="base"><FIELD name="Id" shortName="gid" type="varchar"/>)") +
            "<FIELD name=\"F\" shortName=\"" + c.field + "\" type=\"" + c.type +
            "\" optional=\"true\"/><KEY name=\"gid\" keyField=\"gid\" priority=\"primary\"/></DDL>";
        std::string text = TableText("Typed", ddl, "<DATA><ROW><gid>A</gid></ROW></DATA>");
        // The 11 characters replaced are template="" with its two quotes. TableText has to keep
        // writing that empty attribute: if it is not found, replace throws std::out_of_range.
        text.replace(text.find("template=\"\""), 11, std::string("template=\"") + c.tableTemplate + "\"");
        CTXmlDb table;
        EXPECT_EQ(table.LoadDbFile(env.Write("Typed.xml", text)), c.loads) << env.LogText();
        // Checked in both directions: the line must appear for a refused type and must be absent
        // when the table loads.
        EXPECT_EQ(env.Logged("of table Typed is declared"), !c.loads) << env.LogText();
        // Null when the load was refused, when there are no rows, or when the template's row class
        // is not a CTComponent; the getter check below is then skipped.
        const auto* component = c.loads && table.GetRows() && !table.GetRows()->empty()
                                    ? dynamic_cast<const CTComponent*>(table.GetRows()->front().get())
                                    : nullptr;
        if (component) {
            EXPECT_NO_THROW((void)component->GetHeightUnits());
        }
    }
}

// The field a national part brings joins the definition before the check.
TEST(TableLoad, AFieldOfANationalPartIsCheckedToo) {
    TableTestEnv env;
    const char* const partDdl = R"(<DDL type="nls"><FIELD name="Id" shortName="gid" type="varchar"/>)"
                                R"(<FIELD name="Height" shortName="h" type="varchar" optional="true"/>)"
                                R"(<KEY name="gid" keyField="gid" priority="primary"/></DDL>)";
    auto part = std::make_unique<CTXmlDb>();
    part->SetLinkField("gid");
    ASSERT_TRUE(
        part->LoadDbFile(env.Write("Typed.xml", TableText("Typed", partDdl, "<DATA/>"), "Database/US")))
        << env.LogText();
    std::string text = TableText("Typed", kDdl, "<DATA><ROW><gid>A</gid></ROW></DATA>");
    text.replace(text.find("template=\"\""), 11, "template=\"CTComponent\"");
    CTXmlDb main;
    // The part has no rows at all, so the refusal rests on the merged definition and not on a
    // value.
    EXPECT_FALSE(main.LoadWithNlsSource(env.Write("Typed.xml", text), part.get()));
    EXPECT_TRUE(env.Logged("CTDdl::VerifyDdl. Field [h] of table Typed is declared [varchar]; template "
                           "CTComponent reads it as float."))
        << env.LogText();
}
