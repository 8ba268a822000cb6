#pragma once
// The explorer tree of a configuration as plain data: the areas, the components in each with
// their children and records, the suite's options and its cables by connection category. The
// window only shows these nodes.
#include "domain/UpdateHint.h"

#include <set>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class CConfigArea;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CSimpleData;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Presentation::Explorer {

enum class ExplorerNodeKind { Root, Area, Component, Options, CableCategory, Cable, Record };

// Menu resources of a component's context menu.
inline constexpr int MENU_COMPONENT = 196;
inline constexpr int MENU_EMBEDDED = 146;
inline constexpr int MENU_INSERTED = 143;

struct ExplorerNode {
    ExplorerNodeKind kind = ExplorerNodeKind::Component;
    // Stable across rebuilds and unique in the tree: "C" the root, "A:" and the area's global id,
    // "R:" and a component's run-time id, "O" the options, "K:" and a category, "W:" and a
    // cable's run-time id, "D:" and a record's key.
    std::string key;
    std::string label;
    int icon = 0;
    TSLY::Domain::Configurator::CConfiguration* configuration = nullptr;
    TSLY::Domain::Component::CConfigArea* area = nullptr;
    // The component of a component or cable node.
    TSLY::Domain::Component::IComponent* component = nullptr;
    TSLY::Domain::Configurator::CSimpleData* record = nullptr;
    bool expanded = false;
    std::vector<ExplorerNode> children;
};

// The context menu of a component tree entry by the component's internal status; 0 for none.
int ContextMenuOfStatus(int internalStatus);
// The context menu of a cart row: only a part embedded in another one gets the embedded menu.
int CartContextMenuOfStatus(int internalStatus);

// The cable category: POWER 1, CONSOLE 2, STORAGE 3, FC 4, NETWORK 5, RIO 6, SMP 7, else 0.
int ConnectionCategory(const TSLY::Domain::Component::IComponent& component);
// "Cables" for 0, then "Power", "Console", "Storage", "Fibre Channel", "Network", "RIO", "SMP".
const char* CategoryLabel(int category);

// The children of a component in tree order before they are placed: its children, its
// associated components, the ones it adopted; the slots and bays sorted by description as one
// block after the last other component that came before the first of them (at the end when the
// list begins with one).
std::vector<TSLY::Domain::Component::IComponent*>
OrderedChildren(TSLY::Domain::Component::IComponent& component, bool insideKit);
// Sorts the slots and bays of a child list as OrderedChildren does.
void OrderSlotsAndBays(std::vector<TSLY::Domain::Component::IComponent*>& list);

// The label of a component node with its kit and base prefixes; displayMode as the node shows it.
std::string ComponentLabel(const TSLY::Domain::Component::IComponent& component, bool insideKit,
                           int displayMode);

// The whole tree of one of the document's configurations (a workspace window shows its own,
// whichever is current); the unconfigured area is the document's.
ExplorerNode BuildExplorerTree(const CBriselDoc& document,
                               TSLY::Domain::Configurator::CConfiguration* configuration);
// The tree of the document's current configuration.
ExplorerNode BuildExplorerTree(const CBriselDoc& document);

// The hints the tree listens to, and those of them that change what it holds.
inline constexpr long TREE_REBUILD_HINTS =
    TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SOLUTION | TSLY::Document::HINT_CONNECTIONS;
inline constexpr long TREE_HINTS = TREE_REBUILD_HINTS | TSLY::Document::HINT_SELECTED |
                                   TSLY::Document::HINT_CATALOG_RELOADED |
                                   TSLY::Document::HINT_EXPLORER_FOCUS | TSLY::Document::HINT_KEY_SELECTION;
// What a hint asks of the tree: nothing, a new build, the selected component's item selected
// again, or only the selection scrolled into view.
enum class TreeUpdate { None, Rebuild, Reselect, Scroll };
TreeUpdate TreeUpdateOfHint(long hint);

// The key of a component's node.
std::string ComponentKey(const TSLY::Domain::Component::IComponent& component);

// Depth-first search for the node of a key; null when none.
const ExplorerNode* FindNode(const ExplorerNode& root, const std::string& key);

} // namespace TSLY::Presentation::Explorer
