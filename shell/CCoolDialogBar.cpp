#include "shell/CCoolDialogBar.h"

#include <QVBoxLayout>

namespace TSLY::Presentation::Shell {

CComponentsDlg::CComponentsDlg(QWidget* parent, const QString& paneName)
    : QWidget(parent), m_strPaneName(paneName) {
    setObjectName(paneName);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 80);
    resize(260, 180);
    new QVBoxLayout(this);
}

CCoolDialogBar::CCoolDialogBar(const QString& name, QWidget* parent) : QDockWidget(name, parent) {
    setObjectName(name);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

Qt::DockWidgetArea CCoolDialogBar::AreaOfStyle(int style) {
    if (style & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (style & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    if (style & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (style & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    return Qt::LeftDockWidgetArea;
}

int CCoolDialogBar::StyleOfArea(Qt::DockWidgetArea area) {
    switch (area) {
    case Qt::TopDockWidgetArea:
        return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea:
        return CBRS_ALIGN_BOTTOM;
    case Qt::RightDockWidgetArea:
        return CBRS_ALIGN_RIGHT;
    default:
        return CBRS_ALIGN_LEFT;
    }
}

std::string CCoolDialogBar::StateKey(const QString& name) {
    return "Software\\Vornel\\Vornel Tessaly\\WndState\\" + name.toStdString();
}

} // namespace TSLY::Presentation::Shell
