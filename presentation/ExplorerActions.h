#pragma once
// What the explorer tree does with the model when the user picks an item, opens its context
// menu or drags a component out of it; the window only forwards the gestures.
#include "presentation/ExplorerTree.h"

#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class CConfigArea;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation::Explorer {

// One entry of a context menu: a command, a separator (id 0, no text) or a popup (children).
struct MenuItem {
    std::string text;
    int id = 0;
    std::vector<MenuItem> children;
};

// The entries of a component's context menu resource (196, 146 or 143); a cable's "Set Status"
// offers no "Installed". Empty for any other menu.
std::vector<MenuItem> ContextMenuItems(int menuId, bool cable);

// Makes the node's object the current one: a component is selected (hint 0x2 follows); any other
// node makes the unconfigured area active when the profile offers it, else the profile's
// default area.
void SelectNode(CBriselDoc& document, const ExplorerNode* node);

// Whether a drag may start on the component: not on an associated one, nor on one built in,
// embedded or integrated.
bool CanStartDrag(const TSLY::Domain::Component::IComponent& component);
// Whether the pointer has left the square of 7 by 7 pixels around the drag's start point.
bool LeftDragSquare(int dx, int dy);

// What the tree remembers when a drag of one of its components starts.
struct TreeDrag {
    TSLY::Domain::Component::IComponent* component = nullptr;
    TSLY::Domain::Component::CConfigArea* activeArea = nullptr;
    bool rack = false;
};
TreeDrag BeginTreeDrag(CBriselDoc& document, TSLY::Domain::Component::IComponent& component);
// Runs the drag through the clipboard manager and completes a move: the source goes only when a
// view placed the dropped copy (a refused or foreign drop leaves it), and the moved component
// becomes the current one. The drop effect (0 when the drag did not run).
int RunTreeDrag(CBriselDoc& document, const TreeDrag& drag);

} // namespace TSLY::Presentation::Explorer
