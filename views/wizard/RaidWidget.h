#pragma once
// The RAID level and storage choices: disk, backup and PCI groups of check boxes. Every check
// box has a row of its own, so boxes shown together never overlap.
#include "views/wizard/WizardQtWidgets.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;

namespace TSLY::Views::Wizard {

class RaidWidget : public QtWizardWidget {
public:
    explicit RaidWidget(const TSLY::Wizard::WidgetSpec& spec);
    void HideSection(int section) override;
    void AddInternalTape() override;
    void AddExternalTape() override;

private:
    QGroupBox* Group(const char* title, QHBoxLayout* row);
    QCheckBox* Box(const char* caption, QGroupBox* group, int id, std::function<void(bool)> before = {});
    void TapeSelected(bool on, bool& flag, bool other, int index);

    QWidget* m_panel;
    QCheckBox *m_internal, *m_external, *m_scsi, *m_fc, *m_tape, *m_pci;
    QComboBox *m_raid, *m_tapeList;
    std::vector<QGroupBox*> m_groups;
    bool m_internalTape = false, m_externalTape = false;
    int m_internalIndex = 0, m_externalIndex = 0;
};

} // namespace TSLY::Views::Wizard
