#include "shell/CChildFrames.h"

#include <QWidget>

namespace TSLY::Presentation::Shell {

CSolutionChildFrame::CSolutionChildFrame(QWidget* parent, const QString& configurationName)
    : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("workspace"));
    auto* view = new QWidget(this);
    view->setFocusPolicy(Qt::StrongFocus);
    setWidget(view);
    SetConfigurationName(configurationName);
}

void CSolutionChildFrame::SetConfigurationName(const QString& name) {
    m_strConfiguration = name;
    setWindowTitle(name);
}

CConfigurationChildFrame::CConfigurationChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("configuration"));
    auto* view = new QWidget(this);
    view->setFocusPolicy(Qt::StrongFocus);
    setWidget(view);
    setWindowTitle(QStringLiteral("Configuration Mode"));
}

} // namespace TSLY::Presentation::Shell
