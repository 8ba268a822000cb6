/*
 * Offers three groups of radio buttons and keeps them in step with the wizard through events.
 * Group builds a box, records its buttons for later lookup and raises an event when the choice
 * changes; the update handlers go the other way and check the button for a received value.
 * HideSection and HideEntry take a whole group or a single button off the panel.
 */
#include "views/wizard/MemoryWidget.h"

#include "wizard/WizardData.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

MemoryWidget::MemoryWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new QWidget;
    m_panel->setObjectName("MemoryW");
    auto* row = new QHBoxLayout(m_panel);
    using namespace MemoryEntry;
    // Group files its buttons under the next free number, 0, 1, 2, while the update handlers look
    // them up by section constant. The calls must therefore stay in the order of those constants'
    // values.
    m_groups[MEMORY_OPTION_SECTION] =
        Group("Memory Options", row, E::SET_ADD_MEMORY_OPTION, D::PROPERTY_MEMORY_OPTION,
              {{"None", 1, NONE_ENTRY},
               {"Memory Mirroring", 2, MIRRORING_ENTRY},
               {"Memory Hot Spare", 3, HOT_SPARE_ENTRY}});
    m_groups[MEMORY_INTERLEAVING_SECTION] =
        Group("Memory Interleaving", row, E::SET_ADD_MEMORY_INTERLEAVING, D::PROPERTY_MEMORY_INTERLEAVING,
              {{"Two Way Interleaving", 2, TWO_WAY_ENTRY}, {"Four Way Interleaving", 3, FOUR_WAY_ENTRY}});
    m_groups[MEMORY_PREFERENCES_SECTION] =
        Group("Memory Preferences", row, E::SET_ADD_MEMORY_PERFORMANCE, D::PROPERTY_MEMORY_PERFORMANCE,
              {{"Memory Mirroring", 1, PREF_MIRRORING_ENTRY},
               {"Cost", 2, COST_ENTRY},
               {"Performance", 3, PERFORMANCE_ENTRY}});
    for (auto [id, code, section] :
         {std::tuple{E::UPDATE_MEMORY_OPTION_SELECTED, D::PROPERTY_MEMORY_OPTION, MEMORY_OPTION_SECTION},
          {E::UPDATE_MEMORY_INTERLEAVING_SELECTED, D::PROPERTY_MEMORY_INTERLEAVING,
           MEMORY_INTERLEAVING_SECTION},
          {E::UPDATE_MEMORY_PERFORMANCE_SELECTED, D::PROPERTY_MEMORY_PERFORMANCE,
           MEMORY_PREFERENCES_SECTION}})
        RegisterHandler(id, [this, code = code, section = section](IMVCComponent*, MVCArgs& args) {
            const auto* value = args.Get<int>();
            if (!value || args.GetDataType() != code)
                return;
            // A value without a button leaves the choice as it is: interleaving has the values 2
            // and 3, so a 1 changes nothing.
            if (QAbstractButton* button = m_choices[section]->button(*value))
                button->setChecked(true);
        });
    SetWidget(m_panel);
}

void MemoryWidget::HideSection(int section) {
    if (section < 0 || section >= 3)
        return;
    m_groups[section]->hide();
    // The groups left are laid out again, options, preferences, then interleaving.
    auto* row = static_cast<QHBoxLayout*>(m_panel->layout());
    using namespace MemoryEntry;
    // Removing and adding again moves a group to the end, so one pass gives the new order. The
    // hidden group stays hidden, as it was hidden explicitly.
    for (int group : {MEMORY_OPTION_SECTION, MEMORY_PREFERENCES_SECTION, MEMORY_INTERLEAVING_SECTION}) {
        row->removeWidget(m_groups[group]);
        row->addWidget(m_groups[group], 1);
    }
}

// Hiding a button doesn't uncheck it, so a hidden entry that was chosen remains the choice of its
// group. An unknown entry is ignored.
void MemoryWidget::HideEntry(int entry) {
    if (auto found = m_entries.find(entry); found != m_entries.end())
        found->second->hide();
}

QGroupBox* MemoryWidget::Group(const char* title, QHBoxLayout* row, int id, int code,
                               std::vector<Choice> choices) {
    auto* group = new QGroupBox(title, m_panel);
    auto* column = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    for (const Choice& choice : choices) {
        auto* button = new QRadioButton(choice.caption, group);
        buttons->addButton(button, choice.value);
        column->addWidget(button);
        // The three groups share this map, so entry numbers must differ between groups.
        m_entries[choice.entry] = button;
    }
    column->addStretch(1);
    // The default is checked before the signal is connected, so it raises nothing. front() needs
    // at least one choice.
    buttons->buttons().front()->setChecked(true);
    // Only a button that becomes chosen raises: a click on the chosen one changes nothing.
    QObject::connect(buttons, &QButtonGroup::idToggled, m_panel, [this, id, code](int value, bool on) {
        if (on)
            Raise(id, code, value);
    });
    m_choices[static_cast<int>(m_choices.size())] = buttons;
    row->addWidget(group, 1);
    return group;
}

} // namespace TSLY::Views::Wizard
