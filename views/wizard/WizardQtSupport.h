#pragma once
// Small pieces the wizard's Qt widgets share: texts, bold labels and the section data an event
// carries.
#include "wizard/MVC.h"
#include "wizard/WizardData.h"

#include <QString>

#include <memory>
#include <string>

class QLabel;
class QWidget;

namespace TSLY::Views::Wizard {

QString Q(const std::string& text);

// A label in the widget's font made bold.
QLabel* BoldLabel(const QString& text, QWidget* parent);
// A bold caption of the windows, at the wizard's own point size, standing on the cell's bottom.
QLabel* CaptionLabel(const QString& text, QWidget* parent, int points = 8);

// The section data of the event when it carries the code; null otherwise.
std::shared_ptr<TSLY::Wizard::SectionData> SectionOf(const TSLY::Wizard::MVCArgs& args, int code);

} // namespace TSLY::Views::Wizard
