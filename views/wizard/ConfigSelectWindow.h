#pragma once
// The window of the model-selection and form-factor steps: the chosen panel with Configure and
// Cancel under it.
#include "views/wizard/WizardDialogWindow.h"

namespace TSLY::Views::Wizard {

class ConfigSelectWindow : public WizardDialogWindow {
public:
    explicit ConfigSelectWindow(const TSLY::Wizard::WidgetSpec& spec);
};

} // namespace TSLY::Views::Wizard
