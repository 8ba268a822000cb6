/*
 * Works up the container path in millimetres, then over the holder's space tree in pixels, to find
 * the depth space under a point. The short search gets the origin of the holder's area, adds the
 * holder's own place and hands both edges to the long search. That one goes through the height
 * spaces, then the widths of a height the point reaches.
 */
#include "domain/component/SpaceGeometry.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component::SpaceGeometry {

void GetOrigin(const IComponent* holder, int& x, int& y) {
    VisualObjectList path;
    holder->GetContainerPath(path);
    x = 0;
    y = 0;
    if (path.empty())
        return;
    const CVisualObject* outermost = path.back();
    const CVisualObject* direct = path.front();
    if (outermost->IsKind("SUITE", false)) {
        x = SuiteOriginX;
        y = SuiteOriginY;
        if (direct->IsKind("RACK", false)) {
            x += static_cast<int>(direct->GetX());
            // Stored y grows upwards and workspace y downwards, hence the minus: a rack at x 100,
            // y 50 in a suite gives 10175, 2618.
            y -= static_cast<int>(direct->GetY());
        }
    } else if (outermost->IsKind("FLOOR", false)) {
        y = FloorOriginY;
    }
}

CSpace* FindSpaceAt(IComponent* holder, int x, int y, PixelBox* band) {
    if (!holder || !holder->GetEmptySpace())
        return nullptr;
    int originX = 0;
    int originY = 0;
    GetOrigin(holder, originX, originY);
    return FindSpaceAt(holder, ToPixels(originX + static_cast<int>(holder->GetX())),
                       ToPixels(originY - static_cast<int>(holder->GetY())), x, y, band);
}

CSpace* FindSpaceAt(IComponent* holder, int left, int bottom, int x, int y, PixelBox* band) {
    if (!holder || !holder->GetEmptySpace())
        return nullptr;
    const int right = left + ToPixels(holder->GetWidth());
    const bool side = holder->IsKind("SIDE_COMP", false);
    for (CSpace* height : holder->GetEmptySpace()->GetSpaceList()) {
        const int top = bottom - ToPixels(height->GetOffset());
        // Only the top edge is tested, so the first match is the right band only if heights run
        // from the lowest up. With bottom 600 and offset 88.9 mm, top is 588.
        if (y < top)
            continue;
        if (band && !side)
            *band = {left, top, right, top + ToPixels(height->GetLength())};
        for (CSpace* width : height->GetSpaceList())
            if (x >= left && x <= left + ToPixels(width->GetOffset()) && !width->GetSpaceList().empty())
                return width->GetSpaceList().front();
    }
    return nullptr;
}

} // namespace TSLY::Domain::Component::SpaceGeometry
