/*
 * Builds an icon-only toolbar that may dock on any side of the main window.
 */
#include "shell/CToolBarEx.h"

namespace TSLY::Presentation::Shell {

CToolBarEx::CToolBarEx(QWidget* parent, int resourceId, const QString& title)
    : QToolBar(title, parent), m_nResourceID(resourceId) {
    // QMainWindow saves and restores toolbars by object name, so it must be unique and stable: id
    // 128 gives "toolbar_128".
    setObjectName(QStringLiteral("toolbar_%1").arg(resourceId));
    setAllowedAreas(Qt::AllToolBarAreas);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 15));
}

} // namespace TSLY::Presentation::Shell
