#pragma once
// The "Floor Plan" tab: the suite seen from above, redrawn on every hint.
#include "views/CDrawingScrollView.h"

namespace TSLY::Presentation::Views::Windows {

class CFloorPlanView : public CDrawingScrollView {
    Q_OBJECT
public:
    explicit CFloorPlanView(WorkspaceContext context, QWidget* parent = nullptr);
    Drawing::DisplayList Draw(int clientWidth, int clientHeight, QPoint scroll) const override;
};

} // namespace TSLY::Presentation::Views::Windows
