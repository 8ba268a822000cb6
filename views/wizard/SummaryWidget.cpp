/*
 * Shows the configuration's parts as a table with a totals row, below a name the user can edit. An
 * update event brings the section's parts and price type, which BuildSummary turns into a table,
 * and Show then rebuilds the list from it. The name travels both ways: a finished edit is raised
 * as an event, and an incoming name event fills the field.
 */
#include "views/wizard/SummaryWidget.h"

#include "presentation/WizardSummary.h"
#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeWidget>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

SummaryWidget::SummaryWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new GridPanel(10, 12);
    m_panel->setObjectName("SummaryW");
    auto* title = BoldLabel("System Configuration:", m_panel);
    QFont font = title->font();
    font.setPointSize(12);
    title->setFont(font);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name = new QLineEdit("Config1", m_panel);
    m_name->setObjectName("ConfigName");
    m_list = new QTreeWidget(m_panel);
    m_list->setObjectName("Summary");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"Part Number", "Description", "Quantity", "Price"});
    m_list->setColumnWidth(0, 80);
    m_list->setColumnWidth(1, 450);
    m_list->setColumnWidth(2, 100);
    m_list->setColumnWidth(3, 100);
    // Part numbers, quantities and prices show whole; the description takes what is left.
    for (int column : {0, 2, 3})
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A tree view stretches its last column by default, which would widen the price column beyond
    // its contents.
    m_list->header()->setStretchLastSection(false);
    m_list->headerItem()->setTextAlignment(2, Qt::AlignRight);
    m_list->headerItem()->setTextAlignment(3, Qt::AlignRight);
    m_panel->Place(title, 1, 1, 3, 1);
    m_panel->Place(m_name, 1, 4, 2, 1);
    m_panel->Place(m_list, 2, 1, 10, 10);
    // editingFinished comes on Enter or loss of focus, not on each keystroke. setText does not
    // emit it, so a name set by the handler below is not raised again.
    QObject::connect(m_name, &QLineEdit::editingFinished, m_panel, [this] {
        Raise(E::CONFIG_NAME_CHANGED, D::PROPERTY_STRING, m_name->text().toStdString());
    });
    RegisterHandler(E::UPDATE_SUMMARY, [this](IMVCComponent*, MVCArgs& args) {
        if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
            Show(Presentation::BuildSummary(data->GetParts(), data->GetPriceType()));
    });
    RegisterHandler(E::UPDATE_CONFIG_NAME, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* name = args.Get<std::string>(); name && args.GetDataType() == D::PROPERTY_STRING)
            m_name->setText(Q(*name));
    });
    SetWidget(m_panel);
}

void SummaryWidget::Show(const Presentation::SummaryTable& table) {
    QLocale locale;
    // With a decimal point as separator, 1234.5 shows as 1234.50, not 1,234.50.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    auto amount = [&](double value) { return locale.toString(value, 'f', 2); };
    m_list->clear();
    auto add = [&](const QStringList& texts) {
        // Passing the list as parent appends the item and hands over ownership, so clear() deletes
        // the rows of the previous table.
        auto* item = new QTreeWidgetItem(m_list, texts);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    };
    for (const Presentation::SummaryRow& row : table.rows)
        add({Q(row.partNumber), Q(row.description), QString::number(row.quantity), amount(row.total)});
    // The rule and the totals are ordinary rows, added even when the table has no parts.
    add({"", "", "     ==========", "     ============="});
    add({"", "", QString("Total:     %1").arg(table.quantity),
         QString("Total:   %1").arg(amount(table.total))});
}

} // namespace TSLY::Views::Wizard
