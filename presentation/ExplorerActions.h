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

// "Delete" of the component menu, which the Delete key runs as well.
inline constexpr int ID_DELETE_COMPONENT = 32995;

// The entries of a component's context menu resource (196, 146 or 143); a cable's "Set Status"
// offers no "Installed". Empty for any other menu.
std::vector<MenuItem> ContextMenuItems(int menuId, bool cable);

// Makes the node's object the current one: a component is selected (HINT_SELECTED follows); any other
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

// The "What is this?" commands the explorer's views answer, each with its own box.
inline constexpr int ID_WHAT_IS_TREE_COMPONENT = 32836;
inline constexpr int ID_WHAT_IS_COMPONENT_LIST = 32837;
inline constexpr int ID_WHAT_IS_CONNECTION_LIST = 32838;
inline constexpr int ID_WHAT_IS_DETAIL_SHEET = 32878;
// The message key of a "What is this?" command; null for any other command.
const char* WhatIsThisMessageKey(int command);
// Shows the box of a "What is this?" command when the view answers it (one of answered); false
// for a command the view leaves to others.
bool RunWhatIsThis(int command, const std::vector<int>& answered);

// Commands the "Component Connections" window answers itself: Auto Connect, the detail sheet's
// "Power" connection type and "Fibre Channel" of the connection types. The document keeps its
// view mode at the value it starts with, so the two connection types stay disabled there.
inline constexpr int ID_AUTO_CONNECT = 33011;
inline constexpr int ID_SHEET_POWER = 32879;
inline constexpr int ID_CONNECTION_TYPE_FIBRE = 32894;
inline constexpr unsigned VIEW_MODE_AT_START = 0x100000;
// Whether the window answers the command at all.
bool IsExplorerFrameCommand(int command);
bool ExplorerFrameCommandEnabled(int command, unsigned viewMode, bool configurationEmpty);

} // namespace TSLY::Presentation::Explorer
