#pragma once
// The common part of the wizard's two windows: a modal dialog, the panel that fills it and how
// it opens.
#include "views/wizard/WizardQtWidgets.h"

#include <QDialog>

#include <functional>

namespace TSLY::Views::Wizard {

// A modal window whose closing by the title bar the owner may count as a cancel.
class WizardDialog : public QDialog {
public:
    std::function<void()> onClose;
    QSize size{800, 520};
    QSize sizeHint() const override;
    void reject() override;
};

class WizardDialogWindow : public QtWizardWidget {
public:
    void SetContentPanel(WizardWidget* panel) override;
    void SetWindowSize(int width, int height) override;
    void ShowModal() override;

protected:
    // The dialog is named for the window; the derived window lays it out and sets m_content.
    WizardDialogWindow(const TSLY::Wizard::WidgetSpec& spec, const char* name);

    WizardDialog* m_dialog;
    GridPanel* m_content = nullptr;
};

} // namespace TSLY::Views::Wizard
