#pragma once
// The modeless "Building..." note with the text its owner writes on it, under the wait cursor.
#include "platform/BusyNotice.h"
#include "platform/BusyWindow.h"

#include <QDialog>

class QLabel;

namespace TSLY::Presentation::Shell {

// It serves both the document's notice and the cabling engine's busy window.
class CBuildingDlg : public QDialog, public TSLY::Platform::IBusyNotice, public TSLY::Platform::IBusyWindow {
    Q_OBJECT
public:
    explicit CBuildingDlg(QWidget* parent = nullptr);
    void Show(const std::string& caption, const std::string& text) override;
    void Open(const std::string& title, const std::string& text) override { Show(title, text); }
    void Close() override;
    QString GetText() const;

private:
    QLabel* m_pText;
    int m_nDepth = 0;
};

} // namespace TSLY::Presentation::Shell
