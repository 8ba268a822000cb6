/*
 * Shows the configuration's suite as a scrollable drawing and turns mouse, keyboard and drag
 * events into selections, menus and moves. Rebuild turns the model and its selection into
 * m_layout, and painting and hit testing read that layout through Layout(), which rebuilds it
 * first when the document's observer has marked it stale. Events arrive in viewport coordinates
 * while the layout uses content coordinates, so handlers add the scroll offset before a lookup and
 * subtract it again for the hover frame. Moving a component means placing a copy and then removing
 * the source, either by a drag (RunMove) or directly (MoveToArea). Handlers that change the
 * selection or the model rebuild the layout before they ask for a repaint.
 */
#include "views/CBriselView.h"

#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/CFileFactory.h"
#include "document/CFileManager.h"
#include "document/ui/QtClipboard.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/Clipboard.h"
#include "presentation/CommandIds.h"
#include "presentation/WorkspaceDrawing.h"
#include "presentation/WorkspaceLayout.h"
#include "views/CDisplayListPainter.h"
#include "views/CViewHintBridge.h"
#include "views/CheckedPicture.h"
#include "views/DrawnViewSupport.h"
#include "views/IViewFrame.h"
#include "views/QtSolutionMenu.h"
#include "views/WhatIsThisAction.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace TSLY::Presentation::Views::Windows {

using Domain::Component::CSpace;
using Domain::Component::CVisualObject;
using Domain::Component::IComponent;
using Domain::Configurator::CFinder;
using ::TSLY::Services::Persistent::CClipboardManager;
using ::TSLY::Services::Persistent::CDragDropCache;
namespace Cmd = TSLY::Presentation::Commands;

namespace {

// The QPointer resets itself to null when the view is destroyed, so a caller that asks after the
// view has closed gets null and not a dangling pointer. Callers must therefore check the result.
QPointer<CBriselView>& LastRightClick() {
    static QPointer<CBriselView> view;
    return view;
}

// Registers again the run-time ids that a copy read with identity took over.
void RegisterIdsAgain(IComponent* component) {
    // The id does not change here: setting the same value again is what renews the registration,
    // and the recursion does it for the whole subtree.
    component->SetRunTimeID(component->GetRunTimeID(), true);
    for (IComponent* child : component->GetChildList())
        RegisterIdsAgain(child);
}

// Puts the component in the collector and runs the collection at once, so a caller must not use
// the pointer afterwards. Null is accepted and does nothing.
void Discard(IComponent* component) {
    if (!component)
        return;
    Domain::Component::CGarbageCollector::GetInstance()->Garbage(component);
    Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
}

} // namespace

CBriselView::CBriselView(WorkspaceContext context, QWidget* parent)
    : QAbstractScrollArea(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("workspaceView"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the hover frame and
    // the path tooltip would not follow the pointer.
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // With both bars always shown, a change of their ranges cannot show or hide a bar and so
    // cannot change the viewport size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const std::string ruler =
        TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(), "Bitmaps/ruler.bmp");
    // When the bitmap is missing, m_strRulerPath is not set here.
    if (QFileInfo(QString::fromStdString(ruler)).isFile())
        m_strRulerPath = ruler;
    viewport()->setToolTip(QStringLiteral("Suite"));
    AddWhatIsThis(*this, [this] { ShowWhatIsThis(); })->setData(ID_WHAT_IS_THIS);
    if (m_context.hints)
        connect(m_context.hints, &CViewHintBridge::Hint, this, &CBriselView::OnUpdate);
    // The document is given the address of a member, so the destructor has to take it back before
    // the view's memory goes.
    if (m_context.document)
        m_context.document->AddObserver(&m_stale);
    Rebuild();
    // The ranges must be set before the scroll to the end below, because a scroll bar clamps its
    // value to its current range.
    UpdateScrollBars();
    // The view opens scrolled to the bottom right.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

CBriselView::~CBriselView() {
    if (m_context.document)
        m_context.document->RemoveObserver(&m_stale);
}

// Code that looks at the layout's objects should come through here and not read m_layout first:
// the layout refers to model objects, and after a change in the document the old one may no longer
// match them.
const WorkspaceLayout& CBriselView::Layout() {
    if (m_stale.stale)
        Rebuild();
    return m_layout;
}

CBriselView* CBriselView::LastRightClicked() {
    return LastRightClick().data();
}

// A tab of zero or more shows the links of that tab's kind alone; a negative one hands the choice
// back to the kinds the document has switched on.
void CBriselView::SetConnectionTab(int tab) {
    m_nConnectionTab = tab;
    Rebuild();
    viewport()->update();
}

// The point is in content coordinates, since the scroll offset was added when the press was
// stored. Use it only when the result is true.
bool CBriselView::GetRightClickPoint(int& x, int& y) const {
    x = m_rightClick.x();
    y = m_rightClick.y();
    return m_bRightClicked;
}

QPoint CBriselView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

CVisualObject* CBriselView::Suite() const {
    auto* configuration = m_context.Configuration();
    return configuration ? configuration->GetSuite() : nullptr;
}

// Hints without a bit of HintMask are ignored. A hidden view still rebuilds its layout but skips
// the repaint request, as it is painted anyway when it is shown.
void CBriselView::OnUpdate(long hint) {
    if ((hint & HintMask) == 0)
        return;
    Rebuild();
    if (isVisible())
        viewport()->update();
}

void CBriselView::Rebuild() {
    auto* configuration = m_context.Configuration();
    auto* suite = configuration ? configuration->GetSuite() : nullptr;
    IComponent* selected = configuration ? configuration->GetSelected() : nullptr;
    // Cleared before the layout is built, so that a change reported from here on marks it stale
    // again.
    m_stale.stale = false;
    m_layout = BuildWorkspaceLayout(suite, selected);
    // Links only of a component inside the suite.
    if (!selected || !selected->GetContainer("SUITE"))
        return;
    // One bit for each link kind. A tab of kind 3 gives 1 << 3 = 8; a tab without a kind gives 0
    // and so no links. With no tab set, a document that shows kinds 0 and 2 gives 1 + 4 = 5.
    unsigned kinds = 0;
    if (m_nConnectionTab >= 0) {
        const int kind = LinkKindOfConnectionTab(m_nConnectionTab);
        kinds = kind >= 0 ? 1U << kind : 0U;
    } else if (m_context.document) {
        for (int kind = 0; kind < WorkspaceLinkKindCount; ++kind)
            if (m_context.document->IsShown(WorkspaceLinkKinds[kind].connectionKind))
                kinds |= 1U << kind;
    }
    AddWorkspaceLinks(m_layout, selected, kinds);
}

void CBriselView::UpdateScrollBars() {
    const QSize size = viewport()->size();
    // The range is the part of the content that does not fit. If the content were 2000 wide, a
    // viewport of 800 would give 0 to 1200, and one of 2500 would give 0 to 0 and not a negative
    // end.
    horizontalScrollBar()->setRange(0, std::max(0, WorkspaceScrollWidth - size.width()));
    horizontalScrollBar()->setPageStep(std::max(1, size.width()));
    horizontalScrollBar()->setSingleStep(WorkspaceScrollWidth / 100);
    verticalScrollBar()->setRange(0, std::max(0, WorkspaceScrollHeight - size.height()));
    verticalScrollBar()->setPageStep(std::max(1, size.height()));
    verticalScrollBar()->setSingleStep(WorkspaceScrollHeight / 100);
}

void CBriselView::resizeEvent(QResizeEvent* event) {
    // Read before the ranges change, because a new range can clamp the values and the old position
    // would be lost. The bottom edge is then kept in place: at position 100 with height 500 it
    // lies at 600, and a new height of 450 gives 100 + 500 - 450 = 150, which again ends at 600. A
    // result below zero is clamped by the bar. Without a previous size the view goes to the far
    // end instead.
    const QPoint position = ScrollPosition();
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    UpdateScrollBars();
    // The content stays anchored at the bottom right.
    if (size.height() <= WorkspaceScrollHeight && m_nPreviousHeight > 0)
        verticalScrollBar()->setValue(position.y() + m_nPreviousHeight - size.height());
    else if (size.height() <= WorkspaceScrollHeight)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (size.width() <= WorkspaceScrollWidth && m_nPreviousWidth > 0)
        horizontalScrollBar()->setValue(position.x() + m_nPreviousWidth - size.width());
    else if (size.width() <= WorkspaceScrollWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    m_nPreviousWidth = size.width();
    m_nPreviousHeight = size.height();
}

// The drawing reads the offset from the bars each time it paints, so a scroll needs no shifting of
// pixels, only a full repaint.
void CBriselView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CBriselView::paintEvent(QPaintEvent*) {
    auto* configuration = m_context.Configuration();
    WorkspaceViewState state;
    state.clientWidth = viewport()->width();
    state.clientHeight = viewport()->height();
    const QPoint scroll = ScrollPosition();
    state.scrollX = scroll.x();
    state.scrollY = scroll.y();
    // Already in viewport coordinates, unlike the layout, which is passed on unshifted together
    // with the scroll offset.
    state.hover = m_hover;
    state.dark = IsDarkBackground(*this);
    state.highContrast = IsHighContrast();
    state.empty = !configuration || configuration->IsEmpty();
    if (state.empty)
        state.emptyText = EmptyWorkspaceText();
    state.rulerBase = WorkspaceRulerBase(Suite(), state.empty);
    state.rulerPath = m_strRulerPath;
    const Drawing::DisplayList list = DrawWorkspace(Layout(), state);
    QPainter painter(viewport());
    PaintDisplayList(painter, list, QRectF(0, 0, state.clientWidth, state.clientHeight));
}

// Takes a viewport point: x = 40 with the view scrolled by 300 looks up x = 340 in the layout. The
// rectangle filled in through rect is not shifted back.
CVisualObject* CBriselView::ObjectAt(const QPoint& point, PixelRect* rect) {
    const QPoint at = point + ScrollPosition();
    return HitTest(Layout(), at.x(), at.y(), rect);
}

// Returns the object under the point, or null if there is none, in which case the selection stays
// as it was. Without a configuration the object is returned but not selected.
CVisualObject* CBriselView::SelectAt(const QPoint& point) {
    auto* configuration = m_context.Configuration();
    CVisualObject* found = ObjectAt(point);
    if (!found || !configuration)
        return found;
    // Must be read before Select(), since the comparison below tells the document only about a
    // real change. A click on the component already selected, or on a configuration area, is not
    // reported.
    IComponent* previous = configuration->GetSelected();
    found->Select();
    auto* component = dynamic_cast<IComponent*>(found);
    if (component != previous && !found->IsKind("CONFIG_AREA", false) && m_context.document)
        m_context.document->InformComponentSelected(component);
    Rebuild();
    viewport()->update();
    return found;
}

void CBriselView::mousePressEvent(QMouseEvent* event) {
    auto* configuration = m_context.Configuration();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A press on the component already selected arms a drag; the first click only selects.
        IComponent* previous = configuration ? configuration->GetSelected() : nullptr;
        // SelectAt changes the selection, so the previous one is taken above it. Only when both
        // are the same, and the finder accepts the component, can the following moves start a
        // drag.
        CVisualObject* target = SelectAt(point);
        m_buttonDown = point;
        m_bDragArmed = false;
        if (previous && previous == target) {
            IComponent* valid = CFinder::GetInstance()->GetValidComponent(previous, 14);
            m_bDragArmed = valid != nullptr;
        }
        if (m_context.document)
            m_context.document->InformComponentSelected(nullptr);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The order matters: the menu reads the selected component and, for a space, looks up
        // m_rightClick, so both must be set before it is built.
        SelectAt(point);
        m_rightClick = point + ScrollPosition();
        m_bRightClicked = true;
        LastRightClick() = this;
        ShowContextMenu(point);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// A double click on a server opens the wizard's pages on it.
void CBriselView::mouseDoubleClickEvent(QMouseEvent* event) {
    // SelectAt stands last in the condition because it has a side effect: with another button or
    // without a frame the selection is left alone.
    if (event->button() == Qt::LeftButton && m_context.frame && SelectAt(event->position().toPoint()))
        m_context.frame->ConfigureSelectedOnDoubleClick();
    event->accept();
}

void CBriselView::mouseReleaseEvent(QMouseEvent* event) {
    // Disarmed here so that a later move cannot start a drag from a press that has ended.
    m_bDragArmed = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CBriselView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QPoint scroll = ScrollPosition();
    const QPoint at = point + scroll;
    // This call goes through Layout(), so m_layout is up to date when its suite is compared below.
    // Over the suite itself only the tooltip changes and no hover frame is drawn.
    const WorkspaceTarget target = TargetAt(Layout(), at.x(), at.y(), true);
    m_hover = {};
    if (target.holder) {
        viewport()->setToolTip(QString::fromStdString(target.holder->BuildPath()));
        if (target.holder != m_layout.suite)
            m_hover = {target.rect.left - scroll.x(), target.rect.top - scroll.y(),
                       target.rect.right - scroll.x(), target.rect.bottom - scroll.y()};
    }
    viewport()->update();
    // An event at an unchanged position still refreshes the hover frame above, but it cannot start
    // a drag.
    if (point == m_lastMouse)
        return;
    m_lastMouse = point;
    // The pointer must go strictly beyond the threshold on at least one axis, so a slight tremble
    // during a click does not move anything.
    if (m_bDragArmed && (event->buttons() & Qt::LeftButton) &&
        (std::abs(point.x() - m_buttonDown.x()) > DragThreshold ||
         std::abs(point.y() - m_buttonDown.y()) > DragThreshold))
        StartDrag();
}

void CBriselView::StartDrag() {
    // Cleared before the drag runs, so that a move event handled during it cannot start a second
    // one.
    m_bDragArmed = false;
    DragSelected(m_context, true);
    // Needed even when nothing was moved, since dragging over this view selects the holders under
    // the pointer.
    Rebuild();
    viewport()->update();
}

// Drags the component the finder derives from the selection, or the selected one itself if the
// finder has none. With nothing selected RunMove gets null and returns false.
bool CBriselView::DragSelected(const WorkspaceContext& context, bool arrangeRacks) {
    auto* configuration = context.Configuration();
    IComponent* selected = configuration ? configuration->GetSelected() : nullptr;
    IComponent* dragged = selected ? CFinder::GetInstance()->GetValidComponent(selected, 14) : nullptr;
    return RunMove(context, dragged ? dragged : selected, arrangeRacks);
}

bool CBriselView::RunMove(const WorkspaceContext& context, IComponent* dragged, bool arrangeRacks) {
    if (!dragged)
        return false;
    auto* configuration = context.Configuration();
    // Taken before the move, because the source may be gone once FinishMove has run.
    const bool rack = dragged->IsKind("RACK", false);
    CDragDropCache* cache = CDragDropCache::GetInstance();
    // The picture is specific to the Qt clipboard; with another implementation the drag runs
    // without one.
    if (auto* desktop = dynamic_cast<TSLY::Ui::QtClipboard*>(&TSLY::Platform::Clipboard())) {
        QPoint hotSpot;
        const QImage picture = DragPicture(dragged, &hotSpot);
        desktop->SetDragPicture(picture, hotSpot);
    }
    int effect = TSLY::Platform::DROP_NONE;
    CClipboardManager::GetInstance()->DoDragDrop(dragged, &effect);
    IComponent* dropped = cache->GetDroppedComponent();
    const bool placed =
        effect == TSLY::Platform::DROP_COPY && cache->GetDropResult() == CDragDropCache::DROP_PLACED;
    // The source goes only when the drop placed its copy; otherwise the copy goes.
    const bool replaced = CClipboardManager::GetInstance()->FinishMove(effect);
    // Stands after FinishMove on purpose: a cancelled or refused drag must be finished too, or its
    // copy would be left behind.
    if (!placed)
        return false;
    if (replaced && dropped)
        dropped->Select();
    if (arrangeRacks && rack && configuration && configuration->GetSuite())
        configuration->GetSuite()->ArrangeRacks();
    if (context.document)
        context.document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    // False can also mean that the copy was placed but did not replace the source. The racks and
    // views have been brought up to date in that case as well.
    return replaced;
}

// Scales the component's picture to the size it has in the workspace. Without a component, a
// picture or a size it returns a null image and leaves hotSpot untouched.
QImage CBriselView::DragPicture(const IComponent* component, QPoint* hotSpot) {
    if (!component)
        return {};
    const PixelRect rect = CModeler::ComponentRect(component, 0, 0, true);
    const QSize size(rect.right - rect.left, rect.bottom - rect.top);
    const QImage image(QString::fromStdString(ComponentPicturePath(component)));
    if (image.isNull() || size.isEmpty())
        return {};
    // The pointer holds the picture at the middle of its lowest pixel row: a picture of 60 by 21
    // gives (30, 20).
    if (hotSpot)
        *hotSpot = QPoint(size.width() / 2, size.height() - 1);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void CBriselView::ShowContextMenu(const QPoint& point) {
    // popup() returns at once, so the menu has to live on the heap beyond this method; it deletes
    // itself when it closes.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("workspaceMenu196"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddComponentCommands(*menu, m_context, true,
                         {Cmd::ID_COMPONENT_DELETE, Cmd::ID_COMPONENT_COPY, Cmd::ID_COMPONENT_PASTE});
    auto* configuration = m_context.Configuration();
    IComponent* selected = configuration ? configuration->GetSelected() : nullptr;
    if (selected && selected->IsKind("EIASPACE", false)) {
        // The stored point is in content coordinates, as the lookup expects, whereas the point
        // parameter is in viewport coordinates and serves only to position the menu.
        const CSpace* space =
            CModeler::GetInstance()->FindComponentAt(m_rightClick.x(), m_rightClick.y(), selected);
        const bool reserve = space && space->IsFree();
        const int command = reserve ? ID_RESERVE_LOCATION : ID_FREE_LOCATION;
        QAction* action =
            menu->addAction(reserve ? QStringLiteral("Reserve location") : QStringLiteral("Free location"));
        action->setObjectName(reserve ? QStringLiteral("reserveLocation") : QStringLiteral("freeLocation"));
        IViewFrame* frame = m_context.frame;
        // The view is the context object, so the connection ends with it. The frame is captured as
        // a plain pointer and has to outlive the menu.
        connect(action, &QAction::triggered, this, [frame, command] {
            if (frame)
                frame->ExecuteDocumentCommand(command);
        });
    }
    CustomizeMenu(*menu, 196);
    menu->popup(viewport()->mapToGlobal(point));
}

void CBriselView::CustomizeMenu(QMenu& menu, int menuId) {
    IViewFrame* frame = m_context.frame;
    CustomizeContextMenu(menu, menuId, [frame](int id) { return frame ? frame->Action(id) : nullptr; });
}

void CBriselView::keyPressEvent(QKeyEvent* event) {
    const DrawnViewKeys keys{true, [this](bool forward) { Navigate(forward ? 1 : 0); },
                             [this] { MoveSelectedToFloor(); }};
    // Keys the shared handler does not take go to the base class, which keeps the usual scrolling
    // keys working.
    if (!HandleDrawnViewKey(*this, m_context, event, keys))
        QAbstractScrollArea::keyPressEvent(event);
}

// A direction of 1 steps forward and any other value steps back. When there is no component to
// step to, the selection and the layout stay as they are.
void CBriselView::Navigate(int direction) {
    auto* configuration = m_context.Configuration();
    // Parts that are not placed by themselves are skipped.
    static const std::vector<const char*> Skipped{"BOARD_COMPONENT", "BOARD_ITEM",   "KIT",     "KEYBOARD",
                                                  "NOT_RACKABLE",    "BLADE_SERVER", "OPTIONS", "UNKNOWN"};
    IComponent* target =
        StepThroughArea(configuration ? configuration->GetSuite() : nullptr, direction == 1, Skipped);
    if (!target)
        return;
    SelectStep(m_context, target);
    Rebuild();
    viewport()->update();
}

void CBriselView::MoveSelectedToFloor() {
    auto* configuration = m_context.Configuration();
    auto* suite = configuration ? configuration->GetSuite() : nullptr;
    if (!suite)
        return;
    CFinder* finder = CFinder::GetInstance();
    IComponent* component = finder->GetValidComponent(suite->GetCurrentComponent(), 2);
    // The second lookup may find nothing; MoveToArea rejects null, so the result needs no check
    // here.
    if (component)
        MoveToArea(m_context, finder->GetValidComponent(component, 30), configuration->GetFloor());
    Rebuild();
    viewport()->update();
}

// Moves by copying: the component is written to a clipboard payload, read back as a copy and
// dropped into the area, and only then is the source deleted. Any failure before the drop leaves
// the source in place and returns false. A caller must not use the component after a result of
// true.
bool CBriselView::MoveToArea(const WorkspaceContext& context, IComponent* component, CVisualObject* area) {
    auto* configuration = context.Configuration();
    if (!component || !configuration)
        return false;
    IComponent* copy = nullptr;
    try {
        std::string payload;
        auto* files = ::TSLY::Services::Persistent::CFileManager::GetInstance();
        files->WriteClipboard({component}, payload,
                              ::TSLY::Services::Persistent::CFileFactory::DRAG_CLIPBOARD);
        // The payload is this process's own move: the copy may take the source's run-time ids over.
        CDragDropCache::GetInstance()->SetOwnDrag(payload);
        const auto read = files->ReadClipboard(
            payload, ::TSLY::Services::Persistent::CFileFactory::DRAG_CLIPBOARD, true, *configuration);
        // The mark applies to this one read. It is cleared here and in the handler below, so that
        // no later read is taken for a move of this process.
        CDragDropCache::GetInstance()->SetOwnDrag({});
        copy = read.empty() ? nullptr : read.front();
    } catch (...) {
        CDragDropCache::GetInstance()->SetOwnDrag({});
        copy = nullptr;
    }
    if (!copy)
        return false;
    bool moved = false;
    if (configuration->DropComponent(copy, area, nullptr) == CBriselDoc::DONE) {
        // The view's configuration, current or not, holds both: the source goes through its rules,
        // and when they keep the source the copy goes instead.
        moved = !context.document ||
                context.document->DeleteComponent(component, configuration) == CBriselDoc::DONE;
        // moved can be false here only when there is a document, which is why the pointer is used
        // without a check.
        if (!moved)
            context.document->DeleteComponent(copy, configuration);
    } else {
        // The copy took the source's run-time ids over; the source keeps its place and gets them back.
        Discard(copy);
        // Must follow the removal of the copy, which holds the same ids, so that the source's
        // registration is the last one made.
        RegisterIdsAgain(component);
    }
    if (context.document)
        context.document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    return moved;
}

void CBriselView::ShowWhatIsThis() {
    std::string name;
    CMessageList::GetInstance()->GetMessage("INF_MSG_WORKSPACE_NAME", name);
    CMessageList::GetInstance()->DisplayInfoMessage(name + "\n" + EmptyWorkspaceText());
}

void CBriselView::dragEnterEvent(QDragEnterEvent* event) {
    TSLY::Ui::QtDropHelper::DragEnter(event);
}

void CBriselView::dragLeaveEvent(QDragLeaveEvent* event) {
    TSLY::Ui::QtDropHelper::DragLeave(event);
    // Forgetting the holder makes the next drag into the view select its target again, even if it
    // is the same one.
    m_pDragHolder = nullptr;
    m_hover = {};
    viewport()->update();
}

void CBriselView::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint scroll = ScrollPosition();
    const QPoint at = event->position().toPoint() + scroll;
    const WorkspaceTarget target = TargetAt(Layout(), at.x(), at.y());
    // Selects and rebuilds only when the holder changes, not for each pointer move within it.
    if (target.holder && target.holder != m_pDragHolder) {
        // The user sees which rack or part the drop would go into.
        target.holder->Select();
        Rebuild();
    }
    m_pDragHolder = target.holder;
    // Has to run before the landing place is read below, because this is the step that tests the
    // drop for the current position and accepts or refuses the event.
    TSLY::Ui::QtDropHelper::DragMove(event, target.holder, target.space, false, m_context.Configuration());
    // The mark shows where the drop will land: the place the rules' test gave the component,
    // else the space or part under the pointer.
    PixelRect shown = target.holder != m_layout.suite ? target.rect : PixelRect{};
    const auto& landing = CDragDropCache::GetInstance()->GetLanding();
    if (event->isAccepted() && landing.container) {
        const PixelRect rect =
            LandingRect(m_layout, landing.container, landing.x, landing.y, landing.width, landing.height);
        // A rectangle without height means there is no landing place to draw in this layout, and
        // the mark stays on the target under the pointer.
        if (rect.bottom > rect.top)
            shown = rect;
    }
    m_hover = {shown.left - scroll.x(), shown.top - scroll.y(), shown.right - scroll.x(),
               shown.bottom - scroll.y()};
    viewport()->update();
}

void CBriselView::dropEvent(QDropEvent* event) {
    m_pDragHolder = nullptr;
    m_hover = {};
    // Without a suite there is nothing to drop into; ignoring the event tells the drag's source
    // that the drop was refused.
    if (!Suite()) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint() + ScrollPosition();
    const WorkspaceTarget target = TargetAt(Layout(), at.x(), at.y());
    TSLY::Ui::QtDropHelper::Drop(event, target.dropHolder, target.space, m_context.Configuration());
    // Done whatever the drop's outcome, since the moves before it may have changed the selection.
    Rebuild();
    viewport()->update();
}

} // namespace TSLY::Presentation::Views::Windows
