#pragma once
// The keys that page and step a drawn sheet: Page Up/Down and the arrows up and down move it
// vertically, Home/End and the arrows left and right page it sideways.
#include <QAbstractSlider>

#include <initializer_list>

class QAbstractScrollArea;

namespace TSLY::Presentation::Views::Windows {

// One key's move of a scroll bar.
struct KeyScroll {
    int key;
    bool vertical;
    QAbstractSlider::SliderAction action;
};

// Moves the area's scroll bar for the key as the table says; false for a key it does not name.
bool ScrollByTable(QAbstractScrollArea& area, int key, std::initializer_list<KeyScroll> table);

// Moves the area's scroll bars for a key; false for a key it does not take.
bool ScrollByKey(QAbstractScrollArea& area, int key);

} // namespace TSLY::Presentation::Views::Windows
