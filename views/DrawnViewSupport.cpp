/*
 * Handles keys, component menus and selection for views built on a scroll area. A key is offered
 * to the scroll table, then to the cases that use the view's callbacks, and last to the frame.
 * Menu entries are the frame's own actions, so no handlers are connected here.
 */
#include "views/DrawnViewSupport.h"

#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "presentation/CommandIds.h"
#include "views/IViewFrame.h"
#include "views/ScrollKeys.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace TSLY::Presentation::Views::Windows {

namespace Cmd = TSLY::Presentation::Commands;

// Lightness runs from 0 to 255: a grey of 31 counts as dark, one of 32 does not.
bool IsDarkBackground(const QWidget& widget) {
    return widget.palette().color(QPalette::Base).lightness() < 32;
}

namespace {
bool TakeKey(QAbstractScrollArea& view, const WorkspaceContext& context, int key, const DrawnViewKeys& keys) {
    // Home and End are mapped to page steps, not to the ends of the range.
    if (ScrollByTable(view, key,
                      {{Qt::Key_End, true, QAbstractSlider::SliderPageStepAdd},
                       {Qt::Key_Home, true, QAbstractSlider::SliderPageStepSub},
                       {Qt::Key_Left, false, QAbstractSlider::SliderPageStepSub},
                       {Qt::Key_Right, false, QAbstractSlider::SliderPageStepAdd},
                       {Qt::Key_Up, true, QAbstractSlider::SliderSingleStepSub},
                       {Qt::Key_Down, true, QAbstractSlider::SliderSingleStepAdd}}))
        return true;
    switch (key) {
    case Qt::Key_Control:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // With pageUpSteps true, Page Up passes true and Page Down false; otherwise the reverse.
        // Both keys count as handled even without a callback.
        if (keys.step)
            keys.step((key == Qt::Key_PageUp) == keys.pageUpSteps);
        return true;
    case Qt::Key_F9:
        if (keys.moveSelected)
            keys.moveSelected();
        return true;
    default:
        return context.frame && context.frame->OnKeyDown(key);
    }
}
} // namespace

bool HandleDrawnViewKey(QAbstractScrollArea& view, const WorkspaceContext& context, QKeyEvent* event,
                        const DrawnViewKeys& keys) {
    // On false the event is left untouched, so the caller still has to pass it on.
    if (!TakeKey(view, context, event->key(), keys))
        return false;
    event->accept();
    return true;
}

void AddComponentCommands(QMenu& menu, const WorkspaceContext& context, bool installed,
                          std::initializer_list<int> commands) {
    IViewFrame* frame = context.frame;
    if (!frame)
        return;
    PrepareWindowCommands(context);
    QMenu* status = menu.addMenu(QStringLiteral("Set Status"));
    for (int id : {Cmd::ID_SETSTATUS_NEW, Cmd::ID_SETSTATUS_EXISTING})
        if (QAction* action = frame->Action(id))
            status->addAction(action);
    if (installed) {
        status->addSeparator();
        if (QAction* action = frame->Action(Cmd::ID_SETSTATUS_INSTALLED))
            status->addAction(action);
    }
    // Keeps the caller's order; a command the frame has no action for is left out, not shown
    // disabled.
    for (int id : commands)
        if (QAction* action = frame->Action(id))
            menu.addAction(action);
}

void SelectStep(const WorkspaceContext& context, TSLY::Domain::Component::IComponent* component) {
    if (!component)
        return;
    // Selects before informing the document, so whoever is told finds the new selection in place.
    // Without a document the selection still changes.
    component->Select();
    if (context.document)
        context.document->InformComponentSelected(nullptr);
}

} // namespace TSLY::Presentation::Views::Windows
