// Table dumps and exports, and the whole-catalogue listings, against files written by hand
// from their layout.
#include "TableTestEnv.h"
#include "database/CDatabase.h"
#include "database/CTDump.h"
#include "database/DumpWorkers.h"

#include <gtest/gtest.h>

#include <regex>

using namespace TSLY::Services::Database;
using TSLY::Test::ReadFile;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;

namespace {
std::string Golden(const std::string& name) {
    return ReadFile(std::filesystem::path(TSLY::Test::TestDataDir()) / "database/dumps" / name);
}

// The dumps carry the time they were written; the golden files carry "<TIME>" instead.
std::string WithoutTime(const std::string& text) {
    // The pattern wants two blanks between date and time, as the dumps write them; with other
    // spacing the stamp would stay in the text and the golden comparison would fail. Being static,
    // it is compiled on the first call alone.
    static const std::regex time(R"(\d{4}\.\d{2}\.\d{2}  \d{2}:\d{2}:\d{2})");
    return std::regex_replace(text, time, "<TIME>");
}

// A line feed passes only straight after a carriage return, so one at position 0 fails. A lone
// carriage return is not looked for, and an empty text passes.
bool OnlyCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return true;
}

class DumpTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(out); }

    // The index field and the index are set before LoadDbFile so that the rows read are entered in
    // env.globalIndex, which the whole-catalogue listings use. EXPECT_TRUE is used because
    // ASSERT_TRUE returns without a value and would not compile in a function that returns one.
    std::unique_ptr<CTXmlDb> Load(const std::string& fixture) {
        auto table = std::make_unique<CTXmlDb>();
        table->SetGlobalIndexField("gid");
        table->SetGlobalIndex(&env.globalIndex);
        EXPECT_TRUE(table->LoadDbFile(env.Install(fixture))) << env.LogText();
        return table;
    }
    std::unique_ptr<CTXmlDb> LoadText(const std::string& name, const std::string& text) {
        auto table = std::make_unique<CTXmlDb>();
        table->SetGlobalIndexField("gid");
        table->SetGlobalIndex(&env.globalIndex);
        EXPECT_TRUE(table->LoadDbFile(env.Write(name + ".xml", text))) << env.LogText();
        return table;
    }
    std::string Dir() const { return out.string() + "/"; }

    // Must stay above out, whose initialiser reads env.dir; members are built in the order they
    // are declared.
    TableTestEnv env;
    std::filesystem::path out = env.dir / "Dumps/US";
};

const char* const kSmallDdl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" type="varchar" size="6"/>
    <FIELD name="Count" shortName="cnt" type="int" optional="true"/>
    <KEY name="gidKey" keyField="gid" type="unique" priority="primary"/>
  </DDL>)";
} // namespace

TEST_F(DumpTest, TableDumpAndExportMatchTheirLayout) {
    auto table = Load("DumpParts.xml");
    CTDump dump(table.get(), Dir());
    EXPECT_EQ(dump.GetDumpFile(), Dir() + "DumpParts.dump");
    EXPECT_TRUE(dump.Dump());
    CTDump exporter(table.get(), Dir());
    EXPECT_TRUE(exporter.Export());

    const std::string dumped = ReadFile(out / "DumpParts.dump");
    EXPECT_TRUE(OnlyCrLf(dumped));
    EXPECT_EQ(WithoutTime(dumped), Golden("DumpParts.dump"));
    EXPECT_EQ(ReadFile(out / "DumpParts.csv"), Golden("DumpParts.csv"));

    // Rows 2 and 3 carry numbers that fail the numeric test.
    EXPECT_TRUE(env.Logged("CTDump Conversion error found in Table:DumpParts row=2 field=qty"));
    EXPECT_TRUE(env.Logged("CTDump Conversion error found in Table:DumpParts row=3 field=h"));
    EXPECT_FALSE(env.Logged("row=1 field="));
    EXPECT_TRUE(env.Logged("Starting Dump to  Table:DumpParts in " + Dir() + "DumpParts.dump"));
    EXPECT_TRUE(env.Logged("Starting Export to  Table:DumpParts in " + Dir() + "DumpParts.csv"));
    EXPECT_TRUE(env.Logged("End Dump to  Table:DumpParts."));
}

TEST_F(DumpTest, TableWithoutRows) {
    auto table = LoadText("Empty", TableText("Empty", kSmallDdl, "<DATA/>"));
    EXPECT_TRUE(CTDump(table.get(), Dir()).Dump());
    EXPECT_TRUE(CTDump(table.get(), Dir()).Export());
    // 5 for "|Err|", 4 for "cnt|" and 7 for " gid  |" give a rule of 16 dashes. gid is centred in
    // 6 places: of the 3 spare ones 1 goes left and 2 go right.
    const std::string line(5 + 4 + 7, '-');
    const std::string dumped = ReadFile(out / "Empty.dump");
    // The heading stands between two rules and the closing rule follows at once, as there are no
    // rows. cnt comes before gid although the DDL lists gid first.
    const std::string rowBlock = "\r\n\r\n" + line + "\r\n|Err|cnt| gid  \r\n" + line + "\r\n" + line;
    // Without this stop a shorter file would make the subtraction below wrap round to a huge
    // unsigned position, and substr would throw.
    ASSERT_GE(dumped.size(), rowBlock.size());
    EXPECT_EQ(dumped.substr(dumped.size() - rowBlock.size()), rowBlock);
    EXPECT_EQ(ReadFile(out / "Empty.csv"), ",cnt, gid  ,");
}

TEST_F(DumpTest, WholeCatalogueListings) {
    auto parts = Load("DumpParts.xml");
    auto options = Load("DumpOptions.xml");
    auto group = Load("DumpGroup.xml");

    EXPECT_TRUE(CTDump(nullptr, Dir()).DumpGid(&env.globalIndex));
    // No slash follows GID, so it becomes the start of the file names, GIDdump.dump and
    // GIDmtf.dump, in the same folder.
    CTDump byGid(nullptr, Dir() + "GID");
    EXPECT_EQ(byGid.GetDumpFile(), Dir() + "GIDdump.dump");
    EXPECT_EQ(byGid.GetMtfFile(), Dir() + "GIDmtf.dump");
    EXPECT_TRUE(byGid.DumpGidWwpn(&env.globalIndex));
    EXPECT_TRUE(CTDump(nullptr, Dir() + "GID").DumpMtf(&env.globalIndex));

    EXPECT_EQ(WithoutTime(ReadFile(out / "dump.dump")), Golden("dump.dump"));
    EXPECT_EQ(ReadFile(out / "GIDdump.dump"), Golden("GIDdump.dump"));
    EXPECT_EQ(ReadFile(out / "GIDmtf.dump"), Golden("GIDmtf.dump"));
    EXPECT_TRUE(env.Logged("Starting Dump to  Table:GID in " + Dir() + "dump.dump"));
    EXPECT_TRUE(env.Logged("Starting Dump to  Table:MTF in " + Dir() + "GIDmtf.dump"));
    // The cast picks the CDatabase overload, since a bare nullptr fits both pointer types. Null
    // gives false.
    EXPECT_FALSE(CTDump(nullptr, Dir()).DumpGid(static_cast<CDatabase*>(nullptr)));
}

TEST_F(DumpTest, RepeatedZeroFilledIdEndsTheListing) {
    // "042" and "42" both become 00000042; the ids sort as "042", "1", "42", "5".
    auto table = LoadText("Ids", TableText("Ids", kSmallDdl,
                                           "<DATA><ROW><gid>042</gid></ROW><ROW><gid>1</gid></ROW>"
                                           "<ROW><gid>42</gid></ROW><ROW><gid>5</gid></ROW></DATA>"));
    // The third id, 42, repeats the zero-filled form of the first, so both listings stop there and
    // return false, and 5 is not reached.
    EXPECT_FALSE(CTDump(nullptr, Dir() + "GID").DumpGidWwpn(&env.globalIndex));
    EXPECT_FALSE(CTDump(nullptr, Dir()).DumpGid(&env.globalIndex));
    // What was listed before the stop stays in the file: 042 and 1, right-aligned to 8 places.
    const std::string listing = ReadFile(out / "dump.dump");
    EXPECT_NE(listing.find("\r\n|       1|"), std::string::npos);
    EXPECT_NE(listing.find("\r\n|     042|"), std::string::npos);
    EXPECT_EQ(listing.find("|      42|"), std::string::npos);
    EXPECT_EQ(listing.find("|       5|"), std::string::npos);
}

TEST_F(DumpTest, TableNameThatIsNoFileNameIsRefused) {
    for (const std::string name : {"../Escaped", "sub/Table", "back\\slash", ".."}) {
        SCOPED_TRACE(name);
        auto table = LoadText("Odd", TableText(name, kSmallDdl, "<DATA><ROW><gid>1</gid></ROW></DATA>"));
        // True comes back for a refused name as well, so the log line is what tells that nothing
        // was written.
        EXPECT_TRUE(CTDump(table.get(), Dir()).Dump());
        EXPECT_TRUE(CTDump(table.get(), Dir()).Export());
        EXPECT_TRUE(env.Logged("CTDump refused the table name [" + name + "]"));
        table.reset();
    }
    EXPECT_TRUE(std::filesystem::is_empty(out));
    // From Dumps/US the name ../Escaped would land in Dumps, where the emptiness check on out does
    // not look.
    EXPECT_FALSE(std::filesystem::exists(env.dir / "Dumps/Escaped.dump"));
    EXPECT_FALSE(std::filesystem::exists(env.dir / "Dumps/Escaped.csv"));
}

TEST_F(DumpTest, FileThatCannotBeCreatedIsLogged) {
    auto table = Load("DumpParts.xml");
    const std::string missing = Dir() + "Nowhere/";
    // The dump does not create the folder Nowhere, and the result is true all the same; the
    // failure shows in the log.
    EXPECT_TRUE(CTDump(table.get(), missing).Dump());
    EXPECT_TRUE(env.Logged("CTDump could not create file:" + missing + "DumpParts.dump."));
    EXPECT_TRUE(CTDump(nullptr, missing).DumpMtf(&env.globalIndex));
    EXPECT_TRUE(env.Logged("CTDump could not create file:" + missing + "mtf.dump."));
}

TEST_F(DumpTest, WorkersWriteEveryTableAndAreJoined) {
    auto parts = Load("DumpParts.xml");
    auto options = Load("DumpOptions.xml");
    {
        DumpWorkers workers;
        // The worker gets a bare pointer, so the table has to live until Join returns. One Start
        // gives both the .dump and the .csv.
        workers.Start(parts.get(), Dir());
        workers.Start(options.get(), Dir());
        EXPECT_TRUE(workers.Running());
        workers.Join();
        EXPECT_FALSE(workers.Running());
    }
    // Joined: the tables may go now, and every file is complete.
    parts.reset();
    options.reset();
    EXPECT_EQ(WithoutTime(ReadFile(out / "DumpParts.dump")), Golden("DumpParts.dump"));
    EXPECT_EQ(ReadFile(out / "DumpParts.csv"), Golden("DumpParts.csv"));
    EXPECT_TRUE(std::filesystem::exists(out / "DumpOptions.dump"));
    EXPECT_TRUE(std::filesystem::exists(out / "DumpOptions.csv"));
    EXPECT_EQ(DumpTable(nullptr), 1);
    EXPECT_EQ(ExportTable(nullptr), 1);
}

// Alignment 0 pads on the right, 1 on the left, 2 trims and centres, 3 fills with zeros on the
// left, and an unknown value such as 9 acts as 0. Text that is too long is cut at its end, except
// when centred: " long text " at width 6 comes out as the 9 characters "long text".
TEST(DumpCell, Formats) {
    struct Case {
        const char* text;
        // Counts characters, not bytes: "é" takes two bytes in UTF-8 but still gets two blanks at
        // width 3.
        int width;
        int alignment;
        const char* expected;
    } cases[] = {
        {"ab", 5, 0, "ab   "},
        {"abcdef", 4, 0, "abcd"},
        {"ab", 5, 1, "   ab"},
        {"abcdef", 4, 1, "abcd"},
        {"ab", 7, 2, "  ab   "},
        {"  ab\t", 7, 2, "  ab   "},
        {" long text ", 6, 2, "long text"},
        {"42", 8, 3, "00000042"},
        {"123456789", 8, 3, "12345678"},
        {"ab", 5, 9, "ab   "},
        {"Câble", 3, 0, "Câb"},
        {"é", 3, 1, "  é"},
        {"", 3, 0, "   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTDump::FormatCell(std::string(c.text), c.width, c.alignment), c.expected)
            << "[" << c.text << "] " << c.width << " " << c.alignment;
    EXPECT_EQ(CTDump::FormatCell(static_cast<const char*>(nullptr), 2, 0), "  ");
}
