#include "platform/ui/QtProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace TSLY::Platform {

QtProgressWindow::QtProgressWindow(QWidget* owner) : m_pOwner(owner) {}

QtProgressWindow::~QtProgressWindow() = default;

void QtProgressWindow::Open(const std::string& caption) {
    m_pDialog = std::make_unique<QProgressDialog>(m_pOwner);
    m_pDialog->setWindowTitle(QString::fromStdString(caption));
    m_pDialog->setCancelButton(nullptr);
    m_pDialog->setWindowModality(Qt::ApplicationModal);
    m_pDialog->setMinimumDuration(0);
    m_pDialog->setAutoClose(false);
    m_pDialog->setAutoReset(false);
    m_pDialog->setRange(0, 0);
    m_pDialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::SetRange(int lower, int upper, int steps) {
    if (!m_pDialog || steps <= 0)
        return;
    m_pDialog->setRange(lower, std::max(lower, upper));
    m_pDialog->setValue(lower);
    m_nStepSize = std::max(1, upper / steps);
}

void QtProgressWindow::Step() {
    if (!m_pDialog)
        return;
    m_pDialog->setValue(std::min(m_pDialog->maximum(), m_pDialog->value() + m_nStepSize));
    // The load runs on this thread: let the bar repaint, but take no clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::Close() {
    m_pDialog.reset();
}

} // namespace TSLY::Platform
