#pragma once
// Every modal dialog of the window layer runs through here, so that window tests can answer a
// dialog in place of a user (the offscreen platform has no one to click).
#include <functional>

class QDialog;

namespace TSLY::Presentation::Shell {

using DialogScript = std::function<int(QDialog&)>;

// Runs the dialog modally (or through the installed script) and answers its result.
int RunModal(QDialog& dialog);
// Installs a script for the dialogs that follow; an empty one restores the real modal run.
void SetDialogScript(DialogScript script);

} // namespace TSLY::Presentation::Shell
