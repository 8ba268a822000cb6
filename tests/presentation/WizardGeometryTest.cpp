// The wizard's grid placement and the scale of the server picture, as tables.
#include "presentation/WizardGeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace TSLY::Presentation {
namespace {

struct GridCase {
    int panelWidth, panelHeight, columns, rows;
    GridPlacement place;
    bool adding;
    GridRect expected;
};

TEST(WizardGeometry, GridCellsCountFromOneWithAFourPixelMargin) {
    const GridCase cases[] = {
        // A page's content: 10 x 40 cells of 40 x 7 pixels; the selector's place.
        {400, 300, 10, 40, {5, 1, 10, 28, true}, false, {4, 32, 392, 188}},
        // The installed-information strip at the first cell.
        {400, 300, 10, 40, {1, 1, 5, 5, true}, false, {4, 4, 192, 27}},
        // The wizard's navigation row: 8 columns over 800 pixels, the last one.
        {800, 40, 8, 1, {1, 8, 1, 1, true}, false, {704, 4, 92, 32}},
        // Cells are whole pixels: 803 / 8 is 100, the remainder is left over at the right.
        {803, 41, 8, 1, {1, 2, 1, 1, true}, false, {104, 4, 92, 33}},
        // Not resizable: sized by the grid only while a control is being added.
        {400, 300, 10, 40, {33, 1, 10, 8, false}, true, {4, 228, 392, 48}},
        {400, 300, 10, 40, {33, 1, 10, 8, false}, false, {4, 228, -1, -1}},
        // The single cell of a window's content area.
        {792, 390, 1, 1, {1, 1, 1, 1, true}, false, {4, 4, 784, 382}},
    };
    for (const GridCase& c : cases) {
        const GridRect got = PlaceOnGrid(c.panelWidth, c.panelHeight, c.columns, c.rows, c.place, c.adding);
        EXPECT_EQ(got, c.expected) << c.panelWidth << "x" << c.panelHeight << " row " << c.place.row
                                   << " col " << c.place.column << " -> " << got.x << "," << got.y << " "
                                   << got.width << "x" << got.height;
    }
}

TEST(WizardGeometry, PictureScaleByKind) {
    struct Case {
        std::set<std::string> kinds;
        float current, expected;
    };
    const Case cases[] = {
        {{"SERVER"}, kDefaultPictureScale, 1.5f},
        {{"SERVER"}, ScaleFromSize(1.0f), 2.5f}, // the selector's picture keeps its own scale
        {{"SERVER", "N_WAY"}, ScaleFromSize(1.0f), 7.0f},
        {{"SERVER", "SPINDARA_H"}, 1.5f, 3.0f},
        {{"N_WAY", "SPINDARA_H"}, 1.5f, 7.0f}, // the n-way kind decides first
    };
    for (const Case& c : cases) {
        const float got = PictureScale(
            c.current, [&](std::string_view kind) { return c.kinds.count(std::string(kind)) > 0; });
        EXPECT_FLOAT_EQ(got, c.expected) << *c.kinds.rbegin();
    }
    EXPECT_FLOAT_EQ(ScaleFromSize(0.0f), kDefaultPictureScale);
}

} // namespace
} // namespace TSLY::Presentation
