/*
 * Shows the auto connect options as check boxes and radio buttons and leaves all decisions to the
 * model. The constructor builds the buttons from the tables below and records them in m_buttons by
 * control. A click goes to the model, and Refresh then copies the model's state back into the
 * buttons, the OK button and the line that explains a disabled OK. Install registers the window as
 * the model's runner, so that showing the model opens it.
 */
#include "domain/configurator/ui/CAutoConnectPreferencesWindow.h"

#include "foundation/CMessageList.h"
#include "views/CFormScrollArea.h"
#include "views/DialogRunner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Dialogs {

namespace {

using Model = CAutoConnectPreferencesWindow::Model;

// One row of a group: the model's control, its label, and whether it appears as a radio button or
// a check box. The constructor makes the buttons from these rows, in table order, so a new row is
// enough to show another control.
struct ControlText {
    Model::Control control;
    const char* text;
    bool radio;
};

// The check boxes and radio buttons by group, with the dialog's own texts.
const ControlText CONNECTIONS[] = {{Model::ALL_COMPONENTS, "Connect all components", true},
                                   {Model::POWER, "Power", false},
                                   {Model::INCLUDE_CARDS, "Include PCI Cards", false},
                                   {Model::CONSOLE, "Console", false},
                                   {Model::RIO, "RIO", false}};
const ControlText POWER_DEVICES[] = {{Model::EXISTING_POWER_ONLY, "Use only existing power devices", false},
                                     {Model::RACK_PDU, "Add Rack PDU", false},
                                     {Model::FE_PDU, "Add Front-end PDU", false},
                                     {Model::C13_PDU, "Add Enterprise C13 PDU", false},
                                     {Model::C19_PDU, "Add Enterprise C19 PDU", false},
                                     {Model::AMP_30, "30amp", true},
                                     {Model::AMP_60, "60amp", true},
                                     {Model::PHASE_3, "3phase", true},
                                     {Model::LOW_VOLTAGE, "Low Voltage (100 to 120V)", true},
                                     {Model::HIGH_VOLTAGE, "High Voltage (200 to 240V)", true},
                                     {Model::REDUNDANT, "Redundant Power Sources", false}};
const ControlText CONSOLE_DEVICES[] = {
    {Model::EXISTING_CONSOLE_ONLY, "Use only existing console devices", false},
    {Model::ZQV_SWITCH, "Add ZQV Switch", true},
    {Model::KVM_SWITCH, "Add KVM Switch", true}};

} // namespace

// The window keeps a reference to the model, which therefore has to outlive it.
CAutoConnectPreferencesWindow::CAutoConnectPreferencesWindow(Model& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setWindowTitle(QStringLiteral("Auto Connect Preferences"));
    auto* layout = new QVBoxLayout(this);
    // The groups scroll on a small screen; the reason for a disabled OK and the buttons stay in view.
    auto* form = new QWidget;
    auto* groups = new QVBoxLayout(form);
    groups->setContentsMargins(0, 0, 0, 0);
    // The parameter is generic because the three tables are arrays of different lengths; taken by
    // reference, they keep their size for the loop.
    auto addGroup = [this, form, groups](const char* title, const auto& controls) {
        auto* box = new QGroupBox(QString::fromUtf8(title), form);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const ControlText& entry : controls) {
            // The casts give both branches a common type, which the conditional operator cannot
            // find by itself for two unrelated button classes.
            QAbstractButton* button = entry.radio ? static_cast<QAbstractButton*>(new QRadioButton(box))
                                                  : static_cast<QAbstractButton*>(new QCheckBox(box));
            button->setText(QString::fromUtf8(entry.text));
            // The model decides every state; the buttons only report clicks.
            button->setAutoExclusive(false);
            const Model::Control control = entry.control;
            // Qt emits clicked for the user's clicks but not for setChecked, so the setChecked
            // calls in Refresh do not come back here as further clicks.
            connect(button, &QAbstractButton::clicked, this, [this, control] {
                m_model.Click(control);
                Refresh();
            });
            grid->addWidget(button, row++, 0);
            // The map only refers to the button; its group box owns it as its Qt parent.
            m_buttons[control] = button;
        }
        groups->addWidget(box);
    };
    addGroup("Connections", CONNECTIONS);
    addGroup("Power Devices", POWER_DEVICES);
    addGroup("Console Devices", CONSOLE_DEVICES);
    groups->addStretch();
    // The stretch of 1 gives the spare height to the scrolling groups, while the reason and the
    // buttons keep their own.
    layout->addWidget(new TSLY::Presentation::Views::Controls::CFormScrollArea(form, this), 1);
    m_pOkReason = new QLabel(this);
    m_pOkReason->setObjectName(QStringLiteral("okReason"));
    m_pOkReason->setWordWrap(true);
    layout->addWidget(m_pOkReason);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the reset role triggers neither accepted nor rejected, so the window stays
    // open and the click needs its own connection below.
    QPushButton* defaults = buttons->addButton(QStringLiteral("Defaults"), QDialogButtonBox::ResetRole);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_model.LoadDefaults();
        Refresh();
    });
    layout->addWidget(buttons);
    // Has to come last, because Refresh uses the button map, the OK button and the reason label.
    Refresh();
}

// Answers null for a control without a button in the tables, such as OK_BUTTON, which OkButton
// gives instead. Using find keeps the lookup from adding an empty entry to the map.
QAbstractButton* CAutoConnectPreferencesWindow::Button(Model::Control control) const {
    const auto it = m_buttons.find(control);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CAutoConnectPreferencesWindow::Refresh() {
    // Goes over all buttons, not just the clicked one, because the model may change or disable
    // others in answer to a click. It also overrides the state Qt gave the clicked button if the
    // model decided otherwise.
    for (const auto& [control, button] : m_buttons) {
        button->setChecked(m_model.IsChecked(control));
        button->setEnabled(m_model.IsEnabled(control));
    }
    m_pOk->setEnabled(m_model.IsEnabled(Model::OK_BUTTON));
    const char* key = nullptr;
    // Translates the model's reason into a message key. With OK_FREE the key stays null, and the
    // label is emptied and hidden.
    switch (m_model.GetOkBlock()) {
    case Model::NO_CONNECTION_KIND:
        key = "INF_MSG_AUTOCONNECT_NOTHING_CHOSEN";
        break;
    case Model::NO_POWER_SOURCE:
        key = "INF_MSG_AUTOCONNECT_NO_POWER_SOURCE";
        break;
    case Model::OK_FREE:
        break;
    }
    std::string text;
    if (key)
        CMessageList::GetInstance()->GetMessage(key, text);
    m_pOkReason->setText(QString::fromStdString(text));
    // A hidden label takes no room in the layout, so the window shows no gap while nothing blocks
    // OK.
    m_pOkReason->setVisible(key != nullptr);
}

void CAutoConnectPreferencesWindow::Install(QWidget* parent) {
    // The runner keeps the parent pointer, so the parent has to live as long as the model can be
    // shown. Each showing builds a new window on the stack; the choices survive it because they
    // are kept in the model.
    Model::SetRunner([parent](Model& model) {
        CAutoConnectPreferencesWindow window(model, parent);
        window.setObjectName(QStringLiteral("AutoConnectPreferences"));
        return TSLY::Presentation::Views::Dialogs::RunModal(window) == QDialog::Accepted ? Model::IDOK
                                                                                         : Model::IDCANCEL;
    });
}

} // namespace TSLY::Presentation::Views::Dialogs
