/*
 * Lets the user search for parts and move them between a list of found parts and a list of ordered
 * ones. The Qt-free m_model holds both sets of rows, the price type and the total; each action
 * here changes m_model first and then resets the list that shows the result. ShowOrder is the
 * common last step for whatever touches the order, so list and total stay in step. The price combo
 * is built empty, so InitializePricesCombo has to run before a price type can be chosen.
 */
#include "views/database/FindAPartW.h"

#include "document/CBriselDoc.h"
#include "views/ColumnFit.h"
#include "views/database/PartRowsModel.h"
#include "views/database/PartSearchBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace TSLY::Presentation::Views::NetDialogs {

// Turns null when a parent deletes the dialog, so GetInstance then builds a new one with an empty
// model.
QPointer<FindAPartW> FindAPartW::m_pInstance;

namespace {

// The lists' least sizes and first column widths; part numbers and prices widen to their texts.
constexpr int LIST_WIDTH = 315;
constexpr int LIST_HEIGHT = 170;
constexpr int PART_NUMBER_WIDTH = 60;
constexpr int PRICE_WIDTH = 40;
constexpr int ITEMS_DESCRIPTION_WIDTH = 211;
constexpr int ORDER_DESCRIPTION_WIDTH = 216;

// Makes a tree view look like a flat table: no branch marks, whole rows selected, no editing. The
// model is set before the widths because the header has no sections to resize until then.
QTreeView* MakeList(QWidget* parent, PartRowsModel* model, int descriptionWidth) {
    auto* view = new QTreeView(parent);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Lets the view measure one row and use its height for all, which holds only while every row
    // is equally high.
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->setColumnWidth(0, PART_NUMBER_WIDTH);
    view->setColumnWidth(1, descriptionWidth);
    view->setColumnWidth(2, PRICE_WIDTH);
    view->setMinimumSize(LIST_WIDTH, LIST_HEIGHT);
    return view;
}

// Part numbers and prices whole beside a description of its own width; the list (and with it the
// window) widens to hold the three, and never narrows again while it is open.
void FitColumns(QTreeView* view, int descriptionWidth) {
    // Columns 0 and 2 are measured, column 1 is given. With a part number of 90, a description of
    // 211 and a price of 40 the columns take 341, already more than the least width of 315, so the
    // list widens to that plus its frame and scroll bar.
    const int partNumber = FittedWidth(*view, *view->header(), 0, PART_NUMBER_WIDTH);
    const int price = FittedWidth(*view, *view->header(), 2, PRICE_WIDTH);
    view->setColumnWidth(0, partNumber);
    view->setColumnWidth(1, descriptionWidth);
    view->setColumnWidth(2, price);
    const int width = WidthForColumns(*view, partNumber + descriptionWidth + price);
    // Including the present minimum keeps a list that once grew from narrowing after a search with
    // shorter texts.
    view->setMinimumWidth(std::max({LIST_WIDTH, view->minimumWidth(), width}));
}

// Gives -1 when nothing is selected. A current row alone is not enough: the focus can stay on a
// row whose selection was taken away, and that row must not be ordered or removed.
int SelectedRow(const QTreeView* view) {
    const QModelIndex current = view->selectionModel()->currentIndex();
    return current.isValid() && view->selectionModel()->isRowSelected(current.row(), {}) ? current.row() : -1;
}

} // namespace

FindAPartW* FindAPartW::GetInstance(QWidget* parent) {
    if (!m_pInstance)
        m_pInstance = new FindAPartW(parent);
    return m_pInstance;
}

// Ends the instance together with its search text and order; does nothing if there is none.
void FindAPartW::Destroy() {
    delete m_pInstance.data();
    m_pInstance = nullptr;
}

CBriselDoc* FindAPartW::GetBriselDoc() {
    return CBriselDoc::GetActiveDocument();
}

// Builds the widgets from top to bottom and connects the signals last, so no handler can run
// before the widgets it uses exist.
FindAPartW::FindAPartW(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindAPart"));
    setWindowTitle(QStringLiteral("Find a Part"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_pSearchBox = new PartSearchBox(m_model.Form(), this);
    layout->addWidget(m_pSearchBox);

    auto* prices = new QHBoxLayout;
    prices->addStretch(1);
    prices->addWidget(new QLabel(QStringLiteral("Price Type:"), this));
    m_pPrices = new QComboBox(this);
    m_pPrices->setMinimumWidth(110);
    prices->addWidget(m_pPrices);
    prices->addSpacing(30);
    prices->addWidget(new QLabel(QStringLiteral("Total:"), this));
    m_pTotalQty = new QLabel(QString::fromUtf8(CatalogDialogs::FindAPart::EMPTY_TOTAL), this);
    m_pTotalQty->setObjectName(QStringLiteral("total"));
    m_pTotalQty->setAutoFillBackground(true);
    m_pTotalQty->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    m_pTotalQty->setMinimumWidth(85);
    prices->addWidget(m_pTotalQty);
    layout->addLayout(prices);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available Options:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Ordered Items:"), this), 0, 2);
    // Each list model is tied to its set of rows once, here. Afterwards a change of the rows is
    // announced by Reset alone.
    m_pItems = new PartRowsModel(m_model.FoundRows(), this);
    m_pOrder = new PartRowsModel(m_model.OrderedRows(), this);
    m_pItemsView = MakeList(this, m_pItems, ITEMS_DESCRIPTION_WIDTH);
    m_pOrderView = MakeList(this, m_pOrder, ORDER_DESCRIPTION_WIDTH);
    FitColumns(m_pItemsView, ITEMS_DESCRIPTION_WIDTH);
    FitColumns(m_pOrderView, ORDER_DESCRIPTION_WIDTH);
    lists->addWidget(m_pItemsView, 1, 0);
    auto* arrows = new QVBoxLayout;
    m_pAdd = new QPushButton(QStringLiteral(">>"), this);
    m_pAdd->setObjectName(QStringLiteral("ADD_TO_ORDER_BUTTON"));
    m_pRemove = new QPushButton(QStringLiteral("<<"), this);
    m_pRemove->setObjectName(QStringLiteral("REMOVE_BUTTON"));
    // The focus stays with the found parts, so that ">>" always orders the selected one.
    m_pAdd->setFocusPolicy(Qt::NoFocus);
    arrows->addStretch(1);
    arrows->addWidget(m_pAdd);
    arrows->addWidget(m_pRemove);
    arrows->addStretch(1);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(m_pOrderView, 1, 2);
    layout->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("ADD_TO_QUOTE_BUTTON"));
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("CANCEL_BUTTON"));
    // Keeps Enter in the search field from pressing one of these buttons, as auto-default buttons
    // in a dialog would.
    for (QPushButton* button : {m_pAdd, m_pRemove, m_pOk, m_pCancel})
        button->setAutoDefault(false);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);

    connect(m_pSearchBox, &PartSearchBox::SearchRequested, this, &FindAPartW::OnSearch);
    connect(m_pItemsView, &QTreeView::doubleClicked, this, [this] { AddItemToOrder(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] {
        AddItemToOrder();
        // Puts the keyboard back on the found parts, so the user can move on to the next one after
        // a click.
        m_pItemsView->setFocus();
    });
    connect(m_pOrderView, &QTreeView::doubleClicked, this, [this] { RemoveItemFromOrder(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { RemoveItemFromOrder(); });
    // OK has nothing left to store: parts enter the order as they are picked, and accepting merely
    // leaves them there.
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &FindAPartW::reject);
    // The index is -1 when the combo has no selection, and the test turns that away before it is
    // used as a position. A new price type changes the prices in both lists and the total, so all
    // of them are shown anew.
    connect(m_pPrices, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_model.Prices().size())
            return;
        m_model.SetPriceType(m_model.Prices()[static_cast<std::size_t>(index)].type);
        m_pItems->Reset();
        FitColumns(m_pItemsView, ITEMS_DESCRIPTION_WIDTH);
        ShowOrder();
    });
}

// Empties the model before the views are reset, as they read from it. The search box and the price
// combo are left as they are.
void FindAPartW::CleanUp() {
    m_model.CleanUp();
    m_pItems->Reset();
    FitColumns(m_pItemsView, ITEMS_DESCRIPTION_WIDTH);
    ShowOrder();
}

void FindAPartW::InitializePricesCombo() {
    // The document goes in first, because the price types offered depend on it.
    m_model.SetDocument(GetBriselDoc());
    m_model.InitializePrices();
    // Clearing and filling the combo changes its index, and each change would run the price
    // handler on a half-filled list. The blocker lasts to the end of the method, so the handler
    // answers only later choices.
    const QSignalBlocker quiet(m_pPrices);
    m_pPrices->clear();
    for (const auto& price : m_model.Prices())
        m_pPrices->addItem(QString::fromStdString(price.description), price.type);
    // Without price types the combo stays empty at index -1.
    if (m_pPrices->count() > 0)
        m_pPrices->setCurrentIndex(0);
}

void FindAPartW::SetProgress(int percent) {
    m_pSearchBox->SetProgress(percent);
}

// Replaces the found parts only; the order and its total stay. The progress object lives just for
// this call.
void FindAPartW::OnSearch() {
    CSearchProgress progress;
    m_model.Search(&progress);
    m_pItems->Reset();
    FitColumns(m_pItemsView, ITEMS_DESCRIPTION_WIDTH);
    // Returns the bar to its start once the results are shown.
    SetProgress(0);
}

// Reached by a double click and by the ">>" button. With no row selected nothing happens, and when
// the model returns false the order is not redrawn.
void FindAPartW::AddItemToOrder() {
    const int row = SelectedRow(m_pItemsView);
    if (row < 0)
        return;
    if (m_model.AddToOrder(static_cast<std::size_t>(row)))
        ShowOrder();
}

// The counterpart for the order list, used by its double click and by "<<". The row number is
// taken from the order view, so it must match the model's ordered rows, which ShowOrder sees to
// after each change.
void FindAPartW::RemoveItemFromOrder() {
    const int row = SelectedRow(m_pOrderView);
    if (row < 0)
        return;
    if (m_model.RemoveFromOrder(static_cast<std::size_t>(row)))
        ShowOrder();
}

// To be called after any change to the ordered parts or the price type. The total's text comes
// ready from the model and is not added up here.
void FindAPartW::ShowOrder() {
    m_pOrder->Reset();
    FitColumns(m_pOrderView, ORDER_DESCRIPTION_WIDTH);
    m_pTotalQty->setText(QString::fromStdString(m_model.GetTotalText()));
}

// Undoes the picks in the model before the dialog closes. Escape comes this way too, as QDialog
// calls reject for it.
void FindAPartW::reject() {
    m_model.Cancel();
    QDialog::reject();
}

// The base class is left out on purpose: QDialog's own handler would call reject, and closing by
// the title bar would then drop the picked parts.
void FindAPartW::closeEvent(QCloseEvent* event) {
    event->accept();
    accept();
}

} // namespace TSLY::Presentation::Views::NetDialogs
