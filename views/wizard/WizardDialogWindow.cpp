/*
 * Runs a wizard window as a modal dialog whose size hint is the size set beforehand. ShowModal
 * loads the widgets before the dialog opens, and a close through reject runs onClose, if set,
 * before Qt ends the dialog.
 */
#include "views/wizard/WizardDialogWindow.h"

#include "views/DialogRunner.h"

namespace TSLY::Views::Wizard {

QSize WizardDialog::sizeHint() const {
    return size;
}

void WizardDialog::reject() {
    if (onClose)
        onClose();
    QDialog::reject();
}

WizardDialogWindow::WizardDialogWindow(const TSLY::Wizard::WidgetSpec& spec, const char* name)
    : QtWizardWidget(spec), m_dialog(new WizardDialog) {
    m_dialog->setObjectName(name);
    m_dialog->setWindowTitle("Configuration Wizard");
    SetWidget(m_dialog);
}

void WizardDialogWindow::SetContentPanel(WizardWidget* panel) {
    auto* item = dynamic_cast<QtWizardWidget*>(panel);
    if (!item)
        return;
    m_children.push_back(item);
    // m_content starts null, so the derived window must have set it before a panel is added.
    m_content->Place(item->GetWidget(), 1, 1, 1, 1, true);
}

void WizardDialogWindow::SetWindowSize(int width, int height) {
    m_dialog->size = QSize(width, height);
}

void WizardDialogWindow::ShowModal() {
    LoadAll();
    TSLY::Presentation::Views::Dialogs::RunModal(*m_dialog);
    // Closed in every case before its widgets are taken apart.
    m_dialog->hide();
}

} // namespace TSLY::Views::Wizard
