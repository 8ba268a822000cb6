#pragma once
// The "Resources" tab: what the suite's racks use of what they provide, rack by rack and summed.
#include "domain/UpdateHint.h"
#include "views/CDrawingScrollView.h"

class QMenu;

namespace TSLY::Presentation::Views::Windows {

class CResourcesView : public CDrawingScrollView {
    Q_OBJECT
public:
    static constexpr long HintMask = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                     TSLY::Document::HINT_SOLUTION | TSLY::Document::HINT_CONNECTIONS |
                                     TSLY::Document::HINT_CURRENT_CONFIGURATION;
    // The context menu's entries, which no window of the program handles, and the view's own
    // command.
    static constexpr int ID_HIDE = 32876;
    static constexpr int ID_DOCKING_VIEW = 32869;
    static constexpr int ID_OPTION_NOT_AVAILABLE = 32866;

    explicit CResourcesView(WorkspaceContext context, QWidget* parent = nullptr);
    Drawing::DisplayList Draw(int clientWidth, int clientHeight, QPoint scroll) const override;
    // Menu 205, as the view shows it at the screen point.
    QMenu* CreateContextMenu();
    void ShowOptionNotAvailable();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace TSLY::Presentation::Views::Windows
