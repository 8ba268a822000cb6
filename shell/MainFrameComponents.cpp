// The main window's component commands: the status on add, Add, and those that ask for a
// quantity or a name: Add by Quantity, Set Custom Name and Workspace Name.
#include "shell/CMainFrame.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/IComponent.h"
#include "foundation/CMessageList.h"
#include "shell/CChildFrames.h"
#include "shell/CommandIds.h"
#include "shell/DialogRunner.h"
#include "shell/IShellDocument.h"
#include "views/CSmallDialogs.h"

#include <QAction>
#include <QMdiArea>

namespace TSLY::Presentation::Shell {

using namespace TSLY::Presentation::Commands;
namespace Dialogs = TSLY::Presentation::Views::Dialogs;
using TSLY::Domain::Component::CComponentFactory;

void CMainFrame::RegisterComponentCommands() {
    auto& c = *m_pCommands;
    // Status on add.
    for (const auto& [command, value] :
         {std::pair{ID_STATUSONADD_NEW, 1}, std::pair{ID_STATUSONADD_EXISTING, 2}}) {
        const int status = value;
        c.SetHandler(command, [status] { CComponentFactory::GetInstance()->SetStatusOnAdd(status); });
        c.SetUpdateRule(command, [status](QAction& a) {
            a.setChecked(CComponentFactory::GetInstance()->GetStatusOnAdd() == status);
        });
    }

    // Without a document the add commands stay offered and do nothing; a document offers them
    // while the catalogue has a selected template.
    auto addRule = [this](QAction& a) {
        a.setEnabled(!m_pDocument ||
                     (m_pDocument->CanCreateComponents() && m_pDocument->IsTemplateSelected()));
    };
    c.SetHandler(ID_COMPONENT_ADD, [this] {
        auto* selectedBefore = m_pDocument ? m_pDocument->GetSelectedComponent() : nullptr;
        if (m_pDocument && m_pDocument->CreateComponent() >= 0) {
            m_pDocument->UpdateAllViews(HINT_MODEL);
            ConfigureAddedWithWizard(selectedBefore);
        }
    });
    c.SetUpdateRule(ID_COMPONENT_ADD, addRule);
    c.SetHandler(ID_COMPONENT_ADDBYQTY, [this] { OnComponentAddByQty(); });
    c.SetUpdateRule(ID_COMPONENT_ADDBYQTY, addRule);
    c.SetHandler(ID_COMPONENT_SETNAME, [this] { OnComponentSetname(); });
    c.SetUpdateRule(ID_COMPONENT_SETNAME, [this](QAction& a) {
        auto* selected = m_pDocument ? m_pDocument->GetSelectedComponent() : nullptr;
        a.setEnabled(selected && selected->HasCustomName());
    });
    c.SetHandler(ID_WORKSPACE_NAME, [this] { OnWorkspaceName(); });
    c.SetUpdateRule(ID_WORKSPACE_NAME, [this](QAction& a) {
        a.setEnabled(m_pDocument && qobject_cast<CSolutionChildFrame*>(m_pMdi->currentSubWindow()));
    });
}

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
            m_pDocument->UpdateAllViews(HINT_MODEL);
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
    m_pDocument->UpdateAllViews(HINT_MODEL);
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
    m_pDocument->UpdateAllViews(HINT_WORKSPACES);
}

} // namespace TSLY::Presentation::Shell
