#pragma once
// The drawing modeler: the one converter from the model's millimetres to workspace pixels, and
// the hit tests the views ask. Drawing is a display list of pictures and outlines in paint order;
// the window layer only replays it.
#include "domain/component/SpaceGeometry.h"

#include <vector>

namespace TSLY::Domain::Component {
class CSpace;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

// Pixels: left and top inside, right and bottom outside.
using PixelRect = TSLY::Domain::Component::SpaceGeometry::PixelBox;

inline bool RectContains(const PixelRect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// One step of a drawing: the component's picture stretched into rect, or its selection frame.
struct ModelerDrawItem {
    enum Kind { Picture, Outline };
    const TSLY::Domain::Component::IComponent* component = nullptr;
    PixelRect rect;
    Kind kind = Picture;
};
using ModelerDrawList = std::vector<ModelerDrawItem>;

class CModeler {
public:
    // Zoom is in tenths; the views pass 10 (none).
    static constexpr int MinZoom = 5;
    static constexpr int MaxZoom = 20;

    static CModeler* GetInstance();

    static int ToPixels(double millimetres) {
        return TSLY::Domain::Component::SpaceGeometry::ToPixels(millimetres);
    }
    static int ClampZoom(int zoom) { return zoom < MinZoom ? MinZoom : (zoom > MaxZoom ? MaxZoom : zoom); }
    static void GetOrigin(const TSLY::Domain::Component::IComponent* holder, int& x, int& y) {
        TSLY::Domain::Component::SpaceGeometry::GetOrigin(holder, x, y);
    }

    // The rectangle of a component whose lower left corner is at (x, y) mm; with occupied, the
    // sizes it covers in its container where it reserves any.
    static PixelRect ComponentRect(const TSLY::Domain::Component::IComponent* component, int x, int y,
                                   bool occupied);
    // Scroll (pixels) subtracted, then each coordinate times zoom / 10.
    static PixelRect Zoomed(PixelRect rect, int zoom);

    // Appends the component and its subtree in paint order: picture, outline when selected, then
    // the children from last to first, so that the first child ends on top. out receives the
    // component's rectangle, scrolled and not zoomed.
    void DrawComponent(const TSLY::Domain::Component::IComponent* component,
                       const TSLY::Domain::Component::IComponent* selected, ModelerDrawList& list, int x,
                       int y, int scrollX, int scrollY, int zoom, PixelRect* out = nullptr) const;
    void DrawOutline(const TSLY::Domain::Component::IComponent* component, ModelerDrawList& list, int x,
                     int y, int scrollX, int scrollY, int zoom) const;
    // Visits the subtree and draws nothing: everything is drawn by DrawComponent.
    void DrawChildren(const TSLY::Domain::Component::IComponent* component, ModelerDrawList& list, int x,
                      int y, int scrollX, int scrollY, int zoom) const;

    // The object held by the component's space under the workspace point, or none.
    TSLY::Domain::Component::CSpace* FindComponentAt(int px, int py,
                                                     TSLY::Domain::Component::IComponent* component,
                                                     PixelRect* out = nullptr) const;
    // The deepest component under the point (the first child in list order wins), or the container.
    TSLY::Domain::Component::CVisualObject* FindChildAt(TSLY::Domain::Component::CVisualObject* container,
                                                        int x, int y, int px, int py,
                                                        PixelRect* out = nullptr) const;
    // The rectangle of the space, else of the component, under the point; all zero for none.
    PixelRect GetComponentRectAt(TSLY::Domain::Component::IComponent* component, int px, int py,
                                 TSLY::Domain::Component::CVisualObject* area) const;

private:
    CModeler() = default;
};
