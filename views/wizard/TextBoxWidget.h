#pragma once
// The additional information of a section: its messages, styled by kind.
#include "views/wizard/WizardQtWidgets.h"

#include <vector>

class CMessages;
class QTextEdit;

namespace TSLY::Views::Wizard {

class TextBoxWidget : public QtWizardWidget {
public:
    explicit TextBoxWidget(const TSLY::Wizard::WidgetSpec& spec);

private:
    void SetMessages(const std::vector<CMessages>& messages);
    QTextEdit* m_text;
};

} // namespace TSLY::Views::Wizard
