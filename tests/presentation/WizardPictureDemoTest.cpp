// The wizard's picture of the demo servers: their bays and slots must come out as separate cells
// inside the outline on each face, and what is installed must sit on its own cell.
#include "PresentationTestEnv.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/ComponentConstants.h"
#include "presentation/WizardPicture.h"

#include <algorithm>
#include <string>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation;

std::string Show(const GridRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Edges may coincide: a cell that ends exactly on the outline's border still counts as inside.
bool Inside(const GridRect& inner, const GridRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so rectangles that only touch do not overlap. A cell from 0 to 10
// and its neighbour starting at 10 pass as separate.
bool Overlap(const GridRect& a, const GridRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Keeps the drawing's order and drops every other kind of item, so the number of cells can be
// compared directly with the expected bays and slots.
std::vector<GridRect> Cells(const PictureDrawing& drawing) {
    std::vector<GridRect> cells;
    for (const PictureItem& item : drawing.items)
        if (item.kind == PictureItem::Kind::Cell)
            cells.push_back(item.rect);
    return cells;
}

class WizardPictureDemo : public PresentationTest {
protected:
    // Both tests draw at the same scale and size, so differences between pictures come only from
    // the server and the side.
    static PictureFrame Frame(PictureComponent* server, PictureSide side) {
        return {server, side, kDefaultPictureScale, 420, 360};
    }
    // A server as the program builds one, with its compartments.
    static PictureComponent* Server(const std::string& gid) {
        // The caller receives a raw pointer and deletes it when done; the tests check it for null
        // before use.
        return TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(gid, 1, nullptr,
                                                                                             false);
    }
    // The compartment of the server that holds the kind.
    static PictureComponent* Compartment(PictureComponent* server, const char* kind) {
        // Looks at direct children only and returns the first match, or null if there is none. A
        // server with several compartments of one kind always yields the same one.
        for (PictureComponent* c : server->GetChildList())
            if (c->IsA_m(kind))
                return c;
        return nullptr;
    }
};

TEST_F(WizardPictureDemo, EveryServerShowsSeparateCellsInsideItsOutline) {
    const struct {
        const char* gid;
        size_t front, rear; // bays and slots reachable from outside on each face
    } servers[] = {{"G-VT250", 4, 6}, {"G-VT150", 4, 6}, {"G-VX110", 4, 4}, {"G-VX100", 4, 4},
                   {"G-VX220", 8, 7}, {"G-VX440", 8, 9}, {"G-BX700", 6, 14}};
    for (const auto& s : servers) {
        PictureComponent* server = Server(s.gid);
        ASSERT_NE(server, nullptr);
        for (PictureSide side : {PictureSide::Front, PictureSide::Rear}) {
            // One server object serves both faces, so the front and rear counts describe the same
            // build.
            const PictureDrawing drawing = DrawPicture(Frame(server, side), nullptr, {});
            const std::string where = std::string(s.gid) + (side == PictureSide::Front ? " front" : " rear");
            ASSERT_TRUE(drawing.drawn) << where;
            EXPECT_GT(drawing.outline.width, 0) << where;
            EXPECT_GT(drawing.outline.height, 0) << where;
            const std::vector<GridRect> cells = Cells(drawing);
            EXPECT_EQ(cells.size(), side == PictureSide::Front ? s.front : s.rear) << where;
            for (size_t i = 0; i < cells.size(); ++i) {
                // A floor of 4 pixels each way keeps a cell from passing the inside and overlap
                // checks merely because it has shrunk to almost nothing.
                EXPECT_GE(cells[i].width, 4) << where << " " << Show(cells[i]);
                EXPECT_GE(cells[i].height, 4) << where << " " << Show(cells[i]);
                EXPECT_TRUE(Inside(cells[i], drawing.outline))
                    << where << " " << Show(cells[i]) << " outside " << Show(drawing.outline);
                // Starting at i + 1 tests each pair once and never compares a cell with itself,
                // which would always overlap. Four cells make six pairs.
                for (size_t j = i + 1; j < cells.size(); ++j)
                    EXPECT_FALSE(Overlap(cells[i], cells[j]))
                        << where << " " << Show(cells[i]) << " over " << Show(cells[j]);
            }
        }
        delete server;
    }
}

TEST_F(WizardPictureDemo, InstalledPartsSitOnTheirOwnCells) {
    // Two more drives in the tower's stacked bays, two blades in the enclosure's bays: each box
    // is exactly one cell, and no two boxes share one.
    const struct {
        const char* server;
        const char* compartmentKind;
        const char* part;
    } cases[] = {{"G-VT250", "STORAGE_BAY", "G-HDD-300"}, {"G-BX700", "BAY", "G-BL20"}};
    for (const auto& c : cases) {
        PictureComponent* server = Server(c.server);
        ASSERT_NE(server, nullptr);
        PictureComponent* compartment = Compartment(server, c.compartmentKind);
        ASSERT_NE(compartment, nullptr) << c.server;
        const std::string part = c.part;
        PictureComponent* first = Make(part);
        // The first part has to be in place before the second is added, so that the second must
        // find another free bay. Anything but PLACE_DONE ends the test, because the picture would
        // then lack a box.
        ASSERT_EQ(compartment->AddChild(first, nullptr), TSLY::Domain::Component::PLACE_DONE) << part;
        PictureComponent* second = Make(part);
        ASSERT_EQ(compartment->AddChild(second, nullptr), TSLY::Domain::Component::PLACE_DONE) << part;

        // Drawn only after both additions, and only from the front, where the chosen compartments
        // show their bays.
        const PictureDrawing drawing = DrawPicture(Frame(server, PictureSide::Front), nullptr, {});
        const std::vector<GridRect> cells = Cells(drawing);
        std::vector<GridRect> boxes;
        for (const PictureItem& item : drawing.items)
            if (item.kind == PictureItem::Kind::Box)
                boxes.push_back(item.rect);
        // What the server ships with is drawn beside what was added.
        const size_t installed = compartment->GetChildList().size();
        ASSERT_GE(installed, 2u) << c.server;
        // The boxes come from the whole front picture, while installed counts this one
        // compartment. They agree only if every child gets a box and nothing else on that face is
        // drawn as one.
        ASSERT_EQ(boxes.size(), installed) << c.server;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // The search asks for an equal rectangle, not one that contains the box, so a box
            // shifted or resized by a single pixel fails. Together with the pair check below, this
            // gives each part a cell of its own.
            EXPECT_NE(std::find(cells.begin(), cells.end(), boxes[i]), cells.end())
                << c.server << " box " << Show(boxes[i]) << " is on no cell";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_NE(boxes[i], boxes[j]) << c.server << " two boxes on " << Show(boxes[i]);
        }
        delete server;
    }
}

} // namespace
} // namespace TSLY::Test
