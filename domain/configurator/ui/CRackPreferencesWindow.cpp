/*
 * Shows the rack preferences and hands the user's input to the model. Show fills the controls from
 * a set of values the model supplies, at the start and for Defaults. While the window is open, the
 * distances live as text in the two edits, and m_cShownUnit records the unit that text is in, so
 * the two must change together. Only accept collects the controls into an Edits value for the
 * model, which may refuse it and so keep the window open.
 */
#include "domain/configurator/ui/CRackPreferencesWindow.h"

#include "views/DialogRunner.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace TSLY::Presentation::Views::Dialogs {

namespace {

// UNITS, UNIT_TEXTS, m_units and the results of UnitIndex share one index, so a change of order or
// a new unit has to be made in all of them.
constexpr char UNITS[] = {'m', 'c', 'i'};
const char* const UNIT_TEXTS[] = {"Millimeters", "Centimeters", "Inches"};

// Any letter other than 'c' and 'i' counts as 'm', so the result is always a valid index.
int UnitIndex(char unit) {
    return unit == 'c' ? 1 : unit == 'i' ? 2 : 0;
}

} // namespace

CRackPreferencesWindow::CRackPreferencesWindow(Model& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setWindowTitle(QStringLiteral("Rack Preferences"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* bays = new QGroupBox(QStringLiteral("Side-wall Compartment Spaces"), this);
    auto* baysLayout = new QVBoxLayout(bays);
    // The button group makes the choices exclusive and is not a visible control; the layout gets
    // the buttons themselves.
    auto* bayGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // Button i stands for i + 2 bays, so the three offer 2, 3 and 4. BayButton, Show and
        // accept rely on the same offset.
        m_bays[i] = new QRadioButton(QStringLiteral("%1 Bays").arg(i + 2), bays);
        bayGroup->addButton(m_bays[i]);
        baysLayout->addWidget(m_bays[i]);
    }
    top->addWidget(bays);

    m_pSequenceGroup = new QGroupBox(QStringLiteral("Rack Sequence Mode"), this);
    auto* sequenceLayout = new QVBoxLayout(m_pSequenceGroup);
    auto* sequenceGroup = new QButtonGroup(this);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key in the
    // button's text.
    const char* const modes[] = {"Expand Left", "Alternate Left && Right", "Expand Right"};
    for (int i = 0; i < 3; ++i) {
        m_sequence[i] = new QRadioButton(QString::fromUtf8(modes[i]), m_pSequenceGroup);
        sequenceGroup->addButton(m_sequence[i]);
        sequenceLayout->addWidget(m_sequence[i]);
    }
    top->addWidget(m_pSequenceGroup);
    layout->addLayout(top);

    m_pDistanceGroup = new QGroupBox(QStringLiteral("Distance"), this);
    auto* grid = new QGridLayout(m_pDistanceGroup);
    auto* unitGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_units[i] = new QRadioButton(QString::fromUtf8(UNIT_TEXTS[i]), m_pDistanceGroup);
        unitGroup->addButton(m_units[i]);
        grid->addWidget(m_units[i], 0, i);
        const char unit = UNITS[i];
        // A change of unit toggles two buttons, one off and one on. Only the one turned on counts,
        // so the texts are converted once. The signal also comes when code checks a button, which
        // is why Show blocks it.
        connect(m_units[i], &QRadioButton::toggled, this, [this, unit](bool on) {
            if (on)
                ChangeUnit(unit);
        });
    }
    m_pRacksLabel = new QLabel(QStringLiteral("Distance between Racks "), m_pDistanceGroup);
    m_pFloorLabel = new QLabel(QStringLiteral("Distance from Cabinet to Cable Channel"), m_pDistanceGroup);
    m_pRacks = new QLineEdit(m_pDistanceGroup);
    m_pFloor = new QLineEdit(m_pDistanceGroup);
    grid->addWidget(m_pRacksLabel, 1, 0, 1, 2);
    grid->addWidget(m_pRacks, 1, 2);
    grid->addWidget(m_pFloorLabel, 2, 0, 1, 2);
    grid->addWidget(m_pFloor, 2, 2);
    for (QLineEdit* edit : {m_pRacks, m_pFloor}) {
        edit->setMaxLength(6);
        // Qt emits textEdited for the user's typing but not for setText, so neither Filter nor
        // ChangeUnit sets off another filtering.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Filter(edit); });
    }
    layout->addWidget(m_pDistanceGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pDefaults = buttons->addButton(QStringLiteral("Defaults"), QDialogButtonBox::ResetRole);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only refills the controls and leaves the window open; the values shown still go through
    // accept when OK is pressed.
    connect(m_pDefaults, &QPushButton::clicked, this, [this] { Show(m_model.Defaults()); });
    layout->addWidget(buttons);

    // Comes last because Show touches nearly every control built above.
    Show(m_model.GetShown());
}

QRadioButton* CRackPreferencesWindow::BayButton(int bays) const {
    return bays >= 2 && bays <= 4 ? m_bays[bays - 2] : nullptr;
}

// Modes count from 1 and the array from 0: mode 3 is m_sequence[2], and a mode outside 1 to 3 has
// no button.
QRadioButton* CRackPreferencesWindow::SequenceButton(int mode) const {
    return mode >= 1 && mode <= 3 ? m_sequence[mode - 1] : nullptr;
}

// Unlike UnitIndex, this gives null for an unknown unit instead of falling back to 'm'.
QRadioButton* CRackPreferencesWindow::UnitButton(char unit) const {
    for (int i = 0; i < 3; ++i)
        if (UNITS[i] == unit)
            return m_units[i];
    return nullptr;
}

void CRackPreferencesWindow::Show(const Model::Shown& shown) {
    // The clamp keeps the index inside the array: mode 0 checks the first button and mode 7 the
    // last.
    m_sequence[std::clamp(shown.nRsmMode, 1, 3) - 1]->setChecked(true);
    m_pSequenceGroup->setEnabled(shown.bRsmEnabled);
    // A quantity outside 2 to 4 has no button and leaves the checked one as it is.
    if (QRadioButton* bay = BayButton(shown.nBayQty))
        bay->setChecked(true);
    // nBayMax is a bit mask with bit i for i + 2 bays: the value 3 enables 2 and 3 bays and
    // disables 4.
    for (int i = 0; i < 3; ++i)
        m_bays[i]->setEnabled((shown.nBayMax & (1 << i)) != 0);
    // While the group is disabled, Qt keeps the controls in it disabled too, whatever is set for
    // the single edits below.
    m_pDistanceGroup->setEnabled(shown.bDistanceGroupEnabled);
    {
        // Showing a unit is no change of unit: the numbers are already in it.
        const QSignalBlocker blocker[] = {QSignalBlocker(m_units[0]), QSignalBlocker(m_units[1]),
                                          QSignalBlocker(m_units[2])};
        m_units[UnitIndex(shown.cUnit)]->setChecked(true);
    }
    // Set by hand because the blocked signals did not reach ChangeUnit. Without it the next change
    // of unit would convert from the wrong one.
    m_cShownUnit = shown.cUnit;
    m_pRacks->setText(QString::fromStdString(shown.strDistanceRacks));
    m_pRacks->setEnabled(shown.bDistanceRacksEnabled);
    m_pRacksLabel->setEnabled(shown.bDistanceRacksEnabled);
    m_pFloor->setText(QString::fromStdString(shown.strDistanceFloor));
    m_pFloor->setEnabled(shown.bDistanceFloorEnabled);
    m_pFloorLabel->setEnabled(shown.bDistanceFloorEnabled);
}

// Converts both texts from the shown unit to the new one. m_cShownUnit is updated only after both
// edits are done, because each conversion still needs the old unit.
void CRackPreferencesWindow::ChangeUnit(char unit) {
    if (unit == m_cShownUnit)
        return;
    for (QLineEdit* edit : {m_pRacks, m_pFloor})
        edit->setText(
            QString::fromStdString(Model::ConvertShownText(edit->text().toStdString(), m_cShownUnit, unit)));
    m_cShownUnit = unit;
}

void CRackPreferencesWindow::Filter(QLineEdit* edit) {
    // An empty result leaves the text and the cursor alone. Otherwise the cursor has to be set
    // after the text, since setText moves it to the end and typing in the middle would jump.
    const auto cleaned = Model::FilterTypedText(edit->text().toStdString(), edit->cursorPosition());
    if (!cleaned)
        return;
    edit->setText(QString::fromStdString(cleaned->first));
    edit->setCursorPosition(cleaned->second);
}

char CRackPreferencesWindow::CheckedUnit() const {
    for (int i = 0; i < 3; ++i)
        if (m_units[i]->isChecked())
            return UNITS[i];
    return 'm';
}

// OK is connected to QDialog::accept, which is virtual, so the click arrives here before the
// dialog closes.
void CRackPreferencesWindow::accept() {
    Model::Edits edits;
    edits.cUnit = CheckedUnit();
    edits.strDistanceRacks = m_pRacks->text().toStdString();
    edits.strDistanceFloor = m_pFloor->text().toStdString();
    // Left is the fallback when neither of the other two buttons is checked, just as 2 bays is
    // below.
    edits.nRsmMode = m_sequence[1]->isChecked()   ? Model::RSM_LEFT_RIGHT
                     : m_sequence[2]->isChecked() ? Model::RSM_RIGHT
                                                  : Model::RSM_LEFT;
    edits.nBayQty = 2;
    for (int i = 0; i < 3; ++i)
        if (m_bays[i]->isChecked())
            edits.nBayQty = i + 2;
    // A refused distance has been told to the user; the window stays open.
    if (m_model.Ok(edits) == Model::OkResult::Refused)
        return;
    // The base class is named so that the call closes the dialog; a plain accept would call this
    // method again.
    QDialog::accept();
}

void CRackPreferencesWindow::Install(QWidget* parent) {
    // The parent pointer is kept for later showings and has to stay valid for them. The window
    // exists only for one showing, and only IDOK tells the model that accept went through.
    Model::SetRunner([parent](Model& model) {
        CRackPreferencesWindow window(model, parent);
        window.setObjectName(QStringLiteral("RackPreferences"));
        return TSLY::Presentation::Views::Dialogs::RunModal(window) == QDialog::Accepted ? Model::IDOK
                                                                                         : Model::IDCANCEL;
    });
}

} // namespace TSLY::Presentation::Views::Dialogs
