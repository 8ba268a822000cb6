/*
 * Builds one tab page on a 10 by 40 grid; a nested tab control, when one is given, fills that
 * whole grid. Becoming visible raises the section update first, then shows the nested control's
 * current page.
 */
#include "views/wizard/TabPageWidget.h"

#include "views/wizard/TabControlWidget.h"
#include "views/wizard/WizardQtSupport.h"

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;

TabPageWidget::TabPageWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new GridPanel(10, 40);
    m_panel->setObjectName(Q("Page:" + spec.title));
    SetWidget(m_panel);
}

void TabPageWidget::SetContainedControl(WizardWidget* control) {
    auto* nested = dynamic_cast<TabControlWidget*>(control);
    // Widgets of other kinds are ignored and the page stays without a nested control.
    if (!nested)
        return;
    nested->SetAsChild();
    PlaceItem(nested, 1, 1, 10, 40, true);
    m_nested = nested;
}

void TabPageWidget::Shown() {
    Raise(E::UPDATE_SECTION);
    if (m_nested)
        m_nested->ShowCurrent();
}

} // namespace TSLY::Views::Wizard
