// What the information pane shows, as data: a template's technical-information lines and picture,
// a family's page, how the lines lay out as paragraphs, and how numbers are written.
#include "PresentationTestEnv.h"

#include "database/CTBase.h"
#include "database/CTXmlBase.h"
#include "presentation/ComponentInformation.h"

#include <algorithm>

namespace {

using namespace TSLY::Presentation::Information;

// The tests on this fixture read templates of the demo database. The plain TEST cases build their
// input themselves and need no installation.
class ComponentInformationTest : public TSLY::Test::PresentationTest {
protected:
    // The pointer is passed on unchecked, so a test that dereferences it at once relies on the gid
    // being in the demo data. The row belongs to the database, not to the caller.
    static TSLY::Services::Database::CTBase* Row(const std::string& gid) {
        return TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate(gid);
    }
    static bool HasLineStarting(const ComponentInformation& info, const std::string& start) {
        // rfind with position 0 can match at the start of the text and nowhere else, so a label
        // further along a line does not count.
        return std::any_of(info.lines.begin(), info.lines.end(),
                           [&](const InfoLine& line) { return line.text.rfind(start, 0) == 0; });
    }
};

TEST(InformationNumbers, CapacitiesAsThePaneWritesThem) {
    // From 1 upwards the fraction is cut, not rounded: 1.8 gives "1" and 1234.5 gives "1234".
    // Below 1 the decimals stay, 0.0333 coming out as "0.033". A tiny negative value loses its
    // sign too, so -0.001 reads "0".
    const struct {
        double value;
        const char* capacity;
    } cases[] = {{25.0, "25"},      {1.8, "1"},       {0.25, "0.25"}, {0.5, "0.5"},
                 {0.0333, "0.033"}, {1234.5, "1234"}, {0.0, "0"},     {-0.001, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(CapacityText(c.value), c.capacity) << c.value;
}

// The form factor follows the kinds a template gives its components, whatever families list it.
TEST(InformationFormFactor, TheTemplatesKindsNameIt) {
    // A kind that is no form factor is passed over, so EIA_UNIT in front of FF_BLADE still gives
    // Blade. With both tower and rack the rack wins, although the tower is listed first. Without a
    // known kind the name is empty, but the blank and the units remain.
    const struct {
        std::vector<std::string> kinds;
        int units;
        const char* text;
    } cases[] = {{{"FF_RACK"}, 1, "Rack (1U)"},
                 {{"EIA_UNIT", "FF_BLADE"}, 7, "Blade (7U)"},
                 {{"FF_TOWER"}, 0, "Tower (0U)"},
                 {{"FF_TOWER", "FF_RACK"}, 2, "Rack (2U)"},
                 {{"SERVER"}, 2, " (2U)"}};
    for (const auto& c : cases) {
        // A new row for each case keeps the kinds of one case from adding to those of the next.
        TSLY::Services::Database::CTXmlBase row;
        for (const std::string& kind : c.kinds)
            row.AddListValue(kind, false);
        EXPECT_EQ(FormFactorText(row, c.units), c.text) << c.text;
    }
}

TEST(InformationParagraphs, EachStyleGivesItsIndentsAndLook) {
    // These eight lines lay out as eleven paragraphs. An empty paragraph follows the title, and
    // "Two\nlines" is split at its line break. The break at the end of "2 X Disk\n" leaves an
    // empty paragraph that keeps the 1440 indent but has neither arrow nor offset. The text of the
    // line styled "OTHER" appears nowhere.
    const std::vector<InfoLine> lines = {
        {"Title", STYLE_TITLE},        {"General", STYLE_CATEGORY}, {"Form factor", STYLE_SUBCATEGORY},
        {"Rack (2U)", STYLE_ARROW},    {"2 X Disk\n", STYLE_ARROW}, {"Too hot", STYLE_WARNING},
        {"Two\nlines", STYLE_MESSAGE}, {"hidden", "OTHER"},
    };
    const struct {
        std::string text;
        int start, right, offset;
    } expected[] = {
        {"Title", 0, 720, 0},
        {"", 0, 720, 0},
        {"General", 0, 720, 0},
        {"Form factor", 720, 720, 0},
        {"-> Rack (2U)", 1440, 720, 219},
        {"-> 2 X Disk", 1440, 720, 219},
        {"", 1440, 720, 0},
        {"Too hot", 1440, 720, 0},
        {"Two", 0, 720, 0},
        {"lines", 0, 720, 0},
        {"", 0, 720, 0},
    };
    const std::vector<InfoParagraph> paragraphs = LayOutLines(lines);
    // The loop uses one index for both lists, so a result longer than expected would read past the
    // end of the array.
    ASSERT_EQ(paragraphs.size(), std::size(expected));
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // The runs are joined first, so the comparison does not depend on how a paragraph is
        // divided, for instance between the arrow and its text.
        std::string text;
        for (const InfoRun& run : paragraphs[i].runs)
            text += run.text;
        EXPECT_EQ(text, expected[i].text) << i;
        EXPECT_EQ(paragraphs[i].startIndent, expected[i].start) << i;
        EXPECT_EQ(paragraphs[i].rightIndent, expected[i].right) << i;
        EXPECT_EQ(paragraphs[i].offset, expected[i].offset) << i;
    }
    EXPECT_EQ(paragraphs[0].runs[0], (InfoRun{"Title", WINDOW_TEXT, false, true}));
    EXPECT_EQ(paragraphs[2].runs[0], (InfoRun{"General", 0x0000ff, true, true}));
    EXPECT_EQ(paragraphs[7].runs[0], (InfoRun{"Too hot", 0xff0000, false, true}));
    EXPECT_EQ(paragraphs[8].runs[0], (InfoRun{"Two", WINDOW_TEXT, false, false}));
}

TEST(InformationHints, SelectionHintsOnly) {
    // The last case, 0x6, combines 0x4 and 0x2 and still counts as a catalogue hint, so 0x4
    // decides when both bits are set.
    const struct {
        long hint;
        bool shows;
        bool catalogue;
    } cases[] = {{0x4, true, true},    {0x2, true, false},  {0x2000, true, false}, {0x4000, true, false},
                 {0x10, false, false}, {0x1, false, false}, {0x6, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsInformationHint(c.hint), c.shows) << std::hex << c.hint;
        // Which selection to show is asked just for hints the pane reacts to; for the others the
        // table's last column means nothing.
        if (c.shows) {
            EXPECT_EQ(IsCatalogSelectionHint(c.hint), c.catalogue) << std::hex << c.hint;
            // For a single selection hint the second argument must make no difference. It matters
            // for the hint -1 below.
            for (const bool choice : {false, true})
                EXPECT_EQ(ShowsCatalogSelection(c.hint, choice), c.catalogue) << std::hex << c.hint;
        }
    }
    // A hint to every view (a file opened, whose load cleared the catalogue's choice) shows the
    // selected component; one that came together with a catalogue pick still shows the pick.
    EXPECT_TRUE(IsInformationHint(-1));
    // -1 has every bit set, 0x4 included, so the bits alone cannot tell a catalogue pick from a
    // general refresh. The second argument settles it.
    EXPECT_FALSE(ShowsCatalogSelection(-1, false));
    EXPECT_TRUE(ShowsCatalogSelection(-1, true));
}

TEST_F(ComponentInformationTest, APartShowsItsTechnicalLinesAndNothingElse) {
    auto* server = Row("G-VX220");
    ASSERT_NE(server, nullptr);
    const ComponentInformation info = TemplateInformation(*server);
    // Without this check the comparison below would also pass if both lists were empty.
    ASSERT_FALSE(info.lines.empty());
    EXPECT_EQ(info.lines, TechnicalLines(*server));
    EXPECT_FALSE(HasLineStarting(info, "Part number"));
    // Whatever the access level, the same lines.
    SetAccessLevel(2);
    EXPECT_EQ(TemplateInformation(*server).lines, info.lines);
}

TEST_F(ComponentInformationTest, APlacedComponentShowsWhatItsTemplateShows) {
    TSLY::Domain::Component::IComponent* component = Make("G-VX110");
    ASSERT_NE(component, nullptr);
    // The custom name is set so that it could show up if the pane read the component rather than
    // its template.
    component->SetCustomName("db-01");
    const ComponentInformation info = ComponentInfo(*component);
    const ComponentInformation part = TemplateInformation(*Row("G-VX110"));
    EXPECT_EQ(info.lines, part.lines);
    EXPECT_EQ(info.picture, part.picture);
    EXPECT_FALSE(HasLineStarting(info, "Custom name"));
}

TEST_F(ComponentInformationTest, AFamilyShowsItsTitleTextAndLinks) {
    const ComponentInformation info = FamilyInformation("VXR");
    ASSERT_GE(info.lines.size(), 3u);
    EXPECT_EQ(info.lines[0], (InfoLine{"VX rack servers", STYLE_TITLE}));
    EXPECT_EQ(info.lines[1].style, STYLE_MESSAGE);
    EXPECT_NE(info.lines[1].text.find("VX rack servers: one to four processors"), std::string::npos);
    // Title, text and two more lines. The search for the link therefore starts at index 2.
    EXPECT_EQ(info.lines.size(), 4u);
    const bool linked = std::any_of(info.lines.begin() + 2, info.lines.end(), [](const InfoLine& line) {
        return line.text.find(" : https://www.vornel.example/servers/vx") != std::string::npos;
    });
    EXPECT_TRUE(linked);
    // The path is joined without a separator, so path() has to end in one.
    EXPECT_EQ(info.picture, env->copy.path() + "images/vx-rack-servers.bmp");
    // Without technical information the title and text lines are there, empty.
    EXPECT_EQ(FamilyInformation("NO-SUCH-FAMILY").lines,
              (std::vector<InfoLine>{{"", STYLE_TITLE}, {"", STYLE_MESSAGE}}));
}

TEST_F(ComponentInformationTest, TechnicalLinesFollowTheDataItemsOfTheRow) {
    const std::vector<InfoLine> lines = TechnicalLines(*Row("G-VX110"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].style, STYLE_CATEGORY);
    EXPECT_FALSE(lines[0].text.empty());
    // The same text that GetHeader gives for a part: its number, " - " and its family.
    EXPECT_EQ(lines[1], (InfoLine{"VX110-A1 - VXR", STYLE_ARROW}));
    EXPECT_EQ(lines.back(), (InfoLine{"Standard warranty included", STYLE_MESSAGE}));
    // A row without a technical-information row (every part of the demo has one; a compartment
    // has none) has no lines and no picture.
    const ComponentInformation info = TemplateInformation(*Row("G-VX110"));
    // The row has to exist, or the empty results would say nothing about a template without
    // technical information.
    ASSERT_NE(Row("G-CMP-VX110-CPU"), nullptr);
    EXPECT_TRUE(TechnicalLines(*Row("G-CMP-VX110-CPU")).empty());
    // The picture of its technical-information row.
    EXPECT_EQ(info.picture, env->copy.path() + "images/server.bmp");
    EXPECT_EQ(TemplateInformation(*Row("G-CMP-VX110-CPU")).picture, "");
    EXPECT_EQ(TemplateInformation(*Row("G-VR42")).picture, env->copy.path() + "images/racks.bmp");
}

TEST_F(ComponentInformationTest, TheCatalogueSelectionDecides) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(Row("G-VX110"));
    EXPECT_EQ(CatalogSelectionInformation().lines, TechnicalLines(*Row("G-VX110")));
    // The setter takes an address. A static string stays valid after the test body ends, should
    // the database still hold the pointer.
    static const std::string family = "VXR";
    database->SetSelectedFamilyTid(&family);
    EXPECT_EQ(CatalogSelectionInformation().lines.at(0).text, "VX rack servers");
    // Clearing the template leaves nothing selected at all; the family chosen just before does not
    // come back.
    database->SetSelectedTemplate(nullptr);
    EXPECT_TRUE(CatalogSelectionInformation().empty());
}

TEST_F(ComponentInformationTest, MethodsOfTheTechnicalLines) {
    auto* server = Row("G-VX220");
    // Methods are called by name, and an unknown name gives "0" instead of failing. GetUHeight
    // gives the whole form factor text, not the bare number of units.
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
