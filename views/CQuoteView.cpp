/*
 * Shows the quote computed from the cart as tree items and carries ticks and typed prices back
 * from them. A row's first item holds the address of its QuoteRow in m_table and m_items maps the
 * other way, so table and items are renewed together: BuildColumns replaces the table and must be
 * followed by BuildRows. Document hints enter at OnUpdate and end in that rebuild. A price edit
 * runs from a second click on a row through EditPrice and CEditControl to ApplyEdit, which
 * rebuilds the rows as well.
 */
#include "views/CQuoteView.h"

#include "document/CBriselDoc.h"
#include "document/IDocumentObserver.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/CTreeEntry.h"
#include "presentation/QuoteCommands.h"
#include "views/CViewHintBridge.h"
#include "views/CartViewSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Windows {

using namespace TSLY::Presentation::Quote;

namespace {
constexpr int ROW_ROLE = Qt::UserRole + 1;
} // namespace

CQuoteView::CQuoteView(CBriselDoc& document, QWidget* parent)
    : CTreeListView(parent), m_document(document), m_icons(LoadIconStrip(document)),
      m_pWhatIsThis(CreateWhatIsThisAction(this, "INF_MSG_QUOTE_WHAT_IS_THIS")) {
    setObjectName(QStringLiteral("quoteView"));
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    // Nothing is dropped on the quote.
    setAcceptDrops(false);
    setIconSize(QSize(16, 16));
    connect(GetItemModel(), &QStandardItemModel::itemChanged, this, &CQuoteView::OnItemChanged);
    BuildColumns();
    BuildRows();
}

CQuoteView::~CQuoteView() {
    // Once ended here, the editor ignores a later loss of focus and cannot commit into a view
    // whose members are gone.
    if (m_pEditor)
        m_pEditor->EndEditing(false);
}

bool CQuoteView::IsSelection() const {
    return Quote::IsSelection(m_table);
}

void CQuoteView::BuildColumns() {
    DeleteAllColumns();
    // Only the headings of this table are used. The old rows end here, so the addresses held by
    // the items must not be followed until BuildRows has run.
    m_table = BuildQuoteColumns(m_document.GetPriceFormat());
    int column = 0;
    for (const QuoteHeading& heading : m_table.headings)
        InsertColumn(column++, QString::fromStdString(heading.text), heading.column.align,
                     heading.column.width);
}

TreeListRow CQuoteView::Shown(QuoteRow& row) const {
    TreeListRow shown;
    shown.key = QString::fromStdString(row.key);
    for (const std::string& cell : row.cells)
        shown.cells << QString::fromStdString(cell);
    shown.icon = IconAt(m_icons, row.icon);
    if (row.checkable)
        shown.check = row.ticked ? Qt::Checked : Qt::Unchecked;
    // The address is that of the row in m_table, not of a copy; RowOf turns it back into a row
    // whose tick can be changed.
    shown.data = QVariant::fromValue(reinterpret_cast<quintptr>(&row));
    for (QuoteRow& child : row.children)
        shown.children.push_back(Shown(child));
    return shown;
}

void CQuoteView::IndexItems(QuoteRow& row, QStandardItem* item) {
    m_items[&row] = item;
    // Pairing goes by position, so the items must stand in the table's order. With 3 rows and 2
    // items the third row gets no entry, and ItemOf answers null for it.
    for (int i = 0; i < static_cast<int>(row.children.size()) && i < item->rowCount(); ++i)
        IndexItems(row.children[static_cast<std::size_t>(i)], item->child(i));
}

void CQuoteView::BuildRows() {
    // Dropped, not committed: a commit would lead through ApplyEdit and OnUpdate back into this
    // function.
    if (m_pEditor)
        m_pEditor->EndEditing(false);
    // Filling the items can raise itemChanged too; the flag keeps OnItemChanged from taking that
    // for a click on a box.
    m_bFilling = true;
    m_lastClicked = QPersistentModelIndex();
    m_table = BuildQuote(m_document.GetPriceFormat(), m_document.GetShoppingArea());
    std::vector<TreeListRow> rows;
    for (QuoteRow& row : m_table.rows)
        rows.push_back(Shown(row));
    MergeRows(rows, ROW_ROLE);
    m_items.clear();
    QStandardItem* top = GetItemModel()->invisibleRootItem();
    for (int i = 0; i < static_cast<int>(m_table.rows.size()) && i < top->rowCount(); ++i)
        IndexItems(m_table.rows[static_cast<std::size_t>(i)], top->child(i));
    expandAll();
    FitColumns();
    m_bFilling = false;
}

void CQuoteView::OnUpdate(long hint) {
    if (!(hint & HINT_MASK))
        return;
    setUpdatesEnabled(false);
    if ((hint & PRICE_COLUMN_HINTS) || GetColumnCount() == 0)
        BuildColumns();
    BuildRows();
    setUpdatesEnabled(true);
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
    // scrollTo may move the view sideways as well, so this step comes last.
    Scroll(TSLY::Presentation::TreeList::ScrollCode::Left);
}

QStandardItem* CQuoteView::ItemOf(const QuoteRow& row) const {
    const auto found = m_items.find(&row);
    return found == m_items.end() ? nullptr : found->second;
}

QuoteRow* CQuoteView::RowOf(const QModelIndex& index) const {
    // The address is read from the first column, so an index in another column is moved there
    // first.
    const QModelIndex first = index.sibling(index.row(), 0);
    return first.isValid() ? reinterpret_cast<QuoteRow*>(first.data(ROW_ROLE).value<quintptr>()) : nullptr;
}

void CQuoteView::OnItemChanged(QStandardItem* item) {
    if (m_bFilling || !item || item->column() != 0)
        return;
    QuoteRow* row = RowOf(item->index());
    if (!row || !row->checkable)
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    // itemChanged also reports changes of text or icon; an unchanged tick tells those apart.
    if (ticked == row->ticked)
        return;
    // A row's box sets its own rows the same way.
    SetTicked(*row, ticked);
    // A changed box below raises itemChanged and would enter this function again.
    m_bFilling = true;
    for (QuoteRow& child : row->children)
        if (QStandardItem* childItem = ItemOf(child); childItem && child.checkable)
            childItem->setCheckState(child.ticked ? Qt::Checked : Qt::Unchecked);
    m_bFilling = false;
}

bool CQuoteView::IsManualAdjustment() const {
    const auto* cart = m_document.GetShoppingArea();
    return cart && !cart->IsAutomaticAdjustment();
}

bool CQuoteView::EditPrice(const QModelIndex& index) {
    const QuoteRow* row = RowOf(index);
    // The price is typed in the third column from the right: with 8 columns that is index 8 - 3 =
    // 5.
    if (!row || row->kind != QuoteRowKind::Component || !m_table.padjLast || !IsManualAdjustment() ||
        index.column() != GetColumnCount() - 3)
        return false;
    if (m_pEditor)
        m_pEditor->EndEditing(true);
    m_pEditor = new TSLY::Presentation::Views::Controls::CEditControl(*this, index);
    return true;
}

void CQuoteView::ApplyEdit(const QPersistentModelIndex& cell, const std::string& text) {
    const QuoteRow* row = RowOf(cell);
    if (!row)
        return;
    GetItemModel()->setData(cell, QString::fromStdString(text));
    // The row is last used here, since OnUpdate replaces the table it lies in.
    ApplyAdjustedPrice(m_document, m_table, *row, text);
    selectionModel()->clearSelection();
    // The quote alone shows the new prices at once.
    OnUpdate(HINT_MASK);
}

void CQuoteView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        if (index.isValid())
            CTreeListView::mouseReleaseEvent(event);
        return;
    }
    // A row of the quote is no selection of the model.
    if (auto* configuration = m_document.GetConfiguration())
        configuration->SelectAfterChange(nullptr);
    m_document.InformComponentSelected(nullptr);
    const QuoteRow* row = RowOf(index);
    const QPersistentModelIndex rowIndex(index.sibling(index.row(), 0));
    if (row && row->kind == QuoteRowKind::Component && IsManualAdjustment()) {
        // m_lastClicked holds the index in column 0, so clicks on two different cells of a row
        // count as the same row; the second opens the editor if it hits the price cell.
        if (rowIndex == m_lastClicked && EditPrice(index))
            return;
        m_lastClicked = rowIndex;
    }
    CTreeListView::mouseReleaseEvent(event);
}

QMenu* CQuoteView::CreateContextMenu() {
    return BuildContextMenu(MENU_CART_VIEW, this, WithWhatIsThis(nullptr, m_pWhatIsThis));
}

void CQuoteView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CQuoteView::OnRefreshPrice() {
    RefreshPrices(m_document);
}

void CQuoteView::OnDeleteSelection() {
    DeleteTickedRows(m_document, m_table);
}

CQuoteFrame::CQuoteFrame(QWidget* parent, CBriselDoc& document)
    : QWidget(parent), m_pView(new CQuoteView(document, this)) {
    setObjectName(QStringLiteral("quoteFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
    m_registrator.Register(1, Services::Registration::CRegistrator::KIND_PANE, &m_pView->GetRegistrable());
    // The view filled itself on construction, so the bridge only has later changes to bring.
    auto* hints = new CViewHintBridge(document, this);
    connect(hints, &CViewHintBridge::Hint, m_pView, &CQuoteView::OnUpdate);
}

} // namespace TSLY::Presentation::Views::Windows

namespace TSLY::Presentation::Views::Controls {

CEditControl::CEditControl(TSLY::Presentation::Views::Windows::CQuoteView& view, const QModelIndex& cell)
    : QLineEdit(view.viewport()), m_view(view), m_cell(cell) {
    setObjectName(QStringLiteral("priceEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_strStart = cell.data().toString();
    setText(m_strStart);
    setFont(view.font());
    // Cell and editor share the viewport's coordinates. One pixel more on each side turns a 60 by
    // 18 cell into an editor of 62 by 20.
    setGeometry(view.visualRect(cell).adjusted(-1, -1, 1, 1));
    show();
    setFocus(Qt::MouseFocusReason);
    selectAll();
}

void CEditControl::EndEditing(bool commit) {
    if (m_bEnded)
        return;
    // Set before the rest because both ApplyEdit and hide() can lead back here: the rebuild calls
    // EndEditing(false), the lost focus EndEditing(true). The first call alone decides whether the
    // text is kept.
    m_bEnded = true;
    if (commit && m_cell.isValid()) {
        const std::string kept =
            TSLY::Presentation::Quote::EditedText(text().toStdString(), m_strStart.toStdString());
        m_view.ApplyEdit(m_cell, kept);
    }
    hide();
    close();
}

bool CEditControl::event(QEvent* event) {
    // Keys are caught here and not in keyPressEvent, because QWidget::event uses Tab to move the
    // focus before keyPressEvent would see it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            EndEditing(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            EndEditing(true);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CEditControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    EndEditing(true);
}

} // namespace TSLY::Presentation::Views::Controls
