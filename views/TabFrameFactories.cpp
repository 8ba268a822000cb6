#include "views/TabFrameFactories.h"

#include <QLabel>

namespace TSLY::Presentation::Views::Windows {

namespace {
// A stand-in that names the window that will stand here.
QWidget* StandIn(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    return label;
}
} // namespace

QWidget* CreateExplorerTreePane(const WorkspaceContext&, QWidget* parent) {
    return StandIn("explorerTreePane", "Explorer", parent);
}

QWidget* CreateComponentListFrame(const WorkspaceContext&, QWidget* parent) {
    return StandIn("componentListFrame", "Component List", parent);
}

QWidget* CreateComponentConnectionsFrame(const WorkspaceContext&, QWidget* parent) {
    return StandIn("componentConnectionsFrame", "Component Connections", parent);
}

QWidget* CreateConnectionOverviewFrame(const WorkspaceContext&, QWidget* parent) {
    return StandIn("connectionOverviewFrame", "Connection Overview", parent);
}

QWidget* CreateShoppingCartFrame(const WorkspaceContext&, QWidget* parent) {
    return StandIn("shoppingCartFrame", "Shopping Cart", parent);
}

QWidget* CreateQuoteFrame(const WorkspaceContext&, QWidget* parent) {
    return StandIn("quoteFrame", "Quote", parent);
}

} // namespace TSLY::Presentation::Views::Windows
