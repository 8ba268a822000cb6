#pragma once
// The installation's strip of catalogue icons, one square picture after another, as the trees and
// lists of components show them.
#include <QPixmap>

class CBriselDoc;

namespace TSLY::Presentation::Views::Windows {

// The strip as read from the document's bitmaps; null when it cannot be read.
QPixmap LoadIconStripPixmap(CBriselDoc& document);

} // namespace TSLY::Presentation::Views::Windows
