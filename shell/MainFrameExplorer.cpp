// The main window's commands that the "Component Connections" window answers itself while the
// focus lies in it: "Fibre Channel" of the connection types follows the window's rule there and
// the document's elsewhere.
#include "presentation/CommandIds.h"
#include "shell/CMainFrame.h"
#include "views/CExplorerFrames.h"

#include <QAction>
#include <QApplication>

namespace TSLY::Presentation::Shell {

using TSLY::Presentation::Views::Windows::CExplorerChildFrame;

namespace {

CExplorerChildFrame* FocusedExplorerFrame() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<CExplorerChildFrame*>(widget))
            return frame;
    return nullptr;
}

} // namespace

void CMainFrame::RegisterExplorerCommands() {
    auto& c = *m_pCommands;
    constexpr int id = Commands::ID_CONNTYPE_FIBRE;
    // Without the document's answer the command stays as it is: disabled.
    if (!c.HasHandler(id) || !CExplorerChildFrame::AnswersCommand(id))
        return;
    const auto handler = c.GetHandler(id);
    const auto rule = c.GetUpdateRule(id);
    c.SetHandler(id, [handler] {
        // The window's own answer does nothing.
        if (!FocusedExplorerFrame())
            handler();
    });
    c.SetUpdateRule(id, [rule](QAction& action) {
        if (const CExplorerChildFrame* frame = FocusedExplorerFrame()) {
            action.setEnabled(frame->IsCommandEnabled(id));
            return;
        }
        if (rule)
            rule(action);
    });
}

} // namespace TSLY::Presentation::Shell
