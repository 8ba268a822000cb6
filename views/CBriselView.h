#pragma once
// The workspace view: the suite's racks side by side with everything mounted in them, the ruler,
// the links of the selected component, rack letters and names. The user selects by clicking or
// with the keys, drags components between racks and to the floor, reserves and frees locations.
// What it shows is computed in the presentation layer; the view only paints and routes input.
#include "document/IDocumentObserver.h"
#include "presentation/WorkspaceLayout.h"
#include "views/WorkspaceContext.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

class QMenu;

namespace TSLY::Presentation::Views::Windows {

class CBriselView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The hints the view repaints on.
    static constexpr long HintMask = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                     TSLY::Document::HINT_STATUS | TSLY::Document::HINT_SOLUTION |
                                     TSLY::Document::HINT_CATALOG_RELOADED |
                                     TSLY::Document::HINT_SHOWN_LINKS | TSLY::Document::HINT_CONNECTIONS |
                                     TSLY::Document::HINT_EXPLORER_FOCUS |
                                     TSLY::Document::HINT_KEY_SELECTION | TSLY::Document::HINT_ROW_PICKED;
    // Menu 196's commands and the "What is this?" command.
    static constexpr int ID_RESERVE_LOCATION = 32904;
    static constexpr int ID_FREE_LOCATION = 32905;
    static constexpr int ID_WHAT_IS_THIS = 32837;

    CBriselView(WorkspaceContext context, QWidget* parent = nullptr);
    ~CBriselView() override;

    // The connection-list tab whose kind alone is drawn (-1: the document's display flags).
    void SetConnectionTab(int tab);
    // The last right-click point in workspace pixels; false before any.
    bool GetRightClickPoint(int& x, int& y) const;
    // The view that was right-clicked last, for the document's reserve and free commands.
    static CBriselView* LastRightClicked();

    const WorkspaceLayout& GetLayout() const { return m_layout; }
    // The mark beside the ruler, client pixels: the space or part under the mouse, or during a
    // drag where the drop will land.
    const PixelRect& HoverRect() const { return m_hover; }
    QPoint ScrollPosition() const;
    // Selects what lies under the client point as a click does; what was selected.
    TSLY::Domain::Component::CVisualObject* SelectAt(const QPoint& point);
    void Navigate(int direction);
    void MoveSelectedToFloor();
    // The box of "What is this?".
    void ShowWhatIsThis();
    // Builds the layout again from the model (done on the view's hints).
    void Rebuild();

    // Runs a drag of the component out of a view and, when a view placed its copy, deletes the
    // source (the copy when the source stays); a moved rack lets the suite lay its racks out.
    // True when the component moved.
    static bool RunMove(const WorkspaceContext& context, TSLY::Domain::Component::IComponent* dragged,
                        bool arrangeRacks);
    // RunMove on the selected component's drag unit (the selection itself when it has none).
    static bool DragSelected(const WorkspaceContext& context, bool arrangeRacks);
    // The picture a drag of the component carries: the component as the workspace draws it,
    // held at the middle of its lower edge; empty when it has no picture.
    static QImage DragPicture(const TSLY::Domain::Component::IComponent* component,
                              QPoint* hotSpot = nullptr);
    // Moves the component into the area through a copy that keeps its run-time ids; a refused
    // move leaves the component where it was. True when it moved.
    static bool MoveToArea(const WorkspaceContext& context, TSLY::Domain::Component::IComponent* component,
                           TSLY::Domain::Component::CVisualObject* area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnUpdate(long hint);
    void UpdateScrollBars();
    TSLY::Domain::Component::CVisualObject* Suite() const;
    // The object under the client point, as a click would select it; none without a suite.
    TSLY::Domain::Component::CVisualObject* ObjectAt(const QPoint& point, PixelRect* rect = nullptr);
    void StartDrag();
    void ShowContextMenu(const QPoint& point);
    // The current solution's entries for the menu resource.
    void CustomizeMenu(QMenu& menu, int menuId);

    // Marks the layout stale the moment the model changes, before the queued hint arrives, so
    // that no paint or mouse event reads a component the change took away.
    struct StaleMark : TSLY::Document::IDocumentObserver {
        bool stale = false;
        void OnUpdate(long, void*) override { stale = true; }
    };
    // The layout, built again first when the model changed since.
    const WorkspaceLayout& Layout();

    WorkspaceContext m_context;
    StaleMark m_stale;
    WorkspaceLayout m_layout;
    int m_nConnectionTab = -1;
    bool m_bDragArmed = false;
    bool m_bRightClicked = false;
    QPoint m_rightClick;
    QPoint m_lastMouse{-1, -1};
    QPoint m_buttonDown;
    PixelRect m_hover;
    // The holder a drag last passed over: it is selected while the pointer stays on it.
    const TSLY::Domain::Component::CVisualObject* m_pDragHolder = nullptr;
    int m_nPreviousWidth = 0;
    int m_nPreviousHeight = 0;
    std::string m_strRulerPath;
};

} // namespace TSLY::Presentation::Views::Windows
