#pragma once
// Fills the main window's mode windows for a document: each workspace window gets the solution
// view with its six tabs, the configuration window the cart and quote tabs; focusing a workspace
// window makes its configuration the document's current one; captions follow the document.
class CBriselDoc;

namespace TSLY::Presentation::Shell {

class CMainFrame;

void AttachWorkspaceWindows(CMainFrame& frame, CBriselDoc& document);

} // namespace TSLY::Presentation::Shell
