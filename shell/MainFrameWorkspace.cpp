// What the workspace, floor and tree views pass on to the main window: their keys and the
// commands the document runs itself.
#include "shell/CMainFrame.h"

#include "presentation/CommandIds.h"
#include "shell/CCommandRegistry.h"
#include "shell/IShellDocument.h"

#include <Qt>

using namespace TSLY::Presentation::Commands;

namespace TSLY::Presentation::Shell {

void CMainFrame::ExecuteDocumentCommand(int id) {
    if (m_pDocument)
        m_pDocument->ExecuteCommand(id);
}

bool CMainFrame::OnKeyDown(int key) {
    int command = 0;
    if (key == Qt::Key_Insert)
        command = ID_COMPONENT_ADD;
    else if (key == Qt::Key_Delete)
        command = ID_COMPONENT_DELETE;
    if (!command)
        return false;
    // Through the commands, so that a key does only what the menu offers now.
    return m_pCommands->Execute(command);
}

} // namespace TSLY::Presentation::Shell
