#pragma once
// The form-factor step: one list of the form factors the chosen model comes in.
#include "views/wizard/WizardChoiceBox.h"
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

class CTOSelectorPanel : public QtWizardWidget {
public:
    explicit CTOSelectorPanel(const TSLY::Wizard::WidgetSpec& spec);
    void LoadWidget() override;

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    ChoiceBox m_formFactor;
};

} // namespace TSLY::Views::Wizard
