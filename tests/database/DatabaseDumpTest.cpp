// The catalogue's dumps as a load runs them when the settings ask for them.
#include "database/CDatabase.h"
#include "database/CTXmlDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TSLY::Services::Database;
using TSLY::Services::INIManager::CIni;
using TSLY::Test::CatalogueTestEnv;

namespace {
// Counts matches of part in text, resuming one character past each hit, so overlapping hits would
// count separately. The row markers searched for here cannot overlap themselves: "a\r\nb\r\n"
// holds "\r\n" twice.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The load acts on both settings, so call this before LoadDemo or LoadMini. The two are
// independent, and the tests below pin the accepted spellings: "true" and "TRUE" turn a dump on,
// "yes", "1" and "false" do not.
void AskForDumps(const std::string& dump, const std::string& mtf) {
    CIni::GetInstance()->SetValue("TSLY_ini", "DUMP", dump);
    CIni::GetInstance()->SetValue("TSLY_ini", "MTF", mtf);
}
} // namespace

TEST(DatabaseDump, LoadWritesEveryTableAndTheListings) {
    CatalogueTestEnv env;
    AskForDumps("TRUE", "true");
    ASSERT_TRUE(env.LoadDemo("US")) << env.LogText();
    // The folder carries the country's name, not the code "US" that the load takes. The trailing
    // slash matters, because the log line checked next repeats the path exactly so.
    const std::filesystem::path dir = env.Demo() + "Database/Dumps/United States/";
    EXPECT_TRUE(env.Logged("Directory created: " + dir.string()));
    EXPECT_TRUE(env.Logged("Dumping Database."));
    EXPECT_TRUE(env.Logged("Start VerifyCompatibilities"));
    EXPECT_TRUE(env.Logged("Creating MTF Database."));
    EXPECT_GT(std::filesystem::file_size(dir / "dump.dump"), 0u);
    // The bundled catalogue has no machine types: these two lists are empty.
    EXPECT_TRUE(std::filesystem::exists(dir / "GIDdump.dump"));
    EXPECT_TRUE(std::filesystem::exists(dir / "GIDmtf.dump"));
    const auto& tables = CatalogueTestEnv::Db()->GetTableList();
    ASSERT_FALSE(tables.empty());
    for (const auto& table : tables) {
        // Every worker has ended when the load returns: each file holds every row.
        SCOPED_TRACE(table->GetName());
        const std::string dumped = TSLY::Test::ReadFile(dir / (table->GetName() + ".dump"));
        EXPECT_NE(dumped.find(" Dump for " + table->GetName() + " at "), std::string::npos);
        // A dumped row begins with either a blank flag or ERR, so the two counts add up to the row
        // count even when some rows are flagged. The line break in the marker ties it to the start
        // of a line.
        EXPECT_EQ(Count(dumped, "\r\n|   |") + Count(dumped, "\r\n|ERR|"), table->GetRowCount());
        const std::string exported = TSLY::Test::ReadFile(dir / (table->GetName() + ".csv"));
        // One line break per row and no more: a heading line in the export would make the count
        // one too high.
        EXPECT_EQ(Count(exported, "\r\n"), table->GetRowCount());
    }
    // A reload replaces every table the workers read.
    ASSERT_TRUE(env.LoadDemo("CA")) << env.LogText();
    EXPECT_TRUE(std::filesystem::exists(env.Demo() + "Database/Dumps/Canada/Servers.dump"));
}

TEST(DatabaseDump, NothingWithoutTheSettings) {
    CatalogueTestEnv env;
    AskForDumps("yes", "1");
    ASSERT_TRUE(env.LoadDemo("US"));
    EXPECT_FALSE(std::filesystem::exists(env.Demo() + "Database/Dumps"));
    EXPECT_FALSE(env.Logged("Dumping Database."));
    EXPECT_FALSE(env.Logged("Creating MTF Database."));
}

TEST(DatabaseDump, MachineTypesAloneWriteOnlyTheirList) {
    CatalogueTestEnv env;
    // The machine type list does not lean on the full dump: with DUMP off it still gets its
    // country folder, and neither dump.dump nor the Servers table file appears beside it.
    AskForDumps("false", "TRUE");
    ASSERT_TRUE(env.LoadDemo("US"));
    const std::filesystem::path dir = env.Demo() + "Database/Dumps/United States/";
    EXPECT_TRUE(std::filesystem::exists(dir / "GIDmtf.dump"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dump.dump"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Servers.dump"));
}

TEST(DatabaseDump, CountryNameThatIsNoFolderNameDumpsNothing) {
    CatalogueTestEnv env;
    AskForDumps("true", "true");
    // The first country of region "AM" is US.
    CIni::GetInstance()->SetValue("region_ini", "AM", "REGION", "COUNTRY", "../../Escaped", "DESC");
    // An unusable name costs only the dumps; the load itself must still succeed.
    ASSERT_TRUE(env.LoadDemo("US")) << env.LogText();
    ASSERT_EQ(CatalogueTestEnv::Db()->GetCountryName(), "../../Escaped");
    EXPECT_TRUE(env.Logged("CDatabase::DumpDatabase Country name [../../Escaped] is no folder name"));
    EXPECT_TRUE(env.Logged("CDatabase::MTFDatabase Country name [../../Escaped] is no folder name"));
    // Joined to Database/Dumps/, the two steps up would end at an Escaped folder directly under
    // the demo root, so that is where a stray dump would show.
    EXPECT_FALSE(std::filesystem::exists(env.Demo() + "Escaped"));
    EXPECT_FALSE(std::filesystem::exists(env.Demo() + "Database/Dumps"));
}

// A row is reported when its own id and its sid value both occur in Specifications. With P1 and S1
// listed there, P1 with sid S1 is reported; P2 with sid S1 is not, as P2 is unlisted; S1 is listed
// but has no sid, so it stays out too.
TEST(DatabaseDump, CompatibilityCheckNamesRowsWhoseIdAndSetAreBothSpecified) {
    CatalogueTestEnv env;
    AskForDumps("true", "false");
    env.WriteIndex("<Table name=\"Specifications.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                   "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n");
    env.WriteMini(
        "Database/common/Specifications.xml",
        CatalogueTestEnv::Table("Specifications", "CTXmlBase",
                                "<FIELD name=\"SpecifiedId\" shortName=\"sgid\" type=\"varchar\"/>\n"
                                "<KEY name=\"pKey\" keyField=\"sgid\" type=\"multi\" priority=\"primary\"/>",
                                "<ROW><sgid>P1</sgid></ROW><ROW><sgid>S1</sgid></ROW>"));
    env.WriteMini(
        "Database/common/Parts.xml",
        CatalogueTestEnv::Table("Parts", "CTXmlBase",
                                "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                                "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\"/>\n"
                                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                                "<FIELD name=\"Specification\" shortName=\"sid\" type=\"varchar\" "
                                "optional=\"true\"/>\n"
                                "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
                                "<ROW><gid>P1</gid><pn>PN1</pn><desc>One</desc><sid>S1</sid></ROW>"
                                "<ROW><gid>P2</gid><pn>PN2</pn><desc>Two</desc><sid>S1</sid></ROW>"
                                "<ROW><gid>S1</gid><pn>PN3</pn><desc>Three</desc></ROW>"));
    env.WriteMenu("US", "");
    ASSERT_TRUE(env.LoadMini("US")) << env.LogText();
    EXPECT_TRUE(env.Logged("There are diff on Table: Parts gid=P1 sid=S1 pn=PN1 desc=One"));
    EXPECT_FALSE(env.Logged("gid=P2"));
    EXPECT_FALSE(env.Logged("gid=S1"));
}
