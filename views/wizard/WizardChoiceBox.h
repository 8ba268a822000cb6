#pragma once
// A drop-down whose new content selects its first entry, which counts as the user's choice.
#include "views/wizard/WizardQtSupport.h"

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

namespace TSLY::Views::Wizard {

struct ChoiceBox {
    QComboBox* box = nullptr;
    std::function<void()> chosen;
    template <typename T, typename Text, typename Value>
    void Fill(const std::vector<T>& entries, Text text, Value value) {
        box->blockSignals(true);
        box->clear();
        for (const T& entry : entries)
            box->addItem(Q(text(entry)), Q(value(entry)));
        box->blockSignals(false);
        if (box->count() > 0) {
            box->setCurrentIndex(0);
            if (chosen)
                chosen();
        }
    }
    std::string Value() const;
    std::string Text() const;
};

// A drop-down on the parent whose activation by the user runs chosen.
ChoiceBox MakeChoice(QWidget* parent, std::function<void()> chosen);

} // namespace TSLY::Views::Wizard
