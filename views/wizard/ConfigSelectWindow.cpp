/*
 * Builds a dialog with a banner, a content area and a row of buttons, and turns the two buttons
 * into wizard events.
 */
#include "views/wizard/ConfigSelectWindow.h"

#include "views/wizard/WizardQtSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;

ConfigSelectWindow::ConfigSelectWindow(const WidgetSpec& spec) : WizardDialogWindow(spec, "ConfigSelectW") {
    auto* layout = new QVBoxLayout(m_dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* banner = new QLabel("  Configuration Wizard", m_dialog);
    banner->setFixedHeight(60);
    banner->setStyleSheet("background:#1f3a68;color:white;font:bold 14pt;");
    m_content = new GridPanel(1, 1, m_dialog);
    auto* nav = new GridPanel(6, 1, m_dialog);
    nav->setFixedHeight(40);
    auto* configure = new QPushButton("Configure", nav);
    configure->setObjectName(Q(ButtonTypes::CONFIGURE_BUTTON));
    auto* cancel = new QPushButton("Cancel", nav);
    cancel->setObjectName(Q(ButtonTypes::CANCEL_BUTTON));
    nav->Place(configure, 1, 5);
    nav->Place(cancel, 1, 6);
    layout->addWidget(banner);
    // The banner and the button row have fixed heights, so this stretch gives the content whatever
    // height is left.
    layout->addWidget(m_content, 1);
    layout->addWidget(nav);
    QObject::connect(configure, &QPushButton::clicked, m_dialog, [this] {
        // The dialog is hidden before the event is raised, so it's off the screen while the event
        // is handled.
        m_dialog->hide();
        Raise(E::CONFIGURE_SELECTED_MODEL);
        m_dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, m_dialog, [this] {
        Raise(E::CANCEL);
        // Cancel closes with accept() too, so the dialog's result doesn't tell the buttons apart;
        // the event raised does.
        m_dialog->accept();
    });
}

} // namespace TSLY::Views::Wizard
