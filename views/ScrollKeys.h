#pragma once
// The keys that page and step a drawn sheet: Page Up/Down and the arrows up and down move it
// vertically, Home/End and the arrows left and right page it sideways.
class QAbstractScrollArea;

namespace TSLY::Presentation::Views::Windows {

// Moves the area's scroll bars for a key; false for a key it does not take.
bool ScrollByKey(QAbstractScrollArea& area, int key);

} // namespace TSLY::Presentation::Views::Windows
