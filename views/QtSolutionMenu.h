#pragma once
// The solution profile's view of the program's menus: a menu bar's list of popups or one popup,
// edited in place. Entries with a command take the frame's action for it, so they run and update
// like every other entry.
#include "domain/configurator/ISolutionMenu.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace TSLY::Presentation::Views::Windows {

class QtSolutionMenu : public TSLY::Domain::Configurator::ISolutionMenu {
public:
    // The frame's action of a command; none for a command it does not know.
    using ActionOf = std::function<QAction*(int commandId)>;

    // A menu bar's popups, in order.
    QtSolutionMenu(QList<QMenu*>& popups, ActionOf actionOf);
    // One popup.
    QtSolutionMenu(QMenu* popup, ActionOf actionOf);
    ~QtSolutionMenu() override;

    int GetItemCount() const override;
    std::string GetItemText(int position) const override;
    ISolutionMenu* GetSubMenu(int position) override;
    void InsertItem(int position, int commandId, const std::string& text) override;
    ISolutionMenu* InsertSubMenu(int position, const std::string& text) override;
    void RemoveItem(int position) override;

private:
    QList<QAction*> Entries() const;
    void InsertAction(int position, QAction* action);

    QList<QMenu*>* m_pPopups = nullptr;
    QPointer<QMenu> m_pPopup;
    ActionOf m_actionOf;
    std::vector<std::unique_ptr<QtSolutionMenu>> m_children;
};

// Lets the solution profile, when there is one, adjust a context menu by its resource id.
void CustomizeContextMenu(QMenu& menu, int menuId, QtSolutionMenu::ActionOf actionOf);

} // namespace TSLY::Presentation::Views::Windows
