/*
 * Presents Qt menus to the solution profile as numbered positions to read, insert at and remove.
 * An adapter works on a menu bar's list of popups or on one popup; Entries reduces both to a list
 * of actions, built afresh for each call, so positions follow the latest edit. Submenus are handed
 * out as further adapters, owned by the one that made them.
 */
#include "views/QtSolutionMenu.h"

#include "domain/configurator/CSolutionCtr.h"

#include <QAction>
#include <QMenu>

namespace TSLY::Presentation::Views::Windows {

QtSolutionMenu::QtSolutionMenu(QList<QMenu*>& popups, ActionOf actionOf)
    : m_pPopups(&popups), m_actionOf(std::move(actionOf)) {}

QtSolutionMenu::QtSolutionMenu(QMenu* popup, ActionOf actionOf)
    : m_pPopup(popup), m_actionOf(std::move(actionOf)) {}

QtSolutionMenu::~QtSolutionMenu() = default;

QList<QAction*> QtSolutionMenu::Entries() const {
    if (m_pPopups) {
        QList<QAction*> entries;
        // A popup's menu action carries its title and leads back to it through menu(), so
        // GetItemText and GetSubMenu need no case of their own for the bar.
        for (QMenu* popup : *m_pPopups)
            entries.append(popup->menuAction());
        return entries;
    }
    // The guarded pointer turns null when the popup is destroyed; the adapter then reads as empty.
    return m_pPopup ? m_pPopup->actions() : QList<QAction*>();
}

int QtSolutionMenu::GetItemCount() const {
    return static_cast<int>(Entries().size());
}

std::string QtSolutionMenu::GetItemText(int position) const {
    const auto entries = Entries();
    if (position < 0 || position >= entries.size())
        return {};
    return entries[position]->text().toStdString();
}

TSLY::Domain::Configurator::ISolutionMenu* QtSolutionMenu::GetSubMenu(int position) {
    const auto entries = Entries();
    if (position < 0 || position >= entries.size() || !entries[position]->menu())
        return nullptr;
    // The pointer returned lives as long as this adapter. Separate allocation keeps earlier
    // children in place when the vector grows.
    m_children.push_back(std::make_unique<QtSolutionMenu>(entries[position]->menu(), m_actionOf));
    return m_children.back().get();
}

void QtSolutionMenu::InsertAction(int position, QAction* action) {
    const auto entries = Entries();
    // A null action to insert before means append: with three entries, positions 3 and -1 both add
    // at the end.
    QAction* before = position >= 0 && position < entries.size() ? entries[position] : nullptr;
    if (m_pPopup)
        m_pPopup->insertAction(before, action);
}

void QtSolutionMenu::InsertItem(int position, int commandId, const std::string& text) {
    // Plain commands belong in popups; the bar holds popups only.
    if (!m_pPopup)
        return;
    QAction* action = m_actionOf ? m_actionOf(commandId) : nullptr;
    // The given text serves only a command without an action, shown greyed; a known action keeps
    // its own text.
    if (!action) {
        action = new QAction(QString::fromStdString(text), m_pPopup);
        action->setEnabled(false);
    }
    InsertAction(position, action);
}

TSLY::Domain::Configurator::ISolutionMenu* QtSolutionMenu::InsertSubMenu(int position,
                                                                         const std::string& text) {
    if (m_pPopups) {
        // The first popup becomes the new one's parent and deletes it in the end; in an empty list
        // the new popup has no parent.
        auto* popup =
            new QMenu(QString::fromStdString(text), m_pPopups->isEmpty() ? nullptr : m_pPopups->front());
        m_pPopups->insert(position < 0 || position > m_pPopups->size() ? m_pPopups->size() : position, popup);
        m_children.push_back(std::make_unique<QtSolutionMenu>(popup, m_actionOf));
        return m_children.back().get();
    }
    if (!m_pPopup)
        return nullptr;
    auto* popup = new QMenu(QString::fromStdString(text), m_pPopup);
    InsertAction(position, popup->menuAction());
    m_children.push_back(std::make_unique<QtSolutionMenu>(popup, m_actionOf));
    return m_children.back().get();
}

void QtSolutionMenu::RemoveItem(int position) {
    if (m_pPopups) {
        // This only takes the popup out of the list; it is not deleted.
        if (position >= 0 && position < m_pPopups->size())
            m_pPopups->removeAt(position);
        return;
    }
    const auto entries = Entries();
    // The action is detached, not deleted, as other menus may show the same one.
    if (m_pPopup && position >= 0 && position < entries.size())
        m_pPopup->removeAction(entries[position]);
}

void CustomizeContextMenu(QMenu& menu, int menuId, QtSolutionMenu::ActionOf actionOf) {
    const auto* profile = TSLY::Domain::Configurator::CSolutionCtr::GetInstance();
    if (!profile)
        return;
    // The adapter and its submenus end with this call, so the profile must not keep pointers to
    // them.
    QtSolutionMenu adapter(&menu, std::move(actionOf));
    profile->CustomizeMenu(adapter, menuId);
}

} // namespace TSLY::Presentation::Views::Windows
