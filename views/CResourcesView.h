#pragma once
// The "Resources" tab: what the suite's racks use of what they provide, rack by rack and summed.
#include "views/CDrawingScrollView.h"

namespace TSLY::Presentation::Views::Windows {

class CResourcesView : public CDrawingScrollView {
    Q_OBJECT
public:
    static constexpr long HintMask = 0x40223;
    explicit CResourcesView(WorkspaceContext context, QWidget* parent = nullptr);
    Drawing::DisplayList Draw(int clientWidth, int clientHeight, QPoint scroll) const override;
};

} // namespace TSLY::Presentation::Views::Windows
