#pragma once
// Replays a display list onto any paint device: a window, a printer page, a PDF file.
#include "presentation/DisplayList.h"

#include <QRectF>

class QPainter;

namespace TSLY::Presentation::Views {

// Stretches the list's logical extent over target (each axis by itself) and paints every item in
// order. Pictures are read once per path and kept for the life of the program.
void PaintDisplayList(QPainter& painter, const Drawing::DisplayList& list, const QRectF& target);

// Measures with the system's fonts at the logical sizes the lists use.
class CQtTextMeasure : public Drawing::ITextMeasure {
public:
    int LineHeight(const Drawing::Font& font) const override;
    int TextWidth(const Drawing::Font& font, std::string_view text) const override;
};

} // namespace TSLY::Presentation::Views
