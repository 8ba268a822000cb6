#pragma once
// The floor pane under the workspace: the components standing beside the racks, laid out by the
// floor in rows. Selection, drags, drops and F9 moves into the suite as in the workspace view;
// it scrolls only vertically.
#include "domain/UpdateHint.h"
#include "presentation/DisplayList.h"
#include "presentation/WorkspaceLayout.h"
#include "views/WorkspaceContext.h"

#include <QAbstractScrollArea>

namespace TSLY::Domain::Component {
class CVisualObject;
}

namespace TSLY::Presentation::Views::Windows {

class CFloorView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr long HintMask = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                     TSLY::Document::HINT_STATUS | TSLY::Document::HINT_SOLUTION |
                                     TSLY::Document::HINT_KEY_SELECTION |
                                     TSLY::Document::HINT_RACK_PREFERENCES;
    static constexpr int ID_WHAT_IS_THIS = 32841;

    CFloorView(WorkspaceContext context, QWidget* parent = nullptr);

    TSLY::Domain::Component::CVisualObject* SelectAt(const QPoint& point);
    void Navigate(int direction);
    void MoveSelectedToSuite();
    void ShowWhatIsThis();
    int Position() const;
    // Lays the floor out for the pane's width; the model changes here, never in paint.
    void Arrange();
    // What one paint shows for the pane's size and position.
    Drawing::DisplayList Draw() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnUpdate(long hint);
    TSLY::Domain::Component::CVisualObject* Floor() const;
    TSLY::Domain::Component::CVisualObject* ObjectAt(const QPoint& point) const;
    // What a drag over the client point would drop on.
    WorkspaceTarget DropTargetAt(const QPoint& point) const;

    WorkspaceContext m_context;
    bool m_bDragArmed = false;
    QPoint m_buttonDown;
    QPoint m_lastMouse{-1, -1};
    int m_nArrangedWidth = -1;
};

} // namespace TSLY::Presentation::Views::Windows
