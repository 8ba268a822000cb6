/*
 * Draws the suite of the shown configuration from above as a display list that the scrolling base
 * view can paint. Draw collects the rack distance, scroll offset, resolution and colours, and
 * leaves the drawing itself to DrawFloorPlan.
 */
#include "views/CFloorPlanView.h"

#include "document/CBriselDoc.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "presentation/FloorPlanDrawing.h"
#include "views/CDisplayListPainter.h"

namespace TSLY::Presentation::Views::Windows {

CFloorPlanView::CFloorPlanView(WorkspaceContext context, QWidget* parent)
    : CDrawingScrollView(std::move(context), FloorPlanScrollWidth, FloorPlanScrollHeight, -1, parent) {
    setObjectName(QStringLiteral("floorPlanView"));
}

Drawing::DisplayList CFloorPlanView::Draw(int clientWidth, int clientHeight, QPoint scroll) const {
    Drawing::DisplayList list;
    list.width = clientWidth;
    list.height = clientHeight;
    const bool dark = IsDark();
    // The background is added first so that the plan lies on top of it; without a configuration it
    // is all the list holds.
    list.Add(Drawing::Box{
        {0, 0, clientWidth, clientHeight}, std::nullopt, dark ? Drawing::Black : Drawing::White});
    auto* configuration = m_context.Configuration();
    if (!configuration)
        return list;
    FloorPlanSettings settings;
    if (m_context.document)
        if (const auto* preferences = m_context.document->GetRackPreferencesDlg(configuration))
            settings.distanceRacksMm = preferences->GetDistanceRacks('m');
    FloorPlanTarget target;
    // Scrolling moves the origin the opposite way: a scroll of 50 puts the plan 50 units further
    // left or up.
    target.originX = FloorPlanScreenX - scroll.x();
    target.originY = FloorPlanScreenY - scroll.y();
    // A point is 1/72 inch, so at 96 dpi this is 1.333 and 9-point text is 12 units high.
    target.unitsPerPoint = logicalDpiY() / 72.0;
    target.text = dark ? Drawing::White : Drawing::Black;
    DrawFloorPlan(list, configuration->GetSuite(), settings, CQtTextMeasure(), target);
    return list;
}

} // namespace TSLY::Presentation::Views::Windows
