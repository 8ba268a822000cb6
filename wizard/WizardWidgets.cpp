/*
 * Keeps the single factory pointer for the whole process, null until one is set.
 */
#include "wizard/WizardWidgets.h"

namespace TSLY::Wizard {

namespace {
IWizardWidgetFactory* g_factory = nullptr;
}

void SetWizardWidgetFactory(IWizardWidgetFactory* factory) {
    g_factory = factory;
}
IWizardWidgetFactory* GetWizardWidgetFactory() {
    return g_factory;
}

} // namespace TSLY::Wizard
