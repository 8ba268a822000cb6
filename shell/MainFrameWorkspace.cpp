// The keys that the workspace, floor and tree views pass on to the main window.
#include "shell/CMainFrame.h"

#include "shell/CCommandRegistry.h"
#include "shell/CommandIds.h"

#include <Qt>

using namespace TSLY::Presentation::Commands;

namespace TSLY::Presentation::Shell {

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
