/*
 * Turns a server's component and space trees into a list of rectangles to paint, and finds the
 * component under a point with the same geometry. Both paths first build a Layout from the frame,
 * which fixes the scale, the centred outline and the face, and then get component boxes from
 * RectOf. Drawing walks the compartments on the face, adding their cells and then the installed
 * boxes; hit testing walks the tree until a first match. Nothing is kept between calls, so a hit
 * matches a painting only when both get an equal frame and an unchanged model.
 */
#include "presentation/WizardPicture.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"

#include <algorithm>
#include <cmath>

namespace TSLY::Presentation {

using TSLY::Domain::Component::CSpace;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::SpaceList;

namespace {

// Model length to whole pixels.
int Px(double length, float scale) {
    // The cast cuts towards zero, so a length of 10 at scale 1.5 gives 6 pixels. Lengths converted
    // one by one can therefore add up to less than their converted sum.
    return static_cast<int>(length / static_cast<double>(scale));
}

bool Same(double a, double b) {
    return std::abs(a - b) < 0.5;
}

struct Layout {
    float scale;
    int cornerX, cornerY, h;
    double depth;
    bool rear;
};

// The server must not be null; the public functions check it before they call this. The outline is
// centred, so a server larger than the panel gets a negative corner.
Layout LayoutOf(const PictureFrame& frame) {
    Layout layout{};
    PictureComponent* server = frame.server;
    layout.scale = PictureScale(
        frame.scale, [server](std::string_view kind) { return server->IsA_m(std::string(kind)) != 0; });
    const int w = Px(server->GetWidth(), layout.scale);
    layout.h = Px(server->GetHeight(), layout.scale);
    layout.cornerX = (frame.width - w) / 2;
    layout.cornerY = (frame.height - layout.h) / 2;
    layout.rear = frame.side == PictureSide::Rear;
    layout.depth = layout.rear ? server->GetDepth() : 0.0;
    return layout;
}

// A component stands on the drawn face when it is flush with the front, or with the back.
bool OnFace(const Layout& layout, double z, double depth) {
    // On the rear, position plus depth must reach the server's depth, within the half unit that
    // Same allows. In a server 700 deep, a component 200 deep at z 500 is on the rear face; one
    // 700 deep at z 0 is on both faces.
    return Same(z, layout.rear ? layout.depth - depth : 0.0);
}

// The x of a width space: from the left on the front, mirrored on the rear.
int SpaceX(const Layout& layout, const PictureFrame& frame, int cx, double containerX, const CSpace* x) {
    // The front counts from cx, which already holds the container's offset. The rear ignores cx
    // and measures from the outline's corner to the space's far end: in a server 450 wide at scale
    // 1.5, a space at 30 with length 120 in a container at 0 lies 20 pixels in on the front and
    // 200 on the rear.
    if (!layout.rear)
        return cx + Px(x->GetPositionX(), layout.scale);
    return layout.cornerX +
           Px(frame.server->GetWidth() - (containerX + x->GetPositionX() + x->GetLength()), layout.scale);
}

// Finds the occupied spaces by walking the container's tree through heights, widths and depths,
// comparing the depth spaces by address. The start point must not include the container's own
// position, because it is added here.
GridRect RectOf(const PictureFrame& frame, const Layout& layout, PictureComponent* p, int startX,
                int startY) {
    CVisualObject* container = p->GetContainer();
    if (!container || !container->GetEmptySpace())
        return {};
    SpaceList occupied;
    p->GetOccupiedSpaces(occupied);
    auto held = [&](const CSpace* z) {
        return std::find(occupied.begin(), occupied.end(), z) != occupied.end();
    };
    const CSpace* firstX = nullptr;
    const CSpace* firstY = nullptr;
    const CSpace* lastX = nullptr;
    std::vector<const CSpace*> rows; // the height space of each occupied space found
    for (const CSpace* y : container->GetEmptySpace()->GetSpaceList())
        for (const CSpace* x : y->GetSpaceList())
            for (const CSpace* z : x->GetSpaceList())
                if (held(z)) {
                    if (!firstX) {
                        firstX = x;
                        firstY = y;
                    }
                    lastX = x;
                    rows.push_back(y);
                }
    if (!firstX)
        return {};
    const float s = layout.scale;
    const int cx = startX + Px(container->GetX(), s);
    const int cy = startY + Px(container->GetY(), s);
    // These cases take the box from the first space found. Otherwise a first space that is wider
    // than it is high leads to the stacked box below.
    const bool horizontal = frame.server->IsA_m("N_WAY") || p->IsA_m("QX_MODULE") ||
                            (frame.server->IsA_m("SPINDARA_H") && p->IsA_m("PSU")) ||
                            firstX->GetLength() <= firstY->GetLength();
    GridRect rect;
    if (horizontal) {
        rect.x = SpaceX(layout, frame, cx, container->GetX(), firstX);
        // Model heights count upwards and pixels downwards. A 200 pixel outline centred in a 300
        // pixel panel has startY 50, which puts its bottom edge at 300 - 50 = 250; a space 40
        // pixels high at height 0, in a container at 0, then gets y 210.
        rect.y = frame.height - Px(firstY->GetLength(), s) - Px(firstX->GetPositionY(), s) - cy;
        rect.width = std::max(Px(p->GetWidth(), s), Px(firstX->GetLength(), s));
        rect.height = std::max(Px(p->GetHeight(), s), Px(firstY->GetLength(), s));
        return rect;
    }
    // Stacked height spaces make one box as high as all of them, measured upwards from the
    // lowest like every other box.
    double lowest = rows.front()->GetPositionY();
    for (const CSpace* y : rows) {
        rect.height += Px(y->GetLength(), s);
        lowest = std::min(lowest, y->GetPositionY());
    }
    rect.y = frame.height - rect.height - Px(lowest, s) - cy;
    rect.x = SpaceX(layout, frame, cx, container->GetX(), lastX);
    rect.width = std::max(Px(p->GetWidth(), s), Px(lastX->GetLength(), s));
    return rect;
}

// Where a member of a group goes within the group's rectangle.
GridRect InGroup(const PictureFrame& frame, const Layout& layout, PictureComponent* p, GridRect rect,
                 int startX, int startY) {
    // A member whose holder is not a group keeps its rectangle unchanged.
    auto* group = dynamic_cast<PictureComponent*>(p->GetContainer());
    if (!group || !group->IsA_m("GROUP"))
        return rect;
    // Only the size of this rectangle is used. For members of a drawn group the start point is
    // already the group's corner, so the position would count that offset twice.
    const GridRect whole = RectOf(frame, layout, group, startX, startY);
    // A group that is itself a compartment of the server takes no space of its own: its members
    // keep the places of their spaces.
    if (whole.width <= 0 || whole.height <= 0)
        return rect;
    const int dx = whole.width - rect.width;
    const int dy = whole.height - rect.height;
    const bool unit = p->IsA_m("EXPANSION_UNIT") != 0;
    // An expansion unit goes to the right end, keeps its x or goes to the left, depending on the
    // width left over. With a unit 100 wide, a group of 300 leaves 200 and puts it at startX +
    // 200, a group of 200 leaves exactly 100 and keeps its x, and a group of 150 puts it at
    // startX.
    if (!(unit && dx == rect.width))
        rect.x = unit && dx > rect.width ? startX + dx : startX;
    // Units sit at the group's bottom. Other members do so only when more than their own height is
    // left over: in a group 100 high, one of 30 goes to the bottom and one of 60 to the top.
    rect.y = dy > rect.height || unit ? startY + dy : startY;
    return rect;
}

void DrawInstalled(const PictureFrame& frame, const Layout& layout, PictureComponent* holder, int startX,
                   int startY, const PictureComponent* highlighted, const PictureColour& colour,
                   PictureDrawing& drawing) {
    for (PictureComponent* p : holder->GetChildList()) {
        PictureItem box;
        box.kind = PictureItem::Kind::Box;
        box.component = p;
        box.rect = InGroup(frame, layout, p, RectOf(frame, layout, p, startX, startY), startX, startY);
        box.colour = colour ? colour(p) : std::string();
        box.highlighted = p == highlighted;
        // A component whose spaces are not in its holder's tree has no place on the picture.
        if (box.rect.width > 0 && box.rect.height > 0)
            drawing.items.push_back(box);
        // The group's box is added before its members' boxes, so the members are painted over it.
        // They start from the corner of that box.
        if (p->IsA_m("GROUP"))
            DrawInstalled(frame, layout, p, box.rect.x, box.rect.y, highlighted, colour, drawing);
    }
}

// The right and bottom edges are excluded, so neighbouring boxes share no pixel: x 10 with width 5
// covers 10 to 14.
bool Contains(const GridRect& rect, int x, int y) {
    return rect.width > 0 && rect.height > 0 && x >= rect.x && x < rect.x + rect.width && y >= rect.y &&
           y < rect.y + rect.height;
}

// The tested component is hit when its container is on the drawn face and the point is in it.
bool Test(const PictureFrame& frame, const Layout& layout, PictureComponent* tested, int startX, int startY,
          int x, int y, PictureHit& hit) {
    auto* container = dynamic_cast<PictureComponent*>(tested->GetContainer());
    const double z = container ? container->GetPositionZ() : 0.0;
    if (!OnFace(layout, z, tested->GetDepth()) ||
        !Contains(RectOf(frame, layout, tested, startX, startY), x, y))
        return false;
    hit = {tested, true};
    return true;
}

bool Search(const PictureFrame& frame, const Layout& layout, PictureComponent* holder, int startX, int startY,
            int x, int y, PictureHit& hit) {
    for (PictureComponent* child : holder->GetChildList()) {
        // Such a container is never hit itself; only what it holds is tried. RectOf adds just the
        // direct container's position, so a group's members need this container's offset in their
        // start point, while direct children keep the plain one.
        if (child->IsA_m("BOARD_CONTAINER") && !child->IsA_m("UNIT_COMPONENT")) {
            const int bx = startX + Px(child->GetX(), layout.scale);
            const int by = startY + Px(child->GetY(), layout.scale);
            for (PictureComponent* inner : child->GetChildList()) {
                const bool found = inner->IsA_m("GROUP")
                                       ? Search(frame, layout, inner, bx, by, x, y, hit)
                                       : Test(frame, layout, inner, startX, startY, x, y, hit);
                if (found)
                    return true;
            }
            continue;
        }
        // The components installed in a compartment lie over it, so they are tried first.
        if (holder == frame.server && OnFace(layout, child->GetPositionZ(), child->GetDepth()))
            for (PictureComponent* installed : child->GetChildList())
                if (Test(frame, layout, installed, startX, startY, x, y, hit))
                    return true;
        if (Test(frame, layout, child, startX, startY, x, y, hit))
            return true;
    }
    return false;
}

} // namespace

PictureDrawing DrawPicture(const PictureFrame& frame, const PictureComponent* highlighted,
                           const PictureColour& colour) {
    PictureDrawing drawing;
    drawing.scale = frame.scale;
    if (!frame.server)
        return drawing;
    const Layout layout = LayoutOf(frame);
    drawing.drawn = true;
    drawing.scale = layout.scale;
    drawing.outline = {layout.cornerX, layout.cornerY, Px(frame.server->GetWidth(), layout.scale), layout.h};
    const auto& children = frame.server->GetChildList();
    // Compartments are painted last to first, which leaves the first one on top. Search goes
    // through them first to last, so where two overlap the upper one is tried first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        PictureComponent* c = *it;
        if (!OnFace(layout, c->GetPositionZ(), c->GetDepth()))
            continue;
        const int cx = layout.cornerX + Px(c->GetX(), layout.scale);
        const int cy = layout.cornerY + Px(c->GetY(), layout.scale);
        if (c->GetEmptySpace())
            for (const CSpace* y : c->GetEmptySpace()->GetSpaceList())
                for (const CSpace* x : y->GetSpaceList()) {
                    PictureItem cell;
                    cell.component = c;
                    cell.rect = {SpaceX(layout, frame, cx, c->GetX(), x),
                                 frame.height - Px(y->GetLength(), layout.scale) -
                                     Px(x->GetPositionY(), layout.scale) - cy,
                                 Px(x->GetLength(), layout.scale), Px(y->GetLength(), layout.scale)};
                    drawing.items.push_back(cell);
                }
        // The start is the outline's corner and not cx and cy, since RectOf adds the compartment's
        // position.
        DrawInstalled(frame, layout, c, layout.cornerX, layout.cornerY, highlighted, colour, drawing);
    }
    return drawing;
}

GridRect PictureRect(const PictureFrame& frame, PictureComponent* component, int startX, int startY) {
    if (!frame.server || !component)
        return {};
    return RectOf(frame, LayoutOf(frame), component, startX, startY);
}

PictureHit PictureHitTest(const PictureFrame& frame, int x, int y) {
    PictureHit hit;
    if (!frame.server)
        return hit;
    const Layout layout = LayoutOf(frame);
    // The result of Search can be dropped: a miss leaves hit at its defaults, with no component
    // and found false.
    Search(frame, layout, frame.server, layout.cornerX, layout.cornerY, x, y, hit);
    return hit;
}

bool PictureSelects(const PictureFrame& frame, const PictureHit& hit) {
    return hit.found && hit.component && hit.component != frame.server && !hit.component->IsA_m("BAY") &&
           !hit.component->IsA_m("SLOT");
}

} // namespace TSLY::Presentation
