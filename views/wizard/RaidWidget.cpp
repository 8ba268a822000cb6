/*
 * Offers the storage, backup and expansion choices as check boxes with two lists, and keeps them
 * in step with the wizard. User changes raise SET events, and UPDATE events set the controls. The
 * tape drive is one check box plus a list here but two separate flags in the events, which
 * TapeSelected brings together. HideSection and the two Add methods fit the panel to what is on
 * offer.
 */
#include "views/wizard/RaidWidget.h"

#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

RaidWidget::RaidWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new QWidget;
    m_panel->setObjectName("RaidW");
    auto* row = new QHBoxLayout(m_panel);
    auto* disk = Group("Disk Storage", row);
    auto* backup = Group("Backup Storage", row);
    auto* pci = Group("PCI Options", row);
    // The callback uses m_raid, which is created just below. That works because Box ticks the box
    // before it connects the signal, so the callback doesn't run during construction.
    m_internal =
        Box("Internal", disk, E::SET_ADD_INTERNAL_STORAGE, [this](bool on) { m_raid->setEnabled(on); });
    m_raid = new QComboBox(disk);
    m_raid->setObjectName("RaidLevel");
    disk->layout()->addWidget(m_raid);
    m_external = Box("External", disk, E::SET_ADD_EXTERNAL_STORAGE);
    m_scsi = Box("SCSI Expansion", disk, E::SET_ADD_SCSI_EXPANSION);
    m_fc = Box("Fibre Channel/iSCSI", disk, E::SET_ADD_FC_STORAGE);
    m_tape = new QCheckBox("Tape Drive:", backup);
    m_tape->setChecked(true);
    backup->layout()->addWidget(m_tape);
    m_tapeList = new QComboBox(backup);
    backup->layout()->addWidget(m_tapeList);
    m_pci = Box("PCI Expansion Unit", pci, E::SET_ADD_PCI_EXPANSION);
    for (QGroupBox* group : {disk, backup, pci})
        static_cast<QVBoxLayout*>(group->layout())->addStretch(1);
    m_groups = {disk, backup, pci};
    // activated reports a choice by the user but not setCurrentIndex, so a level set by an update
    // event isn't raised again.
    QObject::connect(m_raid, &QComboBox::activated, m_panel,
                     [this](int) { Raise(E::SET_RAID_TYPE, D::RAID_DATA, m_raid->currentData().toInt()); });
    QObject::connect(m_tape, &QCheckBox::toggled, m_panel, [this](bool on) {
        m_tapeList->setEnabled(on);
        // Turning the tape off clears both flags, whatever the list shows. Turning it on raises
        // just the kind shown in the list, and nothing while the list is empty.
        if (!on) {
            Raise(E::SET_ADD_INTERNAL_TAPE, D::PROPERTY_BOOL, false);
            Raise(E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, false);
        } else if (m_tapeList->currentIndex() >= 0) {
            const bool internal = m_tapeList->currentText() == "Internal";
            Raise(internal ? E::SET_ADD_INTERNAL_TAPE : E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, true);
        }
    });
    // This also runs when TapeSelected changes the index. The new kind is raised as true before
    // the other as false: if the pair comes back as updates, TapeSelected then finds one flag
    // still set and keeps the box ticked.
    QObject::connect(m_tapeList, &QComboBox::currentIndexChanged, m_panel, [this](int) {
        const bool internal = m_tapeList->currentText() == "Internal";
        Raise(internal ? E::SET_ADD_INTERNAL_TAPE : E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, true);
        Raise(internal ? E::SET_ADD_EXTERNAL_TAPE : E::SET_ADD_INTERNAL_TAPE, D::PROPERTY_BOOL, false);
    });

    RegisterHandler(E::UPDATE_RAID_LIST, [this](IMVCComponent*, MVCArgs& args) {
        const auto* list = args.Get<std::vector<RaidData>>();
        if (args.GetDataType() != D::RAID_DATA || !list || m_raid->isHidden())
            return;
        m_raid->clear();
        for (const RaidData& level : *list)
            m_raid->addItem(Q(level.get_Description()), level.get_Type());
        // Filling the box doesn't emit activated, so the level now selected is raised here. With
        // no levels the box is hidden, and the check above then ignores later lists.
        if (list->empty())
            m_raid->hide();
        else
            Raise(E::SET_RAID_TYPE, D::RAID_DATA, m_raid->currentData().toInt());
    });
    RegisterHandler(E::UPDATE_RAID_TYPE_SELECTED, [this](IMVCComponent*, MVCArgs& args) {
        const auto* level = args.Get<int>();
        if (args.GetDataType() == D::RAID_DATA && level && !m_raid->isHidden() &&
            m_raid->findData(*level) >= 0)
            m_raid->setCurrentIndex(m_raid->findData(*level));
    });
    // setChecked emits toggled when the state changes, so such an update raises the matching SET
    // event; a repeated value raises nothing.
    for (auto [id, box] : {std::pair{E::UPDATE_INTERNAL_STORAGE_SELECTED, m_internal},
                           {E::UPDATE_EXTERNAL_STORAGE_SELECTED, m_external},
                           {E::UPDATE_FC_STORAGE_SELECTED, m_fc},
                           {E::UPDATE_SCSI_EXPANSION_SELECTED, m_scsi},
                           {E::UPDATE_PCI_EXPANSION_SELECTED, m_pci}})
        RegisterHandler(id, [box = box](IMVCComponent*, MVCArgs& args) {
            if (const auto* on = args.Get<bool>();
                on && args.GetDataType() == D::PROPERTY_BOOL && !box->isHidden())
                box->setChecked(*on);
        });
    RegisterHandler(E::UPDATE_INTERNAL_TAPE_SELECTED, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* on = args.Get<bool>();
            on && args.GetDataType() == D::PROPERTY_BOOL && !m_tapeList->isHidden())
            TapeSelected(*on, m_internalTape, m_externalTape, m_internalIndex);
    });
    RegisterHandler(E::UPDATE_EXTERNAL_TAPE_SELECTED, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* on = args.Get<bool>(); on && args.GetDataType() == D::PROPERTY_BOOL)
            TapeSelected(*on, m_externalTape, m_internalTape, m_externalIndex);
    });
    SetWidget(m_panel);
}

// isHidden tells whether a control was hidden explicitly, so the group checks hold even before the
// window is shown, when isVisible would be false throughout. The disk group goes once sections 0,
// 1, 2 and 4 are hidden. An unknown section changes nothing.
void RaidWidget::HideSection(int section) {
    switch (section) {
    case 0:
        m_internal->hide();
        m_raid->hide();
        break;
    case 1:
        m_external->hide();
        break;
    case 2:
        m_fc->hide();
        break;
    case 3:
        m_tape->hide();
        m_tapeList->hide();
        break;
    case 4:
        m_scsi->hide();
        break;
    case 5:
        m_pci->hide();
        break;
    default:
        return;
    }
    // A group with nothing left to choose goes.
    m_groups[0]->setVisible(
        !(m_internal->isHidden() && m_external->isHidden() && m_fc->isHidden() && m_scsi->isHidden()));
    m_groups[1]->setVisible(!m_tape->isHidden());
    m_groups[2]->setVisible(!m_pci->isHidden());
}

// Signals are blocked because the first item moves the index from -1 to 0, which would raise SET
// events. "Internal" takes index 0, so "External" gets 1; this holds if this method is called
// before AddExternalTape.
void RaidWidget::AddInternalTape() {
    m_tapeList->blockSignals(true);
    m_tapeList->addItem("Internal");
    m_tapeList->setCurrentIndex(0);
    m_tapeList->blockSignals(false);
    m_externalIndex = 1;
}

void RaidWidget::AddExternalTape() {
    m_tapeList->blockSignals(true);
    m_tapeList->addItem("External");
    m_tapeList->setCurrentIndex(0);
    m_tapeList->blockSignals(false);
}

QGroupBox* RaidWidget::Group(const char* title, QHBoxLayout* row) {
    auto* group = new QGroupBox(title, m_panel);
    QFont font = group->font();
    font.setBold(true);
    group->setFont(font);
    // The layout installs itself on the group, where Box finds it through layout().
    new QVBoxLayout(group);
    row->addWidget(group, 1);
    return group;
}

QCheckBox* RaidWidget::Box(const char* caption, QGroupBox* group, int id, std::function<void(bool)> before) {
    auto* box = new QCheckBox(caption, group);
    QFont font = box->font();
    // Undoes the bold font inherited from the group.
    font.setBold(false);
    box->setFont(font);
    box->setChecked(true);
    group->layout()->addWidget(box);
    QObject::connect(box, &QCheckBox::toggled, m_panel, [this, id, before](bool on) {
        if (before)
            before(on);
        Raise(id, D::PROPERTY_BOOL, on);
    });
    return box;
}

// With the internal tape on, an external "off" leaves the box ticked because other is true; an
// internal "off" after that unticks it. A kind whose index is beyond the list leaves the selection
// alone. The flag is stored first, as the setters below can set off the constructor's handlers.
void RaidWidget::TapeSelected(bool on, bool& flag, bool other, int index) {
    flag = on;
    if (on) {
        m_tape->setChecked(true);
        if (index < m_tapeList->count())
            m_tapeList->setCurrentIndex(index);
    } else if (!other) {
        m_tape->setChecked(false);
    }
}

} // namespace TSLY::Views::Wizard
