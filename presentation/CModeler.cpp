/*
 * Turns component trees into display lists and answers which component lies under a point, with
 * ComponentRect as the shared measure for both. Positions go down the tree in millimetres: a
 * child's X is added to its parent's and its Y subtracted, as y grows downwards. Pixels come after
 * that, then scroll, and zoom last. Drawing measures with the occupied sizes, FindChildAt with a
 * component's own width and height.
 */
#include "presentation/CModeler.h"

#include "domain/component/IComponent.h"

#include <memory>

using TSLY::Domain::Component::CSpace;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::IComponent;

namespace {
std::unique_ptr<CModeler>& Instance() {
    static std::unique_ptr<CModeler> instance;
    return instance;
}
} // namespace

CModeler* CModeler::GetInstance() {
    // Created on first request. The constructor is private, so make_unique could not reach it.
    if (!Instance())
        Instance().reset(new CModeler);
    return Instance().get();
}

// Each dimension falls back by itself: a span of zero or less leaves the plain width or height.
// Position and size are converted separately, so the pixel size does not depend on where the
// component stands.
PixelRect CModeler::ComponentRect(const IComponent* component, int x, int y, bool occupied) {
    const double width =
        occupied && component->GetSpanX() > 0 ? component->GetSpanX() : component->GetWidth();
    const double height =
        occupied && component->GetSpanY() > 0 ? component->GetSpanY() : component->GetHeight();
    PixelRect rect;
    rect.left = ToPixels(x);
    rect.bottom = ToPixels(y);
    rect.right = rect.left + ToPixels(width);
    rect.top = rect.bottom - ToPixels(height);
    return rect;
}

PixelRect CModeler::Zoomed(PixelRect rect, int zoom) {
    zoom = ClampZoom(zoom);
    // Multiplying first keeps the tenths: 30 at zoom 15 gives 45, while 15 / 10 taken first would
    // give 1.
    return {rect.left * zoom / 10, rect.top * zoom / 10, rect.right * zoom / 10, rect.bottom * zoom / 10};
}

namespace {
PixelRect Scrolled(PixelRect rect, int scrollX, int scrollY) {
    return {rect.left - scrollX, rect.top - scrollY, rect.right - scrollX, rect.bottom - scrollY};
}
} // namespace

void CModeler::DrawComponent(const IComponent* component, const IComponent* selected, ModelerDrawList& list,
                             int x, int y, int scrollX, int scrollY, int zoom, PixelRect* out) const {
    const PixelRect scrolled = Scrolled(ComponentRect(component, x, y, true), scrollX, scrollY);
    if (out)
        *out = scrolled;
    // A component without a picture can still get its outline, and its children are visited all
    // the same.
    if (component->GetInternalStatus() != 2 && component->IsDrawable())
        list.push_back({component, Zoomed(scrolled, zoom), ModelerDrawItem::Picture});
    if (component == selected)
        DrawOutline(component, list, x, y, scrollX, scrollY, zoom);
    const auto& children = component->GetChildList();
    // A child at X 10, Y 20 in a parent at (100, 500) starts at (110, 480). FindChildAt places
    // children the same way, so both must change together.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        DrawComponent(*child, selected, list, x + static_cast<int>((*child)->GetX()),
                      y - static_cast<int>((*child)->GetY()), scrollX, scrollY, zoom, nullptr);
}

void CModeler::DrawOutline(const IComponent* component, ModelerDrawList& list, int x, int y, int scrollX,
                           int scrollY, int zoom) const {
    const PixelRect rect = Scrolled(ComponentRect(component, x, y, true), scrollX, scrollY);
    list.push_back({component, Zoomed(rect, zoom), ModelerDrawItem::Outline});
}

void CModeler::DrawChildren(const IComponent* component, ModelerDrawList& list, int x, int y, int scrollX,
                            int scrollY, int zoom) const {
    const auto& children = component->GetChildList();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        DrawChildren(*child, list, x, y, scrollX, scrollY, zoom);
}

CSpace* CModeler::FindComponentAt(int px, int py, IComponent* component, PixelRect* out) const {
    return TSLY::Domain::Component::SpaceGeometry::FindSpaceAt(component, px, py, out);
}

CVisualObject* CModeler::FindChildAt(CVisualObject* container, int x, int y, int px, int py,
                                     PixelRect* out) const {
    if (!container)
        return nullptr;
    // The point is compared without scroll or zoom, so the caller must have taken both out. The
    // first child hit settles the search: later siblings that overlap it are not tried.
    for (IComponent* child : container->GetChildList()) {
        const int childX = x + static_cast<int>(child->GetX());
        const int childY = y - static_cast<int>(child->GetY());
        const PixelRect rect = ComponentRect(child, childX, childY, false);
        if (!RectContains(rect, px, py))
            continue;
        // Each level overwrites out, which leaves the deepest rectangle; when no child is hit, out
        // stays untouched.
        if (out)
            *out = rect;
        if (!child->GetChildList().empty())
            return FindChildAt(child, childX, childY, px, py, out);
        return child;
    }
    return container;
}

PixelRect CModeler::GetComponentRectAt(IComponent* component, int px, int py, CVisualObject* area) const {
    PixelRect rect;
    if (FindComponentAt(px, py, component, &rect))
        return rect;
    // Clears whatever the space search left, because FindChildAt writes nothing on a miss and the
    // answer must then be all zero.
    rect = {};
    const bool suite = area && area->IsKind("SUITE", false);
    namespace Geometry = TSLY::Domain::Component::SpaceGeometry;
    FindChildAt(area, suite ? Geometry::SuiteOriginX : 0,
                suite ? Geometry::SuiteOriginY : Geometry::FloorOriginY, px, py, &rect);
    return rect;
}
