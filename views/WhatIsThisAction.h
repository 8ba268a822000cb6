#pragma once
// Shift+F1 on a view asks it "What is this?": the view shows its own box.
#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <functional>

namespace TSLY::Presentation::Views::Windows {

inline QAction* AddWhatIsThis(QWidget& view, std::function<void()> run) {
    auto* action = new QAction(QObject::tr("What is this?"), &view);
    action->setObjectName(QStringLiteral("whatIsThis"));
    action->setShortcut(QKeySequence::WhatsThis);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view.addAction(action);
    QObject::connect(action, &QAction::triggered, &view, std::move(run));
    return action;
}

} // namespace TSLY::Presentation::Views::Windows
