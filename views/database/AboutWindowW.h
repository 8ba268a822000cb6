#pragma once
// The "About Tessaly" window: the program's picture, name, version, support address and advice,
// read from the settings once, when the window is first shown.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace TSLY::Presentation::Views::NetDialogs {

class AboutWindowW : public QDialog {
    Q_OBJECT
public:
    static AboutWindowW* GetInstance(QWidget* parent = nullptr);
    static void Destroy();

    QLabel* AppName() const { return m_pAppName; }
    QLabel* Version() const { return m_pVersion; }
    QLabel* Email() const { return m_pEmail; }
    QPlainTextEdit* AboutText() const { return m_pAboutTxt; }
    QLabel* Picture() const { return m_pPictureBox; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    explicit AboutWindowW(QWidget* parent);
    void Initialize();

    static QPointer<AboutWindowW> m_pInstance;
    QPlainTextEdit* m_pAboutTxt = nullptr;
    QLabel* m_pVersion = nullptr;
    QLabel* m_pEmail = nullptr;
    QLabel* m_pAppName = nullptr;
    QLabel* m_pPictureBox = nullptr;
    QPushButton* m_pOk = nullptr;
};

} // namespace TSLY::Presentation::Views::NetDialogs
