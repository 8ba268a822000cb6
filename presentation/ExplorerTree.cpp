/*
 * Builds the explorer's tree as nested ExplorerNode values from a configuration's suite and floor
 * and the document's unconfigured area. AreaNode starts the recursive AddComponent for an area's
 * children; that takes them from OrderedChildren, hands their nodes to a Siblings object and
 * appends the records last. Cable nodes come from the paths of the connections instead. One Build
 * object carries the selection, the icons and the walk path through the whole run. Nodes hold
 * plain pointers into the model, so TreeUpdateOfHint tells when a new tree is due, and the keys
 * let FindNode find the same item in it.
 */
#include "presentation/ExplorerTree.h"
#include "presentation/TemplateIcons.h"

#include "document/CBriselDoc.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/WalkPath.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CSimpleData.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/PointerSet.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TSLY::Presentation::Explorer {

using TSLY::Domain::Component::CConfigArea;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CSimpleData;
namespace Status = TSLY::Domain::Component;

namespace {

constexpr int ICON_ROOT = 24;
constexpr int ICON_OPTIONS = 3;
constexpr int ICON_CATEGORY = 27;
constexpr int UNCONFIGURED_AREA = 2;
// How many siblings ahead a walk asks for the memory of the components it meets next.
constexpr std::size_t PREFETCH_AHEAD = 8;
// The index is the category number. ConnectionCategory returns the position in its kinds table
// plus 1, so both tables must keep the same order: "FC" is entry 3 there, which gives 4, "Fibre
// Channel" here.
constexpr std::array<const char*, 8> kCategoryLabels{"Cables",        "Power",   "Console", "Storage",
                                                     "Fibre Channel", "Network", "RIO",     "SMP"};

bool IsSlotOrBay(const IComponent* component) {
    return component->IsKind("SLOT", false) || component->IsKind("BAY", false);
}

// Tested as a mask, unlike the skip in AddComponent, so one of these bits is enough to put the
// node behind its siblings.
bool PlacedLast(const IComponent& component) {
    return component.IsKind("BOARD_ITEM", false) ||
           (component.GetInternalStatus() &
            (Status::BUILT_IN | Status::EMBEDDED_IN | Status::INTEGRATED_IN)) != 0;
}

// A component without a container does not count as unconfigured: its rack label gets the name,
// and in mode 3 it may change the parent's icon.
bool ContainerIsUnconfigured(const IComponent& component) {
    const auto* container = component.GetContainer();
    return container && container->IsKind("UNCONFIGURED", false);
}

// What one build shares: the selected component, and the icons already read, by template, as
// reading one from the catalogue is the costly part of a node.
class Build {
public:
    explicit Build(const IComponent* selected) : selected(selected) {}
    int Icon(const IComponent& component) { return m_icons.Of(component); }
    const IComponent* const selected;
    // AddComponent enters each component here for the length of its call and returns at once when
    // the scope refuses it. This keeps a component that is met again below itself, say through an
    // attached list, from recursing without end.
    TSLY::Domain::Component::WalkPath path;

private:
    TemplateIcons m_icons;
};

ExplorerNode RecordNode(CSimpleData* record) {
    ExplorerNode node;
    node.kind = ExplorerNodeKind::Record;
    node.key = "D:" + std::to_string(record->GetKey());
    node.label = record->GetDescription();
    node.record = record;
    for (const auto& child : record->GetChildList())
        node.children.push_back(RecordNode(child.get()));
    return node;
}

// Children placed first or last among their siblings go straight into the parent's list, each
// marked; Finish then orders them once, so that placing one costs neither shifting nor a
// second list: the ones placed first come out in reverse order of placing.
class Siblings {
public:
    // Remembers where the list ended, as an index because the vector may reallocate while nodes
    // are placed. Nodes that were there before keep their place in Finish. The vector must stay
    // where it is until Finish has run.
    explicit Siblings(std::vector<ExplorerNode>& children) : m_children(children), m_from(children.size()) {}
    void Place(ExplorerNode node, bool atEnd) {
        if (atEnd)
            m_atEnd.push_back(m_children.size());
        m_children.push_back(std::move(node));
    }
    // Call it once, after the last Place. Placing A, B at the end, C, D at the end gives m_atEnd
    // {1, 3} and the final order C, A, B, D: the first group reversed, the last group as placed.
    void Finish() {
        const auto begin = m_children.begin() + static_cast<std::ptrdiff_t>(m_from);
        if (m_atEnd.empty()) {
            std::reverse(begin, m_children.end());
            return;
        }
        std::vector<ExplorerNode> first;
        std::vector<ExplorerNode> last;
        auto next = m_atEnd.begin();
        // The positions in m_atEnd rise, since Place notes the growing size of the list, so one
        // cursor moving along with i is enough to tell the two groups apart.
        for (std::size_t i = m_from; i < m_children.size(); ++i) {
            const bool atEnd = next != m_atEnd.end() && *next == i;
            next += atEnd ? 1 : 0;
            (atEnd ? last : first).push_back(std::move(m_children[i]));
        }
        const auto out = std::move(first.rbegin(), first.rend(), begin);
        std::move(last.begin(), last.end(), out);
    }

private:
    std::vector<ExplorerNode>& m_children;
    std::size_t m_from;
    // Where the nodes placed last are, in the order of placing.
    std::vector<std::size_t> m_atEnd;
};

// Inserts the node of a component (or, in display mode 1, its children) among the siblings;
// parent is the node whose image a mode-3 child takes, when there is one.
void AddComponent(IComponent& component, Siblings& siblings, ExplorerNode* parent, bool insideKit,
                  int displayMode, Build& build) {
    const TSLY::Domain::Component::WalkPathScope onPath(build.path, &component);
    if (!onPath.Entered())
        return;
    // A kit member met outside its kit is left out, with its whole subtree, when it sits in a BOX
    // and its linked component is associated or lies in that same BOX. Other members met there
    // stay and get the "[kit member]" prefix.
    if (component.IsKitMember() && !insideKit) {
        const auto* box = component.GetContainer("BOX");
        const IComponent* linked = component.GetLinkedComponent();
        if (box && linked && (linked->IsAssociated() || linked->GetContainer("BOX") == box))
            return;
    }
    ExplorerNode own;
    // In mode 1 the component has no node: its children go straight into the caller's siblings,
    // each placed by its own status, and holder stays the caller's parent. Its records are not
    // shown either.
    const bool hasItem = displayMode != 1;
    ExplorerNode* holder = parent;
    if (hasItem) {
        own.kind = ExplorerNodeKind::Component;
        own.key = "R:" + std::to_string(component.GetRunTimeID());
        own.label = ComponentLabel(component, insideKit, displayMode);
        own.icon = build.Icon(component);
        own.component = &component;
        // The icon is copied when the child is entered, so the last mode-3 child wins: with
        // children of icons 8 and then 9 the parent ends with 9. A change the child itself gets
        // later from its own children does not travel further up.
        if (displayMode == 3 && parent && !ContainerIsUnconfigured(component))
            parent->icon = own.icon;
        // Points at a local, so it is good only until own is moved into the siblings at the end;
        // the recursion below is finished by then.
        holder = &own;
    }
    // insideKit says whether this component was reached from a kit; kit below says the same for
    // its children. The two must not be swapped.
    const std::vector<IComponent*> children = OrderedChildren(component, insideKit);
    if (hasItem)
        own.children.reserve(children.size() + component.GetSimpleDataList().size());
    Siblings ownChildren(own.children);
    Siblings& childSiblings = hasItem ? ownChildren : siblings;
    const bool kit = component.IsKind("KIT", false);
    // Fills the first window; the loop below then asks for one more child per step. At i = 0 it
    // asks for child 8 and for the lists of child 4, so a child's own memory is requested before
    // its lists.
    for (std::size_t i = 0; i < children.size() && i < PREFETCH_AHEAD; ++i)
        children[i]->PrefetchForWalk();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i + PREFETCH_AHEAD < children.size())
            children[i + PREFETCH_AHEAD]->PrefetchForWalk();
        if (i + PREFETCH_AHEAD / 2 < children.size())
            children[i + PREFETCH_AHEAD / 2]->PrefetchListsForWalk();
        IComponent* child = children[i];
        // A component that is purely built in and has an empty child list adds nothing to the
        // tree. One with children stays, so that they can be reached.
        if (child->GetInternalStatus() == Status::BUILT_IN && child->GetChildList().empty())
            continue;
        // Below a mode-2 component each child is shown in mode 3 whatever its own setting; the
        // level after that goes back to the children's own settings.
        AddComponent(*child, childSiblings, holder, kit, displayMode == 2 ? 3 : child->GetExplorerDisplay(),
                     build);
    }
    if (hasItem) {
        // Must come before the records are added: they then follow the components in list order
        // and stay out of the reversal.
        ownChildren.Finish();
        for (CSimpleData* record : component.GetSimpleDataList())
            own.children.push_back(RecordNode(record));
        // Of the component nodes, just a selected mother board starts expanded.
        if (&component == build.selected && component.IsKind("MOTHER_BOARD", false))
            own.expanded = true;
        siblings.Place(std::move(own), PlacedLast(component));
    }
}

// Finish reverses the nodes placed first, so a forward walk over A, B shows B, A. With lastToFirst
// the two reversals cancel out and A, B is shown, while nodes placed last come out in reverse list
// order.
ExplorerNode AreaNode(CConfigArea& area, bool lastToFirst, Build& build) {
    ExplorerNode node;
    node.kind = ExplorerNodeKind::Area;
    node.key = "A:" + area.GetGlobalId();
    node.label = area.GetLabel(nullptr);
    node.area = &area;
    node.icon = area.GetImageIndex();
    const auto& children = area.GetChildList();
    node.children.reserve(children.size());
    Siblings siblings(node.children);
    auto add = [&](IComponent* child) {
        // The area's node is the parent here, so a mode-3 child can replace the area's image too.
        AddComponent(*child, siblings, &node, false, child->GetExplorerDisplay(), build);
    };
    if (lastToFirst)
        std::for_each(children.rbegin(), children.rend(), add);
    else
        std::for_each(children.begin(), children.end(), add);
    siblings.Finish();
    node.expanded = node.label == "Floor";
    return node;
}

void AddCables(ExplorerNode& suite, const TSLY::Domain::Configurator::CConfiguration& configuration,
               Build& build) {
    ExplorerNode cables;
    cables.kind = ExplorerNodeKind::CableCategory;
    cables.key = "K:0";
    cables.label = kCategoryLabels[0];
    cables.icon = ICON_CATEGORY;
    cables.expanded = true;
    // Copied before any child is added, so each category starts with the kind, icon and expanded
    // flag but without the categories made before it.
    const ExplorerNode blank = cables;
    for (std::size_t category = 1; category < kCategoryLabels.size(); ++category) {
        ExplorerNode node = blank;
        node.key = "K:" + std::to_string(category);
        node.label = kCategoryLabels[category];
        cables.children.push_back(std::move(node));
    }
    // A cable carries every connection routed through it: list it once.
    TSLY::PointerSet taken;
    for (const auto* connection : configuration.GetConnectionList()) {
        for (const auto& segment : connection->GetPath()) {
            IComponent* cable = segment->GetComponent();
            // insert refuses a cable that is already in the set, so a second connection through
            // the same cable adds no second node.
            if (!cable || cable->GetInternalStatus() == Status::BUILT_IN || !taken.insert(cable))
                continue;
            ExplorerNode node;
            node.kind = ExplorerNodeKind::Cable;
            node.key = "W:" + std::to_string(cable->GetRunTimeID());
            node.label = cable->GetLabel(nullptr);
            node.icon = build.Icon(*cable);
            node.component = cable;
            const int category = ConnectionCategory(*cable);
            // Category n lies at index n - 1, as "Cables" itself is the parent: storage, 3, goes
            // into children[2]. Uncategorised cables are appended behind the seven category nodes,
            // so these indexes hold, but the reference must be taken anew for each cable because
            // the append may move the nodes.
            auto& list = category == 0 ? cables.children : cables.children[category - 1].children;
            list.push_back(std::move(node));
        }
    }
    // Alphabetical within each category; uncategorised cables after the category nodes.
    const auto byLabel = [](const ExplorerNode& a, const ExplorerNode& b) {
        return a.kind == ExplorerNodeKind::Cable && b.kind == ExplorerNodeKind::Cable && a.label < b.label;
    };
    for (auto& category : cables.children)
        std::stable_sort(category.children.begin(), category.children.end(), byLabel);
    // Starts at index 7, behind the category nodes, which keep their fixed order.
    std::stable_sort(cables.children.begin() + static_cast<std::ptrdiff_t>(kCategoryLabels.size() - 1),
                     cables.children.end(), byLabel);
    suite.children.push_back(std::move(cables));
}

} // namespace

// The tests run in order and the first hit decides: a status with both INSERTED_IN and EMBEDDED_IN
// gets MENU_COMPONENT.
int ContextMenuOfStatus(int internalStatus) {
    if (internalStatus & (Status::SIMPLE | Status::INSERTED_IN))
        return MENU_COMPONENT;
    if (internalStatus & (Status::EMBEDDED_IN | Status::INTEGRATED_IN))
        return MENU_EMBEDDED;
    if (internalStatus & 0x20)
        return MENU_INSERTED;
    return 0;
}

// Differs from ContextMenuOfStatus in INTEGRATED_IN, which is not tested here: such a status goes
// on to the 0x20 test and gets 0 when that bit is missing too.
int CartContextMenuOfStatus(int internalStatus) {
    if (internalStatus & (Status::SIMPLE | Status::INSERTED_IN))
        return MENU_COMPONENT;
    if (internalStatus & Status::EMBEDDED_IN)
        return MENU_EMBEDDED;
    if (internalStatus & 0x20)
        return MENU_INSERTED;
    return 0;
}

int ConnectionCategory(const IComponent& component) {
    // The catalogue names a cable's family by its kind ("CONSOLE") or as a cable of that kind
    // ("CONSOLE_CABLE"); SCSI cables carry storage connections.
    static const std::array<std::vector<const char*>, 7> kinds{{
        {"POWER", "POWER_CABLE"},
        {"CONSOLE", "CONSOLE_CABLE"},
        {"STORAGE", "STORAGE_CABLE", "SCSI_CABLE"},
        {"FC", "FC_CABLE"},
        {"NETWORK", "NETWORK_CABLE"},
        {"RIO", "RIO_CABLE"},
        {"SMP", "SMP_CABLE"},
    }};
    // The table order is also the priority: a component that answers to kinds of two families gets
    // the lower number.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (const char* kind : kinds[i])
            if (component.IsKind(kind, false))
                return static_cast<int>(i) + 1;
    return 0;
}

// A number outside 0 to 7 gives "Cables", so the result is never null.
const char* CategoryLabel(int category) {
    return (category >= 0 && category < static_cast<int>(kCategoryLabels.size())) ? kCategoryLabels[category]
                                                                                  : kCategoryLabels[0];
}

void OrderSlotsAndBays(std::vector<IComponent*>& list) {
    if (list.size() < 2)
        return;
    // One kind test per child, as the tests are the costly part of a large tree.
    const auto first = std::find_if(list.begin(), list.end(), IsSlotOrBay);
    if (first == list.end())
        return;
    // The block goes after the last other component before the first slot; or at the end.
    const bool atEnd = first == list.begin();
    const auto at = first - list.begin();
    std::vector<IComponent*> slots{*first};
    // Everything before the first slot is known to be something else, so it is taken over without
    // a second kind test, and its count is the insertion point at.
    std::vector<IComponent*> others(list.begin(), first);
    for (auto it = first + 1; it != list.end(); ++it)
        (IsSlotOrBay(*it) ? slots : others).push_back(*it);
    std::stable_sort(slots.begin(), slots.end(), [](const IComponent* a, const IComponent* b) {
        return a->GetDescription() < b->GetDescription();
    });
    // From X, S2, Y, S1 the first slot is at index 1, which gives X, S1, S2, Y. From S2, X, S1 the
    // list begins with a slot, so the block goes to the end: X, S1, S2.
    others.insert(atEnd ? others.end() : others.begin() + at, slots.begin(), slots.end());
    list = std::move(others);
}

// Returns a list of its own, so the sort leaves the component's lists as they are. This is the
// order of placing: Siblings::Finish later reverses the children that are placed first.
std::vector<IComponent*> OrderedChildren(IComponent& component, bool insideKit) {
    std::vector<IComponent*> list(component.GetChildList().begin(), component.GetChildList().end());
    const auto& associated = component.GetAssociatedComponents(insideKit);
    list.insert(list.end(), associated.begin(), associated.end());
    const auto& adopted = component.GetAttachedList();
    list.insert(list.end(), adopted.begin(), adopted.end());
    OrderSlotsAndBays(list);
    return list;
}

std::string ComponentLabel(const IComponent& component, bool insideKit, int displayMode) {
    std::string text;
    if (displayMode == 2) {
        text = component.GetTemplateLabel();
    } else {
        text = component.GetDescription();
        if (component.IsKind("RACK", false) && !ContainerIsUnconfigured(component)) {
            text += ' ';
            text += component.GetName();
        }
    }
    const bool contained = component.GetContainer() != nullptr;
    std::string_view kitPrefix;
    // A member shown inside its kit but without a container gets no kit prefix: it is not in use
    // yet.
    if (component.IsKitMember()) {
        if (insideKit && contained)
            kitPrefix = "[in use] ";
        else if (!insideKit)
            kitPrefix = "[kit member] ";
    }
    std::string_view basePrefix;
    // A kit member also counts as base when the component it is linked to is associated. With no
    // container and outside its kit, its label becomes "[Base] [Uninstalled] [kit member] " and
    // the text.
    const IComponent* linked = component.IsKitMember() ? component.GetLinkedComponent() : nullptr;
    if (component.IsAssociated() || (linked && linked->IsAssociated()))
        basePrefix = !contained && !component.IsKind("KIT", false) ? "[Base] [Uninstalled] " : "[Base] ";
    if (kitPrefix.empty() && basePrefix.empty())
        return text;
    // Written once in its final order rather than by prefixing copies.
    std::string label;
    label.reserve(basePrefix.size() + kitPrefix.size() + text.size());
    label += basePrefix;
    label += kitPrefix;
    label += text;
    return label;
}

ExplorerNode BuildExplorerTree(const CBriselDoc& document) {
    return BuildExplorerTree(document, document.GetConfiguration());
}

ExplorerNode BuildExplorerTree(const CBriselDoc& document,
                               TSLY::Domain::Configurator::CConfiguration* configuration) {
    ExplorerNode root;
    root.kind = ExplorerNodeKind::Root;
    root.key = "C";
    root.label = "Configuration";
    root.icon = ICON_ROOT;
    root.expanded = true;
    root.configuration = configuration;
    // Without a configuration the root alone is returned, so callers get a valid node and need no
    // null test.
    if (!configuration)
        return root;
    Build build(configuration->GetSelected());
    if (auto* suite = configuration->GetSuite()) {
        // Options and cables are appended after AreaNode has finished its ordering, so they stand
        // behind the suite's components, in this order.
        ExplorerNode node = AreaNode(*suite, true, build);
        ExplorerNode options;
        options.kind = ExplorerNodeKind::Options;
        options.key = "O";
        options.label = "Options";
        options.icon = ICON_OPTIONS;
        options.expanded = true;
        // AreaNode walks the child list alone; the components attached to the suite appear here
        // instead.
        Siblings siblings(options.children);
        for (IComponent* option : suite->GetAttachedList())
            AddComponent(*option, siblings, &options, false, option->GetExplorerDisplay(), build);
        siblings.Finish();
        node.children.push_back(std::move(options));
        AddCables(node, *configuration, build);
        root.children.push_back(std::move(node));
    }
    if (auto* floor = configuration->GetFloor())
        root.children.push_back(AreaNode(*floor, false, build));
    const auto* profile = TSLY::Domain::Configurator::CSolutionCtr::GetInstance();
    if (auto* unconfigured = document.GetUnConfigured();
        unconfigured && profile && profile->IsConfigAreaSupported(UNCONFIGURED_AREA))
        root.children.push_back(AreaNode(*unconfigured, false, build));
    return root;
}

// A hint may carry several bits and the strongest answer wins: HINT_COMPONENTS with HINT_SELECTED
// gives Rebuild. Scroll is left for the catalogue, focus and key selection hints.
TreeUpdate TreeUpdateOfHint(long hint) {
    if ((hint & TREE_HINTS) == 0)
        return TreeUpdate::None;
    if (hint & TREE_REBUILD_HINTS)
        return TreeUpdate::Rebuild;
    if (hint & TSLY::Document::HINT_SELECTED)
        return TreeUpdate::Reselect;
    return TreeUpdate::Scroll;
}

// Must be built exactly as the key in AddComponent. Cable nodes use "W:" instead, so this key does
// not find them.
std::string ComponentKey(const IComponent& component) {
    return "R:" + std::to_string(component.GetRunTimeID());
}

// The result points into the given tree and is lost when that tree is rebuilt or destroyed.
const ExplorerNode* FindNode(const ExplorerNode& root, const std::string& key) {
    if (root.key == key)
        return &root;
    for (const auto& child : root.children)
        if (const auto* found = FindNode(child, key))
            return found;
    return nullptr;
}

} // namespace TSLY::Presentation::Explorer
