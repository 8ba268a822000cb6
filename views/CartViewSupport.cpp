/*
 * Turns menu descriptions into Qt menus and supplies row icons and drag pictures. A pane passes in
 * a command lookup, which WithWhatIsThis can wrap to slip in the pane's own help action;
 * BuildContextMenu then has AddItems ask that lookup for each command. PrepareDrag hands the
 * clipboard object the source widget first, then a picture made from the icon.
 */
#include "views/CartViewSupport.h"
#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "document/ui/QtClipboard.h"
#include "foundation/CMessageList.h"
#include "presentation/CartTree.h"
#include "views/QtSolutionMenu.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

namespace TSLY::Presentation::Views::Windows {

namespace {

// The sign of the id picks the kind of entry: zero a separator, negative a submenu filled by
// recursion, positive a command. With an empty lookup every command is added disabled.
void AddItems(QMenu* menu, const std::vector<TSLY::Presentation::Cart::MenuItem>& items,
              const ActionOf& actionOf) {
    for (const auto& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
        } else if (item.id < 0) {
            AddItems(menu->addMenu(QString::fromStdString(item.text)), item.popup, actionOf);
        } else if (QAction* action = actionOf ? actionOf(item.id) : nullptr) {
            menu->addAction(action);
        } else {
            QAction* plain = menu->addAction(QString::fromStdString(item.text));
            plain->setData(item.id);
            plain->setEnabled(false);
        }
    }
}
} // namespace

std::vector<QIcon> LoadIconStrip(CBriselDoc& document) {
    return SplitIconStrip(LoadIconStripPixmap(document));
}

QIcon IconAt(const std::vector<QIcon>& icons, int index) {
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)]
                                                                : QIcon();
}

QAction* CreateWhatIsThisAction(QWidget* parent, const char* messageKey) {
    auto* action = new QAction(QStringLiteral("What is this?"), parent);
    action->setData(ID_WHAT_IS_THIS);
    // The handler runs after this call has returned, so it keeps a copy of the text, not the
    // caller's pointer.
    const std::string key = messageKey;
    QObject::connect(action, &QAction::triggered, parent,
                     [key] { CMessageList::GetInstance()->DisplayInfoMessageKey(key); });
    return action;
}

ActionOf WithWhatIsThis(ActionOf actionOf, QAction* whatIsThis) {
    // The lookup holds whatIsThis as a plain pointer, so the action must outlive every use of the
    // lookup.
    return [actionOf = std::move(actionOf), whatIsThis](int id) -> QAction* {
        if (id == ID_WHAT_IS_THIS)
            return whatIsThis;
        return actionOf ? actionOf(id) : nullptr;
    };
}

DragPicture DragPictureOf(const QIcon& icon) {
    constexpr int SIDE = 32;
    DragPicture picture;
    picture.pixmap = icon.pixmap(SIDE, SIDE);
    // An icon without a picture still gives a 32 by 32 image; a new QPixmap is uninitialised,
    // hence the fill.
    if (picture.pixmap.isNull()) {
        picture.pixmap = QPixmap(SIDE, SIDE);
        picture.pixmap.fill(Qt::transparent);
    }
    // Measured in logical pixels: a 64-pixel square at ratio 2 counts as 32, giving the hot spot
    // (16, 32).
    const QSize size = picture.pixmap.deviceIndependentSize().toSize();
    picture.hotSpot = QPoint(size.width() / 2, size.height());
    return picture;
}

void PrepareDrag(QWidget* source, const QIcon& icon) {
    auto* clipboard = dynamic_cast<TSLY::Ui::QtClipboard*>(&TSLY::Platform::Clipboard());
    if (!clipboard)
        return;
    clipboard->SetDragSource(source);
    const DragPicture picture = DragPictureOf(icon);
    clipboard->SetDragPicture(picture.pixmap.toImage(), picture.hotSpot);
}

QMenu* BuildContextMenu(int menuId, QWidget* parent, const ActionOf& actionOf) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("contextMenu%1").arg(menuId));
    AddItems(menu, TSLY::Presentation::Cart::ContextMenuItems(menuId), actionOf);
    CustomizeContextMenu(*menu, menuId, actionOf);
    return menu;
}

} // namespace TSLY::Presentation::Views::Windows
