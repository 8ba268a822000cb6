// The wizard's server picture as data: where cells and boxes go on each face, the scale the
// server's kind imposes, and what a click finds.
#include "presentation/WizardPicture.h"
#include "presentation/WizardPictureFixture.h"

#include <gtest/gtest.h>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation;

struct Drawn {
    PictureItem::Kind kind;
    const PictureComponent* component;
    GridRect rect;
};

std::vector<Drawn> Items(const PictureDrawing& drawing) {
    std::vector<Drawn> items;
    for (const PictureItem& item : drawing.items)
        items.push_back({item.kind, item.component, item.rect});
    return items;
}

std::string Show(const std::vector<Drawn>& items) {
    std::string text;
    for (const Drawn& d : items)
        text += (d.kind == PictureItem::Kind::Cell ? "cell " : "box ") + std::to_string(d.rect.x) + "," +
                std::to_string(d.rect.y) + " " + std::to_string(d.rect.width) + "x" +
                std::to_string(d.rect.height) + "\n";
    return text;
}

bool operator==(const Drawn& a, const Drawn& b) {
    return a.kind == b.kind && a.component == b.component && a.rect == b.rect;
}

class WizardPicture : public ::testing::Test {
protected:
    PictureFrame Frame(PictureSide side = PictureSide::Front) const {
        return {fixture.server, side, kDefaultPictureScale, 400, 200};
    }
    PictureServer fixture;
};

TEST_F(WizardPicture, FrontFaceDrawsCompartmentsLastFirstWithTheirBoxes) {
    const auto cell = PictureItem::Kind::Cell;
    const auto box = PictureItem::Kind::Box;
    const PictureDrawing drawing = DrawPicture(Frame(), nullptr, {});
    ASSERT_TRUE(drawing.drawn);
    // 300 x 150 model units at 1.5 are 200 x 100 pixels, centred in 400 x 200.
    EXPECT_EQ(drawing.outline, (GridRect{100, 50, 200, 100}));
    const std::vector<Drawn> expected = {
        // Three wide rows stacked upwards from the outline's bottom (150).
        {cell, fixture.rows, {220, 137, 80, 13}},
        {cell, fixture.rows, {220, 124, 80, 13}},
        {cell, fixture.rows, {220, 111, 80, 13}},
        // A part in all three rows is one box as high as the three.
        {box, fixture.tall, {220, 111, 80, 39}},
        // Four bays side by side; the first and third hold disks.
        {cell, fixture.bays, {100, 110, 30, 40}},
        {cell, fixture.bays, {130, 110, 30, 40}},
        {cell, fixture.bays, {160, 110, 30, 40}},
        {cell, fixture.bays, {190, 110, 30, 40}},
        {box, fixture.disk1, {100, 110, 30, 40}},
        {box, fixture.disk3, {160, 110, 30, 40}},
    };
    EXPECT_EQ(Items(drawing), expected) << Show(Items(drawing));
}

TEST_F(WizardPicture, RearFaceDrawsTheBackCompartmentsMirrored) {
    const PictureDrawing drawing = DrawPicture(Frame(PictureSide::Rear), nullptr, {});
    const std::vector<Drawn> expected = {
        // The first bay from the left seen from the front is the rightmost seen from the back.
        {PictureItem::Kind::Cell, fixture.rear, {250, 110, 50, 40}},
        {PictureItem::Kind::Cell, fixture.rear, {200, 110, 50, 40}},
        {PictureItem::Kind::Box, fixture.psu, {200, 110, 50, 40}},
    };
    EXPECT_EQ(Items(drawing), expected) << Show(Items(drawing));
}

TEST_F(WizardPicture, ColoursHighlightAndScale) {
    const PictureDrawing plain = DrawPicture(Frame(), fixture.disk3, {});
    for (const PictureItem& item : plain.items) {
        EXPECT_EQ(item.colour, "") << "no part list: every box takes the default";
        EXPECT_EQ(item.highlighted, item.component == fixture.disk3);
    }
    const PictureDrawing coloured = DrawPicture(
        Frame(), nullptr, [&](const PictureComponent* c) { return c == fixture.disk1 ? "#00ff00" : ""; });
    EXPECT_EQ(coloured.items[8].colour, "#00ff00");
    EXPECT_EQ(coloured.items[9].colour, "");

    // The n-way kind draws at 7.0 whatever scale was set, the SPINDARA_H kind at 3.0.
    struct Case {
        const char* kind;
        float set, drawn;
    };
    for (const Case& c : {Case{"", 2.5f, 2.5f}, Case{"N_WAY", 2.5f, 7.0f}, Case{"SPINDARA_H", 1.5f, 3.0f}}) {
        PictureServer server;
        if (*c.kind)
            server.server->AddKind(c.kind);
        PictureFrame frame{server.server, PictureSide::Front, c.set, 400, 200};
        const PictureDrawing drawing = DrawPicture(frame, nullptr, {});
        EXPECT_FLOAT_EQ(drawing.scale, c.drawn) << c.kind;
        EXPECT_EQ(drawing.outline.width, static_cast<int>(300 / c.drawn)) << c.kind;
    }
    EXPECT_FALSE(DrawPicture({nullptr, PictureSide::Front, 1.5f, 400, 200}, nullptr, {}).drawn);
}

TEST_F(WizardPicture, ClickFindsTheInstalledComponentOnTheDrawnFace) {
    struct Case {
        PictureSide side;
        int x, y;
        const PictureComponent* found;
    };
    const Case cases[] = {
        {PictureSide::Front, 105, 120, fixture.disk1},
        {PictureSide::Front, 189, 149, fixture.disk3}, // last pixel of the box
        {PictureSide::Front, 190, 149, nullptr},       // the empty fourth bay
        {PictureSide::Front, 135, 120, nullptr},       // the empty second bay
        {PictureSide::Front, 250, 112, fixture.tall},
        {PictureSide::Front, 210, 120, nullptr}, // the power supply is at the back
        {PictureSide::Rear, 210, 120, fixture.psu},
        {PictureSide::Rear, 105, 120, nullptr}, // the disks are at the front
        {PictureSide::Front, 20, 20, nullptr},  // outside the outline
    };
    for (const Case& c : cases) {
        const PictureHit hit = PictureHitTest(Frame(c.side), c.x, c.y);
        EXPECT_EQ(hit.component, c.found) << c.x << "," << c.y;
        EXPECT_EQ(hit.found, c.found != nullptr) << c.x << "," << c.y;
        EXPECT_EQ(PictureSelects(Frame(c.side), hit), c.found != nullptr) << c.x << "," << c.y;
    }
    // The server itself, its bays and slots are never selected.
    for (const PictureComponent* c :
         {static_cast<PictureComponent*>(fixture.server), static_cast<PictureComponent*>(fixture.bays),
          static_cast<PictureComponent*>(fixture.rear)})
        EXPECT_FALSE(PictureSelects(Frame(), {const_cast<PictureComponent*>(c), true}));
    EXPECT_FALSE(PictureSelects(Frame(), {fixture.disk1, false}));
    // A component whose spaces are not in its holder's tree has no rectangle.
    PicturePiece loose({"HDD"}, 0, 0, 45, 60, 100);
    fixture.bays->Hold(&loose);
    EXPECT_EQ(PictureRect(Frame(), &loose, 100, 50), GridRect{});
    for (const PictureItem& item : DrawPicture(Frame(), nullptr, {}).items)
        EXPECT_NE(item.component, &loose) << "drawn nowhere";
}

} // namespace
} // namespace TSLY::Test
