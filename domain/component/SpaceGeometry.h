#pragma once
// Where a holder's spaces lie on the workspace, in pixels: the geometry the model needs for its
// location texts and the window layer's modeler uses for drawing and hit tests.

namespace TSLY::Domain::Component {

class CSpace;
class IComponent;

namespace SpaceGeometry {

// Millimetres to workspace pixels: one rack unit (44.45 mm) is 6 pixels, to the nearest one.
inline int ToPixels(double millimetres) {
    return static_cast<int>(millimetres * 6 * 0.02249718785151856 + 0.5);
}

// Where the model's location texts and the modeler's area hit tests place an area, mm: the suite
// (its racks then add their own x and y) and the floor.
inline constexpr int SuiteOriginX = 10075;
inline constexpr int SuiteOriginY = 2668;
inline constexpr int FloorOriginY = 2486;

// Where the holder is drawn from, in millimetres, by the area it sits in.
void GetOrigin(const IComponent* holder, int& x, int& y);

// A rectangle in workspace pixels (left and top inside, right and bottom outside).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The depth space of the holder's space tree under the workspace point (pixels, scroll
// included, no zoom), or none. The band of the height space taken, when one is, goes to band
// (not for a side compartment, whose bands are its bays).
CSpace* FindSpaceAt(IComponent* holder, int x, int y, PixelBox* band = nullptr);
// The same for a holder whose left and lower edges stand at the given workspace pixels.
CSpace* FindSpaceAt(IComponent* holder, int left, int bottom, int x, int y, PixelBox* band);

} // namespace SpaceGeometry
} // namespace TSLY::Domain::Component
