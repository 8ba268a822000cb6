#pragma once
// Every modal dialog of the window layer runs through here, so that window tests can answer a
// dialog in place of a user (the offscreen platform has no one to click), and so that every
// dialog's first size fits the screen it opens on.
#include <QSize>

#include <functional>

class QDialog;

namespace TSLY::Presentation::Views::Dialogs {

using DialogScript = std::function<int(QDialog&)>;

// Fits the dialog to its screen and runs it modally (or through the installed script); answers
// its result.
int RunModal(QDialog& dialog);
// Installs a script for the dialogs that follow; an empty one restores the real modal run.
void SetDialogScript(DialogScript script);
// The dialog's first size: what its layout asks for, bounded by the free area of the screen it
// opens on (the parent's, else the primary one), and a place inside that area.
void FitToScreen(QDialog& dialog);
// A size the dialog asks for itself (a shown dialog that grows), bounded and placed the same way
// in one step: a size set and then bounded could reach the window's layout in either order.
void FitToScreen(QDialog& dialog, QSize wanted);

} // namespace TSLY::Presentation::Views::Dialogs
