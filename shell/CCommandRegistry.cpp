/*
 * Keeps one action per command id and decides when its handler may run. A trigger goes to Execute,
 * which refreshes the command's state, runs the handler or passes the id to the waiting room, and
 * after a run refreshes every action and emits Executed. Handlers and rules can be set in either
 * order and replaced later, since each setter creates the action if needed and updates it at once.
 */
#include "shell/CCommandRegistry.h"

#include "foundation/CBriselLog.h"

#include <QAction>
#include <QMenu>

#include <exception>
#include <string>

namespace TSLY::Presentation::Commands {

CCommandRegistry::CCommandRegistry(QObject* parent) : QObject(parent) {}

QAction* CCommandRegistry::Action(int id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

void CCommandRegistry::Describe(const Command& command) {
    QAction* action = Action(command.id);
    action->setText(QString::fromUtf8(command.text));
    // "prompt\ntool tip"
    const QString prompt = QString::fromUtf8(command.prompt);
    if (!prompt.isEmpty()) {
        // For "Open a file\nOpen" the cut is 11: the status tip becomes "Open a file" and the tool
        // tip "Open". Without a line break the whole prompt is the status tip.
        const qsizetype cut = prompt.indexOf('\n');
        action->setStatusTip(cut < 0 ? prompt : prompt.left(cut));
        if (cut >= 0)
            action->setToolTip(prompt.mid(cut + 1));
    }
    if (*command.keys) {
        action->setShortcut(QKeySequence(QString::fromUtf8(command.keys)));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (command.checkable)
        action->setCheckable(true);
}

void CCommandRegistry::SetHandler(int id, Handler handler) {
    Action(id);
    m_handlers[id] = std::move(handler);
    Update(id);
}

void CCommandRegistry::SetUpdateRule(int id, UpdateRule rule) {
    Action(id);
    m_rules[id] = std::move(rule);
    Update(id);
}

CCommandRegistry::Handler CCommandRegistry::GetHandler(int id) const {
    const auto found = m_handlers.find(id);
    return found != m_handlers.end() ? found->second : Handler{};
}

CCommandRegistry::UpdateRule CCommandRegistry::GetUpdateRule(int id) const {
    const auto found = m_rules.find(id);
    return found != m_rules.end() ? found->second : UpdateRule{};
}

void CCommandRegistry::Update(int id) {
    QAction* action = Action(id);
    // Enabled is the starting point, so a rule that sets just the check mark leaves the command
    // usable; a missing handler has the last word.
    action->setEnabled(true);
    auto rule = m_rules.find(id);
    if (rule != m_rules.end())
        rule->second(*action);
    // The rule still sets the check mark of a command that nothing serves.
    if (!HasHandler(id))
        action->setEnabled(false);
}

void CCommandRegistry::UpdateAll() {
    for (const auto& [id, action] : m_actions)
        Update(id);
}

bool CCommandRegistry::Execute(int id) {
    Update(id);
    auto handler = m_handlers.find(id);
    if (handler == m_handlers.end() || !Action(id)->isEnabled())
        return false;
    // A command run from a modal loop of another command, or during a load, waits for it to end.
    if (m_bRunning || (m_busy && m_busy())) {
        // With no defer function set the request is dropped; the caller gets false in both cases.
        if (m_defer)
            m_defer(id);
        return false;
    }
    m_bRunning = true;
    try {
        handler->second();
    } catch (const std::exception& e) {
        // The failure is logged and goes no further, so the running flag is cleared below and
        // later commands are not held back. Execute still emits Executed and returns true.
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CCommandRegistry::Execute. Command %s failed: %s",
                                             std::to_string(id), e.what());
    }
    m_bRunning = false;
    UpdateAll();
    emit Executed(id);
    return true;
}

void CCommandRegistry::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions()) {
            bool ok = false;
            const int id = action->data().toInt(&ok);
            // The count comes before the index so that an unknown id adds no null entry, and the
            // pointer test skips a foreign action that merely carries the same number.
            if (ok && m_actions.count(id) && m_actions[id] == action)
                Update(id);
        }
    });
}

} // namespace TSLY::Presentation::Commands
