#pragma once
// The model family's description beside the selection: title, text, picture and the links to
// its web pages.
#include "views/wizard/WizardQtWidgets.h"

class QLabel;

namespace TSLY::Views::Wizard {

class ComponentInfoPanel : public QtWizardWidget {
public:
    explicit ComponentInfoPanel(const TSLY::Wizard::WidgetSpec& spec);

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QLabel *m_picture, *m_title, *m_text, *m_links;
};

} // namespace TSLY::Views::Wizard
