#include "shell/CChildFrames.h"

#include <QCloseEvent>
#include <QWidget>

namespace TSLY::Presentation::Shell {

namespace {
// A mode window has no close box: it lives as long as its configuration or its mode. The style
// draws a close box wherever a window has a system menu, in the caption and, maximized, in the
// menu bar, so it has none.
constexpr Qt::WindowFlags NoCloseBox =
    Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
} // namespace

CSolutionChildFrame::CSolutionChildFrame(QWidget* parent, const QString& configurationName)
    : QMdiSubWindow(parent, NoCloseBox) {
    setObjectName(QStringLiteral("workspace"));
    auto* view = new QWidget(this);
    view->setFocusPolicy(Qt::StrongFocus);
    setWidget(view);
    SetConfigurationName(configurationName);
}

void CSolutionChildFrame::SetConfigurationName(const QString& name) {
    m_strConfiguration = name;
    UpdateCaption();
}

void CSolutionChildFrame::SetCaptionSource(CaptionSource source) {
    m_caption = std::move(source);
    UpdateCaption();
}

void CSolutionChildFrame::UpdateCaption() {
    setWindowTitle(m_caption ? m_caption(m_strConfiguration) : m_strConfiguration);
}

void CSolutionChildFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
}

CConfigurationChildFrame::CConfigurationChildFrame(QWidget* parent) : QMdiSubWindow(parent, NoCloseBox) {
    setObjectName(QStringLiteral("configuration"));
    auto* view = new QWidget(this);
    view->setFocusPolicy(Qt::StrongFocus);
    setWidget(view);
    UpdateCaption();
}

void CConfigurationChildFrame::SetCaptionSource(CaptionSource source) {
    m_caption = std::move(source);
    UpdateCaption();
}

void CConfigurationChildFrame::UpdateCaption() {
    setWindowTitle(m_caption ? m_caption(QString()) : QStringLiteral("Configuration Mode"));
}

void CConfigurationChildFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void AddModeWindow(QMdiArea& area, QMdiSubWindow& window) {
    area.addSubWindow(&window);
    window.setWindowFlags(NoCloseBox);
}

} // namespace TSLY::Presentation::Shell
