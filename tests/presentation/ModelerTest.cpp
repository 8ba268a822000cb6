// The modeler's pixel arithmetic, zoom, paint order and hit tests, as data.
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "domain/component/CComponent.h"
#include "presentation/CModeler.h"
#include "presentation/DrawingTestTree.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

using namespace TSLY::Domain::Component;

namespace {

TEST(ModelerUnits, MillimetresToNearestPixelAtSixPerRackUnit) {
    const struct {
        double mm;
        int px;
    } cases[] = {{44.45, 6}, {3.7, 0}, {3.71, 1}, {0, 0}, {88.9, 12}, {2000, 270}};
    for (const auto& c : cases)
        EXPECT_EQ(CModeler::ToPixels(c.mm), c.px) << c.mm;
}

// Zoom counts in tenths, so 10 leaves the rectangle as it is. Fractions are cut, not rounded: 41
// at zoom 16 is 65.6 and becomes 65. Zoom 3 behaves as 5 and zoom 30 as 20.
TEST(ModelerUnits, ZoomIsClampedToFiveThroughTwentyTenths) {
    const PixelRect rect{10, 20, 30, 41};
    const struct {
        int zoom;
        PixelRect expected;
    } cases[] = {{3, {5, 10, 15, 20}},   {5, {5, 10, 15, 20}},   {10, {10, 20, 30, 41}},
                 {30, {20, 40, 60, 82}}, {20, {20, 40, 60, 82}}, {16, {16, 32, 48, 65}}};
    for (const auto& c : cases) {
        const PixelRect got = CModeler::Zoomed(rect, c.zoom);
        EXPECT_EQ(got.left, c.expected.left) << c.zoom;
        EXPECT_EQ(got.top, c.expected.top) << c.zoom;
        EXPECT_EQ(got.right, c.expected.right) << c.zoom;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.zoom;
    }
}

// A container of 600 x 2000 mm holding two drawable children that overlap.
class ModelerTest : public TSLY::Test::ComponentTest {
protected:
    // The column is declared and the template made before the first Make, which hands that
    // template to its component. The children share x 100 to 400 and y 120 to 188.9 mm, the area
    // where the hit test has to choose.
    void SetUp() override {
        ComponentTest::SetUp();
        rows.Declare("isdrwbl", "varchar");
        drawable = rows.Make<TSLY::Services::Database::CTComponent>({{"isdrwbl", "true"}});
        box = Make<TSLY::Test::DrawingBox>(0, 0, 600, 2000);
        first = Make<CComponent>(0, 100, 400, 88.9);
        second = Make<CComponent>(100, 120, 400, 88.9);
        box->AddChild(first, nullptr);
        box->AddChild(second, nullptr);
    }
    void TearDown() override {
        // The box goes before the base fixture is torn down; the children were handed to it with
        // AddChild and are not deleted here.
        delete box;
        ComponentTest::TearDown();
    }
    // Creates a component with the shared drawable template and its place and size in millimetres.
    // It returns a raw pointer, so the caller must hand it to a parent or delete it.
    template <class T> T* Make(double x, double y, double w, double h) {
        auto* component = new T;
        component->SetTemplate(drawable);
        component->SetX(x);
        component->SetY(y);
        component->SetWidth(w);
        component->SetHeight(h);
        return component;
    }

    TSLY::Test::InMemoryRows rows;
    TSLY::Services::Database::CTComponent* drawable = nullptr;
    TSLY::Test::DrawingBox* box = nullptr;
    CComponent* first = nullptr;
    CComponent* second = nullptr;
};

// Children are painted from last to first, while the hit test prefers the first, so a click picks
// what is seen on top. The four entries are the box, the second child, that child's selection
// outline and the first child.
TEST_F(ModelerTest, FirstOfOverlappingChildrenIsHitAndPaintedOnTop) {
    ModelerDrawList list;
    CModeler::GetInstance()->DrawComponent(box, second, list, 1000, 3000, 0, 0, 10);
    ASSERT_EQ(list.size(), 4U);
    EXPECT_EQ(list[0].component, box);
    EXPECT_EQ(list[1].component, second);
    EXPECT_EQ(list[2].kind, ModelerDrawItem::Outline) << "the selected one is framed after its picture";
    EXPECT_EQ(list[3].component, first) << "painted last, on top";

    // Both children cover pixel x 1000/44.45*6+100/44.45*6 .. at heights around y 3000 - 110 mm.
    const int px = CModeler::ToPixels(1150);
    // Pixel y grows downwards and component y upwards, so a height of 150 mm is subtracted from
    // the origin. The point lies 150 mm in and 150 mm up, inside both children.
    const int py = CModeler::ToPixels(3000 - 150);
    EXPECT_EQ(CModeler::GetInstance()->FindChildAt(box, 1000, 3000, px, py), first);
    // 450 mm from the box's left edge is past the first child's end at 400 but within the second's
    // 100 to 500.
    EXPECT_EQ(CModeler::GetInstance()->FindChildAt(box, 1000, 3000, CModeler::ToPixels(1450), py), second);
    EXPECT_EQ(CModeler::GetInstance()->FindChildAt(box, 1000, 3000, 0, 0), box) << "outside every child";
}

TEST_F(ModelerTest, RectangleUsesOccupiedWidthWhereThereIsOneAndScrollBeforeZoom) {
    PixelRect scrolled;
    ModelerDrawList list;
    first->SetSpans(88, 0);
    // The position is passed in, so the child's own y of 100 plays no part: 444 mm is 60 pixels,
    // less 7 of scroll is 53, and zoom 20 doubles it to 106. The last argument receives the
    // rectangle before the zoom.
    CModeler::GetInstance()->DrawComponent(first, nullptr, list, 0, 444, 5, 7, 20, &scrolled);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(scrolled.right - scrolled.left, 12) << "88 mm occupied, whatever the nominal 400";
    EXPECT_EQ(scrolled.bottom - scrolled.top, 12) << "no occupied height: the nominal 88.9";
    EXPECT_EQ(scrolled.left, -5);
    EXPECT_EQ(scrolled.bottom, 60 - 7);
    EXPECT_EQ(list[0].rect.left, -10) << "zoom after the scroll";
    EXPECT_EQ(list[0].rect.bottom, 106);
}

TEST_F(ModelerTest, HiddenComponentGetsNoPictureButItsOutlineAndChildren) {
    // Status 2 hides the box itself, yet drawing goes on to its children, and its outline appears
    // because it is also passed as the selected component.
    box->SetInternalStatus(2);
    ModelerDrawList list;
    CModeler::GetInstance()->DrawComponent(box, box, list, 0, 0, 0, 0, 10);
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0].kind, ModelerDrawItem::Outline);
    EXPECT_EQ(list[1].component, second);
    EXPECT_EQ(list[2].component, first);
}

TEST_F(ModelerTest, RectangleAtAPointFallsBackToTheChildUnderIt) {
    // Without spaces, the child under the point from the floor's origin (0, 2486).
    const int px = CModeler::ToPixels(150);
    const int py = CModeler::ToPixels(2486 - 150);
    // The point is 150 mm right of and above the floor's origin, within the first child's 0 to 400
    // by 100 to 188.9 mm. The answer is that child's rectangle, with its bottom 100 mm above the
    // origin.
    const PixelRect rect = CModeler::GetInstance()->GetComponentRectAt(first, px, py, box);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, CModeler::ToPixels(400));
    EXPECT_EQ(rect.bottom, CModeler::ToPixels(2486 - 100));
    const PixelRect none = CModeler::GetInstance()->GetComponentRectAt(first, -50, -50, box);
    // The bitwise OR of the four edges is 0 only when each of them is 0.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0) << "all zero when nothing is there";
    EXPECT_EQ(CModeler::GetInstance()->FindComponentAt(px, py, first), nullptr) << "no spaces to hit";
}

} // namespace
