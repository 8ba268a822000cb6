#pragma once
// Where the wizard's panels put their controls, and how large the server picture is drawn. A
// panel is a grid of equal cells counted from 1; each control keeps a margin inside its cells.
#include <functional>
#include <string_view>
#include <vector>

namespace TSLY::Presentation {

struct GridRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GridRect&) const = default;
};

// One placement on a panel's grid.
struct GridPlacement {
    int row = 1, column = 1;   // counted from 1
    int width = 1, height = 1; // in cells
    bool resizable = true;
};

constexpr int kGridMargin = 4;

// The control's rectangle on a panel of the size and grid. A control that is not resizable
// takes its size from the grid only while a control is being added; otherwise its size is
// left as it is (width and height -1).
GridRect PlaceOnGrid(int panelWidth, int panelHeight, int columns, int rows, const GridPlacement& place,
                     bool adding);

// The picture's model length units per pixel.
constexpr float kDefaultPictureScale = 1.5f;
constexpr float kNWayPictureScale = 7.0f;
constexpr float kSpindaraPictureScale = 3.0f;

// The scale a set scale size gives (its offset from the default).
float ScaleFromSize(float size);
// The scale a server of the kinds is drawn at; isA answers whether it is of a kind.
float PictureScale(float current, const std::function<bool(std::string_view)>& isA);

} // namespace TSLY::Presentation
