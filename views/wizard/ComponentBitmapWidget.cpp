/*
 * Keeps a picture of the server current by passing the parts of an installed-list update on to a
 * PictureView.
 */
#include "views/wizard/ComponentBitmapWidget.h"

#include "views/wizard/WizardPictureView.h"
#include "views/wizard/WizardQtSupport.h"

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

ComponentBitmapWidget::ComponentBitmapWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_view = new PictureView(spec.component, Presentation::kDefaultPictureScale, spec.side, false);
    // Side 0 is named as the front, any other value as the rear.
    m_view->setObjectName(spec.side == 0 ? "FrontView" : "RearView");
    RegisterHandler(E::UPDATE_INSTALLED_LIST, [this](IMVCComponent*, MVCArgs& args) {
        if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
            m_view->SetParts(data->GetParts());
    });
    SetWidget(m_view);
}

} // namespace TSLY::Views::Wizard
