#pragma once
// The "Validation Report" window: the messages of a validation, by their style words, in a
// read-only rich-text pane below a row of four buttons. It keeps its own copy of the report.
#include "domain/rules/CValidator.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTextEdit;

namespace TSLY::Presentation::Views::Dialogs {

class CValidationReportDlg : public QDialog {
public:
    explicit CValidationReportDlg(QWidget* parent = nullptr);

    // Shows the report; the window keeps a copy, so the caller's messages may go at once.
    void ShowMessages(const Domain::Configurator::CValidator::Report& report);
    const Domain::Configurator::CValidator::Report& GetReport() const { return m_report; }

    // What "Refresh" and "Go and make connections..." do; the window closes before the second.
    void SetRefreshAction(std::function<void()> action) { m_onRefresh = std::move(action); }
    void SetConnectionsAction(std::function<void()> action) { m_onConnections = std::move(action); }

    QTextEdit* Pane() const { return m_pPane; }
    QPushButton* CloseButton() const { return m_pClose; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    QPushButton* BuildButton() const { return m_pBuild; }
    QPushButton* ConnectionsButton() const { return m_pConnections; }

    // Makes this window show every configuration's report (one window for the process).
    static void Install();
    static void Uninstall();
    static CValidationReportDlg* Instance();

private:
    void FillMessages();

    Domain::Configurator::CValidator::Report m_report;
    QTextEdit* m_pPane = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QPushButton* m_pBuild = nullptr;
    QPushButton* m_pConnections = nullptr;
    std::function<void()> m_onRefresh;
    std::function<void()> m_onConnections;
};

} // namespace TSLY::Presentation::Views::Dialogs
