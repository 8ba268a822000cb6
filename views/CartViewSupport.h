#pragma once
// What the cart and quote panes share: the icon strip of their rows and their context menus,
// whose entries are the main window's commands when the window offers them.
#include <QIcon>

#include <functional>
#include <vector>

class CBriselDoc;
class QAction;
class QMenu;
class QWidget;

namespace TSLY::Presentation::Views::Windows {

// The main window's action of a command; none for a command it does not know.
using ActionOf = std::function<QAction*(int commandId)>;

// The pictures of the installation's icon strip, in order; empty when it cannot be read.
std::vector<QIcon> LoadIconStrip(CBriselDoc& document);
QIcon IconAt(const std::vector<QIcon>& icons, int index);

// A context menu by its resource id, adjusted by the solution profile; entries without an action
// of the window are shown disabled. Owned by the parent.
QMenu* BuildContextMenu(int menuId, QWidget* parent, const ActionOf& actionOf);

} // namespace TSLY::Presentation::Views::Windows
