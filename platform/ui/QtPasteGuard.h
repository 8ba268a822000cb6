#pragma once
// Pastes into the program's multi-line text fields go through one safe road. Qt's own paste into
// a QTextEdit or QPlainTextEdit hands the clipboard's data straight to the field, which reads its
// first format without asking whether there is one: under X11 a clipboard that nobody owns (as
// after a reboot) or whose owner went away gives data without formats, and the program died.
// The guard takes Ctrl+V, Shift+Insert, the context menu's Paste and the middle click away from
// those fields and inserts the clipboard's text itself, or nothing when it holds no text.
#include <QClipboard>
#include <QObject>

class QWidget;

namespace TSLY::Platform {

class QtPasteGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one guard on the application (once; later calls do nothing).
    static void Install();
    // The clipboard's text, empty when it holds none (no data, no formats, only a picture or
    // only component data).
    static QString ClipboardText(QClipboard::Mode mode);
    // Inserts the clipboard's text at the field's cursor; false when the field takes no paste
    // (not a multi-line text field, read-only) or there was no text.
    static bool PasteInto(QWidget* field, QClipboard::Mode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace TSLY::Platform
