/*
 * Holds the decisions behind the explorer tree: its context menus, what selecting a node does,
 * dragging components, the explanations of its parts and when its frame commands are enabled. A
 * drag passes through a TreeDrag record: BeginTreeDrag fills it with the state at the start, and
 * RunTreeDrag uses it after the drop to choose the selection and to arrange racks. The other
 * functions keep no state between calls.
 */
#include "presentation/ExplorerActions.h"

#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CMessageList.h"
#include "platform/Clipboard.h"

#include <algorithm>
#include <cstdlib>

namespace TSLY::Presentation::Explorer {

using TSLY::Domain::Component::IComponent;
using TSLY::Services::Persistent::CClipboardManager;
using TSLY::Services::Persistent::CDragDropCache;

namespace {

constexpr int UNCONFIGURED_AREA = 2;
constexpr int DRAG_SQUARE_HALF = 3;

MenuItem Item(const char* text, int id) {
    return {text, id, {}};
}
// A default item, without text, command or children, serves as the separator.
MenuItem Separator() {
    return {};
}
// The parent entry has the command number 0; only its two children carry commands.
MenuItem GoTo(const char* text) {
    return {text, 0, {Item("Kit", 33107), Item("Installed", 33108)}};
}

} // namespace

// An unknown menu number gives an empty list, so there is nothing to show.
std::vector<MenuItem> ContextMenuItems(int menuId, bool cable) {
    switch (menuId) {
    case MENU_COMPONENT: {
        MenuItem status{"Set Status", 0, {Item("New", 33024), Item("Existing", 33025)}};
        // A cable can be set to new or existing but is not offered "Installed".
        if (!cable)
            status.children.insert(status.children.end(), {Separator(), Item("Installed", 33026)});
        return {status, Item("Delete", ID_DELETE_COMPONENT), Item("Copy", 33112), Item("Paste", 33113)};
    }
    case MENU_EMBEDDED:
        return {Item("Install", 33023), Item("Remove", 33022), GoTo("Go To")};
    case MENU_INSERTED:
        return {MenuItem{"Set Status", 0, {Item("Installed", 33026)}}, Item("Remove", 33022), GoTo("Go  To")};
    default:
        return {};
    }
}

void SelectNode(CBriselDoc& document, const ExplorerNode* node) {
    if (!node)
        return;
    if (node->component) {
        node->component->Select();
        document.InformComponentSelected(nullptr);
        return;
    }
    // A node without a component stands for an area: the unconfigured area is attached where the
    // profile supports it, otherwise the profile's default area becomes active. Without a profile
    // nothing happens.
    auto* configuration = document.GetConfiguration();
    const auto* profile = TSLY::Domain::Configurator::CSolutionCtr::GetInstance();
    if (profile && profile->IsConfigAreaSupported(UNCONFIGURED_AREA))
        document.AttachUnConfigured(true);
    else if (configuration && profile)
        configuration->SetActiveArea(profile->GetDefaultConfigArea());
}

bool CanStartDrag(const IComponent& component) {
    namespace C = TSLY::Domain::Component;
    return !component.IsAssociated() &&
           (component.GetInternalStatus() & (C::BUILT_IN | C::EMBEDDED_IN | C::INTEGRATED_IN)) == 0;
}

// The square includes its border: a move of 3 in either direction stays inside, a move of 4 leaves
// it.
bool LeftDragSquare(int dx, int dy) {
    return std::abs(dx) > DRAG_SQUARE_HALF || std::abs(dy) > DRAG_SQUARE_HALF;
}

TreeDrag BeginTreeDrag(CBriselDoc& document, IComponent& component) {
    TreeDrag drag;
    drag.component = &component;
    drag.rack = component.IsKind("RACK", false);
    // Noted before the drop so that RunTreeDrag compares with the area the drag came from, even if
    // another one is active by then.
    if (auto* configuration = document.GetConfiguration())
        drag.activeArea = configuration->GetActiveArea();
    return drag;
}

// Runs the drag to its end and returns the drop effect, or DROP_NONE when there is no component or
// DoDragDrop reports failure. Selection, rack arrangement and the view update follow only when
// FinishMove returns true.
int RunTreeDrag(CBriselDoc& document, const TreeDrag& drag) {
    if (!drag.component)
        return TSLY::Platform::DROP_NONE;
    CClipboardManager* manager = CClipboardManager::GetInstance();
    int effect = TSLY::Platform::DROP_NONE;
    if (!manager->DoDragDrop(drag.component, &effect))
        return TSLY::Platform::DROP_NONE;
    // May be null, in which case the selection is skipped but racks and views are still brought up
    // to date.
    IComponent* moved = CDragDropCache::GetInstance()->GetDroppedComponent();
    if (!manager->FinishMove(effect))
        return effect;
    auto* unconfigured = document.GetUnConfigured();
    const bool fromUnconfigured = unconfigured && drag.activeArea == unconfigured;
    if (moved) {
        // A kit member from the unconfigured area is selected there first; if it has a container,
        // its own Select follows below.
        if (fromUnconfigured && moved->IsKitMember())
            unconfigured->SelectComponent(moved);
        // A kit member lying loose is selected through the area that holds it.
        if (!moved->GetContainer() && moved->IsKitMember() && unconfigured)
            unconfigured->SelectComponent(moved);
        else
            moved->Select();
    }
    // The racks are arranged before the views are told to update, so that they draw the new
    // arrangement.
    if (drag.rack)
        if (auto* configuration = document.GetConfiguration(); configuration && configuration->GetSuite())
            configuration->GetSuite()->ArrangeRacks();
    document.UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    return effect;
}

// Null for any other command, which RunWhatIsThis takes as nothing to explain.
const char* WhatIsThisMessageKey(int command) {
    switch (command) {
    case ID_WHAT_IS_TREE_COMPONENT:
        return "INF_MSG_WHAT_IS_TREE_COMPONENT";
    case ID_WHAT_IS_COMPONENT_LIST:
        return "INF_MSG_WHAT_IS_COMPONENT_LIST";
    case ID_WHAT_IS_CONNECTION_LIST:
        return "INF_MSG_WHAT_IS_CONNECTION_LIST";
    case ID_WHAT_IS_DETAIL_SHEET:
        return "INF_MSG_WHAT_IS_DETAIL_SHEET";
    default:
        return nullptr;
    }
}

// Shows the explanation only for a command listed in answered; false tells the caller that no
// message was shown.
bool RunWhatIsThis(int command, const std::vector<int>& answered) {
    const char* key = WhatIsThisMessageKey(command);
    if (!key || std::find(answered.begin(), answered.end(), command) == answered.end())
        return false;
    CMessageList::GetInstance()->DisplayInfoMessageKey(key);
    return true;
}

// These are the commands ExplorerFrameCommandEnabled has a case for; one added only here would
// stay disabled.
bool IsExplorerFrameCommand(int command) {
    return command == ID_AUTO_CONNECT || command == ID_SHEET_POWER || command == ID_CONNECTION_TYPE_FIBRE;
}

// Connecting needs a configuration that is not empty, the fibre tab a view mode other than the one
// at start, and the power sheet both.
bool ExplorerFrameCommandEnabled(int command, unsigned viewMode, bool configurationEmpty) {
    switch (command) {
    case ID_AUTO_CONNECT:
        return !configurationEmpty;
    case ID_SHEET_POWER:
        return viewMode != VIEW_MODE_AT_START && !configurationEmpty;
    case ID_CONNECTION_TYPE_FIBRE:
        return viewMode != VIEW_MODE_AT_START;
    default:
        return false;
    }
}

} // namespace TSLY::Presentation::Explorer
