/*
 * Turns the document's configurations and its unconfigured area into a tree of plain nodes, and
 * holds the menus, drag completion and node lookup that go with it. A Builder walks each area
 * recursively and appends nodes in the order met, sharing one walk path and the selection it read
 * when it was made. During that walk the nodes only carry a placedFirst mark; Arrange has to run
 * once over the finished tree to give the order shown. The walk also writes to the document: it
 * can change the explorer display of child components.
 */
#include "presentation/CartTree.h"

#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/IDocumentObserver.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/WalkPath.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "platform/Clipboard.h"
#include "presentation/ExplorerTree.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>

namespace TSLY::Presentation::Cart {

using TSLY::Domain::Component::CConfigArea;
using TSLY::Domain::Component::IComponent;
using namespace TSLY::Presentation::Views::Windows;
namespace Status = TSLY::Domain::Component;

namespace {

// Display modes as AddComponent reads them: a hidden component gets no node and its children move
// up to the parent, a template-labelled one shows its template label instead of its description,
// and one shown under its container hands its icon to the parent node.
constexpr int DISPLAY_HIDDEN = 1;
constexpr int DISPLAY_TEMPLATE_LABEL = 2;
constexpr int DISPLAY_UNDER_CONTAINER = 3;
// Category 0 is the cable root itself, so eight categories make seven child nodes, 1 to 7, at
// indices 0 to 6.
constexpr int CABLE_CATEGORIES = 8;

// Chooses the side of the split in Arrange: board items and parts with at least one of the three
// status bits keep the order met, and the other components go in front of them in reverse.
bool PlacedLast(const IComponent& component) {
    return component.IsKind("BOARD_ITEM", false) ||
           (component.GetInternalStatus() &
            (Status::BUILT_IN | Status::EMBEDDED_IN | Status::INTEGRATED_IN)) != 0;
}

// Asks only the container that GetContainer names and does not climb further, so a part held by
// another component answers false even if that component is itself unconfigured.
bool InUnconfiguredArea(const IComponent& component) {
    const auto* container = component.GetContainer();
    return container && container->IsKind("UNCONFIGURED", false);
}

// A kit member outside its kit that its box shows already, through its linked component.
bool ShownElsewhere(const IComponent& component, bool insideKit) {
    if (!component.IsKitMember() || insideKit)
        return false;
    const auto* box = component.GetContainer("BOX");
    const IComponent* linked = component.GetLinkedComponent();
    // The linked component stands for the member when it is associated or sits in the same box.
    // Without a box or a linked component the member stays listed.
    return box && linked && (linked->IsAssociated() || linked->GetContainer("BOX") == box);
}

// Members are initialised in the order declared, so document must stay ahead of selected, whose
// default reads it. The selection is taken once and every node of the build is compared with that
// same component.
struct Builder {
    CBriselDoc& document;
    const IComponent* selected = document.GetSelectedComponent();
    TSLY::Domain::Component::WalkPath path{};

    // Adds the component's node (or, hidden, its children) among the siblings; parent is the node
    // whose picture a child shown under its container takes.
    void AddComponent(IComponent& component, CartTreeNode& parent, bool insideKit) {
        // When the scope does not enter, the component and everything below it are left out at
        // this place, which also ends the recursion there.
        const TSLY::Domain::Component::WalkPathScope onPath(path, &component);
        if (!onPath.Entered())
            return;
        if (ShownElsewhere(component, insideKit))
            return;
        auto entry = std::make_shared<CComponentTreeEntry>(&component);
        const int display = component.GetExplorerDisplay();
        std::string label;
        // A template label is used as it stands: it gets no kit or base prefix, and
        // ENTRY_BASE_PART is not set even for an associated component.
        if (display == DISPLAY_TEMPLATE_LABEL) {
            label = component.GetTemplateLabel();
        } else {
            label = component.GetDescription();
            if (component.IsKitMember()) {
                if (!insideKit)
                    label = "[kit member] " + label;
                else if (component.GetContainer())
                    label = "[in use] " + label;
            }
            const IComponent* linked = component.IsKitMember() ? component.GetLinkedComponent() : nullptr;
            if (component.IsAssociated() || (linked && linked->IsAssociated())) {
                // This prefix goes in front of one added above, so an associated kit member met
                // outside its kit and without a container reads "[Base] [Uninstalled] [kit member]
                // " and then its description.
                label =
                    (!component.GetContainer() && !component.IsKind("KIT", false) ? "[Base] [Uninstalled] "
                                                                                  : "[Base] ") +
                    label;
                entry->SetFlags(ENTRY_BASE_PART);
            }
        }
        // Must follow the label step, which sets the base mark tested here: a simple component can
        // be dragged unless it was marked as a base part.
        if ((component.GetInternalStatus() & Status::SIMPLE) && !entry->TestFlags(ENTRY_BASE_PART))
            entry->SetFlags(ENTRY_DRAGGABLE);

        CartTreeNode own;
        const bool hasItem = display != DISPLAY_HIDDEN;
        if (hasItem) {
            own.kind = CartTreeNodeKind::Component;
            own.key = "R:" + std::to_string(component.GetRunTimeID());
            own.label = std::move(label);
            own.icon = component.GetIconIndex();
            own.entry = entry;
            own.selected = selected == &component;
            // With several such children the last one visited gives the parent its icon. This runs
            // before the component's own children are walked, so an icon they hand to this node
            // does not travel on to the parent.
            if (display == DISPLAY_UNDER_CONTAINER && !InUnconfiguredArea(component))
                parent.icon = own.icon;
        }
        CartTreeNode& holder = hasItem ? own : parent;
        // Only direct children of a kit count as inside it: the value passed down is this
        // component's own kind, not the insideKit it received.
        const bool kit = component.IsKind("KIT", false);
        for (IComponent* child : TSLY::Presentation::Explorer::OrderedChildren(component, kit)) {
            // An exact comparison, not a bit test: a built-in part with a further status bit, or
            // with children of its own, still gets its turn.
            if (child->GetInternalStatus() == Status::BUILT_IN && child->GetChildList().empty())
                continue;
            // Must come before the call below, which reads the child's display. The change is made
            // on the component itself and not just on its node.
            if (display == DISPLAY_TEMPLATE_LABEL)
                child->SetExplorerDisplay(DISPLAY_UNDER_CONTAINER);
            AddComponent(*child, holder, kit);
        }
        if (!hasItem)
            return;
        own.placedFirst = !PlacedLast(component);
        // Appended only when its subtree is complete, because holder may refer to own until then
        // and the move empties it.
        parent.children.push_back(std::move(own));
    }

    // The key joins owner directly to the area's id, so owner has to bring its own separator or be
    // empty. The returned children are still in visiting order.
    CartTreeNode Area(CConfigArea& area, const std::string& owner) {
        CartTreeNode node;
        node.kind = CartTreeNodeKind::Area;
        node.key = "A:" + owner + area.GetGlobalId();
        node.label = area.GetLabel(nullptr);
        node.icon = area.GetImageIndex();
        node.entry = std::make_shared<CAreaTreeEntry>(&area);
        node.expanded = true;
        const auto& children = area.GetChildList();
        // The area's parts and, for a suite, "Options" and "Cables".
        node.children.reserve(children.size() + 2);
        // Arrange later reverses the nodes placed first, so a suite is walked backwards to show
        // them in list order. For such parts A, B, C a suite visits C, B, A and ends as A, B, C; a
        // floor visits A, B, C and ends as C, B, A.
        if (area.IsKind("SUITE", false))
            std::for_each(children.rbegin(), children.rend(),
                          [&](IComponent* c) { AddComponent(*c, node, false); });
        else
            std::for_each(children.begin(), children.end(),
                          [&](IComponent* c) { AddComponent(*c, node, false); });
        return node;
    }

    // Call it after the suite's parts have been added. Neither node is placed first, so Arrange
    // keeps them where they were appended, at the end of the suite with "Options" ahead of the
    // cables.
    void AddOptionsAndCables(CartTreeNode& suiteNode, TSLY::Domain::Component::CSuite& suite,
                             const TSLY::Domain::Configurator::CConfiguration& configuration,
                             const std::string& owner) {
        CartTreeNode options;
        options.kind = CartTreeNodeKind::Options;
        options.key = "O:" + owner;
        options.label = "Options";
        options.icon = CART_TREE_OPTIONS_ICON;
        options.expanded = true;
        for (IComponent* option : suite.GetAttachedList())
            if (option)
                AddComponent(*option, options, false);
        suiteNode.children.push_back(std::move(options));

        CartTreeNode cables;
        cables.kind = CartTreeNodeKind::CableCategory;
        cables.key = "K:" + owner + "0";
        cables.label = TSLY::Presentation::Explorer::CategoryLabel(0);
        cables.icon = CART_TREE_CABLE_ICON;
        cables.expanded = true;
        // Copied before the loop adds children to cables, so each category node starts with an
        // empty list.
        const CartTreeNode blank = cables;
        for (int category = 1; category < CABLE_CATEGORIES; ++category) {
            CartTreeNode node = blank;
            node.label = TSLY::Presentation::Explorer::CategoryLabel(category);
            node.key = "K:" + owner + std::to_string(category);
            cables.children.push_back(std::move(node));
        }
        // A cable carries every connection routed through it: it is listed once.
        std::set<const IComponent*> taken;
        for (const auto* connection : configuration.GetConnectionList())
            for (const auto& segment : connection->GetPath()) {
                IComponent* cable = segment->GetComponent();
                // Segments without a component and cables whose status is exactly built in get no
                // node.
                if (!cable || cable->GetInternalStatus() == Status::BUILT_IN || !taken.insert(cable).second)
                    continue;
                CartTreeNode node;
                node.kind = CartTreeNodeKind::Cable;
                node.key = "W:" + std::to_string(cable->GetRunTimeID());
                node.label = cable->GetLabel(nullptr);
                node.icon = CART_TREE_CABLE_ICON;
                node.entry = std::make_shared<CComponentTreeEntry>(cable);
                node.selected = selected == cable;
                const int category = TSLY::Presentation::Explorer::ConnectionCategory(*cable);
                // A cable of category 0 goes straight under the cable root, beside the category
                // nodes; category 3, for example, goes into children[2].
                auto& list = category == 0 ? cables.children : cables.children[category - 1].children;
                // Keeps the cables sorted by label, an equal label going behind those already
                // there. The kind test passes over the category nodes, so cables of category 0
                // always land behind them and the index category - 1 stays right for later cables.
                const auto at = std::find_if(list.begin(), list.end(), [&](const CartTreeNode& other) {
                    return other.kind == CartTreeNodeKind::Cable && other.label > node.label;
                });
                list.insert(at, std::move(node));
            }
        suiteNode.children.push_back(std::move(cables));
    }
};

// Each node placed first went in front of every sibling met before it: those nodes stand in
// reverse order ahead of the others, which keep theirs. Done once per list, so that a long list
// is not shifted once per node.
void Arrange(CartTreeNode& node) {
    if (node.children.empty())
        return;
    std::vector<CartTreeNode> front;
    std::vector<CartTreeNode> back;
    front.reserve(node.children.size());
    back.reserve(node.children.size());
    for (CartTreeNode& child : node.children) {
        // Each child is arranged before it is moved, so one call on the root settles the whole
        // tree.
        Arrange(child);
        (child.placedFirst ? front : back).push_back(std::move(child));
    }
    // Drops the moved-from nodes but keeps the capacity, which is enough for both inserts. If 1
    // and 2 are placed first and a and b are not, the order met 1, a, 2, b becomes 2, 1, a, b.
    node.children.clear();
    node.children.insert(node.children.end(), std::make_move_iterator(front.rbegin()),
                         std::make_move_iterator(front.rend()));
    node.children.insert(node.children.end(), std::make_move_iterator(back.begin()),
                         std::make_move_iterator(back.end()));
}

} // namespace

CartTreeNode BuildCartTree(CBriselDoc& document) {
    CartTreeNode root;
    root.kind = CartTreeNodeKind::Root;
    root.key = "C";
    root.label = "Shopping Cart";
    root.icon = CART_TREE_ROOT_ICON;
    root.expanded = true;
    // One builder serves all areas, so they share the selection and the walk path.
    Builder builder{document};
    for (auto* configuration : document.GetConfigurationList()) {
        if (!configuration)
            continue;
        // A configuration has no name of its own that stays (it may be renamed), so its place in
        // memory names it while it lives.
        const std::string owner = std::to_string(reinterpret_cast<std::uintptr_t>(configuration)) + ":";
        CartTreeNode node;
        node.kind = CartTreeNodeKind::Configuration;
        node.key = "G:" + owner;
        node.label = configuration->GetName();
        node.icon = CART_TREE_ROOT_ICON;
        node.entry = std::make_shared<CConfigurationTreeEntry>(configuration, &document);
        node.expanded = true;
        if (auto* suite = configuration->GetSuite()) {
            CartTreeNode suiteNode = builder.Area(*suite, owner);
            builder.AddOptionsAndCables(suiteNode, *suite, *configuration, owner);
            node.children.push_back(std::move(suiteNode));
        }
        if (auto* floor = configuration->GetFloor())
            node.children.push_back(builder.Area(*floor, owner));
        root.children.push_back(std::move(node));
    }
    // Shown after all configurations. It belongs to none of them, so its key has no owner part.
    if (auto* unconfigured = document.GetUnConfigured())
        root.children.push_back(builder.Area(*unconfigured, ""));
    Arrange(root);
    return root;
}

// The lists are built on the first call and live until the program ends, so a caller may keep the
// reference. Unknown ids share one empty list.
const std::vector<MenuItem>& ContextMenuItems(int menuId) {
    static const std::vector<MenuItem> none;
    static const std::vector<MenuItem> component{
        {-1,
         "Set Status",
         {{33024, "New", {}}, {33025, "Existing", {}}, {0, "", {}}, {33026, "Installed", {}}}},
        {32995, "Delete", {}},
        {33112, "Copy", {}},
        {33113, "Paste", {}}};
    static const std::vector<MenuItem> embedded{
        {33023, "Install", {}},
        {33022, "Remove", {}},
        {-1, "Go To", {{33107, "Kit", {}}, {33108, "Installed", {}}}}};
    static const std::vector<MenuItem> inserted{
        {-1, "Set Status", {{33026, "Installed", {}}}},
        {33022, "Remove", {}},
        {-1, "Go  To", {{33107, "Kit", {}}, {33108, "Installed", {}}}}};
    static const std::vector<MenuItem> group{
        {33098, "Group Name...", {}}, {0, "", {}}, {33097, "Delete Group", {}}};
    static const std::vector<MenuItem> view{{32836, "What is this?", {}}};
    switch (menuId) {
    case TSLY::Presentation::Explorer::MENU_COMPONENT:
        return component;
    case TSLY::Presentation::Explorer::MENU_EMBEDDED:
        return embedded;
    case TSLY::Presentation::Explorer::MENU_INSERTED:
        return inserted;
    case MENU_CART_GROUP:
        return group;
    case MENU_CART_VIEW:
        return view;
    default:
        return none;
    }
}

// A null entry and an entry whose menu id is 0 both lead to the fallback.
int ContextMenuOf(const CTreeEntry* entry, int fallback) {
    const int menu = entry ? entry->GetContextMenu() : 0;
    return menu != 0 ? menu : fallback;
}

bool FinishCartDrag(CBriselDoc& document, IComponent* dragged, int effect, bool arrangeRacks) {
    auto* cache = TSLY::Services::Persistent::CDragDropCache::GetInstance();
    // The dropped component and the kind of the dragged one are read before FinishMove, which may
    // delete the dragged component. After that call dragged is only tested for null and must not
    // be dereferenced.
    IComponent* dropped = cache->GetDroppedComponent();
    const bool rack = arrangeRacks && dragged && dragged->IsKind("RACK", false);
    const bool moved = TSLY::Services::Persistent::CClipboardManager::GetInstance()->FinishMove(effect);
    // FinishMove has already run at this point, so the move is concluded for every effect, even
    // when nothing is left to do here.
    if (!dragged || effect != TSLY::Platform::DROP_COPY)
        return false;
    if (moved && dropped) {
        // A kit member without a container is selected through the unconfigured area if the
        // document has one; other components select themselves.
        if (!dropped->GetContainer() && dropped->IsKitMember() && document.GetUnConfigured())
            document.GetUnConfigured()->SelectComponent(dropped);
        else
            dropped->Select();
    }
    // Depends on the copy effect and the kind read earlier, not on moved.
    if (rack)
        if (auto* configuration = document.GetConfiguration(); configuration && configuration->GetSuite())
            configuration->GetSuite()->ArrangeRacks();
    // Comes last so that the views read the new selection and the arranged racks; they are told
    // even when moved is false.
    document.UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    return moved;
}

// The result points into the tree passed in, so it holds only until that tree is changed or
// destroyed.
const CartTreeNode* FindComponentNode(const CartTreeNode& root, int id) {
    if (root.entry && root.entry->IsRunTimeId(id))
        return &root;
    for (const CartTreeNode& child : root.children)
        if (const CartTreeNode* found = FindComponentNode(child, id))
            return found;
    return nullptr;
}

} // namespace TSLY::Presentation::Cart
