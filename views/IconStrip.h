#pragma once
// The installation's strip of catalogue icons, one square picture after another, as the trees and
// lists of components show them.
#include <QIcon>
#include <QPixmap>

#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Presentation::Views::Windows {

// The strip as read from the document's bitmaps; null when it cannot be read.
QPixmap LoadIconStripPixmap(CBriselDoc& document);
// A picture of the installation's "Bitmaps" folder with the mask colour made transparent; null
// when it cannot be read.
QPixmap LoadMaskedBitmap(CBriselDoc& document, const std::string& name, const QColor& mask);
// The strip's pictures, in order, each as wide as the strip is high; none for an empty strip.
std::vector<QIcon> SplitIconStrip(const QPixmap& strip);
// The strip's picture at an index; an empty icon when the strip does not reach that far.
QIcon StripIcon(const QPixmap& strip, int index);

} // namespace TSLY::Presentation::Views::Windows
