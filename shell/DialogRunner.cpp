/*
 * Hands a dialog to the one script kept for the process when it is set, otherwise to the dialog's
 * exec().
 */
#include "shell/DialogRunner.h"

#include <QDialog>

namespace TSLY::Presentation::Shell {
namespace {
DialogScript& Script() {
    static DialogScript script;
    return script;
}
} // namespace

int RunModal(QDialog& dialog) {
    if (Script())
        return Script()(dialog);
    return dialog.exec();
}

void SetDialogScript(DialogScript script) {
    Script() = std::move(script);
}

} // namespace TSLY::Presentation::Shell
