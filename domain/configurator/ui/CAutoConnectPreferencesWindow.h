#pragma once
// The "Auto Connect Preferences" window over the options model: one control per check box or
// radio button of the model, redrawn from the model after every click.
#include "domain/configurator/CAutoConnectPreferencesDlg.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace TSLY::Presentation::Views::Dialogs {

class CAutoConnectPreferencesWindow : public QDialog {
public:
    using Model = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;

    CAutoConnectPreferencesWindow(Model& model, QWidget* parent = nullptr);

    // The button of a control, for tests.
    QAbstractButton* Button(Model::Control control) const;
    QPushButton* OkButton() const { return m_pOk; }
    // Says why OK is disabled; hidden while it is enabled.
    QLabel* OkReason() const { return m_pOkReason; }

    // Makes every showing of the model go through this window.
    static void Install(QWidget* parent);

private:
    void Refresh();

    Model& m_model;
    std::map<Model::Control, QAbstractButton*> m_buttons;
    QPushButton* m_pOk = nullptr;
    QLabel* m_pOkReason = nullptr;
};

} // namespace TSLY::Presentation::Views::Dialogs
