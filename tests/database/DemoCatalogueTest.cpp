// Every table file of the bundled catalogue loads, joined with its national and sub parts as
// its index entry says.
#include "database/CTLoadableTable.h"
#include "database/CTXmlDb.h"
#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

using namespace TSLY::Services::Database;

namespace {
std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    const std::regex re(" " + name + "=\"([^\"]*)\"");
    return std::regex_search(element, m, re) ? m[1].str() : std::string();
}
} // namespace

TEST(DemoCatalogue, EveryTableLoads) {
    TSLY::Platform::XercesScope parser;
    TSLY::Test::TempDir dir;
    const std::string installation = TSLY::Test::SourceDir() + "/installation/";
    const std::string solution = installation + "Solutions/GeneralPurpose/";
    TSLY::Platform::SetAppPath(installation);
    CBriselLog::Destroy();
    CBriselLog::GetInstance()->Open((dir / "demo.log").string(), false);
    CBriselLog::GetInstance()->SetLevel(2);

    const std::string index = TSLY::Test::ReadFile(solution + "TableList.xml");
    const std::regex tableEntry("<Table [^>]*>");
    CTKey globalIndex;
    globalIndex.SetName("GlobalIndex");
    globalIndex.SetKeyField("gid");
    globalIndex.CreateLock();
    std::vector<std::unique_ptr<CTXmlDb>> tables;
    int entries = 0;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), tableEntry); it != std::sregex_iterator();
         ++it) {
        const std::string element = it->str();
        CTLoadableTable entry;
        entry.SetName(Attribute(element, "name"));
        entry.SetType(Attribute(element, "type"));
        entry.SetLinkField(Attribute(element, "linkField"));
        entry.SetGlobalIndexField(Attribute(element, "globalIndexField"));
        ++entries;
        for (const std::string country : {"US", "CA"}) {
            SCOPED_TRACE(entry.GetName() + " " + country);
            std::unique_ptr<CTXmlDb> sub;
            if (entry.IsSub()) {
                sub = std::make_unique<CTXmlDb>();
                sub->SetSubIntr(entry.IsSubIntr());
                sub->SetLinkField(entry.GetLinkField());
                ASSERT_TRUE(sub->LoadDbFile(solution + "Database/subcommon/" + entry.GetName()));
            }
            auto table = std::make_unique<CTXmlDb>();
            if (entry.IsNlsOnly()) {
                ASSERT_TRUE(table->LoadDbFile(solution + "Database/" + country + "/" + entry.GetName()));
            } else if (entry.IsNls()) {
                CTXmlDb national;
                ASSERT_TRUE(national.LoadDbFile(solution + "Database/" + country + "/" + entry.GetName()));
                national.SetLinkField(entry.GetLinkField());
                table->SetSubTable(sub.get());
                if (country == "US") {
                    table->SetGlobalIndexField(entry.GetGlobalIndexField());
                    table->SetGlobalIndex(&globalIndex);
                }
                ASSERT_TRUE(
                    table->LoadWithNlsSource(solution + "Database/common/" + entry.GetName(), &national));
            } else {
                table->SetSubTable(sub.get());
                if (country == "US") {
                    table->SetGlobalIndexField(entry.GetGlobalIndexField());
                    table->SetGlobalIndex(&globalIndex);
                }
                const std::string folder =
                    entry.IsFamily() ? solution + "family/" : solution + "Database/common/";
                ASSERT_TRUE(table->LoadDbFile(folder + entry.GetName()));
            }
            EXPECT_FALSE(table->GetName().empty());
            tables.push_back(std::move(table));
        }
    }
    EXPECT_GT(entries, 30);
    EXPECT_GT(globalIndex.GetCount(), 0);
    const std::string log = TSLY::Test::ReadFile(dir / "demo.log");
    EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("Fatal Error:"), std::string::npos) << log;
    tables.clear();
    EXPECT_EQ(globalIndex.GetCount(), 0);
    CBriselLog::Destroy();
    TSLY::Platform::SetAppPath("");
}
