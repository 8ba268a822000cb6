#include "platform/ui/QtProgressWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace TSLY::Platform {

QtProgressWindow::QtProgressWindow(QWidget* owner, PlaceSource place)
    : m_pOwner(owner), m_place(std::move(place)) {}

QtProgressWindow::~QtProgressWindow() {
    Close();
}

QWidget* QtProgressWindow::Window() const {
    return m_pWindow.data();
}

QProgressBar* QtProgressWindow::Bar() const {
    return m_pBar.data();
}

void QtProgressWindow::Open(const std::string& caption) {
    Close();
    // Taken now: what it was taken from may not outlive the load.
    const QRect place = m_place ? m_place() : QRect();
    QWidget* owner = m_pOwner.data();
    // A caption bar only: no system menu, no close, minimise or maximise box, no sizing border.
    m_pWindow = new QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::MSWindowsFixedSizeDialogHint);
    m_pWindow->setObjectName(QStringLiteral("progressWindow"));
    m_pWindow->setWindowTitle(QString::fromStdString(caption));
    m_pWindow->setCursor(Qt::WaitCursor);
    m_pWindow->setBackgroundRole(QPalette::Button);
    m_pWindow->setAutoFillBackground(true);
    m_pBar = new QProgressBar(m_pWindow);
    m_pBar->setObjectName(QStringLiteral("progressBar"));
    m_pBar->setTextVisible(false);
    m_pBar->setRange(0, 100);
    m_nPosition = 0;
    m_pBar->setValue(m_nPosition);
    m_pBar->setGeometry(BarLeft, BarTop, BarRight - BarLeft, BarBottom - BarTop);
    m_pWindow->setFixedSize(Width, Height);
    m_pWindow->show();
    // The outer size is the window's with its caption and frame, as far as the desktop has any.
    const QSize frame = m_pWindow->frameGeometry().size() - m_pWindow->geometry().size();
    if (frame.width() > 0 || frame.height() > 0)
        m_pWindow->setFixedSize(std::max(BarRight, Width - frame.width()),
                                std::max(BarBottom, Height - frame.height()));
    // Centred over its place, else over the owner, over the screen without either.
    QRect over = m_pWindow->screen()->availableGeometry();
    if (place.isValid())
        over = place;
    else if (owner)
        over = owner->frameGeometry();
    QRect placed = m_pWindow->frameGeometry();
    placed.moveCenter(over.center());
    m_pWindow->move(placed.topLeft());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::SetRange(int lower, int upper, int steps) {
    if (!m_pBar || steps <= 0)
        return;
    const int top = std::max(lower, upper);
    m_pBar->setRange(lower, top);
    // As a native bar does, the position is kept and brought into the new range.
    m_nPosition = std::clamp(m_nPosition, lower, top);
    m_pBar->setValue(m_nPosition);
    m_nStepSize = upper / steps;
}

void QtProgressWindow::Step() {
    if (!m_pBar)
        return;
    m_nPosition = std::clamp(m_nPosition + m_nStepSize, m_pBar->minimum(), m_pBar->maximum());
    m_pBar->setValue(m_nPosition);
    // The load runs on this thread: let the bar repaint, but take no clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::Close() {
    // Deleted once, whether or not someone else deleted it meanwhile.
    delete m_pWindow.data();
    m_pWindow = nullptr;
    m_pBar = nullptr;
}

} // namespace TSLY::Platform
