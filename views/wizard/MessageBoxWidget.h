#pragma once
// Shows the validation messages of a section to the user ("Validation Error").
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

class MessageBoxWidget : public QtWizardWidget {
public:
    explicit MessageBoxWidget(const TSLY::Wizard::WidgetSpec& spec);
};

} // namespace TSLY::Views::Wizard
