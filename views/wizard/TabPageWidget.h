#pragma once
// One page of a tab control; its caption is its name. A page may hold a nested tab control.
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

class TabControlWidget;

class TabPageWidget : public QtWizardWidget {
public:
    explicit TabPageWidget(const TSLY::Wizard::WidgetSpec& spec);
    void SetContainedControl(WizardWidget* control) override;
    TabControlWidget* Nested() const { return m_nested; }
    // Raised each time the page becomes visible: its lists are refreshed.
    void Shown();

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    TabControlWidget* m_nested = nullptr;
};

} // namespace TSLY::Views::Wizard
