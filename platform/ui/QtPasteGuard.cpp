/*
 * An event filter on the whole application that replaces the paste of multi-line text fields. Keys
 * and middle clicks are caught as events, while a context menu is rewired when it is shown; all
 * three end in PasteInto, which reads the clipboard through ClipboardText and inserts plain text.
 * An event taken over is reported as handled even when nothing was inserted, because passing it on
 * would start the field's own paste.
 */
#include "platform/ui/QtPasteGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace TSLY::Platform {

namespace {

// The multi-line text field a widget is, or whose viewport it is; null for any other widget.
QWidget* TextFieldOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return widget;
    // Mouse events reach a text field through its viewport. Other children, such as scroll bars,
    // must not count as the field, so the parent's viewport is compared with the widget itself.
    QWidget* parent = widget->parentWidget();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(parent); plain && plain->viewport() == widget)
        return plain;
    if (auto* rich = qobject_cast<QTextEdit*>(parent); rich && rich->viewport() == widget)
        return rich;
    return nullptr;
}

bool IsReadOnly(QWidget* field) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return rich->isReadOnly();
    // Anything that is not a text field counts as read-only and so takes no paste.
    return true;
}

// Which clipboard a paste key reads: Ctrl+Shift+Insert the selection where there is one.
QClipboard::Mode ModeOfKey(const QKeyEvent& key) {
    if (QGuiApplication::clipboard()->supportsSelection() && key.key() == Qt::Key_Insert &&
        key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

// A text field's standard context menu: its Paste item takes the safe road, and is offered only
// while there is text to paste.
void GuardMenu(QMenu& menu) {
    QWidget* field = TextFieldOf(menu.parentWidget());
    if (!field)
        return;
    for (QAction* action : menu.actions()) {
        // The property marks an action already rewired, so a menu shown again does not get a
        // second connection and paste twice.
        if (action->objectName() != QLatin1String("edit-paste") || action->property("pasteGuarded").toBool())
            continue;
        action->setProperty("pasteGuarded", true);
        // Cuts every receiver of the signal, the field's own paste among them; otherwise both
        // pastes would run on one click.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QPointer<QWidget> target(field);
        QObject::connect(action, &QAction::triggered, field, [target] {
            if (target)
                QtPasteGuard::PasteInto(target, QClipboard::Clipboard);
        });
        action->setEnabled(!IsReadOnly(field) &&
                           !QtPasteGuard::ClipboardText(QClipboard::Clipboard).isEmpty());
    }
}

} // namespace

void QtPasteGuard::Install() {
    // The guard is a child of the application and goes with it. The QPointer then turns null, so a
    // later application object could be given a guard of its own.
    static QPointer<QtPasteGuard> installed;
    if (installed || !qApp)
        return;
    installed = new QtPasteGuard(qApp);
    qApp->installEventFilter(installed);
}

QString QtPasteGuard::ClipboardText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText())
        return {};
    return data->text();
}

bool QtPasteGuard::PasteInto(QWidget* field, QClipboard::Mode mode) {
    // Accepts the field or its viewport; from here on the pointer is the field itself.
    field = TextFieldOf(field);
    if (!field || IsReadOnly(field))
        return false;
    const QString text = ClipboardText(mode);
    if (text.isEmpty())
        return false;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->insertPlainText(text);
        plain->ensureCursorVisible();
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        rich->insertPlainText(text);
        rich->ensureCursorVisible();
    }
    return true;
}

bool QtPasteGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste))
            break;
        QWidget* field = TextFieldOf(watched);
        if (!field)
            break;
        // The result is ignored on purpose: a read-only field or an empty clipboard uses up the
        // key as well.
        PasteInto(field, ModeOfKey(*key));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            break;
        QWidget* field = TextFieldOf(watched);
        // Only clicks on the viewport are taken over. When the watched object is the field itself,
        // the event goes on as usual.
        if (!field || field == watched)
            break;
        // The middle click pastes the selection where the pointer is, as X11 programs do.
        if (event->type() == QEvent::MouseButtonRelease && !IsReadOnly(field) &&
            QGuiApplication::clipboard()->supportsSelection()) {
            // The position is relative to the viewport, which is what cursorForPosition expects.
            // The cursor must move before the paste, as PasteInto inserts at the cursor.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
                plain->setTextCursor(plain->cursorForPosition(at));
            else if (auto* rich = qobject_cast<QTextEdit*>(field))
                rich->setTextCursor(rich->cursorForPosition(at));
            PasteInto(field, QClipboard::Selection);
        }
        // Press and double click are swallowed without action and only the release pastes, so one
        // click inserts the text once.
        return true;
    }
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            GuardMenu(*menu);
        // The menu still has to handle its own Show event, so it is passed on.
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace TSLY::Platform
