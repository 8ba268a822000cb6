#include "views/CartViewSupport.h"
#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CSolutionCtr.h"
#include "presentation/CartTree.h"
#include "shell/QtSolutionMenu.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

namespace TSLY::Presentation::Views::Windows {

namespace {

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
    std::vector<QIcon> icons;
    const QPixmap strip = LoadIconStripPixmap(document);
    const int side = strip.height();
    if (side <= 0)
        return icons;
    for (int x = 0; x + side <= strip.width(); x += side)
        icons.emplace_back(strip.copy(x, 0, side, side));
    return icons;
}

QIcon IconAt(const std::vector<QIcon>& icons, int index) {
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)]
                                                                : QIcon();
}

QMenu* BuildContextMenu(int menuId, QWidget* parent, const ActionOf& actionOf) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("contextMenu%1").arg(menuId));
    AddItems(menu, TSLY::Presentation::Cart::ContextMenuItems(menuId), actionOf);
    TSLY::Presentation::Shell::QtSolutionMenu solutionMenu(
        menu, [&actionOf](int id) { return actionOf ? actionOf(id) : nullptr; });
    if (auto* profile = TSLY::Domain::Configurator::CSolutionCtr::GetInstance())
        profile->CustomizeMenu(solutionMenu, menuId);
    return menu;
}

} // namespace TSLY::Presentation::Views::Windows
