/*
 * Shows the floor of the configuration in a pane that scrolls only vertically and lets its
 * components be selected, dragged and dropped. Arrange lays the floor out for the viewport width,
 * on hints that change its contents and on width changes; Draw then builds a display list that
 * paintEvent paints. Mouse positions are viewport coordinates, so ObjectAt and DropTargetAt add
 * the scroll position before they search. Presses select through SelectAt, and a second press on
 * the selected component can arm a drag that mouseMoveEvent starts.
 */
#include "views/CFloorView.h"

#include "document/CBriselDoc.h"
#include "document/ui/QtClipboard.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "foundation/CMessageList.h"
#include "presentation/CModeler.h"
#include "presentation/CommandIds.h"
#include "presentation/WorkspaceDrawing.h"
#include "presentation/WorkspaceLayout.h"
#include "views/CBriselView.h"
#include "views/CDisplayListPainter.h"
#include "views/CViewHintBridge.h"
#include "views/CheckedPicture.h"
#include "views/DrawnViewSupport.h"
#include "views/IViewFrame.h"
#include "views/WhatIsThisAction.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

using Domain::Component::CVisualObject;
using Domain::Component::IComponent;
using Domain::Configurator::CFinder;
namespace Cmd = TSLY::Presentation::Commands;

namespace {

// What a click on the object selects, as in the workspace.
CVisualObject* Selectable(CVisualObject* object) {
    // Null and objects that are not components, such as a space, fail the cast and are returned
    // unchanged.
    auto* component = dynamic_cast<IComponent*>(object);
    return component ? ClickSelection(component) : object;
}

std::string Message(const char* key) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, text);
    return text;
}

} // namespace

CFloorView::CFloorView(WorkspaceContext context, QWidget* parent)
    : QAbstractScrollArea(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("floorView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(FloorLineStep);
    viewport()->setToolTip(QStringLiteral("Floor"));
    AddWhatIsThis(*this, [this] { ShowWhatIsThis(); })->setData(ID_WHAT_IS_THIS);
    if (m_context.hints)
        connect(m_context.hints, &CViewHintBridge::Hint, this, &CFloorView::OnUpdate);
}

// Null when there is no configuration or it has no floor; callers have to allow for both.
CVisualObject* CFloorView::Floor() const {
    auto* configuration = m_context.Configuration();
    return configuration ? configuration->GetFloor() : nullptr;
}

int CFloorView::Position() const {
    return verticalScrollBar()->value();
}

void CFloorView::Arrange() {
    auto* configuration = m_context.Configuration();
    if (!configuration || !configuration->GetFloor())
        return;
    // The width is remembered so that resizeEvent can skip a new layout when only the height
    // changed. Without a floor the old value stays.
    m_nArrangedWidth = viewport()->width();
    ArrangeFloor(*configuration->GetFloor(), m_nArrangedWidth);
}

// The layout is brought up to date even while the pane is hidden, so it is right when shown; only
// the repaint depends on visibility.
void CFloorView::OnUpdate(long hint) {
    if ((hint & HintMask) == 0)
        return;
    // Components came or went: the floor lays them out again for its width.
    if (hint & (TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SOLUTION |
                TSLY::Document::HINT_RACK_PREFERENCES))
        Arrange();
    if (isVisible())
        viewport()->update();
}

void CFloorView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // The floor opens at its bottom, where its components stand, and stays there while the
    // layout settles the pane's height: a pane first sized taller and then shorter would
    // otherwise keep a position above the bottom, and the first component moved to the floor
    // would stand out of sight until the user scrolled.
    const bool atBottom = bar->value() == bar->maximum();
    // A new bar has value 0 and maximum 0, which counts as being at the bottom, so the first range
    // set here opens the floor there. If FloorTotalHeight were 600, a pane 400 high would get the
    // range 0 to 200 and stand at 200; shrunk to 300, it would move on to 300. A position the user
    // scrolled to above the bottom is kept.
    if (height < FloorTotalHeight) {
        bar->setRange(0, FloorTotalHeight - height);
        bar->setPageStep(height);
        if (atBottom)
            bar->setValue(bar->maximum());
    } else {
        bar->setRange(0, 0);
        bar->setPageStep(0);
    }
    // Compared with the width last arranged rather than the event's old size, so a width that
    // Arrange has already handled costs nothing.
    if (viewport()->width() != m_nArrangedWidth)
        Arrange();
}

// Replaces the base class's pixel shifting: Draw works the scroll position into the whole picture,
// so everything is painted again.
void CFloorView::scrollContentsBy(int, int) {
    viewport()->update();
}

Drawing::DisplayList CFloorView::Draw() const {
    auto* configuration = m_context.Configuration();
    FloorViewState state;
    state.clientWidth = viewport()->width();
    state.clientHeight = viewport()->height();
    state.scrollY = Position();
    state.dark = IsDarkBackground(*this);
    state.highContrast = IsHighContrast();
    // The hint stays until something stands on the floor, racks or not.
    state.empty = !Floor() || Floor()->GetChildList().empty();
    if (state.empty)
        state.emptyText = Message("INF_MSG_DRAG_COMPONENTS");
    const IComponent* selected = nullptr;
    // The selection comes from the active area, which need not be the floor; without an active
    // area nothing is passed as selected.
    if (configuration && configuration->GetActiveArea())
        selected = configuration->GetActiveArea()->GetCurrentComponent();
    return DrawFloor(Floor(), selected, state);
}

void CFloorView::paintEvent(QPaintEvent*) {
    const Drawing::DisplayList list = Draw();
    // A scroll area's contents are painted on its viewport, not on the widget itself.
    QPainter painter(viewport());
    PaintDisplayList(painter, list, QRectF(0, 0, viewport()->width(), viewport()->height()));
}

CVisualObject* CFloorView::ObjectAt(const QPoint& point) const {
    CVisualObject* floor = Floor();
    if (!floor)
        return nullptr;
    // The floor is searched in its own coordinates: with the pane scrolled down by 200, a point 40
    // below the viewport's top is looked up at 240. The hit is then mapped to what a click
    // selects.
    return Selectable(CModeler::GetInstance()->FindChildAt(floor, 0, 0, point.x(), point.y() + Position()));
}

CVisualObject* CFloorView::SelectAt(const QPoint& point) {
    CVisualObject* found = ObjectAt(point);
    if (!found)
        return nullptr;
    // Selection comes before the hint, so views that handle it already see the new component. A
    // press on nothing returns earlier and leaves the selection alone.
    found->Select();
    if (m_context.document)
        m_context.document->UpdateAllViews(TSLY::Document::HINT_SELECTED);
    viewport()->update();
    return found;
}

void CFloorView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    auto* configuration = m_context.Configuration();
    if (event->button() == Qt::LeftButton) {
        // Read before SelectAt changes the selection. Comparing it with the object found tells a
        // press on the component already selected from one that has only just selected it.
        IComponent* previous = configuration ? configuration->GetSelected() : nullptr;
        CVisualObject* found = SelectAt(point);
        m_buttonDown = point;
        // The first press on a component only selects it; a drag can be armed from the next press
        // on. The assignment also disarms after a press on anything else.
        m_bDragArmed =
            previous && previous == found && CFinder::GetInstance()->GetValidComponent(previous, 14);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Selects first, so the menu's commands apply to the component under the pointer. A press
        // on empty floor still opens the menu, with the selection unchanged.
        SelectAt(point);
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("floorMenu519"));
        AddComponentCommands(*menu, m_context, false,
                             {Cmd::ID_COMPONENT_CONFIGSELECTEDWZD, Cmd::ID_COMPONENT_DELETE,
                              Cmd::ID_COMPONENT_COPY, Cmd::ID_COMPONENT_PASTE});
        menu->popup(viewport()->mapToGlobal(point));
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CFloorView::mouseReleaseEvent(QMouseEvent* event) {
    // A release without enough movement was a click, so later moves must not start a drag.
    m_bDragArmed = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CFloorView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    CVisualObject* found = ObjectAt(point);
    viewport()->setToolTip(found ? QString::fromStdString(found->GetDescription()) : QString());
    // A move event can repeat the last position; the tool tip is refreshed before this, but the
    // drag test below is skipped.
    if (point == m_lastMouse)
        return;
    m_lastMouse = point;
    // Exceeding DragThreshold on one axis is enough, and the distance counts from the press, not
    // from the previous move. A distance equal to the threshold does not start the drag.
    if (m_bDragArmed && (event->buttons() & Qt::LeftButton) &&
        (std::abs(point.x() - m_buttonDown.x()) > DragThreshold ||
         std::abs(point.y() - m_buttonDown.y()) > DragThreshold)) {
        // Cleared before the drag runs, so further moves cannot start a second one from the same
        // press.
        m_bDragArmed = false;
        CBriselView::DragSelected(m_context, false);
        viewport()->update();
    }
}

void CFloorView::keyPressEvent(QKeyEvent* event) {
    const DrawnViewKeys keys{false, [this](bool forward) { Navigate(forward ? 1 : 0); },
                             [this] { MoveSelectedToSuite(); }};
    // Keys the shared handler does not take go on to the scroll area, which scrolls by them.
    if (!HandleDrawnViewKey(*this, m_context, event, keys))
        QAbstractScrollArea::keyPressEvent(event);
}

// Direction 1 steps forward and any other value backward. With no configuration the step gets a
// null floor; a null target leaves the selection as it is.
void CFloorView::Navigate(int direction) {
    auto* configuration = m_context.Configuration();
    static const std::vector<const char*> Skipped{"BOARD_COMPONENT", "UNKNOWN"};
    IComponent* target =
        StepThroughArea(configuration ? configuration->GetFloor() : nullptr, direction == 1, Skipped);
    if (!target)
        return;
    SelectStep(m_context, target);
    viewport()->update();
}

// Does nothing unless there is a floor to take from and a suite with a rack to move to. It moves
// the floor's own current component, whichever area is active.
void CFloorView::MoveSelectedToSuite() {
    auto* configuration = m_context.Configuration();
    if (!configuration || !configuration->GetSuite() || !configuration->GetSuite()->GetRack() ||
        !configuration->GetFloor())
        return;
    IComponent* current = configuration->GetFloor()->GetCurrentComponent();
    CBriselView::MoveToArea(m_context, CFinder::GetInstance()->GetValidComponent(current, 30),
                            configuration->GetSuite());
    viewport()->update();
}

// The first text stands on its own line as a heading; the other two are joined without a
// separator.
void CFloorView::ShowWhatIsThis() {
    CMessageList::GetInstance()->DisplayInfoMessage(Message("INF_MSG_FLOORSPACE_NAME") + "\n" +
                                                    Message("INF_MSG_DRAG_COMPONENTS") +
                                                    Message("INF_MSG_FINISHED_ADDING_COMPONENTS"));
}

void CFloorView::dragEnterEvent(QDragEnterEvent* event) {
    TSLY::Ui::QtDropHelper::DragEnter(event);
}

void CFloorView::dragLeaveEvent(QDragLeaveEvent* event) {
    TSLY::Ui::QtDropHelper::DragLeave(event);
}

// Unlike ObjectAt, this searches the layout built for drawing, which gives both a holder and a
// space for the drop helper. The layout is built anew on each call, so it follows changes made
// during a drag.
WorkspaceTarget CFloorView::DropTargetAt(const QPoint& point) const {
    // Found where the floor is drawn, as the workspace finds its targets.
    const QPoint at = point + QPoint(0, Position());
    return TargetAt(BuildFloorLayout(Floor()), at.x(), at.y());
}

void CFloorView::dragMoveEvent(QDragMoveEvent* event) {
    const WorkspaceTarget target = DropTargetAt(event->position().toPoint());
    TSLY::Ui::QtDropHelper::DragMove(event, target.holder, target.space, false, m_context.Configuration());
}

void CFloorView::dropEvent(QDropEvent* event) {
    // The target is looked up again at the drop position with the same method as in dragMoveEvent,
    // so a drop lands where the last move at that point showed it would.
    const WorkspaceTarget target = DropTargetAt(event->position().toPoint());
    TSLY::Ui::QtDropHelper::Drop(event, target.holder, target.space, m_context.Configuration());
    viewport()->update();
}

} // namespace TSLY::Presentation::Views::Windows
