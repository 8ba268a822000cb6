#include "views/TabFrameFactories.h"

#include "presentation/CommandIds.h"
#include "views/CBriselView.h"
#include "views/CCableConnectionsView.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerTreeView.h"
#include "views/CQuoteView.h"
#include "views/CShoppingCartChildFrame.h"
#include "views/IViewFrame.h"

#include <QAction>

namespace TSLY::Presentation::Views::Windows {

namespace {

// The windows' context menus and keys run the main window's commands, so that one command has
// one handler and one enabling rule wherever it is started from.
void RunCommand(IViewFrame* frame, int id) {
    if (!frame) {
        return;
    }
    if (QAction* action = frame->Action(id); action && action->isEnabled()) {
        action->trigger();
    }
}

// A command started in a workspace window acts on that window's configuration.
void RunWindowCommand(const WorkspaceContext& context, int id) {
    PrepareWindowCommands(context);
    RunCommand(context.frame, id);
}

template <class Window> void RouteCommands(Window* window, const WorkspaceContext& context) {
    QObject::connect(window, &Window::Command, window, [context](int id) { RunWindowCommand(context, id); });
}

ActionOf ActionsOf(IViewFrame* frame) {
    return [frame](int id) -> QAction* { return frame ? frame->Action(id) : nullptr; };
}

} // namespace

QWidget* CreateExplorerTreePane(const WorkspaceContext& context, QWidget* parent) {
    auto* tree = new CExplorerTreeView(parent, *context.document, context.configuration);
    RouteCommands(tree, context);
    QObject::connect(tree, &CExplorerTreeView::DeleteKey, tree,
                     [context] { RunWindowCommand(context, Commands::ID_COMPONENT_DELETE); });
    return tree;
}

QWidget* CreateComponentListFrame(const WorkspaceContext& context, QWidget* parent) {
    auto* window = new CExplorerComponentFrm(parent, *context.document, context.configuration);
    RouteCommands(window, context);
    return window;
}

QWidget* CreateComponentConnectionsFrame(const WorkspaceContext& context, QWidget* parent) {
    // The connections tab shows the suite's drawing beside its lists, as the workspace tab does.
    CBriselView* drawing = nullptr;
    WorkspaceFactory workspace = [context, &drawing](QWidget* holder, CBriselDoc&) -> QWidget* {
        drawing = new CBriselView(context, holder);
        return drawing;
    };
    auto* window = new CExplorerChildFrame(parent, *context.document, workspace, context.configuration);
    RouteCommands(window, context);
    // There the drawing shows only the links of the connection list's kind.
    if (drawing && window->GetConnectionView()) {
        drawing->SetConnectionTab(window->GetSelectedConnectionTab());
        QObject::connect(window->GetConnectionView(), &QTabWidget::currentChanged, drawing,
                         &CBriselView::SetConnectionTab);
    }
    return window;
}

QWidget* CreateConnectionOverviewFrame(const WorkspaceContext& context, QWidget* parent) {
    return new CCableConnectionChildFrame(parent, *context.document, context.configuration);
}

QWidget* CreateShoppingCartFrame(const WorkspaceContext& context, QWidget* parent) {
    auto* window = new CShoppingCartChildFrame(parent, *context.document);
    window->SetActionSource(ActionsOf(context.frame));
    return window;
}

QWidget* CreateQuoteFrame(const WorkspaceContext& context, QWidget* parent) {
    return new CQuoteFrame(parent, *context.document);
}

} // namespace TSLY::Presentation::Views::Windows
