#pragma once
// What the workspace view shows of a suite, in workspace pixels (scroll and zoom are the
// painter's): the racks right to left with their letters and names, everything drawn in them in
// paint order, the rack-unit slots, and an ordered hit list that answers the mouse without
// touching the model or allocating.
#include "presentation/CModeler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class CSpace;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation {

// Where the workspace is drawn from and hit, relative to the suite's position (mm).
constexpr int WorkspaceOriginDx = -285;
constexpr int WorkspaceOriginDy = -315;
// A custom rack name longer than this shows its first WorkspaceNameKeep characters and "...".
constexpr std::size_t WorkspaceNameLength = 8;
constexpr std::size_t WorkspaceNameKeep = 5;

struct WorkspaceRack {
    TSLY::Domain::Component::IComponent* rack = nullptr;
    int leftMm = 0; // suite-relative drawing position of the left edge
    std::string letter;
    std::string name; // the custom name as shown, empty when the rack takes none
    PixelRect rect;
    PixelRect letterBox; // centred text boxes under the rack
    PixelRect nameBox;
};

struct WorkspaceSlot {
    const TSLY::Domain::Component::CSpace* space = nullptr;
    PixelRect rect;
    bool free = true;
};

// One component under the mouse: key is what a click selects (a board item's host, the container
// of a component hidden from the explorer); end is the index past its subtree in the list.
struct WorkspaceHit {
    TSLY::Domain::Component::IComponent* key = nullptr;
    TSLY::Domain::Component::IComponent* component = nullptr;
    PixelRect rect;
    int priority = 0; // depth below the suite: deeper wins
    int end = 0;
    int xMm = 0; // where it is drawn from: its lower left corner, mm
    int yMm = 0;
};

// The links of the selected component, one kind at a time.
struct WorkspaceLinkKind {
    const char* connectionKind;
    const char* connectorType;
    std::uint32_t rgb; // 0xRRGGBB
};
constexpr int WorkspaceLinkKindCount = 6;
// In the order the document's display flags draw them: power, console, network, SCSI, FC, RIO.
extern const WorkspaceLinkKind WorkspaceLinkKinds[WorkspaceLinkKindCount];
// The kind a tab of the connection list shows (power, FC, console, network, SCSI, RIO), or -1.
int LinkKindOfConnectionTab(int tab);

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A line from the selected component's centre to one end point on a far component; both ends
// carry a small square of the kind's colour.
struct WorkspaceLink {
    int kind = 0;
    PixelPoint from;
    PixelPoint to;
};

struct WorkspaceLayout {
    TSLY::Domain::Component::CVisualObject* suite = nullptr;
    int originX = 0; // drawing origin, mm
    int originY = 0;
    std::vector<WorkspaceRack> racks;
    ModelerDrawList items;
    std::vector<WorkspaceSlot> unitSlots;
    std::vector<WorkspaceHit> hits; // preorder, children in list order
    std::vector<WorkspaceLink> links;
};

// "ABCDEFGHI" shows as "ABCDE..."; eight characters or fewer show whole.
std::string ShortRackName(const std::string& name);

WorkspaceLayout BuildWorkspaceLayout(TSLY::Domain::Component::CVisualObject* suite,
                                     const TSLY::Domain::Component::IComponent* selected);

// The floor's components where the floor view draws them (each at its own position from the
// floor's corner, in floor pixels before scrolling), as hits only: the floor has no racks, slots
// or links. suite holds the floor, which a point over no component hits.
WorkspaceLayout BuildFloorLayout(TSLY::Domain::Component::CVisualObject* floor);

// The rectangle links are drawn from: each level's position rounded to pixels on its own, from the
// drawing origin up to the suite.
PixelRect LinkRect(const TSLY::Domain::Component::IComponent* component, int originX, int originY);
// n end points on a far component: its centre for one, else spread evenly along its horizontal
// centre line (its vertical one when it stands turned).
void SpreadEndPoints(const PixelRect& rect, int n, bool turned, std::vector<PixelPoint>& out);
// Adds the links of the selected component for each kind whose bit (1 << index) is in kinds.
void AddWorkspaceLinks(WorkspaceLayout& layout, TSLY::Domain::Component::IComponent* selected,
                       unsigned kinds);

// What a click on the component selects: a board item's host, the container of a component
// hidden from the explorer, else the component itself. The floor selects by the same rule.
TSLY::Domain::Component::IComponent* ClickSelection(TSLY::Domain::Component::IComponent* component);

// What a click at the workspace point selects: the key of the deepest component under it (the
// first in list order among overlapping ones), or the suite. Allocates nothing.
TSLY::Domain::Component::CVisualObject* HitTest(const WorkspaceLayout& layout, int px, int py,
                                                PixelRect* rect = nullptr);

// What lies under a workspace point for a hover, a drag and a drop, found in the same layout
// that is drawn and clicked.
struct WorkspaceTarget {
    // The deepest component under the point (as clicked: its click selection), or the suite.
    TSLY::Domain::Component::CVisualObject* holder = nullptr;
    // The holder's space under the point, where a drop would be placed from; none outside one.
    TSLY::Domain::Component::CSpace* space = nullptr;
    // What a drop goes into: the holder, or the side compartment that holds it unless it is a
    // compartment itself.
    TSLY::Domain::Component::CVisualObject* dropHolder = nullptr;
    // The band of the holder's space row under the point, else the deepest component's
    // rectangle; all zero over the bare suite.
    PixelRect rect;
};
WorkspaceTarget TargetAt(const WorkspaceLayout& layout, int px, int py, bool asClicked = false);

// Where a drag-over test said the component would land, in workspace pixels: the landing's
// position inside its container as the layout draws that container. All zero when the container
// is not drawn.
PixelRect LandingRect(const WorkspaceLayout& layout, const TSLY::Domain::Component::CVisualObject* container,
                      int x, int y, double width, double height);

// Page Up/Down in the workspace and the floor: the area's parts (every status, the model's
// collection mask) without the skipped kinds, one step from its current part (or that part's
// container) forward or backward, going round the list's end. None when nothing is left.
TSLY::Domain::Component::IComponent* StepThroughArea(TSLY::Domain::Component::CConfigArea* area, bool forward,
                                                     const std::vector<const char*>& skippedKinds);

// Page Up/Down in the workspace and the floor: the index of the next listed part after `anchor`
// (or before it), going round the list's end and passing the skipped ones; -1 when every part is
// skipped. Without an anchor (-1) the walk starts at the list's first part forward and its last
// backward.
std::ptrdiff_t StepThroughList(std::size_t size, std::ptrdiff_t anchor, bool forward,
                               const std::function<bool(std::size_t)>& skipped);

} // namespace TSLY::Presentation
