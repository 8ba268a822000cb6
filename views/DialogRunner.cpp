#include "views/DialogRunner.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace TSLY::Presentation::Views::Dialogs {
namespace {
DialogScript& Script() {
    static DialogScript script;
    return script;
}

QScreen* ScreenOf(const QDialog& dialog) {
    if (const QWidget* parent = dialog.parentWidget())
        if (QScreen* screen = parent->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}
} // namespace

void FitToScreen(QDialog& dialog) {
    // A size the dialog chose itself is kept (bounded); otherwise its layout's, which may take the
    // whole room (adjustSize would stop at two thirds of the screen).
    FitToScreen(dialog, dialog.testAttribute(Qt::WA_Resized)
                            ? dialog.size()
                            : dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
}

void FitToScreen(QDialog& dialog, QSize wanted) {
    QScreen* screen = ScreenOf(dialog);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Until the window manager has framed the window (at its first show, or not yet when the
    // window grows as it is shown) its frame is unknown: leave room for a title bar and borders.
    QMargins frame(4, dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 4, 4);
    if (dialog.windowHandle() && dialog.isVisible() && !dialog.windowHandle()->frameMargins().isNull())
        frame = dialog.windowHandle()->frameMargins();
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    dialog.resize(wanted.boundedTo(room));
    const QSize size = dialog.size();
    // Centred over the parent as Qt places it, but never past the area's edges.
    QRect placed(QPoint(), size);
    const QWidget* parent = dialog.parentWidget();
    placed.moveCenter(parent && parent->isVisible() ? parent->window()->frameGeometry().center()
                                                    : area.center());
    const int left = std::max(area.left() + frame.left(),
                              std::min(placed.left(), area.right() - frame.right() - size.width() + 1));
    const int top = std::max(area.top() + frame.top(),
                             std::min(placed.top(), area.bottom() - frame.bottom() - size.height() + 1));
    dialog.move(left - frame.left(), top - frame.top());
}

int RunModal(QDialog& dialog) {
    FitToScreen(dialog);
    if (Script())
        return Script()(dialog);
    return dialog.exec();
}

void SetDialogScript(DialogScript script) {
    Script() = std::move(script);
}

} // namespace TSLY::Presentation::Views::Dialogs
