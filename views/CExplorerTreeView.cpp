/*
 * Shows the explorer nodes of a configuration and keeps its current item in step with the
 * document's selected component. Hints enter through OnUpdate, which rebuilds or reselects and
 * then emits Updated, so that followers read fresh nodes. Picks by mouse or navigation key go the
 * other way, through SelectAt to the document, which remembers them so that their own echo does
 * not move the current item. A left press also arms a drag that mouseMoveEvent starts later, while
 * drops are resolved by TargetAt and passed to the drop helper.
 */
#include "views/CExplorerTreeView.h"
#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "document/CDragDropCache.h"
#include "document/ui/QtClipboard.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "presentation/CommandIds.h"
#include "views/CExplorerTreeModel.h"
#include "views/CViewHintBridge.h"
#include "views/QtSolutionMenu.h"
#include "views/WhatIsThisAction.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

namespace TSLY::Presentation::Views::Windows {

using Explorer::ExplorerNode;
using TSLY::Domain::Component::IComponent;

namespace {

// Children are tested before the id, so a submenu entry with id 0 is not taken for a separator.
// The id is stored twice: as the action's data, by which CreateContextMenu finds it again, and in
// the lambda that emits Command.
void FillMenu(QMenu& menu, const std::vector<Explorer::MenuItem>& items, CExplorerTreeView* view) {
    for (const auto& item : items) {
        if (!item.children.empty()) {
            FillMenu(*menu.addMenu(QString::fromStdString(item.text)), item.children, view);
        } else if (item.id == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.text));
            action->setData(item.id);
            QObject::connect(action, &QAction::triggered, view,
                             [view, id = item.id] { emit view->Command(id); });
        }
    }
}
} // namespace

CExplorerTreeView::CExplorerTreeView(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration)
    : QTreeView(parent), m_document(document), m_configuration(std::move(configuration)),
      m_pHints(new CViewHintBridge(document, this)), m_pModel(new CExplorerTreeModel(this)) {
    setObjectName(QStringLiteral("explorerTree"));
    setHeaderHidden(true);
    // Lets Qt measure one row and use its height for all of them, which holds only while no item
    // needs a taller row.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // Drags run through the clipboard manager, not the view's own drag.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setModel(m_pModel);
    LoadIcons();
    BuildTree();
    // The tree starts fully expanded.
    m_bExpanded = false;
    ExpandCollapse();
    SelectSelectedComponent();
    connect(m_pHints, &CViewHintBridge::Hint, this, &CExplorerTreeView::OnUpdate);
    AddWhatIsThis(*this, [this] { OnCommand(Explorer::ID_WHAT_IS_TREE_COMPONENT); });
    // A double click on a server opens the wizard's pages on it (the command refuses anything else).
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this] { emit Command(TSLY::Presentation::Commands::ID_COMPONENT_CONFIGSELECTEDWZD); });
}

bool CExplorerTreeView::OnCommand(int id) {
    return Explorer::RunWhatIsThis(
        id, {Explorer::ID_WHAT_IS_TREE_COMPONENT, Explorer::ID_WHAT_IS_COMPONENT_LIST});
}

void CExplorerTreeView::LoadIcons() {
    // A null strip is not passed on, so the model keeps the icons it has.
    const QPixmap strip = LoadIconStripPixmap(m_document);
    if (!strip.isNull())
        m_pModel->SetIconStrip(strip);
}

// Expansion flags are applied after each rebuild, so a flagged item the user had collapsed opens
// again. m_bExpanded is not touched.
void CExplorerTreeView::BuildTree() {
    m_pModel->Rebuild(Explorer::BuildExplorerTree(m_document, Configuration()));
    ExpandFlagged(QModelIndex());
}

// Walks all items, starting from the invisible root, and only ever expands. Items under a
// collapsed parent are visited too, so their state is ready when the parent opens.
void CExplorerTreeView::ExpandFlagged(const QModelIndex& parent) {
    for (int row = 0; row < m_pModel->rowCount(parent); ++row) {
        const QModelIndex index = m_pModel->index(row, 0, parent);
        const ExplorerNode* node = m_pModel->NodeOf(index);
        if (node && node->expanded)
            expand(index);
        ExpandFlagged(index);
    }
}

// Returns the built node rather than the shown one because callers such as the explorer list need
// its children. The pointer is good until the next BuildTree.
const ExplorerNode* CExplorerTreeView::GetSelectedNode() const {
    return m_pModel->BuiltNodeOf(currentIndex());
}

QModelIndex CExplorerTreeView::IndexOfKey(const std::string& key) const {
    return m_pModel->IndexOfKey(key);
}

void CExplorerTreeView::ExpandCollapse() {
    const QModelIndex root = m_pModel->RootIndex();
    if (!root.isValid())
        return;
    // The flag records what this method did last, not the real state of each item: opening or
    // closing single items by hand leaves it unchanged. An empty tree returns above without
    // flipping it.
    if (m_bExpanded) {
        collapseAll();
        // collapseAll closes the root as well, so it is opened again to keep its direct children
        // in view.
        expand(root);
        m_bExpanded = false;
    } else {
        expandAll();
        m_bExpanded = true;
    }
}

// Moves the current item to the document's selected component, or to the active area when no
// component is selected. If neither has an item in the tree, the current item stays as it is.
void CExplorerTreeView::SelectSelectedComponent() {
    auto* configuration = Configuration();
    const IComponent* selected = configuration ? configuration->GetSelected() : nullptr;
    QModelIndex index;
    if (selected) {
        index = m_pModel->IndexOfKey(Explorer::ComponentKey(*selected));
    } else if (configuration && configuration->GetActiveArea()) {
        // The prefix must match the keys BuildExplorerTree gives to areas: an area with the global
        // id 7 is looked up as "A:7".
        index = m_pModel->IndexOfKey("A:" + configuration->GetActiveArea()->GetGlobalId());
    }
    if (!index.isValid())
        return;
    const ExplorerNode* current = GetSelectedNode();
    // Nodes are compared by key because a rebuild replaces the node objects, so equal items can
    // have different addresses.
    if (!current || current->key != m_pModel->NodeOf(index)->key) {
        // Blocking the selection model keeps the currentChanged override from running, and the
        // signal is emitted by hand instead. Without the block SelectionChanged would be sent
        // twice and its followers would refresh twice.
        const QSignalBlocker block(selectionModel());
        setCurrentIndex(index);
        emit SelectionChanged();
    }
    if (selected)
        expand(index);
}

// Updated is emitted on both ways out and after any rebuild, because the explorer list reads this
// tree's nodes when it arrives. A reselect needs a current item to start from; a rebuild selects
// in either case.
void CExplorerTreeView::OnUpdate(long hint) {
    const auto update = Explorer::TreeUpdateOfHint(hint);
    if (update == Explorer::TreeUpdate::None) {
        emit Updated(hint);
        return;
    }
    // Painting is held back so that the steps between rebuild, selection and scrolling do not
    // flicker.
    setUpdatesEnabled(false);
    if (update == Explorer::TreeUpdate::Rebuild) {
        BuildTree();
        SelectSelectedComponent();
    } else if (update == Explorer::TreeUpdate::Reselect && currentIndex().isValid() &&
               !(m_bPicked && m_document.GetSelectedComponent() == m_pPickedSelection)) {
        // The echo of this tree's own pick keeps the item picked: a cable or a category stays
        // picked though the selected component is another.
        SelectSelectedComponent();
    }
    m_bPicked = false;
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
    // scrollTo can also shift the view sideways for a deeply nested item, so the left edge is
    // restored after it.
    horizontalScrollBar()->setValue(0);
    setUpdatesEnabled(true);
    emit Updated(hint);
}

void CExplorerTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    emit SelectionChanged();
}

// The selected component is read after SelectNode, since that call may change it. OnUpdate
// compares it with the document's selection: if they are still equal, the hint is the echo of this
// pick; if not, something else was selected and the tree follows.
void CExplorerTreeView::SelectAt(const QModelIndex& index) {
    const ExplorerNode* node = m_pModel->NodeOf(index);
    if (!node)
        return;
    Explorer::SelectNode(m_document, node);
    m_bPicked = true;
    m_pPickedSelection = m_document.GetSelectedComponent();
}

QMenu* CExplorerTreeView::CreateContextMenu(const ExplorerNode* node, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("explorerTreeMenu"));
    // Every item, and the space beside them, offers the component menu; a cable cannot be installed.
    const bool cable = node && node->component && node->component->IsKind("CABLE", false);
    FillMenu(*menu, Explorer::ContextMenuItems(Explorer::MENU_COMPONENT, cable), this);
    // The solution profile may change the entries for the current solution.
    CustomizeContextMenu(*menu, Explorer::MENU_COMPONENT, [menu](int id) -> QAction* {
        // The search covers submenus too, and the first match wins. Separators and submenu titles
        // carry no data and read as 0, which FillMenu never gives to a command.
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    });
    return menu;
}

void CExplorerTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    // Only a press on the item's label or icon picks it; beside it the press does nothing.
    const bool onItem = index.isValid() && visualRect(index).contains(point);
    if (event->button() == Qt::RightButton) {
        const ExplorerNode* node = onItem ? m_pModel->NodeOf(index) : nullptr;
        if (node) {
            // The base class is not called for a right press, so the current item has to be moved
            // here before the pick is passed on.
            setCurrentIndex(index);
            SelectAt(index);
        }
        QMenu* menu = CreateContextMenu(node, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    QTreeView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !onItem)
        return;
    SelectAt(index);
    // Cleared first, because an item without a component, such as an area, must not inherit the
    // armed state of an earlier press.
    m_bDragArmed = false;
    const ExplorerNode* node = m_pModel->NodeOf(index);
    if (node && node->component) {
        TSLY::Services::Persistent::CDragDropCache::GetInstance()->SetSourceComponent(node->component);
        m_dragStart = point;
        // Arming only prepares the drag. It starts in mouseMoveEvent once the pointer has left the
        // drag square, so a plain click never drags.
        m_bDragArmed = Explorer::CanStartDrag(*node->component);
        if (m_bDragArmed)
            m_drag = Explorer::BeginTreeDrag(m_document, *node->component);
    }
}

void CExplorerTreeView::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragArmed && (event->buttons() & Qt::LeftButton)) {
        // Measured from the press, not from the last move: a press at (10, 10) and a pointer now
        // at (16, 8) give (6, -2), so slow movement adds up.
        const QPoint delta = event->position().toPoint() - m_dragStart;
        if (Explorer::LeftDragSquare(delta.x(), delta.y())) {
            // Disarmed before the drag runs, so one press starts at most one drag.
            m_bDragArmed = false;
            StartDrag();
            return;
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void CExplorerTreeView::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragArmed = false;
    QTreeView::mouseReleaseEvent(event);
}

void CExplorerTreeView::StartDrag() {
    auto* clipboard = dynamic_cast<TSLY::Ui::QtClipboard*>(&TSLY::Platform::Clipboard());
    if (clipboard)
        clipboard->SetDragSource(this);
    // The drag works on its own copy and m_drag is emptied first, so a press handled while it runs
    // cannot change what is being dragged.
    const Explorer::TreeDrag drag = m_drag;
    m_drag = {};
    Explorer::RunTreeDrag(m_document, drag);
}

void CExplorerTreeView::keyPressEvent(QKeyEvent* event) {
    // Read before the base class handles the key, so that Delete applies to the item that was
    // current when it was pressed.
    const ExplorerNode* node = GetSelectedNode();
    if (event->key() == Qt::Key_Delete && node && node->component)
        emit DeleteKey();
    QTreeView::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The base class has already moved the current item, so this picks the new one. An item
        // without a component sends the hint with null.
        SelectAt(currentIndex());
        const ExplorerNode* now = GetSelectedNode();
        m_document.UpdateAllViews(TSLY::Document::HINT_KEY_SELECTION, now ? now->component : nullptr);
        break;
    }
    default:
        break;
    }
}

void CExplorerTreeView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    m_document.UpdateAllViews(TSLY::Document::HINT_EXPLORER_FOCUS);
}

// Tool tips are answered here and do not reach the base class. A node with neither component nor
// area passes an empty text, which makes Qt hide a tip that is still showing.
bool CExplorerTreeView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const ExplorerNode* node = m_pModel->NodeOf(indexAt(help->pos()));
        if (!node)
            return true;
        const auto* object = node->component
                                 ? static_cast<const TSLY::Domain::Component::CVisualObject*>(node->component)
                                 : node->area;
        QToolTip::showText(help->globalPos(),
                           object ? QString::fromStdString(object->BuildPath()) : QString(), this);
        return true;
    }
    return QTreeView::viewportEvent(event);
}

// The component goes before the area. Null means that nothing here can take a drop, and both drag
// handlers then ignore the event.
TSLY::Domain::Component::CVisualObject* CExplorerTreeView::TargetAt(const QPoint& point) const {
    const ExplorerNode* node = m_pModel->NodeOf(indexAt(point));
    if (!node)
        return nullptr;
    if (node->component)
        return node->component;
    return node->area;
}

void CExplorerTreeView::dragEnterEvent(QDragEnterEvent* event) {
    TSLY::Ui::QtDropHelper::DragEnter(event);
}

void CExplorerTreeView::dragMoveEvent(QDragMoveEvent* event) {
    TSLY::Domain::Component::CVisualObject* target = TargetAt(event->position().toPoint());
    if (!target) {
        event->ignore();
        return;
    }
    TSLY::Ui::QtDropHelper::DragMove(event, target, nullptr, true, Configuration());
}

void CExplorerTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    TSLY::Ui::QtDropHelper::DragLeave(event);
}

void CExplorerTreeView::dropEvent(QDropEvent* event) {
    TSLY::Domain::Component::CVisualObject* target = TargetAt(event->position().toPoint());
    if (!target) {
        event->ignore();
        return;
    }
    TSLY::Ui::QtDropHelper::Drop(event, target, nullptr, Configuration());
    // Checked after the drop, since only an accepted one can have changed the suite. The
    // configuration is asked for again and may be null or have no suite.
    if (event->isAccepted() && target->IsKind("SUITE", false))
        if (auto* configuration = Configuration(); configuration && configuration->GetSuite())
            configuration->GetSuite()->ArrangeRacks();
}

} // namespace TSLY::Presentation::Views::Windows
