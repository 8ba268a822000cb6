#include "views/ScrollKeys.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

bool ScrollByKey(QAbstractScrollArea& area, int key) {
    QScrollBar* vertical = area.verticalScrollBar();
    QScrollBar* horizontal = area.horizontalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_End:
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return false;
    }
}

} // namespace TSLY::Presentation::Views::Windows
