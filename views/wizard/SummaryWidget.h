#pragma once
// The summary page: the configuration's name and its parts with quantities, prices and totals.
#include "views/wizard/WizardQtWidgets.h"

class QLineEdit;
class QTreeWidget;

namespace TSLY::Presentation {
struct SummaryTable;
}

namespace TSLY::Views::Wizard {

class SummaryWidget : public QtWizardWidget {
public:
    explicit SummaryWidget(const TSLY::Wizard::WidgetSpec& spec);

private:
    void Show(const Presentation::SummaryTable& table);
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QLineEdit* m_name;
    QTreeWidget* m_list;
};

} // namespace TSLY::Views::Wizard
