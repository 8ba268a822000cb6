/*
 * Shows the overview rows computed by the presentation layer in a sortable list, hosted in a frame
 * registered as a pane. Each hint the bridge relays runs Refill, which builds the whole row set
 * anew from the configuration shown at that moment and swaps it in. Sorting is separate: a header
 * click takes the column's next direction and hands the list to a sorter.
 */
#include "views/CCableConnectionsView.h"
#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "presentation/ConnectionOverview.h"
#include "views/CViewHintBridge.h"

#include <QHeaderView>
#include <QPixmap>

namespace TSLY::Presentation::Views::Windows {

using namespace TSLY::Presentation::Overview;

namespace {
constexpr int SOLUTION_GROUP = 2;
} // namespace

CCableConnectionsListView::CCableConnectionsListView(QWidget* parent, CBriselDoc& document,
                                                     ConfigurationSource configuration)
    : CListViewEx(parent), m_document(document), m_configuration(std::move(configuration)),
      m_pHints(new CViewHintBridge(document, this)) {
    setObjectName(QStringLiteral("connectionOverview"));
    std::vector<CListRowsModel::Column> columns;
    columns.reserve(kOverviewColumns.size());
    for (const auto& column : kOverviewColumns)
        columns.push_back({QString::fromUtf8(column.title), column.width});
    SetColumns(std::move(columns));
    GetRows()->SetIconStrip(LoadIconStripPixmap(m_document));
    connect(header(), &QHeaderView::sectionClicked, this, &CCableConnectionsListView::SortByColumn);
    // Every hint may change a connection.
    connect(m_pHints, &CViewHintBridge::Hint, this, &CCableConnectionsListView::Refill);
    Refill();
}

void CCableConnectionsListView::Refill() {
    // Painting stays off while the rows are swapped. An early return added below must turn it on
    // again, or the list stays frozen.
    setUpdatesEnabled(false);
    std::vector<CListRowsModel::Row> rows;
    // Without a configuration the row set stays empty, and setting it still clears what the list
    // showed before.
    if (const auto* configuration = ShownConfiguration(m_configuration, m_document)) {
        const OverviewRows list = RefillOverview(*configuration);
        // Each text converted once; the rows share it.
        std::vector<QString> texts;
        texts.reserve(list.texts.size());
        for (const auto& text : list.texts)
            texts.push_back(QString::fromStdString(text));
        rows.reserve(list.rows.size());
        for (const auto& row : list.rows) {
            CListRowsModel::Row shown;
            // A row's texts are positions in the shared list: with texts "A" and "B", a row
            // holding 1, 0 shows "B", then "A". Positions are not checked here, so each must lie
            // below the size of that list.
            for (const std::uint32_t text : row.texts)
                shown.texts.push_back(texts[text]);
            shown.icon = row.icon;
            shown.data = row.component;
            rows.push_back(std::move(shown));
        }
    }
    GetRows()->SetRows(std::move(rows));
    setUpdatesEnabled(true);
    viewport()->update();
}

void CCableConnectionsListView::SortByColumn(int column) {
    CListCtrlSorter sorter(*this, column);
    sorter.Sort(SharedOverviewDirections().Next(column), 2);
}

CCableConnectionChildFrame::CCableConnectionChildFrame(QWidget* parent, CBriselDoc& document,
                                                       ConfigurationSource configuration)
    : QMainWindow(parent) {
    // QMainWindow makes itself a top-level window even with a parent; this flag turns it back into
    // an embedded child.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("cableConnectionFrame"));
    m_pList = new CCableConnectionsListView(this, document, std::move(configuration));
    setCentralWidget(m_pList);
    m_registrator.Register(SOLUTION_GROUP, Services::Registration::CRegistrator::KIND_PANE,
                           &m_pList->GetRegistable());
}

} // namespace TSLY::Presentation::Views::Windows
