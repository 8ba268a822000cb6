#pragma once
// The model-selection panel: price type, brand, family and model lists, each filling the next.
#include "views/wizard/WizardChoiceBox.h"
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

class CatalogPanel : public QtWizardWidget {
public:
    explicit CatalogPanel(const TSLY::Wizard::WidgetSpec& spec);
    void LoadWidget() override;

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    ChoiceBox m_price, m_brand, m_family, m_model;
};

} // namespace TSLY::Views::Wizard
