#pragma once
// The left pane of the "Shopping Cart" tab as plain data: under "Shopping Cart" every
// configuration with its suite (components, "Options", "Cables" by category) and floor, then the
// document's unconfigured area. Each node carries the entry its item acts through.
#include "presentation/CTreeEntry.h"

#include <memory>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Presentation::Cart {

enum class CartTreeNodeKind { Root, Configuration, Area, Component, Options, CableCategory, Cable };

inline constexpr int CART_TREE_ROOT_ICON = 24;
inline constexpr int CART_TREE_OPTIONS_ICON = 3;
inline constexpr int CART_TREE_CABLE_ICON = 27;

struct CartTreeNode {
    CartTreeNodeKind kind = CartTreeNodeKind::Component;
    // Unique in the tree and kept while the thing shown lives, so the pane updates its rows by it:
    // "C" the root, "G:" a configuration, "A:" an area, "R:" a component's run-time id, "O:" the
    // options and "K:" a cable category of a configuration, "W:" a cable's run-time id.
    std::string key;
    std::string label;
    int icon = 0;
    // None for the root, "Options" and the cable categories.
    std::shared_ptr<TSLY::Presentation::Views::Windows::CTreeEntry> entry;
    bool expanded = false;
    // The document's selected component: its item is selected and everything below it expanded.
    bool selected = false;
    // While the tree is built: the node goes in front of the siblings met before it.
    bool placedFirst = false;
    std::vector<CartTreeNode> children;
};

CartTreeNode BuildCartTree(CBriselDoc& document);

// An entry of a context menu of the cart's panes: a command (id > 0), a separator (0) or a popup
// (-1) with its entries.
struct MenuItem {
    int id = 0;
    std::string text;
    std::vector<MenuItem> popup;
};
// The entries of the context menus 196, 146, 143, 148 and 197; none for any other id.
const std::vector<MenuItem>& ContextMenuItems(int menuId);
// The menu a right click on a pane opens for an entry (none: an empty place): the entry's own,
// or the pane's fallback when it offers none.
int ContextMenuOf(const TSLY::Presentation::Views::Windows::CTreeEntry* entry, int fallback);

// After a drag of a component out of one of the panes: when the drop placed a copy in a
// configuration, the dragged component is deleted (the copy instead when it cannot be) and the
// copy selected; with arrangeRacks, a moved rack closes up the suite's row. The views hear of it.
// True when the component moved.
bool FinishCartDrag(CBriselDoc& document, TSLY::Domain::Component::IComponent* dragged, int effect,
                    bool arrangeRacks);

// Depth-first, the first node whose entry stands for the run-time id; none when no node does.
const CartTreeNode* FindComponentNode(const CartTreeNode& root, int id);

} // namespace TSLY::Presentation::Cart
