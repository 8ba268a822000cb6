// The summaries of the technical lines over the parts a template comes with: processor and
// drive names, memory quantity and size, used slots, kits counted with their members.
#include "presentation/TechInfoBuilder.h"
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "foundation/CMessageList.h"
#include "presentation/ComponentInformation.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Information;
using TSLY::Test::CatalogueTestEnv;

// Rows of the copy's catalogue table file put before its end.
void AddRows(const std::string& path, const std::string& rows) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    content.insert(content.rfind("</DATA>"), rows);
    std::ofstream(path) << content;
}

void ReplaceInFile(const std::string& path, const std::string& from, const std::string& to) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    content.replace(at, from.size(), to);
    std::ofstream(path) << content;
}

std::string Association(const std::string& group, const std::string& table, const std::string& key,
                        int status, int quantity, const std::string& slot) {
    return "<ROW><acid>" + group + "</acid><tbl>" + table + "</tbl><cid>" + key +
           "</cid><relt>embCmp</relt><statusint>" + std::to_string(status) +
           "</statusint><psts>1</psts><qty>" + std::to_string(quantity) + "</qty><famp>" + slot +
           "</famp></ROW>\n";
}

class TechInfoBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<CatalogueTestEnv>();
        const std::string tables = env->Demo() + "Database/common/";
        // The 440 with a second processor of its kind and one only offered (status 1); the 150 with
        // an optical drive beside its disk; the 100 with a kit whose members hold two adapters; the
        // 220 with one half-gigabyte module in place of its two of 16 GB.
        AddRows(tables + "ComponentAssociated.xml",
                Association("AC-VX440", "Processors", "G-CPU-16C26", 8, 1, "PROCESSOR") +
                    Association("AC-VX440", "Processors", "G-CPU-8C20", 1, 1, "PROCESSOR") +
                    Association("AC-VT150", "DiskDrives", "G-HDD-146", 4, 1, "OPTICAL_BAY_1") +
                    Association("AC-VX100", "Kits", "G-KIT-R25S", 1, 1, ""));
        ReplaceInFile(tables + "ComponentAssociated.xml",
                      "<cid>G-MEM-16G</cid>\n      <relt>embCmp</relt>\n      <statusint>4</statusint>\n"
                      "      <psts>1</psts>\n      <qty>2</qty>",
                      "<cid>G-MEM-HALF</cid>\n      <relt>embCmp</relt>\n      <statusint>4</statusint>\n"
                      "      <psts>1</psts>\n      <qty>1</qty>");
        AddRows(tables + "Memory.xml",
                "<ROW><gid>G-MEM-HALF</gid><pn>MEMH-J1</pn><desc>Memory module, 512 MB</desc>"
                "<active>true</active><famlst><famk>MEMORY</famk></famlst>"
                "<size>0.5</size><su>GB</su></ROW>\n");
        AddRows(tables + "KitMembers.xml", "<ROW><kitmk>KM-R25S</kitmk><tbl>Cards</tbl><cid>G-CARD-NIC2</cid>"
                                           "<relt>kitCmp</relt><statusint>1</statusint><psts>1</psts>"
                                           "<qty>2</qty></ROW>\n");
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        ASSERT_TRUE(env->LoadDemo());
        TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes("English");
    }
    void TearDown() override {
        TSLY::Services::Database::CNoteList::Destroy();
        CMessageList::Destroy();
        env.reset();
    }
    static TSLY::Services::Database::CTBase& Row(const std::string& gid) {
        auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate(gid);
        EXPECT_NE(row, nullptr) << gid;
        return *row;
    }

    std::unique_ptr<CatalogueTestEnv> env;
};

TEST_F(TechInfoBuilderTest, SummariesOfThePartsATemplateComesWith) {
    // Each case runs its methods in order on one builder, as one technical-information row does.
    const struct {
        const char* gid;
        std::vector<std::pair<const char*, std::string>> values;
    } cases[] = {
        {"G-VX110",
         {{"GetProcessorName", "Processor, 8 cores, 2.0 GHz, 85 W\n"},
          {"GetMemorySize", "0"}, // nothing stored before the memory's summary ran
          {"GetMemoryName", "2 X Memory module, 8 GB, registered"},
          {"GetMemorySize", "16 GB"},
          {"GetUsedMemorySlots", "2"},
          {"GetMaxMemory", "256 GB"},
          {"GetUsedPowerSupplySlots", "1"},
          {"GetUsedHDDBays", "0"},
          {"GetUsedPci", "0"},
          {"GetOpticalName", "\n"},
          {"GetOBCtrl", "0"},
          {"GetMemoryMaxSlots", "8"}}},
        // Two counted processors of status 4 and 8; the offered one is not counted.
        {"G-VX440", {{"GetProcessorName", "2 X Processor, 16 cores, 2.6 GHz, 150 W\n"}}},
        // The optical drive is named in its own bay and not counted among the disk bays.
        {"G-VT150", {{"GetOpticalName", "Disk drive, 146 GB, 15K rpm, hot-swap\n"}, {"GetUsedHDDBays", "1"}}},
        // Below one unit the total is written in megabytes.
        {"G-VX220",
         {{"GetMemoryName", "Memory module, 512 MB"},
          {"GetMemorySize", "512 MB"},
          {"GetUsedMemorySlots", "1"},
          {"GetMaxMemory", "512 GB"}}},
        // A kit's members count in their own tables' categories.
        {"G-VX100", {{"GetUsedPci", "2"}}},
    };
    for (const auto& c : cases) {
        CTechInfoBuilder builder(Row(c.gid));
        for (const auto& [method, value] : c.values)
            EXPECT_EQ(builder.Evaluate(method), value) << c.gid << " " << method;
    }
}

TEST_F(TechInfoBuilderTest, TheServersRowShowsTheSummariesAfterTheirSubheadings) {
    const std::vector<InfoLine> lines = TechnicalLines(Row("G-VX110"));
    const auto after = [&](const std::string& heading) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == InfoLine{heading, STYLE_SUBCATEGORY})
                return lines[i + 1];
        return InfoLine{};
    };
    EXPECT_EQ(after("Processors"), (InfoLine{"Processor, 8 cores, 2.0 GHz, 85 W\n", STYLE_ARROW}));
    EXPECT_EQ(after("Memory"), (InfoLine{"2 X Memory module, 8 GB, registered", STYLE_ARROW}));
    EXPECT_EQ(after("Installed memory"), (InfoLine{"16 GB", STYLE_ARROW}));
    EXPECT_EQ(after("Memory slots used"), (InfoLine{"2", STYLE_ARROW}));
    EXPECT_EQ(after("Largest memory"), (InfoLine{"256 GB", STYLE_ARROW}));
    EXPECT_EQ(after("Power supply bays used"), (InfoLine{"1", STYLE_ARROW}));
    EXPECT_EQ(lines.back(), (InfoLine{"Standard warranty included", STYLE_MESSAGE}));
}

} // namespace
