/*
 * Turns grid placements into pixel rectangles for a panel's controls and chooses the scale of the
 * server picture, without keeping any state.
 */
#include "presentation/WizardGeometry.h"

namespace TSLY::Presentation {

GridRect PlaceOnGrid(int panelWidth, int panelHeight, int columns, int rows, const GridPlacement& place,
                     bool adding) {
    // Whole division drops the remainder: 100 pixels in 3 columns give cells of 33, so column 2
    // starts at x 37 and a control one cell wide gets 25. A count of 0 treats the panel as one
    // cell.
    const int cellWidth = columns > 0 ? panelWidth / columns : panelWidth;
    const int cellHeight = rows > 0 ? panelHeight / rows : panelHeight;
    GridRect rect;
    rect.x = (place.column - 1) * cellWidth + kGridMargin;
    rect.y = (place.row - 1) * cellHeight + kGridMargin;
    if (place.resizable || adding) {
        rect.width = place.width * cellWidth - 2 * kGridMargin;
        rect.height = place.height * cellHeight - 2 * kGridMargin;
    } else {
        rect.width = rect.height = -1;
    }
    return rect;
}

float ScaleFromSize(float size) {
    return size + kDefaultPictureScale;
}

float PictureScale(float current, const std::function<bool(std::string_view)>& isA) {
    if (isA("N_WAY"))
        return kNWayPictureScale;
    if (isA("SPINDARA_H"))
        return kSpindaraPictureScale;
    return current;
}

} // namespace TSLY::Presentation
