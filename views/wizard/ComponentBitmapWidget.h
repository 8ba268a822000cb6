#pragma once
// The front or rear picture of the server on a page, without selection.
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

class PictureView;

class ComponentBitmapWidget : public QtWizardWidget {
public:
    explicit ComponentBitmapWidget(const TSLY::Wizard::WidgetSpec& spec);

private:
    PictureView* m_view;
};

} // namespace TSLY::Views::Wizard
