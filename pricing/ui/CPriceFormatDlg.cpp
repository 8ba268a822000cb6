/*
 * Lets the user tick which of the currently visible price columns are shown, and turns the ticks
 * into a price format mask. The caller sets the format first, the tree is filled from it once, and
 * accept rebuilds the mask from the ticks. Tree items and m_types run in parallel, so the item at
 * index i stands for the type bit at index i.
 */
#include "pricing/ui/CPriceFormatDlg.h"

#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "pricing/CSecurityCtr.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Dialogs {

CPriceFormatDlg::CPriceFormatDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("priceFormat"));
    setWindowTitle(QStringLiteral("Price Format Columns"));
    auto* layout = new QVBoxLayout(this);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    layout->addWidget(m_pTree);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPriceFormatDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::vector<CPriceFormatDlg::Column> CPriceFormatDlg::VisibleColumns() {
    std::vector<Column> columns;
    const auto* list = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceColumns();
    if (!list)
        return columns;
    for (const auto* row : *list)
        if (row)
            columns.emplace_back(
                row->GetValue("desc"),
                TSLY::Services::Database::CDatabase::IdentifyPriceType(row->GetValue("type")));
    return columns;
}

// Uses m_nPriceFormat as it is at this moment, so SetPriceFormat has to come first. With format 5
// and columns of types 1, 2 and 4, the first and third are ticked.
void CPriceFormatDlg::Fill(const std::vector<Column>& columns) {
    m_pTree->clear();
    m_types.clear();
    for (const auto& [description, type] : columns) {
        auto* item = new QTreeWidgetItem(m_pTree, QStringList(QString::fromStdString(description)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, (m_nPriceFormat & type) ? Qt::Checked : Qt::Unchecked);
        m_types.push_back(type);
    }
    m_bFilled = true;
}

void CPriceFormatDlg::showEvent(QShowEvent* event) {
    // Filled only once, so that showing the dialog again, or a Fill made by the caller, keeps its
    // ticks.
    if (!m_bFilled)
        Fill(VisibleColumns());
    QDialog::showEvent(event);
}

void CPriceFormatDlg::accept() {
    // Accepting a dialog that was not shown would otherwise read an empty tree and set the format
    // to 0.
    if (!m_bFilled)
        Fill(VisibleColumns());
    // Starts from 0, so bits without a column in the tree drop out: format 17 with only type 1
    // listed and ticked becomes 1.
    int format = 0;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        if (m_pTree->topLevelItem(i)->checkState(0) == Qt::Checked)
            format |= m_types[static_cast<size_t>(i)];
    m_nPriceFormat = format;
    QDialog::accept();
}

} // namespace TSLY::Presentation::Views::Dialogs
