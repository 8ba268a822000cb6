/*
 * Gives the wizard's widgets their text conversion, bold labels and a checked way to read an
 * event's section data.
 */
#include "views/wizard/WizardQtSupport.h"

#include <QLabel>

namespace TSLY::Views::Wizard {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* CaptionLabel(const QString& text, QWidget* parent, int points) {
    QLabel* label = BoldLabel(text, parent);
    QFont font = label->font();
    // The default of 8 gives 8.25 points, which needs the fractional setter.
    font.setPointSizeF(points + 0.25);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

std::shared_ptr<TSLY::Wizard::SectionData> SectionOf(const TSLY::Wizard::MVCArgs& args, int code) {
    const auto* data = args.Get<std::shared_ptr<TSLY::Wizard::SectionData>>();
    // A differing code or absent data gives null, so callers test the result.
    return args.GetDataType() == code && data ? *data : nullptr;
}

} // namespace TSLY::Views::Wizard
