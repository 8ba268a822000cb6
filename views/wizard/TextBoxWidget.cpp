/*
 * Shows a section's messages as styled HTML in a read-only text box. An UPDATE_SECTION_ADD_INFO
 * event that carries section info replaces the whole text through SetMessages; an event without it
 * leaves the old text standing.
 */
#include "views/wizard/TextBoxWidget.h"

#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

TextBoxWidget::TextBoxWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = BoldLabel("Additional Info:", box);
    title->setFixedHeight(16);
    m_text = new QTextEdit(box);
    m_text->setObjectName("AdditionalInfo");
    m_text->setReadOnly(true);
    layout->addWidget(title);
    layout->addWidget(m_text, 1);
    RegisterHandler(E::UPDATE_SECTION_ADD_INFO, [this](IMVCComponent*, MVCArgs& args) {
        if (auto data = SectionOf(args, D::SECTION_DATA_INFO))
            SetMessages(data->GetMessageList());
    });
    SetWidget(box);
}

void TextBoxWidget::SetMessages(const std::vector<CMessages>& messages) {
    QString html;
    // Style and indent live outside the loop, so a message of an unlisted kind looks like the one
    // before it: after a WARNING it would be red at 10px.
    QString style = "font-weight:normal;";
    int indent = 10;
    for (const CMessages& message : messages) {
        const std::string& kind = message.GetStyle();
        QString prefix;
        if (kind == "CATEGORY")
            style = "font-weight:bold;text-decoration:underline;color:blue;", indent = 5;
        else if (kind == "SUBCATEGORY")
            style = "font-weight:bold;", indent = 5;
        else if (kind == "MESSAGE_ARROW")
            style = "font-weight:normal;", indent = 10, prefix = "-&gt; ";
        else if (kind == "WARNING")
            style = "font-weight:normal;color:red;", indent = 10;
        else if (kind == "MESSAGE_TITLE")
            style = "font-weight:bold;", indent = 10;
        else if (kind == "MESSAGE")
            style = "font-weight:normal;", indent = 10;
        // The indent fills %1 first; the three-string arg then fills the rest in one pass, so a
        // message that itself holds "%2" is not substituted. Escaping makes markup in a message
        // show as text, while the prefix is already HTML.
        html += QString("<div style=\"margin-left:%1px;%2\">%3%4</div>")
                    .arg(indent)
                    .arg(style, prefix, Q(message.GetMessage()).toHtmlEscaped());
    }
    m_text->setHtml(html);
}

} // namespace TSLY::Views::Wizard
