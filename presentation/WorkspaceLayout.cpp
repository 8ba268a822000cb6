/*
 * Works out where the components of a suite or floor stand and answers the mouse from the result.
 * BuildWorkspaceLayout gathers paint items, labels, slots and hits in one go, and
 * AddWorkspaceLinks appends the links to a layout that is already built, using its origin.
 * HitTest, TargetAt and LandingRect then work from the hit list, a preorder walk in which each
 * entry knows where its subtree ends. The layout keeps plain pointers into the component tree, so
 * it has to be rebuilt once components are removed or moved. StepThroughArea needs no layout and
 * walks the area's own list.
 */
#include "presentation/WorkspaceLayout.h"

#include "domain/component/CConfigArea.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>

namespace TSLY::Presentation {

using Domain::Component::CSpace;
using Domain::Component::IComponent;

namespace {

constexpr int LabelGap = 5;
constexpr int LabelHeight = 15;

// A space that is free itself still counts as occupied when any space nested in it, at any depth,
// is taken.
bool Occupied(const CSpace* space) {
    return !space->IsFree() ||
           std::any_of(space->GetSpaceList().begin(), space->GetSpaceList().end(), Occupied);
}

// The hit list as FindChildAt walks it: each child at its own position in its container.
void AddHits(WorkspaceLayout& layout, Domain::Component::CVisualObject* container, int x, int y, int depth) {
    for (IComponent* child : container->GetChildList()) {
        const int childX = x + static_cast<int>(child->GetX());
        // Component y grows upwards and drawing y downwards, hence the subtraction. Each level is
        // cut to whole millimetres before it is added, so two nested offsets of 10.6 make 20, not
        // 21.
        const int childY = y - static_cast<int>(child->GetY());
        // An index rather than a reference, because the recursive call appends to the same vector
        // and may move its entries.
        const auto index = layout.hits.size();
        layout.hits.push_back({ClickSelection(child), child,
                               CModeler::ComponentRect(child, childX, childY, false), depth, 0, childX,
                               childY});
        AddHits(layout, child, childX, childY, depth + 1);
        // Known only once the subtree has been added. A first component with two childless
        // children ends at 3, and the children at 2 and 3.
        layout.hits[index].end = static_cast<int>(layout.hits.size());
    }
}

// The rack-unit slots of the rack's EIA space, where the rack is drawn.
void AddSlots(WorkspaceLayout& layout, const IComponent* component, int x, int y) {
    // The walk stops at such a space and does not look for further ones inside it.
    if (component->IsKind("EIASPACE", false) && component->GetEmptySpace()) {
        const int left = CModeler::ToPixels(x);
        const int right = left + CModeler::ToPixels(component->GetWidth());
        const int bottom = CModeler::ToPixels(y);
        for (const CSpace* space : component->GetEmptySpace()->GetSpaceList()) {
            // The offset runs from the bottom of the space up to the slot's top edge: with bottom
            // at pixel 300, an offset of 40 pixels and a length of 10, the slot covers 260 to 270.
            const int top = bottom - CModeler::ToPixels(space->GetOffset());
            layout.unitSlots.push_back(
                {space, {left, top, right, top + CModeler::ToPixels(space->GetLength())}, !Occupied(space)});
        }
        return;
    }
    for (const IComponent* child : component->GetChildList())
        AddSlots(layout, child, x + static_cast<int>(child->GetX()), y - static_cast<int>(child->GetY()));
}

// The index of the deepest hit under the point (the first in list order among overlapping ones),
// or -1.
int DeepestHit(const WorkspaceLayout& layout, int px, int py) {
    int found = -1;
    auto end = static_cast<int>(layout.hits.size());
    // A miss jumps over the whole subtree, so a child that sticks out of its parent is not found
    // there. A hit narrows the search to its own subtree, which is why the first of two
    // overlapping siblings wins. If entry 0 ends at 4 and is hit, and entry 1 ends at 3 and is
    // missed, entry 3 is tried next.
    for (int i = 0; i < end;) {
        const WorkspaceHit& hit = layout.hits[static_cast<std::size_t>(i)];
        if (!RectContains(hit.rect, px, py)) {
            i = hit.end;
            continue;
        }
        found = i;
        end = hit.end; // only its children are left to try
        ++i;
    }
    return found;
}

// Null for the suite or floor itself, since AddHits lists only what is inside it.
const WorkspaceHit* HitOf(const WorkspaceLayout& layout, const Domain::Component::CVisualObject* component) {
    for (const WorkspaceHit& hit : layout.hits)
        if (hit.component == component)
            return &hit;
    return nullptr;
}

} // namespace

IComponent* ClickSelection(IComponent* component) {
    // A board item without a host is selected itself; the explorer rule below is not tried for it.
    // Either rule is applied once, so the host or container found is not examined in turn.
    if (component->IsKind("BOARD_ITEM", false)) {
        if (IComponent* host = Domain::Configurator::CFinder::GetInstance()->GetHostComponent(component))
            return host;
    } else if (component->IsKind("COMPONENT", false) && component->GetExplorerDisplay() == 1) {
        if (auto* container = dynamic_cast<IComponent*>(component->GetContainer()))
            return container;
    }
    return component;
}

std::string ShortRackName(const std::string& name) {
    // Nine characters become five plus three dots, so a shortened name is no longer than the
    // limit.
    return name.size() > WorkspaceNameLength ? name.substr(0, WorkspaceNameKeep) + "..." : name;
}

WorkspaceLayout BuildWorkspaceLayout(Domain::Component::CVisualObject* suite, const IComponent* selected) {
    WorkspaceLayout layout;
    layout.suite = suite;
    if (!suite)
        return layout;
    layout.originX = static_cast<int>(suite->GetX()) + WorkspaceOriginDx;
    layout.originY = static_cast<int>(suite->GetY()) + WorkspaceOriginDy;
    const CModeler* modeler = CModeler::GetInstance();
    int x = layout.originX;
    int number = 0;
    for (IComponent* rack : suite->GetChildList()) {
        WorkspaceRack entry;
        entry.rack = rack;
        entry.letter = Domain::Component::CSuite::GetRackLetter(++number);
        // The width comes off before drawing because x is the left edge. From an origin of 1000,
        // two racks 600 wide start at 400 and -200, so the first rack in the list stands rightmost
        // and takes the first letter.
        x -= static_cast<int>(rack->GetWidth());
        entry.leftMm = x;
        // The call also fills entry.rect, from which the label boxes below are placed, so it has
        // to come first.
        modeler->DrawComponent(rack, selected, layout.items, x, layout.originY, 0, 0, 10, &entry.rect);
        modeler->DrawChildren(rack, layout.items, x, layout.originY, 0, 0, 10);
        entry.letterBox = {entry.rect.left, entry.rect.bottom + LabelGap, entry.rect.right,
                           entry.rect.bottom + LabelGap + LabelHeight};
        if (rack->HasCustomName()) {
            entry.name = ShortRackName(rack->GetCustomName());
            entry.nameBox = {entry.rect.left, entry.letterBox.bottom, entry.rect.right,
                             entry.letterBox.bottom + LabelHeight};
        }
        AddSlots(layout, rack, x, layout.originY);
        layout.racks.push_back(std::move(entry));
    }
    // Hits use each rack's stored x, while drawing uses the running sum of widths. Picture and
    // mouse agree only while the stored x is minus the widths up to and including that rack, as
    // -600 and -1200 for two racks 600 wide.
    AddHits(layout, suite, layout.originX, layout.originY, 1);
    return layout;
}

WorkspaceLayout BuildFloorLayout(Domain::Component::CVisualObject* floor) {
    WorkspaceLayout layout;
    layout.suite = floor;
    if (floor)
        AddHits(layout, floor, 0, 0, 1);
    return layout;
}

// The position in this table is the bit tested in AddWorkspaceLinks, the kind stored in each link
// and the number returned by LinkKindOfConnectionTab, so a change of order has to be made in all
// of them.
const WorkspaceLinkKind WorkspaceLinkKinds[WorkspaceLinkKindCount] = {
    {"POWER_CONNECTION", "POWER", 0xFF0000},     {"CONSOLE_CONNECTION", "CONSOLE", 0xFFFF00},
    {"NETWORK_CONNECTION", "NETWORK", 0x00FFFF}, {"SCSI_CONNECTION", "STORAGE", 0x00FF00},
    {"FC_CONNECTION", "FC", 0xFF00FF},           {"RIO_CONNECTION", "RIO", 0x0000FF}};

int LinkKindOfConnectionTab(int tab) {
    // Indexed by tab: tab 1 shows FC, which is entry 4 of the link table. It needs one entry per
    // kind, as the range check uses the kind count.
    static constexpr int kinds[] = {0, 4, 1, 2, 3, 5};
    return tab >= 0 && tab < WorkspaceLinkKindCount ? kinds[tab] : -1;
}

PixelRect LinkRect(const IComponent* component, int originX, int originY) {
    int x = CModeler::ToPixels(originX);
    int bottom = CModeler::ToPixels(originY);
    // The suite's own position is already part of the origin, so the climb stops below it. The
    // component must not be null, since its size is read after the loop.
    for (const Domain::Component::CVisualObject* level = component; level && !level->IsKind("SUITE", false);
         level = level->GetContainer()) {
        x += CModeler::ToPixels(level->GetX());
        bottom -= CModeler::ToPixels(level->GetY());
    }
    return {x, bottom - CModeler::ToPixels(component->GetHeight()),
            x + CModeler::ToPixels(component->GetWidth()), bottom};
}

void SpreadEndPoints(const PixelRect& rect, int n, bool turned, std::vector<PixelPoint>& out) {
    const PixelPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (n == 1) {
        out.push_back(centre);
        return;
    }
    // Dividing by n + 1 keeps the points off both edges: three points on a width of 100 stand at
    // 25, 50 and 75. Whole-number division lets them lean to the left or top, and on a side
    // shorter than n + 1 pixels the step is 0 and they all coincide.
    const int step = (turned ? rect.bottom - rect.top : rect.right - rect.left) / (n + 1);
    for (int k = 1; k <= n; ++k)
        out.push_back(turned ? PixelPoint{centre.x, rect.top + k * step}
                             : PixelPoint{rect.left + k * step, centre.y});
}

void AddWorkspaceLinks(WorkspaceLayout& layout, IComponent* selected, unsigned kinds) {
    if (!selected)
        return;
    auto* finder = Domain::Configurator::CFinder::GetInstance();
    std::vector<IComponent*> sources{selected};
    if (selected->IsKind("BOX", false))
        selected->CollectChildren(sources, 0x7fffffff, 0x7fffffff);
    // Every line starts at the centre of the board's host, or of the selected component when it
    // has none.
    IComponent* host = finder->GetBoardHost(selected);
    const PixelRect hostRect = LinkRect(host ? host : selected, layout.originX, layout.originY);
    const PixelPoint from{(hostRect.left + hostRect.right) / 2, (hostRect.top + hostRect.bottom) / 2};
    for (int kind = 0; kind < WorkspaceLinkKindCount; ++kind) {
        // A mask of 5, bits 0 and 2, adds the power and the network links.
        if (!(kinds & (1U << kind)))
            continue;
        // Collected afresh for each kind, so links of different kinds to one component are counted
        // and spread separately and their end points may fall together.
        std::vector<IComponent*> far;
        for (const IComponent* source : sources) {
            std::vector<Domain::Component::CConnector*> connectors;
            source->GetUsedConnectors(WorkspaceLinkKinds[kind].connectorType, connectors);
            for (const Domain::Component::CConnector* connector : connectors)
                for (const Domain::Connection::CConnection* connection : connector->GetConnections())
                    if (IComponent* end = finder->GetBoardHost(connection->GetOtherEnd(selected)))
                        far.push_back(end);
        }
        // Each far component once, with as many end points as links lead to it.
        std::vector<PixelPoint> points;
        for (std::size_t i = 0; i < far.size(); ++i) {
            // Skips a component that already occurred earlier in the list. For A, B, A the first A
            // gets two end points, B gets one and the second A is passed over.
            if (std::find(far.begin(), far.begin() + static_cast<std::ptrdiff_t>(i), far[i]) !=
                far.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            const int n = static_cast<int>(std::count(far.begin(), far.end(), far[i]));
            points.clear();
            SpreadEndPoints(LinkRect(far[i], layout.originX, layout.originY), n,
                            far[i]->GetOrientation() == 2, points);
            for (const PixelPoint& to : points)
                layout.links.push_back({kind, from, to});
        }
    }
}

Domain::Component::CVisualObject* HitTest(const WorkspaceLayout& layout, int px, int py, PixelRect* rect) {
    // Over no component the suite is returned and rect is left as the caller set it. Otherwise
    // rect is that of the deepest component, even when the key returned is its host or container.
    const int i = DeepestHit(layout, px, py);
    if (i < 0)
        return layout.suite;
    const WorkspaceHit& hit = layout.hits[static_cast<std::size_t>(i)];
    if (rect)
        *rect = hit.rect;
    return hit.key;
}

WorkspaceTarget TargetAt(const WorkspaceLayout& layout, int px, int py, bool asClicked) {
    WorkspaceTarget target;
    target.holder = layout.suite;
    const int i = DeepestHit(layout, px, py);
    if (i >= 0) {
        const WorkspaceHit& deepest = layout.hits[static_cast<std::size_t>(i)];
        target.rect = deepest.rect;
        // The click selection may be a host or container with a rectangle of its own, so its entry
        // is looked up again. When it is not in the list, as with the suite itself, it still
        // becomes the holder, but without a space and with the deepest component's rectangle.
        const WorkspaceHit* hit = asClicked ? HitOf(layout, deepest.key) : &deepest;
        if (hit) {
            target.holder = hit->component;
            PixelRect band;
            target.space = Domain::Component::SpaceGeometry::FindSpaceAt(hit->component, hit->rect.left,
                                                                         hit->rect.bottom, px, py, &band);
            if (target.space)
                target.rect = band;
        } else {
            target.holder = deepest.key;
        }
    }
    target.dropHolder = target.holder;
    // The holder is null only when the layout was built without a suite. Just the direct container
    // is checked, so a component deeper inside a side compartment remains its own drop target.
    if (target.holder) {
        Domain::Component::CVisualObject* container = target.holder->GetContainer();
        if (container && container->IsKind("SIDE_COMP", false) &&
            !target.holder->IsKind("COMPARTMENT", false))
            target.dropHolder = container;
    }
    return target;
}

PixelRect LandingRect(const WorkspaceLayout& layout, const Domain::Component::CVisualObject* container, int x,
                      int y, double width, double height) {
    const WorkspaceHit* hit = container ? HitOf(layout, container) : nullptr;
    if (!hit)
        return {};
    // Positions are added in millimetres and converted once, as for the hit list, so the landing
    // frame does not drift by rounding each level. y is subtracted because it counts upwards from
    // the container's lower edge.
    const int left = CModeler::ToPixels(hit->xMm + x);
    const int bottom = CModeler::ToPixels(hit->yMm - y);
    return {left, bottom - CModeler::ToPixels(height), left + CModeler::ToPixels(width), bottom};
}

IComponent* StepThroughArea(Domain::Component::CConfigArea* area, bool forward,
                            const std::vector<const char*>& skippedKinds) {
    if (!area)
        return nullptr;
    Domain::Component::ComponentList list;
    area->CollectDescendants(list, 0x7fffffff, 13);
    if (list.empty())
        return nullptr;
    IComponent* current = area->GetCurrentComponent() ? area->GetCurrentComponent() : list.front();
    auto at = std::find(list.begin(), list.end(), current);
    // A current part that was not collected is replaced by its container. If that is not listed
    // either, or there is none, the anchor becomes -1 and the walk starts from an end of the list.
    if (at == list.end())
        at = std::find(list.begin(), list.end(), dynamic_cast<IComponent*>(current->GetContainer()));
    const auto skipped = [&](std::size_t k) {
        return std::any_of(skippedKinds.begin(), skippedKinds.end(),
                           [&](const char* kind) { return list[k]->IsKind(kind, false); });
    };
    const std::ptrdiff_t i =
        StepThroughList(list.size(), at == list.end() ? -1 : at - list.begin(), forward, skipped);
    return i < 0 ? nullptr : list[static_cast<std::size_t>(i)];
}

std::ptrdiff_t StepThroughList(std::size_t size, std::ptrdiff_t anchor, bool forward,
                               const std::function<bool(std::size_t)>& skipped) {
    const auto n = static_cast<std::ptrdiff_t>(size);
    // Puts the anchor just outside the list so that the first step lands on its end: of five
    // parts, index 0 forward and index 4 backward.
    if (anchor < 0 || anchor >= n)
        anchor = forward ? -1 : n;
    // The last step comes back to a valid anchor, so a part that is the only one not skipped is
    // returned again. An empty list never enters the loop, which also avoids a division by zero.
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second round: one step
        // back from 0 among five gives -1, then 4.
        const std::ptrdiff_t i = (((forward ? anchor + step : anchor - step) % n) + n) % n;
        if (!skipped(static_cast<std::size_t>(i)))
            return i;
    }
    return -1;
}

} // namespace TSLY::Presentation
