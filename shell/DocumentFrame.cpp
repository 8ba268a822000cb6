#include "shell/DocumentFrame.h"

#include "document/CBriselDoc.h"
#include "shell/CMainFrame.h"

namespace TSLY::Presentation::Shell {

int DocumentFrame::GetMode() const {
    return m_frame.GetMode();
}

void DocumentFrame::ChangeAppMode(int mode) {
    m_frame.ChangeAppMode(mode);
}

void DocumentFrame::DeleteWorkspaces() {
    m_frame.DeleteWorkspaces();
}

int DocumentFrame::CreateNewWorkspace() {
    // The new window's configuration is the document's current one.
    return m_frame.CreateNewWorkspace(false) ? m_document.GetConfigurationPosition() : -1;
}

} // namespace TSLY::Presentation::Shell
