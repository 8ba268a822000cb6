/*
 * Reads the current entry and builds the drop-down: a pick by the user runs chosen through
 * activated, which index changes made in code do not send, hence Fill's own call.
 */
#include "views/wizard/WizardChoiceBox.h"

namespace TSLY::Views::Wizard {

std::string ChoiceBox::Value() const {
    return box->currentData().toString().toStdString();
}

std::string ChoiceBox::Text() const {
    return box->currentText().toStdString();
}

ChoiceBox MakeChoice(QWidget* parent, std::function<void()> chosen) {
    ChoiceBox choice{new QComboBox(parent), std::move(chosen)};
    QObject::connect(choice.box, &QComboBox::activated, choice.box, [fn = choice.chosen](int) { fn(); });
    return choice;
}

} // namespace TSLY::Views::Wizard
