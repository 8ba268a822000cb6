#pragma once
// The frames of the tabs and panes that other windows fill: the explorer tree pane, the component
// list, the component connections, the connection overview, the shopping cart and the quote.
// Each slot is made by one function, so that the real frame replaces the stand-in in one place.
#include "views/WorkspaceContext.h"

class QWidget;

namespace TSLY::Presentation::Views::Windows {

QWidget* CreateExplorerTreePane(const WorkspaceContext& context, QWidget* parent);
QWidget* CreateComponentListFrame(const WorkspaceContext& context, QWidget* parent);
QWidget* CreateComponentConnectionsFrame(const WorkspaceContext& context, QWidget* parent);
QWidget* CreateConnectionOverviewFrame(const WorkspaceContext& context, QWidget* parent);
QWidget* CreateShoppingCartFrame(const WorkspaceContext& context, QWidget* parent);
QWidget* CreateQuoteFrame(const WorkspaceContext& context, QWidget* parent);

} // namespace TSLY::Presentation::Views::Windows
