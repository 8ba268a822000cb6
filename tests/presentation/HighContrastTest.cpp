// Pictures in a high-contrast scheme, on the sample's workspace as the window would paint it:
// every picture inverted on a black scheme, all but the rack pictures on a light one.
#include "document/SolutionTestEnv.h"
#include "platform/AppInfo.h"
#include "presentation/CDib.h"
#include "presentation/WorkspaceDrawing.h"
#include "presentation/WorkspaceLayout.h"

using namespace TSLY::Presentation;
using namespace TSLY::Presentation::Drawing;

namespace {

TEST(HighContrastScheme, IsToldFromThePalettesColours) {
    // The second row shows that a merely dark window is not enough. The last has the window and
    // text of the first, so its black caption alone makes the difference.
    const struct {
        const char* name;
        Colour window;
        Colour text;
        Colour caption;
        bool highContrast;
    } cases[] = {
        {"ordinary light", {239, 239, 239}, Black, {48, 140, 198}, false},
        {"ordinary dark", {49, 54, 59}, {239, 240, 241}, {61, 174, 233}, false},
        {"white on black", Black, White, {26, 235, 255}, true},
        {"black on white", White, Black, {55, 0, 110}, true},
        {"black captions", {239, 239, 239}, Black, Black, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHighContrastScheme(c.window, c.text, c.caption), c.highContrast) << c.name;
}

class HighContrastTest : public TSLY::Test::SolutionTest {};

TEST_F(HighContrastTest, PicturesAreInvertedExceptRackPicturesOnALightScheme) {
    ASSERT_EQ(Load(TSLY::Test::SourceDir() + "/installation/Samples/TwoRacks.tp3"),
              TSLY::Test::CTp3::LOAD_DONE);
    // One layout serves all cases, since they differ only in the view state.
    const WorkspaceLayout layout = BuildWorkspaceLayout(document->GetConfiguration()->GetSuite(), nullptr);
    // The dark flag matters only together with high contrast: alone it inverts nothing, and with
    // it the racks join the other pictures.
    const struct {
        const char* name;
        bool highContrast;
        bool dark;
        bool racksInverted;
        bool othersInverted;
    } cases[] = {
        {"ordinary light", false, false, false, false},
        {"ordinary dark", false, true, false, false},
        {"high contrast, light", true, false, false, true},
        {"high contrast, black", true, true, true, true},
    };
    for (const auto& c : cases) {
        WorkspaceViewState view;
        view.clientWidth = 1600;
        view.clientHeight = 1000;
        view.rulerPath = TSLY::Platform::GetAppPath() + "Bitmaps/ruler.bmp";
        view.highContrast = c.highContrast;
        view.dark = c.dark;
        int racks = 0;
        int others = 0;
        // The loop binds to a data member of the returned temporary, which keeps the whole result
        // alive. An accessor returning a reference would not do that before C++23.
        for (const Item& item : DrawWorkspace(layout, view).items)
            if (const auto* picture = std::get_if<Picture>(&item)) {
                // Rack pictures are recognized by file name alone, so the path in each item has to
                // keep that name.
                const bool rack = CDib::IsRackFileName(picture->path);
                ++(rack ? racks : others);
                EXPECT_EQ(picture->inverted, rack ? c.racksInverted : c.othersInverted)
                    << c.name << ": " << picture->path;
            }
        // Without these counts the test would pass even if no picture had been drawn, as the
        // checks inside the loop would never run.
        EXPECT_EQ(racks, 2) << c.name;
        EXPECT_GE(others, 4) << c.name << ": the servers, switch, PDU and ruler";
    }
}

} // namespace
