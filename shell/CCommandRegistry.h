#pragma once
// One QAction per command id, shared by every menu and toolbar that carries the command. Each
// command may have a handler and an update rule; the rules run when a menu opens, after each
// command and at idle, so enabled and checked states follow the document.
#include "shell/CommandTable.h"

#include <QObject>

#include <functional>
#include <map>

class QAction;
class QMenu;

namespace TSLY::Presentation::Commands {

class CCommandRegistry : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(QAction&)>;

    explicit CCommandRegistry(QObject* parent = nullptr);

    // The action of the id, created on first use, disabled until it has a handler.
    QAction* Action(int id);
    bool Has(int id) const { return m_actions.count(id) != 0; }
    // Gives the command's action its text, prompt, tool tip, accelerator and check mark.
    void Describe(const Command& command);
    void SetHandler(int id, Handler handler);
    void SetUpdateRule(int id, UpdateRule rule);
    bool HasHandler(int id) const { return m_handlers.count(id) != 0; }
    // The handler and rule set so far (empty when none), for a window that answers a command
    // before them.
    Handler GetHandler(int id) const;
    UpdateRule GetUpdateRule(int id) const;

    // A command without a handler is disabled, as nothing would serve it.
    void Update(int id);
    void UpdateAll();
    // Runs the command's rule, then its handler when the command is enabled. False when it did not
    // run now: a command that arrives while another runs, or while the waiting room is busy, is
    // handed to the waiting room to run later.
    bool Execute(int id);
    void SetWaitingRoom(std::function<bool()> busy, std::function<void(int)> defer) {
        m_busy = std::move(busy);
        m_defer = std::move(defer);
    }
    // A command's handler is running (its modal dialogs included).
    bool IsRunning() const { return m_bRunning; }
    // Runs the rules of the menu's actions (and of its submenus) before it opens.
    void WatchMenu(QMenu* menu);

signals:
    void Executed(int id);

private:
    std::map<int, QAction*> m_actions;
    std::map<int, Handler> m_handlers;
    std::map<int, UpdateRule> m_rules;
    bool m_bRunning = false;
    std::function<bool()> m_busy;
    std::function<void(int)> m_defer;
};

} // namespace TSLY::Presentation::Commands
