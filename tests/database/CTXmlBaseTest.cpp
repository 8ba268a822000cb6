/*
 * Exercises database rows that take their field names and types from a table definition. The
 * fixture builds one definition, "Things", with five plain fields and a list field that has
 * attributes of its own; the tests fill rows and data fields against it and read them back as
 * text, typed numbers, dotted paths and lists. Rows get a pointer to the definition, so it has to
 * outlive them. A read can climb to a parent row, and merged, copied or shared content has to
 * stand once its source is gone. Failed reads are checked by the text of the exception.
 */
#include "database/CTXmlBase.h"
#include "database/CDField.h"
#include "database/CTDdl.h"
#include "database/CTXmlException.h"
#include "foundation/CBriselLog.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TSLY::Services::Database;

namespace {

class RowTest : public ::testing::Test {
protected:
    // Resets the services first, then points the log at the temp directory, so Log() reads what
    // this test's rows wrote.
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "row.log").string(), false);
        CBriselLog::GetInstance()->SetLevel(1);
        ddl.SetName("Things");
        Field("h", "float");
        Field("n", "int");
        Field("l", "long");
        Field("d", "double");
        Field("s", "varchar");
        auto list = std::make_unique<CTField>();
        list->SetShortName("famlst");
        list->SetType("list");
        auto famk = std::make_unique<CTField>();
        famk->SetShortName("famk");
        famk->SetType("varchar");
        list->AddField(std::move(famk));
        auto attrib = std::make_unique<CTAttrib>();
        // Shares its short name with the list's child field, so "famlst.famk" could mean either;
        // the path tests rely on this clash.
        attrib->SetShortName("famk");
        attrib->SetName("FamilyKey");
        attrib->SetType("varchar");
        list->AddAttribute(std::move(attrib));
        auto size = std::make_unique<CTAttrib>();
        size->SetShortName("dsize");
        size->SetName("DisplaySize");
        size->SetType("int");
        list->AddAttribute(std::move(size));
        auto ratio = std::make_unique<CTAttrib>();
        ratio->SetShortName("ratio");
        ratio->SetType("float");
        list->AddAttribute(std::move(ratio));
        list->SetName("Families");
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
        // definition owns the field from then on, so famlst is usable as long as ddl is.
        famlst = list.get();
        ASSERT_TRUE(ddl.AddField(std::move(list)));
    }
    // Runs before the members are destroyed, so the services are reset while the temp directory
    // still exists.
    void TearDown() override { TSLY::Test::ResetServices(); }

    // Declares a plain field whose long name is "Long" plus the short one, so "s" is also "Longs".
    // A failed ASSERT leaves this helper, not SetUp.
    void Field(const std::string& name, const std::string& type) {
        auto f = std::make_unique<CTField>();
        f->SetShortName(name);
        f->SetName("Long" + name);
        f->SetType(type);
        ASSERT_TRUE(ddl.AddField(std::move(f)));
    }
    std::unique_ptr<CTXmlBase> Row() {
        auto row = std::make_unique<CTXmlBase>();
        row->SetDdl(&ddl);
        return row;
    }
    // Builds list data with the attribute famk = "ATTR" and two children also named famk, "SRV"
    // then "RCK". Names are given in mixed case because the tests look them up in other cases.
    // "7.9" sits in an int attribute and "1e3" in a float one, to show how typed reads parse them.
    std::unique_ptr<CDField> Families() {
        auto data = std::make_unique<CDField>();
        data->SetDefinition(famlst);
        data->SetAttribute("FamK", "ATTR");
        data->SetAttribute("DSize", "7.9");
        data->SetAttribute("ratio", "1e3");
        for (const char* k : {"SRV", "RCK"}) {
            auto child = std::make_unique<CDField>();
            child->SetValue(k);
            data->AddChild("FAMK", std::move(child));
        }
        return data;
    }
    std::string Log() const { return TSLY::Test::ReadFile(dir / "row.log"); }

    TSLY::Test::TempDir dir;
    CTDdl ddl;
    CTField* famlst = nullptr;
};

// Returns the message of a CTXmlException thrown by the call, or a fixed text when none is thrown,
// so one EXPECT_EQ covers both the throw and its wording. Other exception types pass through and
// fail the test.
std::string Raised(const std::function<void()>& read) {
    try {
        read();
    } catch (const CTXmlException& e) {
        return e.GetMessage();
    }
    return "(nothing raised)";
}

} // namespace

TEST_F(RowTest, OwnValueWinsOverTheParentsAndDataFieldsOverText) {
    auto parent = Row();
    parent->SetValue("h", "40");
    parent->SetValue("s", "from parent");
    auto row = Row();
    row->SetParent(parent.get());
    // An empty text still counts as the row's own value and hides the parent's "40".
    row->SetValue("h", "");
    EXPECT_EQ(row->GetValue("h"), "");
    EXPECT_EQ(row->GetValue("s"), "from parent");
    EXPECT_TRUE(row->HasField("s"));
    // "n" is declared but has no value in the row or its parent: a declaration alone does not make
    // a field present.
    EXPECT_FALSE(row->HasField("n"));
    EXPECT_EQ(row->GetValue("missing"), "");
    EXPECT_EQ(Raised([&] { row->LookupValue("missing", true); }), "Field [missing] not found in row");

    // Positions far apart need several value blocks; a never stored position reads nothing.
    for (int i = 0; i < 46; ++i)
        row->SetValue("x" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(row->GetValue("x45"), "45");
    // The undeclared x names get positions in the definition too. A result of 2 means a position
    // from 40 to 59, well past the first twenty.
    EXPECT_EQ(ddl.GetFieldPosition("x45") / 20, 2);

    auto data = std::make_unique<CDField>();
    data->SetValue("data text");
    row->SetValue("famlst", "plain text");
    row->SetField("famlst", std::move(data));
    EXPECT_EQ(row->GetValue("famlst"), "data text");
}

TEST_F(RowTest, AttributePathAndListPath) {
    auto row = Row();
    row->SetField("famlst", Families());
    EXPECT_EQ(row->GetValue("famlst.famk"), "ATTR");
    // Starts with a leftover entry to show that passing true empties the list before it is filled.
    CTStringList values{"old"};
    EXPECT_TRUE(row->GetListValues("famlst.famk", values, true));
    EXPECT_EQ(values, (CTStringList{"ATTR"})); // the attribute wins over the children of that name
    CDField* data = row->FindFieldValue("famlst");
    ASSERT_NE(data, nullptr);
    values.clear();
    auto nested = std::make_unique<CDField>();
    auto leaf = std::make_unique<CDField>();
    leaf->SetValue("deep");
    nested->AddChild("Leaf", std::move(leaf));
    data->AddChild("Level", std::move(nested));
    EXPECT_TRUE(data->GetValues("level.leaf", values));
    // A path that finds nothing still returns true here and adds nothing, so "deep" stays the
    // single entry.
    EXPECT_TRUE(data->GetValues("missing.leaf", values));
    EXPECT_EQ(values, (CTStringList{"deep"}));
    EXPECT_FALSE(row->GetListValues("nothing.here", values, true));
    EXPECT_EQ(row->GetValueByName("Families.DisplaySize"), "7.9");
    // The long name resolves to "s", which has no value in this row, so the result is empty rather
    // than an error.
    EXPECT_EQ(row->GetValueByName("Longs"), "");
}

TEST_F(RowTest, TypedReadsCheckTheDeclaredType) {
    auto row = Row();
    row->SetValue("n", " 12 ");
    // Integer parsing stops at the "e", so "1e3" reads as 1 from a long field but as 1000 from a
    // double field.
    row->SetValue("l", "1e3");
    row->SetValue("d", "1e3");
    row->SetValue("h", "12abc");
    row->SetValue("s", "5");
    row->SetValue("undeclared", "3");
    EXPECT_EQ(row->GetIntValue("n"), 12);
    EXPECT_EQ(row->GetLongValue("l"), 1);
    EXPECT_DOUBLE_EQ(row->GetDoubleValue("d"), 1000.0);
    EXPECT_FLOAT_EQ(row->GetFloatValue("h"), 12.0f);
    // With no value found, the result is zero and nothing is raised, even though "absent" is not
    // declared. The type complaint needs a stored text, as "undeclared" shows below.
    EXPECT_DOUBLE_EQ(row->GetDoubleValue("absent"), 0.0);
    EXPECT_EQ(row->GetIntValue("absent"), 0);
    // The text "5" would parse, but the declared varchar type decides.
    EXPECT_EQ(Raised([&] { row->GetIntValue("s"); }), "Field [s] is not of type int");
    EXPECT_EQ(Raised([&] { row->GetLongValue("d"); }), "Field [d] is not of type long");
    EXPECT_EQ(Raised([&] { row->GetDoubleValue("n"); }), "Field [n] is not of type double");
    EXPECT_EQ(Raised([&] { row->GetIntValue("undeclared"); }), "Field [undeclared] is not of type int");
    EXPECT_EQ(row->GetValue("undeclared"), "3");
    EXPECT_NE(Log().find("CTXmlBase::GetIntValue() s field is not of INT type in table Things"),
              std::string::npos);

    struct Case {
        const char* field;
        const char* text;
        bool numeric;
    };
    // The declared type counts as well as the text: "15" in a varchar is not numeric, while an
    // empty or absent value is. An inner space, as in "1 5", makes a text non-numeric.
    for (const Case& c : {Case{"d", "-1.5", true}, Case{"d", "1 5", false}, Case{"d", "", true},
                          Case{"s", "15", false}, Case{"absent", "", true}}) {
        auto r = Row();
        if (std::string(c.field) != "absent")
            r->SetValue(c.field, c.text);
        EXPECT_EQ(r->IsNumericValue(c.field), c.numeric) << c.field << "=" << c.text;
    }
}

// A typed read takes the text GetValue finds: up the parent rows (of this definition or
// another), the row's own text first; a dotted name reads as no field.
TEST_F(RowTest, TypedReadsTakeTheTextGetValueFinds) {
    auto parent = Row();
    parent->SetValue("n", "7");
    parent->SetValue("d", " 2.5 ");
    auto row = Row();
    row->SetParent(parent.get());
    CTDdl other;
    CTXmlBase foreign;
    foreign.SetDdl(&other);
    foreign.SetValue("h", "4.25");
    parent->SetParent(&foreign);
    EXPECT_EQ(row->GetIntValue("n"), 7);
    EXPECT_DOUBLE_EQ(row->GetDoubleValue("d"), 2.5);
    // "h" is found two rows up, in a row whose definition does not declare it. The read succeeds
    // because the asking row's definition says float; asking the foreign row itself raises, as the
    // last check shows.
    EXPECT_FLOAT_EQ(row->GetFloatValue("h"), 4.25f);
    row->SetValue("n", " 9");
    EXPECT_EQ(row->GetIntValue("n"), 9);
    EXPECT_EQ(parent->GetIntValue("n"), 7);
    row->SetField("famlst", Families());
    // GetValue would follow this path to "7.9"; the typed read does not split the name, finds no
    // field and gives 0.
    EXPECT_EQ(row->GetIntValue("famlst.dsize"), 0);
    EXPECT_EQ(Raised([&] { foreign.GetIntValue("h"); }), "Field [h] is not of type int");
}

TEST_F(RowTest, DataFieldAttributes) {
    auto data = Families();
    EXPECT_EQ(data->GetAttributeValue("DSIZE"), "7.9");
    EXPECT_EQ(data->GetAttributeValue("nope"), "");
    // The message carries the name in lower case, whatever case the caller used.
    EXPECT_EQ(Raised([&] { data->GetAttributeValue("Nope", true); }),
              "Attribute [nope] not found in Data Field");
    EXPECT_EQ(data->GetIntValue("dsize"), 7);
    // A float attribute may be read as double, but the int attribute in the next check may not.
    EXPECT_DOUBLE_EQ(data->GetDoubleValue("ratio"), 1000.0);
    EXPECT_EQ(Raised([&] { data->GetDoubleValue("dsize"); }), "Field [dsize] is not of type double");
    EXPECT_EQ(Raised([&] { data->GetLongValue("ratio"); }), "Field [ratio] is not of type long");
    EXPECT_EQ(data->GetAttributeValueByName("DisplaySize"), "7.9");
    ASSERT_TRUE(data->HasChildren("famk"));
    EXPECT_EQ(data->GetChildren("Famk")->size(), 2u);
    CTStringList values;
    data->GetValues("famk", values);
    EXPECT_EQ(values, (CTStringList{"ATTR"}));
}

TEST_F(RowTest, CopyOutlivesTheSourceRow) {
    auto copy = std::make_unique<CDField>();
    {
        auto source = Row();
        source->SetField("famlst", Families());
        // The source row and its data field are destroyed at the end of this block, so the checks
        // below pass only if attributes and children were copied too.
        copy->CopyFrom(*source->FindFieldValue("famlst"));
    }
    EXPECT_EQ(copy->GetAttributeValue("dsize"), "7.9");
    ASSERT_NE(copy->GetChildren("famk"), nullptr);
    EXPECT_EQ((*copy->GetChildren("famk"))[1]->GetValue(), "RCK");
}

TEST_F(RowTest, TagsAndFamilyKeys) {
    auto family = Row();
    family->SetValue("famk", "RACK");
    auto row = Row();
    CTRowList families{family.get()};
    EXPECT_FALSE(row->AddFamilyKeys(nullptr));
    EXPECT_TRUE(row->AddFamilyKeys(&families));
    // Keys are appended without a check for duplicates, hence the two "RACK" entries below.
    EXPECT_TRUE(row->AddFamilyKeys(&families));
    // Passing true puts the value at the front of the list.
    row->AddListValue("FIRST", true);
    EXPECT_EQ(row->GetTagList(), (CTStringList{"FIRST", "RACK", "RACK"}));
    EXPECT_TRUE(row->ContainsListValue("RACK"));
    // Tag values are compared with regard to case, unlike the list field names, where "fam" and
    // "FAM" are the same.
    EXPECT_FALSE(row->ContainsListValue("Rack"));
    EXPECT_TRUE(row->ContainsAnyListValue({"x", "FIRST"}));
    row->AddForeignRows("fam", families);
    ASSERT_NE(row->GetListField("FAM"), nullptr);
    EXPECT_EQ(row->GetListField("fam")->front(), family.get());
}

// Rows that hold one list in common: a change to one row's list leaves the others' lists as
// they were, whichever row changes first.
TEST_F(RowTest, RowsHoldingOneListKeepTheirOwnThroughChanges) {
    auto rack = Row();
    rack->SetValue("famk", "RACK");
    auto tower = Row();
    tower->SetValue("famk", "TOWER");
    auto a = Row();
    auto b = Row();
    auto c = Row();
    const CTRowList racks{rack.get()};
    const CTRowList towers{tower.get()};
    {
        const CTXmlBase::SharedRows rows(racks);
        const CTXmlBase::SharedTags keys(CTXmlBase::FamilyKeysOf(racks));
        for (CTXmlBase* row : {a.get(), b.get(), c.get()}) {
            EXPECT_TRUE(row->AddForeignRows("fam", rows));
            row->AddFamilyKeys(keys);
        }
    }
    // Compares addresses, not contents: the rows really hold one list until one of them changes
    // it.
    EXPECT_EQ(a->GetListField("fam"), b->GetListField("fam"));
    b->AddForeignRows("fam", towers);
    b->AddListValue("FIRST", true);
    c->AddFamilyKeys(&towers);
    EXPECT_EQ(*a->GetListField("fam"), racks);
    EXPECT_EQ(*b->GetListField("fam"), (CTRowList{rack.get(), tower.get()}));
    EXPECT_EQ(*c->GetListField("fam"), racks);
    EXPECT_EQ(a->GetTagList(), (CTStringList{"RACK"}));
    EXPECT_EQ(b->GetTagList(), (CTStringList{"FIRST", "RACK"}));
    EXPECT_EQ(c->GetTagList(), (CTStringList{"RACK", "TOWER"}));
    // Destroying one holder must not take the list away from another that still uses it.
    a.reset();
    EXPECT_EQ(*c->GetListField("fam"), racks);
    // A null row in the list is skipped and yields no key.
    EXPECT_EQ(CTXmlBase::FamilyKeysOf(CTRowList{nullptr, tower.get()}), (CTStringList{"TOWER"}));
}

// The two definitions place famlst differently, second in one and sixth in the other, so values
// must be matched by name; matching by position would put the other row's list data under "n".
TEST_F(RowTest, MergeTakesTheOtherRowsValues) {
    CTDdl otherDdl;
    auto f = std::make_unique<CTField>();
    f->SetShortName("h");
    f->SetType("float");
    otherDdl.AddField(std::move(f));
    auto g = std::make_unique<CTField>();
    g->SetShortName("famlst");
    g->SetType("list");
    otherDdl.AddField(std::move(g));

    auto other = std::make_unique<CTXmlBase>();
    other->SetDdl(&otherDdl);
    other->SetValue("h", "10");
    auto data = Families();
    // Without a definition of its own, the data can resolve "DisplaySize" below only through the
    // one the merge gives it; the other row's famlst declares no attributes.
    data->SetDefinition(nullptr);
    other->SetField("famlst", std::move(data));

    auto row = Row();
    row->SetValue("h", "20");
    row->SetValue("s", "only mine");
    row->Merge(*other);
    EXPECT_EQ(row->GetValue("h"), "10");
    EXPECT_EQ(row->GetValue("s"), "only mine");
    other.reset(); // the copied data field does not depend on the other row
    CDField* copied = row->FindFieldValue("famlst");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetDefinition(), famlst); // described by this row's definition
    EXPECT_EQ(copied->GetAttributeValueByName("DisplaySize"), "7.9");
}
