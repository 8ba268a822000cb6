/*
 * Shows the cart as a tree over CCartTreeModel and keeps the tree and the document in step both
 * ways. Document hints arrive in OnUpdate, which builds the tree again or just moves the current
 * row. Presses, arrow keys and the context menu go the other way: they find the row's entry,
 * activate it and then inform the document. A row can lack an entry, so the handlers test what
 * EntryOf gives before they use it. Drags and drops are passed to the clipboard manager and
 * QtDropHelper.
 */
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/ui/QtClipboard.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "presentation/CTreeEntry.h"
#include "presentation/CommandIds.h"
#include "views/CCartTreeModel.h"
#include "views/CShoppingCartChildFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <functional>
#include <vector>

namespace TSLY::Presentation::Views::Windows {

using TSLY::Domain::Component::IComponent;
using TSLY::Presentation::Cart::CartTreeNode;

namespace {
// Models changed, connections or solution: the tree is built again and its rows updated by key.
constexpr long REBUILD_HINTS =
    TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SOLUTION | TSLY::Document::HINT_CONNECTIONS;
constexpr int MENU_DEFAULT = 196;
namespace Status = TSLY::Domain::Component;

// Depth-first from the top: an item, its children, then its next sibling.
QModelIndex FindFirst(const QAbstractItemModel& model, const QModelIndex& parent,
                      const std::function<bool(const QModelIndex&)>& test) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // The item is tested before its children, so a match on a parent wins over one beneath it.
        if (test(index))
            return index;
        if (const QModelIndex found = FindFirst(model, index, test); found.isValid())
            return found;
    }
    // An invalid index stands for no match, which is what the callers and the recursion test for.
    return {};
}
} // namespace

CShoppingCartTreeView::CShoppingCartTreeView(CBriselDoc& document, QWidget* parent)
    : QTreeView(parent), m_document(document), m_pModel(new CCartTreeModel(LoadIconStrip(document), this)) {
    setObjectName(QStringLiteral("cartTree"));
    setHeaderHidden(true);
    setModel(m_pModel);
    setIconSize(QSize(16, 16));
    // Lets Qt measure one row and reuse its height, which holds only while all rows are equally
    // high.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's item views record the press point and start a drag only beyond the system's drag
    // distance from it.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Comes last because Build expands, selects and scrolls through the view, which needs its
    // model set.
    Build();
}

CTreeEntry* CShoppingCartTreeView::EntryOf(const QModelIndex& index) const {
    return m_pModel->EntryOf(index);
}

// Opens the rows whose node is marked expanded and closes none. Children are visited even under a
// closed row, so their state is already right when the user opens the parent.
void CShoppingCartTreeView::ExpandAsBuilt(const QModelIndex& index) {
    const CartTreeNode* node = m_pModel->NodeOf(index);
    if (!node)
        return;
    if (node->expanded)
        expand(index);
    for (int row = 0; row < m_pModel->rowCount(index); ++row)
        ExpandAsBuilt(m_pModel->index(row, 0, index));
}

void CShoppingCartTreeView::Build() {
    // Kept rows keep their expansion and selection; rows that came open as the tree builds them.
    std::vector<QPersistentModelIndex> came;
    const auto watch = connect(m_pModel, &QAbstractItemModel::rowsInserted, this,
                               [&](const QModelIndex& parent, int first, int last) {
                                   // Persistent indexes, because later insertions or removals in
                                   // the same rebuild can shift the rows already noted.
                                   for (int row = first; row <= last; ++row)
                                       came.emplace_back(m_pModel->index(row, 0, parent));
                               });
    m_pModel->Rebuild(TSLY::Presentation::Cart::BuildCartTree(m_document));
    // The slot holds a reference to the local list, so the connection must end before this method
    // returns.
    disconnect(watch);
    for (const QPersistentModelIndex& index : came)
        ExpandAsBuilt(index);
    // The first node marked selected wins. Without one, the current row stays as the rebuild left
    // it.
    const QModelIndex selected = FindFirst(*m_pModel, {}, [&](const QModelIndex& index) {
        const CartTreeNode* node = m_pModel->NodeOf(index);
        return node && node->selected;
    });
    if (selected.isValid()) {
        // Opens the whole subtree of the selected item, whatever its nodes say about expansion.
        expandRecursively(selected);
        setCurrentIndex(selected);
        scrollTo(selected);
    }
}

// Follows the document's selection without a rebuild. Nothing moves when the document has no
// selected component, when the current row has no entry, or when that entry already answers to the
// id. So if several rows share an id, the one the user is on is kept rather than the first in the
// tree.
void CShoppingCartTreeView::Reselect() {
    const IComponent* selected = m_document.GetSelectedComponent();
    const CTreeEntry* entry = EntryOf(currentIndex());
    if (!selected || !entry || entry->IsRunTimeId(selected->GetRunTimeID()))
        return;
    const int id = selected->GetRunTimeID();
    const QModelIndex found = FindFirst(*m_pModel, {}, [&](const QModelIndex& index) {
        const CTreeEntry* each = EntryOf(index);
        return each && each->IsRunTimeId(id);
    });
    if (found.isValid())
        setCurrentIndex(found);
}

void CShoppingCartTreeView::OnUpdate(long hint) {
    if (!(hint & HINT_MASK))
        return;
    // Painting is held back until the rows, the selection and the scroll position are all settled.
    setUpdatesEnabled(false);
    // A rebuild takes precedence when both kinds of hint are set, since Build handles the
    // selection itself.
    if (hint & REBUILD_HINTS)
        Build();
    else if (hint & TSLY::Document::HINT_SELECTED)
        Reselect();
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
    setUpdatesEnabled(true);
}

// The common step behind a left press and the context menu. An invalid index does nothing, so
// callers can pass ItemOnLabel's result unchecked. The row becomes current before the entry is
// activated, so a Reselect that follows compares against the new row.
void CShoppingCartTreeView::SelectionStep(const QModelIndex& index) {
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    if (CTreeEntry* entry = EntryOf(index)) {
        entry->Activate();
        m_document.InformComponentSelected(nullptr);
    } else {
        m_document.AttachUnConfigured(true);
    }
}

QModelIndex CShoppingCartTreeView::ItemOnLabel(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    // Icon, its gap, the text and the margins around it, as the item draws them.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a margin of 3, a 16 pixel icon, a text 50 wide and an item starting at 40, the edge is
    // 40 + 16 + 12 + 50 = 118: x = 118 still hits the item, x = 119 does not.
    const int right = visualRect(index).left() + iconSize().width() + 4 * margin +
                      fontMetrics().horizontalAdvance(index.data().toString());
    // Just the right edge is tested, so a point left of the icon, over the branch area, counts as
    // on the item.
    return point.x() <= right ? index : QModelIndex();
}

void CShoppingCartTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Beside a label the tree stays as it is, as it does over its empty part.
    if (indexAt(point).isValid() && !ItemOnLabel(point).isValid()) {
        event->accept();
        return;
    }
    // Qt's handling runs first, as it records the press for a later drag and opens or closes
    // branches. Other buttons stop there; a right click reaches SelectionStep through
    // contextMenuEvent.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        SelectionStep(ItemOnLabel(point));
}

void CShoppingCartTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
}

void CShoppingCartTreeView::keyPressEvent(QKeyEvent* event) {
    // The base class moves the current row, so the index read after it is the row the key led to.
    QTreeView::keyPressEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    CTreeEntry* entry = EntryOf(current);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (entry) {
            entry->Activate();
            m_document.InformComponentSelected(nullptr);
        } else if (auto* configuration = m_document.GetConfiguration()) {
            configuration->SelectAfterChange(nullptr);
        }
    } else if (event->key() == Qt::Key_Delete && entry && entry->GetObject()) {
        // Deleting goes through the menu command's own action. With no lookup set, or no action
        // found, the key has no effect.
        if (QAction* remove = m_actionOf ? m_actionOf(Commands::ID_COMPONENT_DELETE) : nullptr)
            remove->trigger();
    }
}

int CShoppingCartTreeView::ContextMenuIdAt(const QModelIndex& index) const {
    return TSLY::Presentation::Cart::ContextMenuOf(EntryOf(index), MENU_DEFAULT);
}

void CShoppingCartTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = ItemOnLabel(event->pos());
    // The row under the pointer is selected before the menu is built. Beside a label the index is
    // invalid and the selection stays.
    SelectionStep(index);
    QMenu* menu = BuildContextMenu(ContextMenuIdAt(index), this, m_actionOf);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Returns the effect of the drag, or -1 when the item may not be dragged or DoDragDrop reports
// failure. Besides the draggable flag, the component must not be associated, built in, embedded or
// integrated.
int CShoppingCartTreeView::DragItem(const QModelIndex& index) {
    CTreeEntry* entry = EntryOf(index);
    IComponent* component = entry ? entry->GetComponent() : nullptr;
    if (!component || !entry->TestFlags(ENTRY_DRAGGABLE) || component->IsAssociated() ||
        (component->GetInternalStatus() & (Status::BUILT_IN | Status::EMBEDDED_IN | Status::INTEGRATED_IN)))
        return -1;
    PrepareDrag(this, index.data(Qt::DecorationRole).value<QIcon>());
    int effect = 0;
    if (!TSLY::Services::Persistent::CClipboardManager::GetInstance()->DoDragDrop(component, &effect))
        return -1;
    TSLY::Presentation::Cart::FinishCartDrag(m_document, component, effect, true);
    return effect;
}

void CShoppingCartTreeView::startDrag(Qt::DropActions /*supportedActions*/) {
    // The press has already made the dragged row current. Qt's own drag is replaced, so its
    // supported actions play no part.
    DragItem(currentIndex());
}

void CShoppingCartTreeView::dragEnterEvent(QDragEnterEvent* event) {
    TSLY::Ui::QtDropHelper::DragEnter(event);
}

void CShoppingCartTreeView::dragMoveEvent(QDragMoveEvent* event) {
    const CTreeEntry* entry = EntryOf(indexAt(event->position().toPoint()));
    auto* target = entry ? entry->GetObject() : nullptr;
    // Empty space and rows without an object refuse the drop.
    if (!target) {
        event->ignore();
        return;
    }
    TSLY::Ui::QtDropHelper::DragMove(event, target, nullptr, true, m_document.GetConfiguration());
}

void CShoppingCartTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    TSLY::Ui::QtDropHelper::DragLeave(event);
}

void CShoppingCartTreeView::dropEvent(QDropEvent* event) {
    const CTreeEntry* entry = EntryOf(indexAt(event->position().toPoint()));
    auto* target = entry ? entry->GetObject() : nullptr;
    if (!target) {
        event->ignore();
        return;
    }
    TSLY::Ui::QtDropHelper::Drop(event, target, nullptr, m_document.GetConfiguration());
    // Runs after Drop whatever came of it, and just for a suite.
    if (auto* suite = dynamic_cast<TSLY::Domain::Component::CSuite*>(target))
        suite->ArrangeRacks();
}

} // namespace TSLY::Presentation::Views::Windows
