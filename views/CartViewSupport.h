#pragma once
// What the cart and quote panes share: the icon strip of their rows and their context menus,
// whose entries are the main window's commands when the window offers them.
#include "domain/UpdateHint.h"

#include <QIcon>
#include <QPixmap>
#include <QPoint>

#include <functional>
#include <vector>

class CBriselDoc;
class QAction;
class QMenu;
class QWidget;

namespace TSLY::Presentation::Views::Windows {

// Price format or access level, catalogue reloaded: the price columns of the cart and the quote
// change.
inline constexpr long PRICE_COLUMN_HINTS =
    TSLY::Document::HINT_PRICE_FORMAT | TSLY::Document::HINT_CATALOG_RELOADED;

// The main window's action of a command; none for a command it does not know.
using ActionOf = std::function<QAction*(int commandId)>;

// The pictures of the installation's icon strip, in order; empty when it cannot be read.
std::vector<QIcon> LoadIconStrip(CBriselDoc& document);
QIcon IconAt(const std::vector<QIcon>& icons, int index);

// The "What is this?" command of the cart and quote panes: a box with the catalogue's text of the
// key. Owned by the parent.
inline constexpr int ID_WHAT_IS_THIS = 32836;
QAction* CreateWhatIsThisAction(QWidget* parent, const char* messageKey);
// The window's commands, with the pane's own "What is this?" in place of the window's.
ActionOf WithWhatIsThis(ActionOf actionOf, QAction* whatIsThis);

// The picture a dragged row carries under the pointer: its icon, held at the middle of its
// bottom edge.
struct DragPicture {
    QPixmap pixmap;
    QPoint hotSpot;
};
DragPicture DragPictureOf(const QIcon& icon);
// Hands the picture and the source to the desktop's drag, when the desktop runs the drags.
void PrepareDrag(QWidget* source, const QIcon& icon);

// A context menu by its resource id, adjusted by the solution profile; entries without an action
// of the window are shown disabled. Owned by the parent.
QMenu* BuildContextMenu(int menuId, QWidget* parent, const ActionOf& actionOf);

} // namespace TSLY::Presentation::Views::Windows
