/*
 * Shows the messages of a display event in one warning box; the widget sets no panel of its own.
 */
#include "views/wizard/MessageBoxWidget.h"

#include "platform/UserMessages.h"
#include "views/wizard/WizardQtSupport.h"

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

MessageBoxWidget::MessageBoxWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    RegisterHandler(E::DISPLAY_MESSAGE, [](IMVCComponent*, MVCArgs& args) {
        const auto data = SectionOf(args, D::SECTION_DATA_INFO);
        if (!data)
            return;
        // The messages are joined one per line: "A" and "B" give "-> A" and "-> B" below each
        // other.
        std::string text;
        for (const CMessages& message : data->GetMessageList())
            text += "-> " + message.GetMessage() + "\n";
        TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Warning, "Validation Error", text);
    });
}

} // namespace TSLY::Views::Wizard
