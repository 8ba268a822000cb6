/*
 * Shows the cart as a multi-column list built from the table BuildCart returns. Each row that
 * stands for a group or a found component carries the address of a CTreeEntry in its first cell,
 * and m_entries owns those entries. Input handlers go from an index to its entry, activate it and
 * inform the document, while OnUpdate brings document changes back as a new selection or a
 * rebuild. A drop reads a component from the payload, offers it to the group under the pointer and
 * leaves the outcome in CDragDropCache.
 */
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/IDocumentObserver.h"
#include "document/PayloadXml.h"
#include "document/ui/QtClipboard.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CMessageList.h"
#include "presentation/CTreeEntry.h"
#include "presentation/CommandIds.h"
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
#include <QStandardItemModel>

#include <functional>
#include <optional>

namespace TSLY::Presentation::Views::Windows {

using TSLY::Domain::Component::IComponent;
using TSLY::Presentation::Cart::CartRow;
using TSLY::Services::Persistent::CClipboardManager;
using TSLY::Services::Persistent::CDragDropCache;

namespace {
// Holds the entry's address as a quintptr, set on the first column's item and read back by
// EntryOf.
constexpr int ENTRY_ROLE = Qt::UserRole + 1;

// Finds the shopping area's own, modifiable group for the const pointer kept in a cart row. The
// pointer is merely compared, not followed, and the result is null when the area is absent or no
// longer lists the group.
TSLY::Domain::Shopping::CShoppingGroup* LiveGroup(CBriselDoc& document,
                                                  const TSLY::Domain::Shopping::CShoppingGroup* group) {
    if (auto* cart = document.GetShoppingArea())
        for (const auto& each : cart->GetGroupList())
            if (each.get() == group)
                return each.get();
    return nullptr;
}
} // namespace

CShoppingCartView::CShoppingCartView(CBriselDoc& document, QWidget* parent)
    : CTreeListView(parent), m_document(document), m_icons(LoadIconStrip(document)),
      m_pWhatIsThis(CreateWhatIsThisAction(this, "INF_MSG_CART_WHAT_IS_THIS")) {
    setObjectName(QStringLiteral("cartView"));
    m_actionOf = WithWhatIsThis(nullptr, m_pWhatIsThis);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Columns come before rows, since FitColumns at the end of BuildRows works on them.
    BuildColumns();
    BuildRows();
}

CTreeEntry* CShoppingCartView::EntryOf(const QModelIndex& index) const {
    // The address sits in column 0, so an index from any cell is first led there. An invalid index
    // yields null, and so does a row without an entry, because an unset value converts to 0.
    const QModelIndex first = index.sibling(index.row(), 0);
    return first.isValid() ? reinterpret_cast<CTreeEntry*>(first.data(ENTRY_ROLE).value<quintptr>())
                           : nullptr;
}

void CShoppingCartView::BuildColumns() {
    DeleteAllColumns();
    const auto headings = TSLY::Presentation::Cart::BuildCartColumns(m_document.GetPriceFormat());
    // Counts on past the headings: five of them take columns 0 to 4 and the empty closing one
    // becomes column 5.
    int column = 0;
    for (const auto& heading : headings)
        InsertColumn(column++, QString::fromStdString(heading.text), heading.column.align,
                     heading.column.width);
    // An empty closing column keeps the last price under its heading.
    InsertColumn(column, QString(), Align::Right, 0);
}

// Converts one cart row and, by recursion, its children. The entries made on the way all land in
// the one list passed in, which the caller must keep alive for as long as the rows carry their
// addresses.
TreeListRow CShoppingCartView::Shown(const CartRow& row, std::vector<std::unique_ptr<CTreeEntry>>& entries) {
    TreeListRow shown;
    shown.key = QString::fromStdString(row.key);
    for (const std::string& cell : row.cells)
        shown.cells << QString::fromStdString(cell);
    shown.icon = IconAt(m_icons, row.icon);
    std::unique_ptr<CTreeEntry> entry;
    // A group row is one with a group and a negative component id. Any other row is looked up in
    // the pool by its id; if that finds nothing, the row is shown without an entry and does not
    // react to selection.
    if (row.group && row.component < 0) {
        entry = std::make_unique<CShoppingGroupTreeEntry>(LiveGroup(m_document, row.group), &m_document);
    } else if (IComponent* component =
                   TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(row.component)) {
        entry = std::make_unique<CShoppingComponentTreeEntry>(component);
    }
    if (entry) {
        entry->SetFlags(row.flags);
        // The address is taken before the entry is moved into the list. Moving a unique_ptr leaves
        // the object where it is, so the address stays right even when the vector grows.
        shown.data = QVariant::fromValue(reinterpret_cast<quintptr>(entry.get()));
        entries.push_back(std::move(entry));
    }
    for (const CartRow& child : row.children)
        shown.children.push_back(Shown(child, entries));
    return shown;
}

void CShoppingCartView::BuildRows() {
    m_table = TSLY::Presentation::Cart::BuildCart(m_document.GetPriceFormat(), m_document.GetShoppingArea());
    // The items point at the new entries before the old ones go.
    std::vector<std::unique_ptr<CTreeEntry>> entries;
    std::vector<TreeListRow> rows;
    for (const CartRow& row : m_table.rows)
        rows.push_back(Shown(row, entries));
    // Rows are merged by the key set in Shown, and the role tells MergeRows where the entry
    // address belongs.
    MergeRows(rows, ENTRY_ROLE);
    m_entries = std::move(entries);
    // Every rebuild opens all branches again, so a branch closed by the user stays closed only
    // until then.
    expandAll();
    FitColumns();
    // Without a selected component, or without a row for it, the current row stays as the merge
    // left it.
    if (const IComponent* selected = m_document.GetSelectedComponent())
        if (const QModelIndex found = IndexOfComponent(selected->GetRunTimeID()); found.isValid())
            setCurrentIndex(found);
}

QModelIndex CShoppingCartView::IndexOfComponent(int id) const {
    // A std::function, because the lambda has to call itself by name. A row is tested before its
    // children, so the topmost match on a branch is returned.
    std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < GetItemModel()->rowCount(parent); ++row) {
            const QModelIndex index = GetItemModel()->index(row, 0, parent);
            if (const CTreeEntry* entry = EntryOf(index); entry && entry->IsRunTimeId(id))
                return index;
            if (const QModelIndex found = walk(index); found.isValid())
                return found;
        }
        return {};
    };
    return walk({});
}

QModelIndex CShoppingCartView::IndexOfGroup(int position) const {
    return GetItemModel()->index(position, 0);
}

// Moves the current row to the document's component unless it already shows that id. A current row
// without an entry is left alone.
void CShoppingCartView::Reselect() {
    const IComponent* selected = m_document.GetSelectedComponent();
    const CTreeEntry* entry = EntryOf(currentIndex());
    if (!selected || !entry || entry->IsRunTimeId(selected->GetRunTimeID()))
        return;
    if (const QModelIndex found = IndexOfComponent(selected->GetRunTimeID()); found.isValid())
        setCurrentIndex(found);
}

void CShoppingCartView::OnUpdate(long hint) {
    if (!(hint & HINT_MASK))
        return;
    setUpdatesEnabled(false);
    // An exact comparison: a selection hint combined with any other goes to BuildRows, which ends
    // by selecting the component anyway.
    if (hint == TSLY::Document::HINT_SELECTED) {
        Reselect();
    } else {
        // Columns are rebuilt just for hints that touch prices, or when there are none yet, and
        // before the rows that fill them.
        if ((hint & PRICE_COLUMN_HINTS) || GetColumnCount() == 0)
            BuildColumns();
        BuildRows();
    }
    setUpdatesEnabled(true);
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
    // Comes after scrollTo, which may also move the view sideways, so the first column is back in
    // sight.
    Scroll(TSLY::Presentation::TreeList::ScrollCode::Left);
}

void CShoppingCartView::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first. The entry is then taken from the pressed point
    // rather than the current row, so a press on empty space activates nothing.
    CTreeListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (CTreeEntry* entry = EntryOf(indexAt(event->position().toPoint()))) {
        entry->Activate();
        m_document.InformComponentSelected(nullptr);
    }
}

void CShoppingCartView::focusInEvent(QFocusEvent* event) {
    CTreeListView::focusInEvent(event);
    m_document.AttachUnConfigured(false);
}

void CShoppingCartView::keyPressEvent(QKeyEvent* event) {
    // The base class moves the current row first, so an arrow key activates the row it arrives at.
    CTreeListView::keyPressEvent(event);
    CTreeEntry* entry = EntryOf(currentIndex());
    if (!entry)
        return;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        entry->Activate();
        m_document.InformComponentSelected(nullptr);
    } else if (event->key() == Qt::Key_Delete && entry->GetObject()) {
        if (QAction* remove = m_actionOf ? m_actionOf(Commands::ID_COMPONENT_DELETE) : nullptr)
            remove->trigger();
    }
}

int CShoppingCartView::ContextMenuIdAt(const QModelIndex& index) const {
    return TSLY::Presentation::Cart::ContextMenuOf(EntryOf(index), MENU_CART_VIEW);
}

void CShoppingCartView::contextMenuEvent(QContextMenuEvent* event) {
    // Taking focus runs focusInEvent, and with it AttachUnConfigured(false), before the entry
    // under the pointer is activated.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        setCurrentIndex(index);
        if (CTreeEntry* entry = EntryOf(index)) {
            entry->Activate();
            m_document.InformComponentSelected(nullptr);
        }
    }
    QMenu* menu = BuildContextMenu(ContextMenuIdAt(index), this, m_actionOf);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Returns the drag's effect, or -1 when nothing was dragged. Here the draggable flag alone
// decides.
int CShoppingCartView::DragItem(const QModelIndex& index) {
    CTreeEntry* entry = EntryOf(index);
    IComponent* component = entry ? entry->GetComponent() : nullptr;
    if (!component || !entry->TestFlags(ENTRY_DRAGGABLE))
        return -1;
    // The icon belongs to the first column, whichever cell the drag began in.
    PrepareDrag(this, index.sibling(index.row(), 0).data(Qt::DecorationRole).value<QIcon>());
    int effect = 0;
    if (!CClipboardManager::GetInstance()->DoDragDrop(component, &effect))
        return -1;
    TSLY::Presentation::Cart::FinishCartDrag(m_document, component, effect, false);
    return effect;
}

void CShoppingCartView::startDrag(Qt::DropActions /*supportedActions*/) {
    DragItem(currentIndex());
}

// Gives the entry under the point if it is flagged as a drop target, otherwise null.
CTreeEntry* CShoppingCartView::GroupAt(const QPoint& point) const {
    CTreeEntry* entry = EntryOf(indexAt(point));
    return entry && entry->TestFlags(ENTRY_DROP_TARGET) ? entry : nullptr;
}

void CShoppingCartView::dragEnterEvent(QDragEnterEvent* event) {
    // Starts a new drag with a clear flag, so a failure is reported once per entry into the view
    // and not on each mouse move.
    m_bDropFailureShown = false;
    TSLY::Ui::QtDropHelper::DragEnter(event);
}

void CShoppingCartView::dragLeaveEvent(QDragLeaveEvent* event) {
    TSLY::Ui::QtDropHelper::DragLeave(event);
}

void CShoppingCartView::dragMoveEvent(QDragMoveEvent* event) {
    CTreeEntry* group = GroupAt(event->position().toPoint());
    const std::optional<std::string> payload = TSLY::Ui::QtClipboard::PayloadOf(event->mimeData());
    // The cart files what the current configuration reads from the payload.
    auto* into = m_document.GetConfiguration();
    IComponent* component = nullptr;
    // The payload is read anew on each move. If the group, the payload or the configuration is
    // absent, component stays null and the move is refused below.
    if (group && payload && into &&
        !CClipboardManager::GetInstance()->GetDropData(component, &*payload, true, false, *into)) {
        if (!m_bDropFailureShown)
            CMessageList::GetInstance()->DisplayErrorMessage("Drop failed");
        m_bDropFailureShown = true;
        component = nullptr;
    }
    // A non-null component implies a group, as the read above runs only when there is one.
    if (component && group->CanDrop(component)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CShoppingCartView::dropEvent(QDropEvent* event) {
    CTreeEntry* group = GroupAt(event->position().toPoint());
    const std::optional<std::string> payload = TSLY::Ui::QtClipboard::PayloadOf(event->mimeData());
    auto* into = m_document.GetConfiguration();
    IComponent* component = nullptr;
    CDragDropCache* cache = CDragDropCache::GetInstance();
    if (!group || !payload || !into ||
        !CClipboardManager::GetInstance()->GetDropData(component, &*payload, true, true, *into)) {
        // Reports just a payload that could not be read, and not if a move has already reported
        // it. A drop outside a group is refused without a message.
        if (group && payload && into && !m_bDropFailureShown)
            CMessageList::GetInstance()->DisplayErrorMessage("Drop failed");
        cache->SetDroppedComponent(nullptr);
        cache->SetDropResult(CDragDropCache::DROP_NOTHING);
        event->ignore();
        return;
    }
    // Determined before Drop and Discard, while the component from the payload is still untouched.
    // A drag from the catalogue notes no filed component.
    IComponent* filed = cache->IsCatalogDrag() ? nullptr : CShoppingGroupTreeEntry::FiledComponent(component);
    const bool dropped = group->Drop(component);
    // The cache carries the outcome beyond this handler, so it is set on the refused path as well
    // as here.
    cache->SetDroppedComponent(dropped ? filed : nullptr);
    cache->SetDropResult(dropped ? CDragDropCache::DROP_FILED : CDragDropCache::DROP_NOTHING);
    // The component read from the payload was only the drag's messenger.
    TSLY::Services::Persistent::Payload::Discard(component);
    // This can lead back to BuildRows, which frees the old entries, so group must not be used from
    // here on.
    m_document.UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    if (dropped) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace TSLY::Presentation::Views::Windows
