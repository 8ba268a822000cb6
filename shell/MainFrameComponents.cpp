// The main window's commands that ask for a quantity or a name: Add by Quantity, Set Custom
// Name and Workspace Name.
#include "shell/CMainFrame.h"

#include "domain/UpdateHint.h"
#include "domain/component/IComponent.h"
#include "foundation/CMessageList.h"
#include "presentation/CommandIds.h"
#include "shell/CChildFrames.h"
#include "shell/IShellDocument.h"
#include "views/CSmallDialogs.h"
#include "views/DialogRunner.h"

#include <QMdiArea>

namespace TSLY::Presentation::Shell {

using namespace TSLY::Presentation::Commands;
namespace Dialogs = TSLY::Presentation::Views::Dialogs;
using TSLY::Presentation::Views::Dialogs::RunModal;

void CMainFrame::OnComponentAddByQty() {
    if (!m_pDocument)
        return;
    for (;;) {
        Dialogs::CAddByQtyDlg dialog(this);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        // Nothing to add is no quantity: asked again.
        if (dialog.GetQty() == 0) {
            CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_WRONG_QUANTITY");
            continue;
        }
        if (m_pDocument->CreateComponentsByQty(dialog.GetQty()) >= 0)
            m_pDocument->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        return;
    }
}

void CMainFrame::OnComponentSetname() {
    auto* selected = m_pDocument ? m_pDocument->GetSelectedComponent() : nullptr;
    if (!selected)
        return;
    Dialogs::CSetNameDlg dialog(this);
    dialog.SetName(selected->GetCustomName());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // The selection may have gone while the dialog ran.
    selected = m_pDocument->GetSelectedComponent();
    if (!selected)
        return;
    selected->SetCustomName(dialog.GetName());
    // The views that show component names redraw on the model hint.
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
}

void CMainFrame::OnWorkspaceName() {
    auto* frame = qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow());
    if (!frame || !m_pDocument)
        return;
    Dialogs::CWorkspaceNameDlg dialog(this);
    dialog.SetWorkspaceName(frame->GetConfigurationName().toStdString());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString from = frame->GetConfigurationName();
    const QString to = QString::fromStdString(dialog.GetWorkspaceName()).trimmed();
    if (to.isEmpty() || to == from)
        return;
    // Workspace windows find their configurations by name: two of one name would be confused.
    for (CSolutionChildFrame* other : Workspaces())
        if (other != frame && other->GetConfigurationName() == to) {
            CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_WORKSPACE_NAME_IN_USE");
            return;
        }
    if (!m_pDocument->RenameConfiguration(from.toStdString(), to.toStdString()))
        return;
    frame->SetConfigurationName(to);
    // The name is saved with the solution: it is work a close must not lose unasked.
    m_pDocument->MarkUnsaved();
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_SOLUTION);
}

} // namespace TSLY::Presentation::Shell
