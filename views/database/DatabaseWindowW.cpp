/*
 * Shows the Qt-free DatabaseWindow as a dialog with a menu, a search box and an editable grid.
 * Search, restore, export and import all run through Busy, which closes an open edit, does the
 * step and then rebuilds the grid. The data is loaded on the first show and not in the
 * constructor. OK and Cancel each ask m_window first, and the dialog closes only when it agrees.
 */
#include "views/database/DatabaseWindowW.h"

#include "views/ColumnFit.h"
#include "views/database/DatabaseGridModel.h"
#include "views/database/PartSearchBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace TSLY::Presentation::Views::NetDialogs {

// Becomes null by itself if the parent deletes the dialog, so GetInstance can tell that a new one
// is needed.
QPointer<DatabaseWindowW> DatabaseWindowW::m_pInstance;

namespace {
// The grid's least size.
constexpr int GRID_WIDTH = 675;
constexpr int GRID_HEIGHT = 300;
} // namespace

DatabaseWindowW* DatabaseWindowW::GetInstance(QWidget* parent) {
    if (!m_pInstance)
        m_pInstance = new DatabaseWindowW(parent);
    return m_pInstance;
}

void DatabaseWindowW::Destroy() {
    delete m_pInstance.data();
    m_pInstance = nullptr;
}

// m_window is built before the widgets in the body and is handed this object at once, so it must
// not report progress until the search box exists.
DatabaseWindowW::DatabaseWindowW(QWidget* parent) : QDialog(parent), m_window(this) {
    setObjectName(QStringLiteral("DatabaseWindow"));
    setWindowTitle(QString::fromUtf8(CatalogDialogs::DatabaseWindow::CAPTION));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    m_pExport = file->addAction(QStringLiteral("Export"));
    m_pExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_pImport = file->addAction(QStringLiteral("Import"));
    m_pImport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    layout->setMenuBar(menus);

    m_pSearchBox = new PartSearchBox(m_window.Form(), this);
    layout->addWidget(m_pSearchBox);

    auto* caption = new QLabel(QStringLiteral("Master prices"), this);
    caption->setObjectName(QStringLiteral("gridCaption"));
    layout->addWidget(caption);
    m_pDataGrid = new QTableView(this);
    m_pModel = new DatabaseGridModel(m_window, this);
    m_pDataGrid->setModel(m_pModel);
    m_pDataGrid->setAlternatingRowColors(true);
    m_pDataGrid->setStyleSheet(QStringLiteral("QTableView { background: white; alternate-background-color: "
                                              "#eeeeee; }"));
    m_pDataGrid->verticalHeader()->setDefaultSectionSize(m_pDataGrid->fontMetrics().height() + 6);
    m_pDataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pDataGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    m_pDataGrid->setMinimumSize(GRID_WIDTH, GRID_HEIGHT);
    layout->addWidget(m_pDataGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pRestore = new QPushButton(QStringLiteral("Restore Defaults Values"), this);
    m_pRestore->setObjectName(QStringLiteral("restoreDefaults"));
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("ADD_TO_QUOTE_BUTTON"));
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("CANCEL_BUTTON"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter typed in the search
    // field would then press one of them.
    for (QPushButton* button : {m_pRestore, m_pOk, m_pCancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Gives the grid columns and widths before anything is loaded; OnLoad does it again once the
    // window has its data.
    ShowColumns();

    connect(m_pSearchBox, &PartSearchBox::SearchRequested, this, &DatabaseWindowW::OnSearch);
    connect(m_pOk, &QPushButton::clicked, this, &DatabaseWindowW::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &DatabaseWindowW::reject);
    connect(m_pRestore, &QPushButton::clicked, this,
            [this] { Busy([this] { m_window.RestoreDefaults(); }); });
    connect(m_pExport, &QAction::triggered, this, [this] { Busy([this] { m_window.Export(); }); });
    connect(m_pImport, &QAction::triggered, this, [this] { Busy([this] { m_window.Import(); }); });
}

// Clearing the current cell makes the grid commit an editor that is still open, so the step
// already works with that text. The model is reset only after the step, since the step may replace
// the rows, and the columns are fitted last because they measure the new texts.
template <typename Step> void DatabaseWindowW::Busy(Step step) {
    m_pDataGrid->setCurrentIndex({});
    // Override cursors form a stack, so each one set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    step();
    QApplication::restoreOverrideCursor();
    m_pModel->Reset();
    FitColumns();
}

// Loads before the base class handles the event, so the dialog first appears filled. Later
// showings of the same instance keep what it holds.
void DatabaseWindowW::showEvent(QShowEvent* event) {
    if (!m_bLoaded)
        OnLoad();
    QDialog::showEvent(event);
}

void DatabaseWindowW::OnLoad() {
    // Set before loading, so that a show event arriving during the load does not start a second
    // one.
    m_bLoaded = true;
    m_window.Load();
    // Run again after Load, as the columns may differ from those the constructor saw.
    ShowColumns();
    m_pSearchBox->ShowForm();
    m_pSearchBox->SearchField()->setFocus();
}

void DatabaseWindowW::ShowColumns() {
    m_pModel->Reset();
    FitColumns();
}

void DatabaseWindowW::FitColumns() {
    // Headings, part numbers and prices whole; the description keeps its share. The grid (and
    // with it the window) widens to hold them all, and never narrows again while it is open.
    const auto& columns = m_window.Columns();
    // The row numbers take room beside the columns, but only while they are shown.
    int total = m_pDataGrid->verticalHeader()->isVisible() ? m_pDataGrid->verticalHeader()->width() : 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        // The description keeps its set width because fitting it to its longest text could stretch
        // the window without limit; the set width is the lower bound for the others.
        const int width =
            columns[i].name == "desc"
                ? columns[i].width
                : FittedWidth(*m_pDataGrid, *m_pDataGrid->horizontalHeader(), column, columns[i].width);
        m_pDataGrid->setColumnWidth(column, width);
        total += width;
    }
    // The present minimum takes part in the maximum, which is what stops the grid from shrinking.
    // If the columns need 718, the minimum goes from 675 to 718, and a later search needing 700
    // leaves it at 718.
    m_pDataGrid->setMinimumWidth(
        std::max({GRID_WIDTH, m_pDataGrid->minimumWidth(), WidthForColumns(*m_pDataGrid, total)}));
}

void DatabaseWindowW::OnSearch() {
    Busy([this] { m_window.Search(); });
}

// Called through ISearchProgress while a search runs, and passed on to the bar in the search box.
void DatabaseWindowW::SetProgress(int percent) {
    m_pSearchBox->SetProgress(percent);
}

void DatabaseWindowW::OnOk() {
    // An edit still open in the grid counts as typed.
    m_pDataGrid->setCurrentIndex({});
    // Kept so that the caption comes back also when Ok returns false and the dialog stays open.
    const QString title = windowTitle();
    if (m_window.IsChanged())
        setWindowTitle(QStringLiteral("Commit changes ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_window.Ok();
    QApplication::restoreOverrideCursor();
    setWindowTitle(title);
    if (done)
        accept();
}

// The Cancel button, Escape and the title bar's close all arrive here, since QDialog turns a close
// into reject. When Cancel returns false the base class is not called and the window stays open.
void DatabaseWindowW::reject() {
    // Commits an open edit first, so that Cancel takes it into account as well.
    m_pDataGrid->setCurrentIndex({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_window.Cancel();
    QApplication::restoreOverrideCursor();
    if (done)
        QDialog::reject();
}

} // namespace TSLY::Presentation::Views::NetDialogs
