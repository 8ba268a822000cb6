/*
 * Implements the docking bars and the panels inside them. A panel is filled by one child view at a
 * time and reaches its bar through its parent widget, so floating works just while the panel sits
 * directly in a dock widget. The bar class adds static conversions between Qt's dock areas and the
 * stored style bits, and builds the key for a bar's state.
 */
#include "shell/CCoolDialogBar.h"

#include <QVBoxLayout>

namespace TSLY::Presentation::Shell {

CComponentsDlg::CComponentsDlg(QWidget* parent, const QString& paneName)
    : QWidget(parent), m_strPaneName(paneName) {
    setObjectName(paneName);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 80);
    resize(260, 180);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
}

bool CComponentsDlg::AttachChild(QWidget* child) {
    if (!child)
        return false;
    // A different previous child is deleted here, so pointers to it end with this call; attaching
    // the same child again keeps it.
    if (m_pChild && m_pChild != child)
        delete m_pChild;
    m_pChild = child;
    child->setParent(this);
    layout()->addWidget(child);
    // Tab and Ctrl+Tab give the focus to the panel: it passes it on to what it hosts.
    setFocusProxy(child);
    child->show();
    return true;
}

void CComponentsDlg::ToggleDocking() {
    if (auto* bar = qobject_cast<QDockWidget*>(parentWidget()))
        bar->setFloating(!bar->isFloating());
}

bool CComponentsDlg::IsFloating() const {
    auto* bar = qobject_cast<QDockWidget*>(parentWidget());
    return bar && bar->isFloating();
}

CCoolDialogBar::CCoolDialogBar(const QString& name, QWidget* parent) : QDockWidget(name, parent) {
    setObjectName(name);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

Qt::DockWidgetArea CCoolDialogBar::AreaOfStyle(int style) {
    // The bits are tested in turn and the first match wins: 0x3000 has both top and left set and
    // gives the top area. A word with none of them falls back to left.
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
    // Covers the left area and also a value without a side, such as NoDockWidgetArea.
    default:
        return CBRS_ALIGN_LEFT;
    }
}

std::string CCoolDialogBar::StateKey(const QString& name) {
    return "Software\\Vornel\\Vornel Tessaly\\WndState\\" + name.toStdString();
}

} // namespace TSLY::Presentation::Shell
