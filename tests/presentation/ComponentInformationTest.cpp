// What the information pane shows, as data: the fields of a template, the prices its access level
// allows, a family's page, the technical-information lines, and how numbers are written.
#include "PresentationTestEnv.h"

#include "database/CTBase.h"
#include "presentation/ComponentInformation.h"

#include <algorithm>

namespace {

using namespace TSLY::Presentation::Information;

class ComponentInformationTest : public TSLY::Test::PresentationTest {
protected:
    static TSLY::Services::Database::CTBase* Row(const std::string& gid) {
        return TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate(gid);
    }
    static bool HasLineStarting(const ComponentInformation& info, const std::string& start) {
        return std::any_of(info.lines.begin(), info.lines.end(),
                           [&](const InfoLine& line) { return line.text.rfind(start, 0) == 0; });
    }
    static std::string Line(const ComponentInformation& info, const std::string& start) {
        for (const InfoLine& line : info.lines)
            if (line.text.rfind(start, 0) == 0)
                return line.text;
        return {};
    }
};

TEST(InformationNumbers, TrimmedAsThePaneWritesThem) {
    const struct {
        double value;
        const char* trimmed;
        const char* capacity;
    } cases[] = {{25.0, "25", "25"},  {1.8, "1.8", "1"},         {0.25, "0.25", "0.25"},
                 {0.5, "0.5", "0.5"}, {0.0333, "0.03", "0.033"}, {1234.5, "1234.5", "1234"},
                 {0.0, "0", "0"},     {-0.001, "0", "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimNumber(c.value), c.trimmed) << c.value;
        EXPECT_EQ(CapacityText(c.value), c.capacity) << c.value;
    }
}

TEST(InformationHints, SelectionHintsOnly) {
    const struct {
        long hint;
        bool shows;
        bool catalogue;
    } cases[] = {{0x4, true, true},    {0x2, true, false},  {0x2000, true, false}, {0x4000, true, false},
                 {0x10, false, false}, {0x1, false, false}, {0x6, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsInformationHint(c.hint), c.shows) << std::hex << c.hint;
        if (c.shows) {
            EXPECT_EQ(IsCatalogSelectionHint(c.hint), c.catalogue) << std::hex << c.hint;
        }
    }
}

TEST_F(ComponentInformationTest, AServerShowsItsFieldsAndTheVisiblePrices) {
    auto* server = Row("G-VX220");
    ASSERT_NE(server, nullptr);
    const ComponentInformation info = TemplateInformation(*server);
    ASSERT_FALSE(info.lines.empty());
    EXPECT_EQ(info.lines[0], (InfoLine{server->GetName(), STYLE_TITLE}));
    EXPECT_EQ(Line(info, "Part number"), "Part number: VX220-A1");
    EXPECT_EQ(Line(info, "Form factor"), "Form factor: Rack (2U)");
    EXPECT_EQ(Line(info, "Size"), "Size (W x D x H): 440 x 720 x 87 mm");
    EXPECT_EQ(Line(info, "Weight"), "Weight: 25 kg");
    EXPECT_EQ(Line(info, "Power"), "Power: 180 W");
    EXPECT_TRUE(HasLineStarting(info, "Prices"));
    // The guest sees the list price only, as a price and not as a marker.
    const std::string list = Line(info, "List price: ");
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.find("USD"), std::string::npos) << list;
    EXPECT_FALSE(HasLineStarting(info, "Reseller price"));
    EXPECT_FALSE(HasLineStarting(info, "Distributor price"));
    // Only what a cart holds is adjusted.
    EXPECT_FALSE(HasLineStarting(info, "Adjusted price"));

    SetAccessLevel(2);
    const ComponentInformation manager = TemplateInformation(*server);
    EXPECT_TRUE(HasLineStarting(manager, "Reseller price: "));
    EXPECT_TRUE(HasLineStarting(manager, "Distributor price: "));
}

TEST_F(ComponentInformationTest, APlacedComponentShowsItsTemplateAndItsOwnName) {
    TSLY::Domain::Component::IComponent* component = Make("G-VX110");
    ASSERT_NE(component, nullptr);
    component->SetCustomName("db-01");
    const ComponentInformation info = ComponentInfo(*component);
    EXPECT_EQ(info.lines[0].style, STYLE_TITLE);
    EXPECT_EQ(Line(info, "Custom name"), "Custom name: db-01");
    EXPECT_TRUE(HasLineStarting(info, "List price: "));
}

TEST_F(ComponentInformationTest, AFamilyShowsItsTitleTextAndLinks) {
    const ComponentInformation info = FamilyInformation("VXR");
    ASSERT_GE(info.lines.size(), 3u);
    EXPECT_EQ(info.lines[0], (InfoLine{"VX rack servers", STYLE_TITLE}));
    EXPECT_EQ(info.lines[1].style, STYLE_MESSAGE);
    EXPECT_NE(info.lines[1].text.find("VX rack servers: one to four processors"), std::string::npos);
    EXPECT_EQ(info.lines.size(), 4u);
    const bool linked = std::any_of(info.lines.begin() + 2, info.lines.end(), [](const InfoLine& line) {
        return line.text.find(" : https://www.vornel.example/servers/vx") != std::string::npos;
    });
    EXPECT_TRUE(linked);
    EXPECT_EQ(info.picture, env->copy.path() + "images/vx-rack-servers.bmp");
    EXPECT_TRUE(FamilyInformation("NO-SUCH-FAMILY").empty());
}

TEST_F(ComponentInformationTest, TechnicalLinesFollowTheDataItemsOfTheRow) {
    const std::vector<InfoLine> lines = TechnicalLines(*Row("G-VX110"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].style, STYLE_CATEGORY);
    EXPECT_FALSE(lines[0].text.empty());
    EXPECT_EQ(lines[1], (InfoLine{"VX110-A1 - VXR", STYLE_ARROW}));
    EXPECT_EQ(lines.back(), (InfoLine{"Standard warranty included", STYLE_MESSAGE}));
    // The pane shows them after its own lines; a part without a technical-information row has none.
    const ComponentInformation info = TemplateInformation(*Row("G-VX110"));
    EXPECT_TRUE(HasLineStarting(info, "Technical information"));
    EXPECT_TRUE(TechnicalLines(*Row("G-VR42")).empty());
    // The picture of its technical-information row.
    EXPECT_EQ(info.picture, env->copy.path() + "images/server.bmp");
    EXPECT_EQ(TemplateInformation(*Row("G-VR42")).picture, "");
}

TEST_F(ComponentInformationTest, TheCatalogueSelectionDecides) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(Row("G-VR42"));
    EXPECT_EQ(CatalogSelectionInformation().lines.at(0).text, Row("G-VR42")->GetName());
    static const std::string family = "VXR";
    database->SetSelectedFamilyTid(&family);
    EXPECT_EQ(CatalogSelectionInformation().lines.at(0).text, "VX rack servers");
    database->SetSelectedTemplate(nullptr);
    EXPECT_TRUE(CatalogSelectionInformation().empty());
}

TEST_F(ComponentInformationTest, MethodsOfTheTechnicalLines) {
    auto* server = Row("G-VX220");
    const struct {
        const char* method;
        std::string value;
    } cases[] = {{"GetName", server->GetName()}, {"GetPartNumber", "VX220-A1"},   {"GetFamily", "VXR"},
                 {"GetUHeight", "Rack (2U)"},    {"GetHeader", "VX220-A1 - VXR"}, {"GetSize", "0"},
                 {"NoSuchMethod", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateMethod(*server, c.method), c.value) << c.method;
    // Capacities are summed over the part's compartments; a part without any has none.
    EXPECT_EQ(EvaluateMethod(*Row("G-VX110"), "GetProcessorMaxSlots"), "2");
    EXPECT_EQ(EvaluateMethod(*Row("G-VX110"), "GetMemoryMaxSlots"), "8");
    // Its unit is the one the memory's summary stores; on its own there is none.
    EXPECT_EQ(EvaluateMethod(*Row("G-VX110"), "GetMaxMemory"), "256 ");
    EXPECT_EQ(EvaluateMethod(*Row("G-VR42"), "GetMemoryMaxSlots"), "0");
    // A part of none of the three form factors: the units alone, after a blank.
    EXPECT_EQ(FormFactorText(*Row("G-VR42"), 42), " (42U)");
}

} // namespace
