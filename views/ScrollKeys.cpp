/*
 * Looks a key up in a table and triggers the slider action found there on one of a scroll area's
 * two bars; ScrollByKey supplies the usual table.
 */
#include "views/ScrollKeys.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

bool ScrollByTable(QAbstractScrollArea& area, int key, std::initializer_list<KeyScroll> table) {
    // The first row naming the key wins.
    for (const KeyScroll& entry : table)
        if (entry.key == key) {
            (entry.vertical ? area.verticalScrollBar() : area.horizontalScrollBar())
                ->triggerAction(entry.action);
            // The key counts as taken even when the bar is already at its limit.
            return true;
        }
    return false;
}

bool ScrollByKey(QAbstractScrollArea& area, int key) {
    // End and Home page sideways instead of jumping: with a page step of 400, End goes from 0 to
    // 400, not to the maximum.
    return ScrollByTable(area, key,
                         {{Qt::Key_PageUp, true, QAbstractSlider::SliderPageStepSub},
                          {Qt::Key_PageDown, true, QAbstractSlider::SliderPageStepAdd},
                          {Qt::Key_End, false, QAbstractSlider::SliderPageStepAdd},
                          {Qt::Key_Right, false, QAbstractSlider::SliderPageStepAdd},
                          {Qt::Key_Home, false, QAbstractSlider::SliderPageStepSub},
                          {Qt::Key_Left, false, QAbstractSlider::SliderPageStepSub},
                          {Qt::Key_Up, true, QAbstractSlider::SliderSingleStepSub},
                          {Qt::Key_Down, true, QAbstractSlider::SliderSingleStepAdd}});
}

} // namespace TSLY::Presentation::Views::Windows
