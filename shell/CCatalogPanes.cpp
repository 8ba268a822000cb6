/*
 * Fills the main window's two docking panels with views of one document and wires them back to the
 * frame. Both views share one hint bridge, which is created first because their constructors take
 * it. One filler builds the context menu of either view, while the tree also reports placed
 * components and key presses to the frame. The panels take the views over through AttachChild, so
 * the returned struct holds plain pointers, and FindCatalogPanes later reads them back from the
 * panels.
 */
#include "shell/CCatalogPanes.h"

#include "presentation/CommandIds.h"
#include "shell/CCommandRegistry.h"
#include "shell/CCoolDialogBar.h"
#include "shell/CMainFrame.h"
#include "views/CComponentInformationView.h"
#include "views/CMainTreeView.h"
#include "views/CSuiteDropTarget.h"
#include "views/CViewHintBridge.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

namespace TSLY::Presentation::Shell {

namespace Cmd = TSLY::Presentation::Commands;
using Views::Windows::CComponentInformationView;
using Views::Windows::CMainTreeView;
using Views::Windows::CSuiteDropTarget;
using Views::Windows::CViewHintBridge;

namespace {

// The docking toggle of a panel's bar, checked while the bar is docked.
void AddDockingToggle(QMenu& menu, const QString& text, CComponentsDlg* panel) {
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    // The null test comes first, so a missing panel gives an unchecked, disabled entry instead of
    // a call through null.
    action->setChecked(panel && !panel->IsFloating());
    action->setEnabled(panel != nullptr);
    QObject::connect(action, &QAction::triggered, panel, [panel] { panel->ToggleDocking(); });
}

} // namespace

CatalogPanes AttachCatalogPanes(CMainFrame& frame, CBriselDoc& document) {
    auto* hints = new CViewHintBridge(document, &frame);
    hints->setObjectName(QStringLiteral("catalogHints"));
    CComponentsDlg* catalog = frame.GetComponentCatalogDockingDialog();
    CComponentsDlg* information = frame.GetComponentInformationDockingDialog();
    CatalogPanes panes;
    panes.tree = new CMainTreeView(document, *hints);
    catalog->AttachChild(panes.tree);
    panes.information = new CComponentInformationView(document, *hints);
    information->AttachChild(panes.information);

    CMainFrame* owner = &frame;
    // The filler is copied into both views and runs long after this function has returned, so it
    // captures pointers by value and nothing local by reference.
    auto fill = [owner, catalog, information](QMenu& menu) {
        menu.addAction(owner->Action(Cmd::ID_COMPONENT_ADD));
        menu.addSeparator();
        AddDockingToggle(menu, QStringLiteral("Docking Component Catalog"), catalog);
        menu.addAction(owner->Action(Cmd::ID_HIDE_COMPONENTSCATALOG));
        menu.addSeparator();
        AddDockingToggle(menu, QStringLiteral("Docking Component Information"), information);
        menu.addAction(owner->Action(Cmd::ID_CATALOG_COMPINFORMATION));
        // Refreshes the shared actions once the menu holds them, so that it opens with their
        // present state.
        owner->GetCommands().UpdateAll();
    };
    panes.tree->SetContextMenuFiller(fill);
    panes.tree->SetPlacedHook(
        [owner](TSLY::Domain::Component::IComponent* before, TSLY::Domain::Component::IComponent* dropped) {
            // A non-null dropped component is configured itself; otherwise the frame works from
            // the component passed as before.
            if (dropped)
                owner->ConfigureDroppedWithWizard(dropped);
            else
                owner->ConfigureAddedWithWizard(before);
        });
    panes.tree->SetKeyHandler([owner](int key) { return owner->OnKeyDown(key); });
    panes.information->SetContextMenuFiller(fill);

    // Parts dragged out of the tree land on the workspace windows.
    new CSuiteDropTarget(document, frame.GetMdiArea()->viewport());

    CMainTreeView* tree = panes.tree;
    frame.GetCommands().SetHandler(Cmd::ID_VIEW_EXPANDCOLLAPSE, [tree] { tree->ExpandCollapseTree(); });
    return panes;
}

CatalogPanes FindCatalogPanes(const CMainFrame& frame) {
    // Both pointers start null, and qobject_cast leaves them null when a panel is empty or hosts
    // another kind of widget.
    CatalogPanes panes;
    if (CComponentsDlg* catalog = frame.GetComponentCatalogDockingDialog())
        panes.tree = qobject_cast<CMainTreeView*>(catalog->GetChild());
    if (CComponentsDlg* information = frame.GetComponentInformationDockingDialog())
        panes.information = qobject_cast<CComponentInformationView*>(information->GetChild());
    return panes;
}

} // namespace TSLY::Presentation::Shell
