/*
 * Declares a wizard panel that finds its groups, selections and single buttons again by number,
 * through three maps.
 */
#pragma once
// The memory choices: option, interleaving and preference, each a group of radio buttons.
#include "views/wizard/WizardQtWidgets.h"

#include <map>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;

namespace TSLY::Views::Wizard {

class MemoryWidget : public QtWizardWidget {
public:
    explicit MemoryWidget(const TSLY::Wizard::WidgetSpec& spec);
    void HideSection(int section) override;
    void HideEntry(int entry) override;

private:
    struct Choice {
        const char* caption;
        // value is what the raised event carries; entry is the key HideEntry uses.
        int value, entry;
    };
    QGroupBox* Group(const char* title, QHBoxLayout* row, int id, int code, std::vector<Choice> choices);
    QWidget* m_panel;
    std::map<int, QGroupBox*> m_groups;
    // Keyed by the order in which Group was called, starting at 0.
    std::map<int, QButtonGroup*> m_choices;
    std::map<int, QRadioButton*> m_entries;
};

} // namespace TSLY::Views::Wizard
