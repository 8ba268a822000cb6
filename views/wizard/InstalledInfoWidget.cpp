/*
 * Shows a horizontal strip with a title and a column of two boxed labels per line of data. An
 * update event rebuilds the strip from scratch through Rebuild.
 */
#include "views/wizard/InstalledInfoWidget.h"

#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

InstalledInfoWidget::InstalledInfoWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_strip = new QWidget;
    m_strip->setObjectName("InstalledInfo");
    m_layout = new QHBoxLayout(m_strip);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // An empty list still gives the title, so the strip isn't blank before the first update.
    Rebuild({});
    RegisterHandler(E::UPDATE_INSTALLED_INFO, [this](IMVCComponent*, MVCArgs& args) {
        if (auto data = SectionOf(args, D::SECTION_DATA_INSTALLED_INFO))
            Rebuild(data->GetInstalledInfoCollection());
    });
    SetWidget(m_strip);
}

void InstalledInfoWidget::Rebuild(const std::vector<InstalledData>& lines) {
    // takeAt leaves both the item and its widget to the caller, so both are deleted here; a cell
    // takes its labels with it. The stretch at the end has no widget, and deleting null does
    // nothing.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* title = new QLabel(Q(m_spec.title), m_strip);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(12);
    title->setFont(font);
    title->setFrameShape(QFrame::Box);
    title->setAlignment(Qt::AlignCenter);
    // The font is set by now, so the size hint fits the bold text; a hint of 90 gives a minimum
    // width of 114.
    title->setMinimumWidth(title->sizeHint().width() + 24);
    m_layout->addWidget(title);
    for (const InstalledData& line : lines) {
        auto* cell = new QWidget(m_strip);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const std::string& text : {line.GetTitle(), line.GetData()}) {
            auto* label = new QLabel(Q(text), cell);
            label->setFrameShape(QFrame::Box);
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(label->sizeHint().width() + 16);
            column->addWidget(label);
        }
        m_layout->addWidget(cell);
    }
    // Takes up the spare width, so the cells stay together beside the title.
    m_layout->addStretch(1);
}

} // namespace TSLY::Views::Wizard
