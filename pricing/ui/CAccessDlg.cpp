/*
 * Asks for a password and changes the access level held by the CSecurityCtr singleton.
 * RunAccessCommand drives it: one dialog object is run again and again until the access level is
 * settled or the user cancels. OK and the basic access button both end the dialog as Accepted, so
 * m_bBasicAccess is what tells them apart afterwards.
 */
#include "pricing/ui/CAccessDlg.h"

#include "foundation/CMessageList.h"
#include "pricing/CSecurityCtr.h"
#include "views/DialogRunner.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace TSLY::Presentation::Views::Dialogs {

CAccessDlg::CAccessDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("userAccess"));
    setWindowTitle(QStringLiteral("User Access"));
    auto* grid = new QGridLayout(this);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setMaxLength(MAX_PASSWORD);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), this), 0, 0);
    grid->addWidget(m_pPassword, 0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pBasicAccess = buttons->addButton(QStringLiteral("Basic Access"), QDialogButtonBox::ActionRole);
    grid->addWidget(buttons, 1, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The flag is set before accept(), because RunAccessCommand reads it as soon as the modal run
    // returns.
    connect(m_pBasicAccess, &QPushButton::clicked, this, [this] {
        m_bBasicAccess = true;
        accept();
    });
}

void CAccessDlg::ShowBasicAccess(bool show) {
    m_bShowBasicAccess = show;
    m_pBasicAccess->setVisible(show);
}

std::string CAccessDlg::GetPassword() const {
    return m_pPassword->text().toStdString();
}

// Runs again for each retry, so after a wrong password the focus is back in the password edit.
void CAccessDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_pBasicAccess->setVisible(m_bShowBasicAccess);
    m_pPassword->setFocus();
}

void CAccessDlg::RunAccessCommand(QWidget* parent) {
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    CAccessDlg dialog(parent);
    // At level 0 the button would only ask for the level already in force.
    if (security->GetUserLevel() == 0)
        dialog.ShowBasicAccess(false);
    for (;;) {
        if (TSLY::Presentation::Views::Dialogs::RunModal(dialog) != QDialog::Accepted)
            return;
        // Tested before the password, so text left in the edit does not matter when basic access
        // was chosen.
        if (dialog.IsBasicAccess()) {
            security->SetAccessLevel(0);
            CMessageList::GetInstance()->DisplayInfoMessageKey("INF_MSG_BASIC_ACCESS_GRANTED");
            return;
        }
        if (security->ValidatePwd(dialog.GetPassword())) {
            CMessageList::GetInstance()->DisplayInfoMessageKey("INF_MSG_ACCESS_GRANTED");
            return;
        }
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_PWD_INCORRECT");
    }
}

} // namespace TSLY::Presentation::Views::Dialogs
