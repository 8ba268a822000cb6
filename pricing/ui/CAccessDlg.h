#pragma once
// The "User Access" dialog: a password raises the access level, "Basic Access" lowers it to 0.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace TSLY::Presentation::Views::Dialogs {

class CAccessDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int MAX_PASSWORD = 20;

    explicit CAccessDlg(QWidget* parent = nullptr);
    void ShowBasicAccess(bool show);
    bool IsBasicAccess() const { return m_bBasicAccess; }
    std::string GetPassword() const;
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QPushButton* BasicAccessButton() const { return m_pBasicAccess; }

    // The access command: runs the dialog until a password is accepted, basic access is chosen or
    // the user cancels, and tells the user the outcome.
    static void RunAccessCommand(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bBasicAccess = false;
    bool m_bShowBasicAccess = true;
    QPushButton* m_pBasicAccess;
    QLineEdit* m_pPassword;
};

} // namespace TSLY::Presentation::Views::Dialogs
