#pragma once
// What the workspace view shows of a suite, in workspace pixels (scroll and zoom are the
// painter's): the racks right to left with their letters and names, everything drawn in them in
// paint order, the rack-unit slots, and an ordered hit list that answers the mouse without
// touching the model or allocating.
#include "presentation/CModeler.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CSpace;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation {

// Where the workspace is drawn from and hit, relative to the suite's position (mm).
constexpr int WorkspaceOriginDx = -285;
constexpr int WorkspaceOriginDy = -315;
// Where a drop is placed from.
constexpr int WorkspaceDropDx = -295;
constexpr int WorkspaceDropDy = -295;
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
};

struct WorkspaceLayout {
    TSLY::Domain::Component::IComponent* suite = nullptr;
    int originX = 0; // drawing origin, mm
    int originY = 0;
    std::vector<WorkspaceRack> racks;
    ModelerDrawList items;
    std::vector<WorkspaceSlot> slots;
    std::vector<WorkspaceHit> hits; // preorder, children in list order
};

// "ABCDEFGHI" shows as "ABCDE..."; eight characters or fewer show whole.
std::string ShortRackName(const std::string& name);

WorkspaceLayout BuildWorkspaceLayout(TSLY::Domain::Component::IComponent* suite,
                                     const TSLY::Domain::Component::IComponent* selected);

// What a click at the workspace point selects: the key of the deepest component under it (the
// first in list order among overlapping ones), or the suite. Allocates nothing.
TSLY::Domain::Component::IComponent* HitTest(const WorkspaceLayout& layout, int px, int py,
                                             PixelRect* rect = nullptr);

} // namespace TSLY::Presentation
