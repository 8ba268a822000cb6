// The typed catalogue rows: the class a table's template chooses, and the reads of part and
// component templates on small tables.
#include "TableTestEnv.h"

#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTEmptySpace.h"
#include "database/CTGroup.h"
#include "database/CTPlugElement.h"
#include "database/CTXSpace.h"
#include "database/CTXmlException.h"
#include "database/CTZSpace.h"
#include "platform/CompInfoFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace TSLY::Services::Database;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;

namespace {

// Swaps the empty template attribute that TableText writes for the given class name. The text must
// contain template="", because a failed find would make replace throw std::out_of_range. An empty
// class name leaves the text as it was.
std::string WithTemplate(std::string text, const std::string& rowClass) {
    const std::string empty = "template=\"\"";
    text.replace(text.find(empty), empty.size(), "template=\"" + rowClass + "\"");
    return text;
}

// A table of the given template whose rows carry the given fields (all declared), each row a
// list of field elements.
std::string PartsTable(const std::string& rowClass, const std::string& fields, const std::string& rows) {
    // The fields go between the gid declaration and the key, so the DDL stays in order whichever
    // fields a test adds. Unlike those from Field, gid is not optional, and pKey is built on it,
    // so test rows need distinct gids to be found one by one.
    return WithTemplate(
        TableText("Parts",
                  "<DDL type=\"base\">\n"
                  "<FIELD name=\"GlobalId\" shortName=\"gid\" description=\"Id\" type=\"varchar\"/>\n" +
                      fields + "<KEY name=\"pKey\" keyField=\"gid\" priority=\"primary\"/>\n</DDL>",
                  "<DATA>" + rows + "</DATA>"),
        rowClass);
}

// Declares an optional field, so a row may leave it out and a test can check what a read gives
// when the value is absent. The short name is the one used as the row's element tag and in the
// typed reads; the full name is just that with an F before it.
std::string Field(const std::string& name, const std::string& type) {
    return "<FIELD name=\"F" + name + "\" shortName=\"" + name + "\" description=\"" + name + "\" type=\"" +
           type + "\" optional=\"true\"/>\n";
}

} // namespace

// The class name is matched in any letter case: "ctcontainer" gives 4 and "CTGROUP" gives 6.
// CTBase and CTSpace are real classes with type ids 2 and 10, yet naming them as a template gives
// generic rows of type 1, just as an empty template does.
TEST(TemplateRows, TheTablesTemplateChoosesTheRowClass) {
    struct Case {
        const char* rowClass;
        int type;
    } cases[] = {{"CTComponent", 3}, {"ctcontainer", 4},     {"CTCompartment", 5}, {"CTGROUP", 6},
                 {"CTConnector", 7}, {"CTConnectorType", 8}, {"CTPlugElement", 9}, {"CTEmptySpace", 14},
                 {"CTBase", 1},      {"CTSpace", 1},         {"CTXmlBase", 1},     {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowClass);
        TableTestEnv env;
        CTXmlDb table;
        // Row A sits inside a row marked as a parent, while B stands alone, so both ways of
        // reaching a data row are checked. The parent has no gid although the field is required,
        // and the table must load all the same.
        ASSERT_TRUE(
            table.LoadDbFile(env.Write("Parts.xml", PartsTable(c.rowClass, "",
                                                               "<ROW type=\"parent\"><ROW><gid>A</gid></ROW>"
                                                               "</ROW><ROW><gid>B</gid></ROW>"))))
            << env.LogText();
        CTXmlBase* a = table.FindFirstByKey("pKey", "A");
        CTXmlBase* b = table.FindFirstByKey("pKey", "B");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->GetType(), c.type);
        EXPECT_EQ(b->GetType(), c.type);
        // The parent row that A inherits from stays generic.
        ASSERT_NE(a->GetParent(), nullptr);
        EXPECT_EQ(a->GetParent()->GetType(), 1);
    }
}

// Constructs the classes directly, without a table, so ids that the template test never yields are
// covered too, such as 2 for CTBase and 10 for CTSpace. Code that tells rows apart by GetType
// depends on these numbers staying put.
TEST(TemplateRows, ClassesAndTypeIdsAgree) {
    EXPECT_EQ(CTBase().GetType(), 2);
    EXPECT_EQ(CTComponent().GetType(), 3);
    EXPECT_EQ(CTContainer().GetType(), 4);
    EXPECT_EQ(CTCompartment().GetType(), 5);
    EXPECT_EQ(CTGroup().GetType(), 6);
    EXPECT_EQ(CTConnector().GetType(), 7);
    EXPECT_EQ(CTConnectorType().GetType(), 8);
    EXPECT_EQ(CTPlugElement().GetType(), 9);
    EXPECT_EQ(CTSpace().GetType(), 10);
    EXPECT_EQ(CTXSpace().GetType(), 11);
    EXPECT_EQ(CTYSpace().GetType(), 12);
    EXPECT_EQ(CTZSpace().GetType(), 13);
    EXPECT_EQ(CTEmptySpace().GetType(), 14);
    // Every component template owns a device record from the start.
    EXPECT_NE(CTComponent().GetBasicDevice(), nullptr);
    EXPECT_NE(CTPlugElement().GetBasicDevice(), nullptr);
}

namespace {

// One component row of the given fields (declared with the given types).
class ComponentRows : public ::testing::Test {
protected:
    // Loads a fresh table and returns its first row. Null means either that the table was refused
    // or that the first row is not a CTComponent. The rows text must hold at least one row, since
    // front() is taken without a check. Loading again destroys the previous table, so row pointers
    // taken from it must not be used afterwards.
    CTComponent* Load(const std::string& fields, const std::string& rows,
                      const char* rowClass = "CTComponent") {
        table = std::make_unique<CTXmlDb>();
        if (!table->LoadDbFile(env.Write("Parts.xml", PartsTable(rowClass, fields, rows))))
            return nullptr;
        return dynamic_cast<CTComponent*>(table->GetRows()->front().get());
    }
    // Looks the row up by gid in the table loaded last, so Load must have succeeded first. The
    // cast gives null for a row that is not a CTComponent, which is why generic tables are
    // searched through the table itself.
    CTComponent* Find(const std::string& gid) {
        return dynamic_cast<CTComponent*>(table->FindFirstByKey("pKey", gid));
    }

    // Declared before the table so that it is destroyed after it: the rows go while the parser,
    // the services and the temporary folder still exist.
    TableTestEnv env;
    std::unique_ptr<CTXmlDb> table;
};

} // namespace

// Number 0 is "pn", or "optpn" when that is empty. Number 2 is "sbbpn" with "SBB-" put before it,
// and falls back to number 0's choice when "sbbpn" is absent or empty. The four rows take these
// paths in turn and also give IsStandard numbers that do and do not count as standard.
TEST_F(ComponentRows, PartNumbersAndStandardParts) {
    const std::string fields = Field("pn", "varchar") + Field("optpn", "varchar") + Field("sbbpn", "varchar");
    ASSERT_TRUE(Load(fields, "<ROW><gid>A</gid><pn>STD-1</pn><sbbpn>123</sbbpn></ROW>"
                             "<ROW><gid>B</gid><optpn>ST-1</optpn></ROW>"
                             "<ROW><gid>C</gid><pn>Noo</pn><optpn>X</optpn><sbbpn></sbbpn></ROW>"
                             "<ROW><gid>D</gid><pn>sb</pn></ROW>"))
        << env.LogText();
    EXPECT_EQ(Find("A")->GetPartNumber(2), "SBB-123");
    EXPECT_EQ(Find("A")->GetPartNumber(0), "STD-1");
    EXPECT_EQ(Find("B")->GetPartNumber(0), "ST-1"); // "optpn" when "pn" is empty
    EXPECT_EQ(Find("B")->GetPartNumber(2), "ST-1");
    EXPECT_EQ(Find("C")->GetPartNumber(2), "Noo"); // an empty "sbbpn" is no SBB number
    EXPECT_TRUE(Find("A")->IsStandard());
    EXPECT_FALSE(Find("B")->IsStandard());
    EXPECT_TRUE(Find("C")->IsStandard());
    EXPECT_FALSE(Find("D")->IsStandard()); // shorter than a prefix
}

// A unit is 44.45 high and a started unit counts as a whole one: 2020 / 44.45 is about 45.4, which
// gives 46. A tiny excess is forgiven: 44.459 is 0.009 over one unit and still gives 1, while
// 88.91 is 0.01 over two units and gives 3.
TEST_F(ComponentRows, HeightUnitsFromTheHeightRoundUp) {
    const struct {
        const char* h;
        int units;
    } cases[] = {{"0", 0}, {"1", 1}, {"44.45", 1}, {"44.459", 1}, {"88.9", 2}, {"88.91", 3}, {"2020", 46}};
    std::string rows;
    // The height's own text serves as the gid, so the check below can find the row by it. Two
    // cases with the same text would therefore clash.
    for (const auto& c : cases)
        rows += std::string("<ROW><gid>") + c.h + "</gid><h>" + c.h + "</h></ROW>";
    // Row U shows that a stored "hu" wins over the height: 500 alone would round up to 12 units,
    // but 3 is expected. Row N has neither field and gives 0.
    rows += "<ROW><gid>U</gid><h>500</h><hu>3</hu></ROW><ROW><gid>N</gid></ROW>";
    ASSERT_TRUE(Load(Field("h", "float") + Field("hu", "int"), rows)) << env.LogText();
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.h)->GetHeightUnits(), c.units) << c.h;
    EXPECT_EQ(Find("U")->GetHeightUnits(), 3);
    EXPECT_EQ(Find("N")->GetHeightUnits(), 0);
}

TEST_F(ComponentRows, ImagePixelsAndPictureNames) {
    ASSERT_TRUE(
        Load(Field("w", "float") + Field("h", "float") + Field("bmpnm", "varchar") +
                 Field("bmpnm1", "varchar") + Field("bmpnm2", "varchar") + Field("isdrwbl", "varchar"),
             "<ROW><gid>A</gid><w>482.6</w><h>44.45</h><bmpnm>front.bmp</bmpnm><bmpnm1>one.bmp</bmpnm1>"
             "<bmpnm2>two.bmp</bmpnm2><isdrwbl>TRUE</isdrwbl></ROW>"
             "<ROW><gid>B</gid><w>600</w><h>0</h><bmpnm>b.bmp</bmpnm><isdrwbl>yes</isdrwbl></ROW>"))
        << env.LogText();
    // The expected sizes fit 0.135 pixels to a unit of length, without the fraction: 482.6 gives
    // 65.15 and so 65, 44.45 gives 6, and 600 gives 81.
    EXPECT_EQ(Find("A")->GetImageWidthPixels(), 65);
    EXPECT_EQ(Find("A")->GetImageHeightPixels(), 6);
    EXPECT_EQ(Find("B")->GetImageWidthPixels(), 81);
    EXPECT_EQ(Find("B")->GetImageHeightPixels(), 0);
    // The flag is matched against "true" in any letter case; another word of consent, such as
    // "yes", does not count.
    EXPECT_TRUE(Find("A")->IsDrawable());
    EXPECT_FALSE(Find("B")->IsDrawable());
    // Orientation 1 reads "bmpnm2", 2 reads "bmpnm1".
    EXPECT_EQ(Find("A")->GetBitmapName(1), "two.bmp");
    EXPECT_EQ(Find("A")->GetBitmapName(2), "one.bmp");
    EXPECT_EQ(Find("A")->GetBitmapName(0), "front.bmp");
    EXPECT_EQ(Find("A")->GetBitmapName(7), "front.bmp");
    // Row B has a "bmpnm" but no "bmpnm2", and orientation 1 gives an empty name: the side
    // pictures do not fall back to the front one, whereas the unknown orientation 7 above does
    // read "bmpnm".
    EXPECT_EQ(Find("B")->GetBitmapName(1), "");
}

// The fields hold bit masks written in decimal: 4608 is 0x1200, 1536 is 0x600 and 2560 is 0xA00.
// When several known bits are set, the one tested last decides, so the order of the tests is part
// of the result. No known bit, or no field, gives -1 rather than 0.
TEST_F(ComponentRows, MemoryModesTakeTheLastMatchingBit) {
    const std::string fields = Field("memopt", "int") + Field("memintleav", "int") + Field("mempref", "int") +
                               Field("REPLACE_WITH_ADECUATE_TAG_LATER", "int");
    ASSERT_TRUE(Load(
        fields, "<ROW><gid>A</gid><memopt>4608</memopt><memintleav>1536</memintleav>"
                "<mempref>2560</mempref><REPLACE_WITH_ADECUATE_TAG_LATER>5</REPLACE_WITH_ADECUATE_TAG_LATER>"
                "</ROW><ROW><gid>B</gid><memopt>0</memopt><mempref>4096</mempref></ROW>"
                "<ROW><gid>C</gid></ROW>"))
        << env.LogText();
    CTComponent* a = Find("A");
    EXPECT_EQ(a->GetMemoryOption(), 2);       // 0x1200: 0x1000 gives 1, then 0x200 gives 2
    EXPECT_EQ(a->GetMemoryInterleaving(), 3); // 0x600
    EXPECT_EQ(a->GetMemoryPreference(), 1);   // 0xA00: 0x800 is tested last
    EXPECT_EQ(a->GetPlaceholderTag(), 5);
    CTComponent* b = Find("B");
    EXPECT_EQ(b->GetMemoryOption(), -1);
    // 4096 is 0x1000, a bit that the memory option knows but the preference does not, so it counts
    // as no match here.
    EXPECT_EQ(b->GetMemoryPreference(), -1);
    EXPECT_EQ(b->GetMemoryInterleaving(), -1);
    EXPECT_EQ(b->GetPlaceholderTag(), -1);
    EXPECT_EQ(Find("C")->GetMemoryOption(), -1);
}

// The flags differ in how strictly they are read: "xprs" and "cstmName" need exactly "true" in
// lower case, while "active" is compared in any case. Row A and row B carry opposite spellings to
// pin this down, so making the comparisons uniform would break the test.
TEST_F(ComponentRows, NamesIconsAndFlags) {
    const std::string fields = Field("desc", "varchar") + Field("xprs", "varchar") + Field("nm", "varchar") +
                               Field("active", "varchar") + Field("iconidx", "int") +
                               Field("iconidxw", "int") + Field("cstmName", "varchar") +
                               Field("statusext", "int") + Field("statusint", "int");
    ASSERT_TRUE(Load(fields,
                     "<ROW><gid>A</gid><desc>Disk</desc><xprs>true</xprs><nm>D1</nm><active>FALSE</active>"
                     "<iconidx>3</iconidx><iconidxw>4</iconidxw><cstmName>true</cstmName>"
                     "<statusext>2</statusext><statusint>4</statusint></ROW>"
                     "<ROW><gid>B</gid><desc>Tape</desc><xprs>True</xprs><active>true</active>"
                     "<iconidx>3</iconidx><iconidxw>4</iconidxw><cstmName>TRUE</cstmName></ROW>"))
        << env.LogText();
    CTComponent* a = Find("A");
    CTComponent* b = Find("B");
    // The shown name is built from "desc", with "Express " before it when marked; "nm" plays no
    // part in it and is read by GetNameField alone.
    EXPECT_EQ(a->GetName(), "Express Disk");
    EXPECT_EQ(b->GetName(), "Tape"); // "True" is no express mark
    EXPECT_EQ(a->GetNameField(), "D1");
    EXPECT_EQ(a->GetGlobalId(), "A");
    EXPECT_EQ(a->GetIconIndex(), 4); // withdrawn icon while "active" is "false" in any case
    EXPECT_EQ(b->GetIconIndex(), 3);
    EXPECT_TRUE(a->HasCustomName());
    EXPECT_FALSE(b->HasCustomName());
    EXPECT_EQ(a->GetExternalStatus(), 2);
    EXPECT_EQ(a->GetInternalStatus(), 4);
    EXPECT_EQ(b->GetExternalStatus(), 0);
}

// A component table that declares its height as text and its units as float would make every
// read of them raise: it is refused when it loads, each such field named. The same declarations
// in a table of generic rows load, and their typed reads raise.
TEST_F(ComponentRows, WronglyDeclaredFieldsRefuseTheTableAndTheirTypedReadsRaise) {
    const std::string fields = Field("h", "varchar") + Field("hu", "float") + Field("rckrtyp", "int");
    const char* const rows = "<ROW><gid>A</gid><h>44</h><hu>2</hu></ROW>";
    // Null could also come from a failed cast, so the two log lines checked below are what prove
    // the refusal and its reasons. "rckrtyp" is declared as int, the type it is read as below.
    EXPECT_EQ(Load(fields, rows), nullptr);
    EXPECT_TRUE(env.Logged("Field [h] of table Parts is declared [varchar]; template CTComponent reads it as "
                           "float."))
        << env.LogText();
    EXPECT_TRUE(
        env.Logged("Field [hu] of table Parts is declared [float]; template CTComponent reads it as int."))
        << env.LogText();

    // Load and Find cast to CTComponent and would give null for generic rows, so this part loads
    // and searches the table directly.
    table = std::make_unique<CTXmlDb>();
    ASSERT_TRUE(table->LoadDbFile(env.Write("Parts.xml", PartsTable("CTXmlBase", fields, rows))))
        << env.LogText();
    const CTXmlBase* a = table->FindFirstByKey("pKey", "A");
    ASSERT_NE(a, nullptr);
    // The declared type decides, not the text: "44" would convert to a float, yet the read raises
    // because the field is a varchar.
    EXPECT_THROW((void)a->GetFloatValue("h"), CTXmlException);
    EXPECT_THROW((void)a->GetIntValue("hu"), CTXmlException);
    EXPECT_EQ(a->GetIntValue("rckrtyp"), 0); // absent
}

// Numeric fields read as the C conversions read them (leading number, an infinity beyond a
// double), and a text that is no number of its field's type, or one out of its range, is
// logged at level 3 with the table, the row and the field when the table loads.
TEST_F(ComponentRows, NumbersReadAsTheCConversionsAndBadOnesAreLogged) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field; // "i" int, "l" long, "f" float, "d" double
        const char* text;
        double value;       // what the typed read gives (NaN: not a number)
        const char* logged; // "" none, else "not a number" or "out of range"
    };
    // The value read and the warning are judged apart. "0x10" reads as 16 and "inf" as infinity,
    // yet both are logged as no number, while an empty text reads as 0 without a warning. Integers
    // stop at the first foreign character, so "1e3" gives 1, and both int and long are held to the
    // 32-bit range. The order matters: R25 and row 26 are named by number further down.
    const Case cases[] = {
        {"i", "12", 12, ""},
        {"i", " -7 ", -7, ""},
        {"i", "+3", 3, ""},
        {"i", "", 0, ""},
        {"i", "12abc", 12, "not a number"},
        {"i", "1e3", 1, "not a number"},
        {"i", "1.5", 1, "not a number"},
        {"i", "abc", 0, "not a number"},
        {"i", "99999999999", 2147483647, "out of range"},
        {"l", "-99999999999", -2147483648.0, "out of range"},
        {"l", "2147483647", 2147483647, ""},
        {"d", "1e3", 1000, ""},
        {"d", "-1.5e-3", -0.0015, ""},
        {"d", ".5", 0.5, ""},
        {"d", "5.", 5, ""},
        {"d", "1e400", inf, "out of range"},
        {"d", "-1e400", -inf, "out of range"},
        {"d", "1e-400", 0, "out of range"},
        {"d", "NaN", std::numeric_limits<double>::quiet_NaN(), "not a number"},
        {"d", "inf", inf, "not a number"},
        {"d", "1,5", 1, "not a number"},
        {"d", "0x10", 16, "not a number"},
        {"d", "12abc", 12, "not a number"},
        {"f", "3.25", 3.25, ""},
        {"f", "1e39", inf, "out of range"},
    };
    std::string rows;
    // One counter gives both the gid and the row number expected in the log, which counts from 1.
    // It is reset before the second loop so that both passes number the cases alike.
    int n = 0;
    for (const Case& c : cases)
        rows += "<ROW><gid>R" + std::to_string(++n) + "</gid><" + c.field + ">" + c.text + "</" + c.field +
                "></ROW>";
    rows += "<ROW><gid>A</gid><lst n=\"7x\" r=\"2.5\"/></ROW>";
    // Bad numbers are warnings and do not refuse the table, unlike a wrongly declared field, so
    // the load must succeed here.
    ASSERT_TRUE(Load(Field("i", "int") + Field("l", "long") + Field("f", "float") + Field("d", "double") +
                         "<FIELD name=\"L\" shortName=\"lst\" type=\"list\" optional=\"true\">"
                         "<ATTRIBUTE name=\"N\" shortName=\"n\" type=\"int\"/>"
                         "<ATTRIBUTE name=\"R\" shortName=\"r\" type=\"double\"/></FIELD>",
                     rows))
        << env.LogText();
    n = 0;
    for (const Case& c : cases) {
        const std::string gid = "R" + std::to_string(++n);
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const CTXmlBase* row = Find(gid);
        ASSERT_NE(row, nullptr);
        const std::string field = c.field;
        // Picks the read that matches the declared type, since another one may raise. The results
        // are widened to double so that one expected value serves all four types.
        const double read = field == "d"   ? row->GetDoubleValue(field)
                            : field == "f" ? static_cast<double>(row->GetFloatValue(field))
                            : field == "l" ? row->GetLongValue(field)
                                           : row->GetIntValue(field);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(read)) << read;
        else
            EXPECT_DOUBLE_EQ(read, c.value);
        // The line stops before the reason, so a clean value can be checked for having no warning
        // of either kind. The comma after the row number keeps row 2 from matching row 25.
        const std::string line = "Warning: CTData: Table=Parts, Row=" + std::to_string(n) +
                                 ", Field=" + field + ": the value [" + c.text + "] is ";
        if (*c.logged)
            EXPECT_TRUE(env.Logged(line + c.logged + ".")) << env.LogText();
        else
            EXPECT_FALSE(env.Logged(line)) << env.LogText();
    }
    // A float field's text within a double but beyond a float reads as the double it is.
    EXPECT_DOUBLE_EQ(static_cast<const CTXmlBase*>(Find("R25"))->GetDoubleValue("f"), 1e39);
    // Attributes are read and checked the same way.
    EXPECT_EQ(Find("A")->FindFieldValue("lst")->GetIntValue("n"), 7);
    EXPECT_DOUBLE_EQ(Find("A")->FindFieldValue("lst")->GetDoubleValue("r"), 2.5);
    EXPECT_TRUE(
        env.Logged("Warning: CTData: Table=Parts, Row=26, Field=lst.n: the value [7x] is not a number."));
    EXPECT_FALSE(env.Logged("Field=lst.r"));
}

// Sizes from catalogue values no drawing could have (huge, negative, infinite, not a number)
// give pixel sizes and rack units within their ranges.
TEST_F(ComponentRows, SizesFromImpossibleValuesStayInRange) {
    struct Case {
        const char* text;
        int pixels;
        int units;
    };
    // Pixels are held between 0 and kMaxImagePixels, and units within the range of an int, with
    // not-a-number giving 0 for both. Negative units are not simply cut to 0: -1e30 gives the
    // lowest int, though -44.45 gives 0. The ordinary 600 is there to show that normal sizes are
    // untouched: 81 pixels, and 13.5 units rounded up to 14.
    const Case cases[] = {
        {"1e30", CTComponent::kMaxImagePixels, 2147483647},
        {"-1e30", 0, -2147483648},
        {"1e39", CTComponent::kMaxImagePixels, 2147483647},
        {"1e400", CTComponent::kMaxImagePixels, 2147483647},
        {"-1e400", 0, -2147483648},
        {"NaN", 0, 0},
        {"inf", CTComponent::kMaxImagePixels, 2147483647},
        {"-44.45", 0, 0},
        {"600", 81, 14},
    };
    std::string rows;
    int n = 0;
    // Width and height get the same text, which is why one expected pixel count covers both.
    for (const Case& c : cases)
        rows +=
            "<ROW><gid>R" + std::to_string(++n) + "</gid><w>" + c.text + "</w><h>" + c.text + "</h></ROW>";
    ASSERT_TRUE(Load(Field("w", "float") + Field("h", "float"), rows)) << env.LogText();
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CTComponent* row = Find("R" + std::to_string(++n));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetImageWidthPixels(), c.pixels);
        EXPECT_EQ(row->GetImageHeightPixels(), c.pixels);
        EXPECT_EQ(row->GetHeightUnits(), c.units);
    }
}
