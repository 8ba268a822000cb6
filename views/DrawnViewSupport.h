#pragma once
// What the workspace view and the floor view share: the dark-background test, their keys, the
// component commands of their context menus and the selection a keyboard step makes.
#include "views/WorkspaceContext.h"

#include <functional>
#include <initializer_list>

class QAbstractScrollArea;
class QKeyEvent;
class QMenu;
class QWidget;

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Views::Windows {

// The window colour is black: the drawing is painted on black.
bool IsDarkBackground(const QWidget& widget);

// What a drawn view does on the keys that are its own.
struct DrawnViewKeys {
    bool pageUpSteps = true; // Page Up steps to the next part (else to the previous one)
    std::function<void(bool forward)> step;
    std::function<void()> moveSelected; // F9
};
// Ctrl does nothing at all; Page Up and Down step through the parts; End, Home and the arrows
// scroll; F9 moves the selected part; any other key is offered to the main window (Insert adds,
// Delete deletes). A key taken is accepted; false for a key nobody took, which the view handles
// as its default.
bool HandleDrawnViewKey(QAbstractScrollArea& view, const WorkspaceContext& context, QKeyEvent* event,
                        const DrawnViewKeys& keys);

// "Set Status" with New and Existing (and Installed after a separator when asked), then the
// commands, all as the main window's actions.
void AddComponentCommands(QMenu& menu, const WorkspaceContext& context, bool installed,
                          std::initializer_list<int> commands);

// A part reached from the keys becomes the selection; the document hears of it.
void SelectStep(const WorkspaceContext& context, TSLY::Domain::Component::IComponent* component);

} // namespace TSLY::Presentation::Views::Windows
