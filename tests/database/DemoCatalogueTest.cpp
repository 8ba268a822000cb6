// Every table file of the bundled catalogue loads, joined with its national and sub parts as
// its index entry says.
#include "database/CDatabase.h"
#include "database/CTXmlDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

TEST(DemoCatalogue, EveryTableLoads) {
    CatalogueTestEnv env;
    // The file names that the catalogue's index lists.
    const std::string index = TSLY::Test::ReadFile(env.Demo() + "TableList.xml");
    const std::regex entry("<Table name=\"([^\"]*)\"");
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), entry); it != std::sregex_iterator();
         ++it)
        listed.insert((*it)[1].str());
    EXPECT_GT(listed.size(), 30u);

    int firstIds = -1;
    for (const std::string country : {"US", "CA", "US"}) {
        SCOPED_TRACE(country);
        ASSERT_TRUE(env.LoadDemo(country)) << env.LogText();
        CDatabase* db = CatalogueTestEnv::Db();
        std::set<std::string> loaded;
        for (const auto& table : db->GetTableList()) {
            EXPECT_FALSE(table->GetName().empty()) << table->GetPath();
            EXPECT_EQ(db->FindTable(table->GetName()), table.get()) << table->GetPath();
            loaded.insert(std::filesystem::path(table->GetPath()).filename().string());
        }
        EXPECT_EQ(loaded, listed);
        EXPECT_EQ(db->GetTableList().size(), listed.size());
        const int ids = db->GetGlobalIndex()->GetCount();
        EXPECT_GT(ids, 0);
        // A later load keeps no catalogue id of an earlier one.
        if (country == "US" && firstIds >= 0) {
            EXPECT_EQ(ids, firstIds);
        } else if (country == "US") {
            firstIds = ids;
        }
    }
    const std::string log = env.LogText();
    EXPECT_EQ(log.find("Error:"), std::string::npos) << log; // fatal ones included
}

// A server table whose height is declared with a mangled type: the catalogue does not load (its
// load error, the field named in the log) rather than loading parts whose height reads raise.
TEST(DemoCatalogue, ATableWhoseTemplateCannotReadItsHeightFailsTheLoad) {
    CatalogueTestEnv env;
    const std::string file = env.Demo() + "Database/common/Servers.xml";
    std::string text = TSLY::Test::ReadFile(file);
    const std::string declared = R"(shortName="h" description="Height in mm" type="float")";
    const auto at = text.find(declared);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + declared.size() - 6, 5, "floa!!!!t");
    TSLY::Test::WriteFile(file, text);

    EXPECT_FALSE(env.LoadDemo("US"));
    EXPECT_TRUE(env.Logged("CTDdl::VerifyDdl. Field [h] of table Servers is declared [floa!!!!t]"))
        << env.LogText();
    EXPECT_TRUE(env.Logged("Loading database end with error.")) << env.LogText();
    EXPECT_EQ(CatalogueTestEnv::Db()->GetTemplate("G-VX110"), nullptr);
}
