#pragma once
// The workspace pane of the "Workspace View" tab: one workspace view, which the user splits into
// two side by side by dragging the split box at the left end of its horizontal scroll bar. The
// panes share one vertical scroll bar, each keeps its own horizontal one; dragging the divider
// until a pane is narrower than the minimum closes that pane.
#include "presentation/CRegistrator.h"
#include "views/WorkspaceContext.h"

#include <QWidget>

#include <memory>
#include <vector>

class QScrollBar;
class QSplitter;

namespace TSLY::Presentation::Views::Windows {

class CBriselView;

// Declares no signals or slots of its own, so it needs no meta-object.
class CWorkspaceSplitter : public QWidget {
public:
    static constexpr int MaxColumns = 2;
    static constexpr int MinPaneSize = 10;

    // Each pane's view registers with the registrator while it lives.
    CWorkspaceSplitter(WorkspaceContext context, Services::Registration::CRegistrator& registrator,
                       QWidget* parent);
    ~CWorkspaceSplitter() override;

    int ColumnCount() const { return static_cast<int>(m_panes.size()); }
    CBriselView* GetPane(int column) const;
    QScrollBar* GetSharedVerticalBar() const { return m_pVertical; }
    // The split box; none while the panes are split.
    QWidget* GetSplitBox() const { return m_pSplitBox; }
    // Splits so that the first pane ends at x (in this widget); false when already split or when
    // either pane would be narrower than the minimum.
    bool SplitColumn(int x);
    // Closes the pane of a column; the last pane stays.
    void DeleteColumn(int column);

private:
    struct Pane {
        CBriselView* view = nullptr;
        std::unique_ptr<Services::Registration::CRegistrable> entry;
    };
    CBriselView* CreatePane(int column);
    // The shared bar takes its range from the first pane's own.
    void FollowRange(QScrollBar* own);
    void PlaceSplitBox();
    void OnDividerMoved();

    WorkspaceContext m_context;
    Services::Registration::CRegistrator& m_registrator;
    QSplitter* m_pSplitter;
    QScrollBar* m_pVertical;
    QWidget* m_pSplitBox = nullptr;
    std::vector<Pane> m_panes;
    QMetaObject::Connection m_range;
};

} // namespace TSLY::Presentation::Views::Windows
