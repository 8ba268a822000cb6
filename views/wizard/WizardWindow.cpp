/*
 * Builds the wizard's main dialog, with a banner, a total line, a content grid and a navigation
 * row, and changes the navigation buttons as page events arrive. Clicks and price choices leave
 * through Raise, while the handlers registered in the constructor bring back totals, price types
 * and page changes. The buttons are addressed by their position in m_buttons, which the
 * constructor and the three page sets share. The m_bCancel flag is shared by the ways of closing,
 * so that a finished or cancelled wizard does not raise CANCEL again when its dialog closes.
 */
#include "views/wizard/WizardWindow.h"

#include "wizard/WizardData.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

namespace {
// The name becomes the button's object name, which HideButton later matches; the caption is only
// what the user sees.
struct ButtonRow {
    const std::string* name;
    const char* caption;
};
} // namespace

WizardWindow::WizardWindow(const WidgetSpec& spec) : WizardDialogWindow(spec, "WizardW") {
    auto* layout = new QVBoxLayout(m_dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* banner = new GridPanel(8, 2, m_dialog);
    banner->setFixedHeight(60);
    banner->setAutoFillBackground(true);
    banner->setStyleSheet("background:#1f3a68;");
    m_bannerText = new QLabel(banner);
    m_bannerText->setStyleSheet("color:white;font:bold 11pt;");
    banner->Place(m_bannerText, 1, 1, 8, 1, true);
    auto* priceLabel = CaptionLabel("PriceType:", banner);
    priceLabel->setStyleSheet("color:white;");
    banner->Place(priceLabel, 2, 3, 1, 1, true);
    // The callback reads m_priceType when it runs, not when it is made, so it must not fire before
    // this assignment is done.
    m_priceType = MakeChoice(
        banner, [this] { Raise(E::SET_PRICE_TYPE, D::PRICE_DATA, m_priceType.box->currentData().toInt()); });
    m_priceType.box->setObjectName("PriceType");
    banner->Place(m_priceType.box, 2, 4, 2, 1, true);
    auto* labels = new GridPanel(8, 1, m_dialog);
    labels->setFixedHeight(24);
    auto* totalLabel = CaptionLabel("Current Total:", labels, 9);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = CaptionLabel("$0.00", labels);
    m_total->setObjectName("Total");
    m_total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labels->Place(totalLabel, 1, 6, 2, 1, true);
    labels->Place(m_total, 1, 8, 1, 1, true);
    m_content = new GridPanel(1, 1, m_dialog);
    m_nav = new GridPanel(8, 1, m_dialog);
    m_nav->setFixedHeight(40);
    // The captions fit their one-cell buttons at the wizard's own small size.
    QFont navFont = m_nav->font();
    navFont.setPointSizeF(8.25);
    m_nav->setFont(navFont);
    layout->addWidget(banner);
    layout->addWidget(labels);
    // The content grid alone has a stretch factor, so it takes the height left over by the fixed
    // 60, 24 and 40 pixel rows.
    layout->addWidget(m_content, 1);
    layout->addWidget(m_nav);

    // The order matters: the connections below and the calls to Show use these positions as
    // numbers, such as 0 for Back, 4 for restart and 6 for exit. A row inserted in the middle
    // would shift the later ones to the wrong actions.
    const ButtonRow rows[] = {{&ButtonTypes::BACK_BUTTON, "<< Back"},
                              {&ButtonTypes::NEXT_BUTTON, "Next >>"},
                              {&ButtonTypes::CANCEL_BUTTON, "Cancel"},
                              {&ButtonTypes::VIEW_QUOTE_BUTTON, "View Quote"},
                              {&ButtonTypes::RESTART_WIZARD_BUTTON, "Add and restart"},
                              {&ButtonTypes::HELP_BUTTON, "Help"},
                              {&ButtonTypes::EXIT_BUTTON, "Add and Exit"},
                              {&ButtonTypes::RESTART_COPY_WIZARD_BUTTON, "Add and restart with current"}};
    for (const ButtonRow& row : rows) {
        auto* button = new QPushButton(row.caption, m_nav);
        button->setObjectName(Q(*row.name));
        button->setStyleSheet("padding:2px 1px;");
        button->hide();
        m_buttons.push_back(button);
    }
    QObject::connect(m_buttons[0], &QPushButton::clicked, m_dialog, [this] { Raise(E::MOVE_BACK_PAGE); });
    QObject::connect(m_buttons[1], &QPushButton::clicked, m_dialog, [this] { Raise(E::MOVE_NEXT_PAGE); });
    // The flag is cleared before reject, so an onClose that runs from then on does not raise
    // CANCEL a second time.
    QObject::connect(m_buttons[2], &QPushButton::clicked, m_dialog, [this] {
        Raise(E::CANCEL);
        m_bCancel = false;
        m_dialog->reject();
    });
    QObject::connect(m_buttons[4], &QPushButton::clicked, m_dialog, [this] { Finish(E::RESTART_WIZARD); });
    QObject::connect(m_buttons[6], &QPushButton::clicked, m_dialog, [this] { Finish(E::EXIT); });
    QObject::connect(m_buttons[7], &QPushButton::clicked, m_dialog,
                     [this] { Finish(E::RESTART_COPY_WIZARD); });
    // Covers a dialog closed without its buttons. The flag is cleared before the event is raised,
    // so a close triggered by a handler finds it false and does nothing.
    m_dialog->onClose = [this] {
        if (m_bCancel) {
            m_bCancel = false;
            Raise(E::CANCEL);
        }
    };

    RegisterHandler(E::UPDATE_TOTAL, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* text = args.Get<std::string>())
            m_total->setText(Q(*text));
    });
    RegisterHandler(E::INITIAL_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { InitialSet(); });
    RegisterHandler(E::CONTENT_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { ContentSet(); });
    RegisterHandler(E::LAST_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { LastSet(); });
    RegisterHandler(E::CANCEL, [](IMVCComponent*, MVCArgs&) {});
    RegisterHandler(E::UPDATE_PRICE_TYPE_LIST, [this](IMVCComponent*, MVCArgs& args) {
        const auto* list = args.Get<std::vector<PriceData>>();
        if (args.GetDataType() != D::PRICE_DATA || !list)
            return;
        // Clearing and refilling a combo box changes its current index. Blocking signals keeps
        // that from being reported as a price type picked by the user.
        m_priceType.box->blockSignals(true);
        m_priceType.box->clear();
        for (const PriceData& row : *list)
            m_priceType.box->addItem(Q(row.get_Description()), row.get_Type());
        m_priceType.box->blockSignals(false);
    });
    RegisterHandler(E::UPDATE_SELECTED_PRICE_TYPE, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* data = args.Get<PriceData>(); data && args.GetDataType() == D::PRICE_DATA) {
            // The type was stored as item data when the list was filled, so the list has to arrive
            // first. An unknown type gives -1 and leaves the selection as it is.
            const int at = m_priceType.box->findData(data->get_Type());
            if (at >= 0)
                m_priceType.box->setCurrentIndex(at);
        }
    });
    InitialSet();
}

// By the time LoadAll gets here the constructor has registered the price handlers, so replies to
// these requests can be received.
void WizardWindow::LoadWidget() {
    Raise(E::GET_PRICE_TYPE);
    Raise(E::SET_COMPONENT_PRICE_TYPE);
}

void WizardWindow::SetBanner(const std::string& description, const std::string& date) {
    m_bannerText->setText(Q("  " + description + "    " + date));
}

// Hiding alone would last only until the next page set, so the button is also remembered and Show
// skips it from then on. A name that matches no button has no effect.
void WizardWindow::HideButton(const std::string& name) {
    for (QPushButton* button : m_buttons)
        if (button->objectName() == Q(name)) {
            button->hide();
            m_hiddenByController.push_back(button);
        }
}

void WizardWindow::Show(int index, int column, bool enabled, int width) {
    QPushButton* button = m_buttons[static_cast<size_t>(index)];
    // This test has to come before Place, because Place itself makes the control visible.
    if (std::find(m_hiddenByController.begin(), m_hiddenByController.end(), button) !=
        m_hiddenByController.end())
        return;
    m_nav->Place(button, 1, column, width, 1, true);
    button->setEnabled(enabled);
    button->show();
}

// Each page set starts with this, since Show never hides anything. Without it, going back from the
// last page would leave the exit button in column 8, where Cancel belongs.
void WizardWindow::HideAll() {
    for (QPushButton* button : m_buttons)
        button->hide();
}

void WizardWindow::InitialSet() {
    HideAll();
    Show(0, 6, false);
    Show(1, 7, true);
    Show(2, 8, true);
}

void WizardWindow::ContentSet() {
    HideAll();
    Show(0, 6, true);
    Show(1, 7, true);
    Show(2, 8, true);
}

// The button at position 7 spans columns 2 and 3, and exit takes column 8 from Cancel. Next stays
// visible but disabled, so Back does not move.
void WizardWindow::LastSet() {
    HideAll();
    Show(4, 1, true);
    // Its caption needs the free cell after it.
    Show(7, 2, true, 2);
    Show(0, 6, true);
    Show(1, 7, false);
    Show(6, 8, true);
}

// Validates all sections before leaving the wizard. The shared pointer is copied into the event,
// so a handler that sets Cancel changes the same object that is read here after Raise returns. On
// Cancel the dialog stays open and m_bCancel is untouched, so closing it later still raises
// CANCEL.
void WizardWindow::Finish(int id) {
    auto data = std::make_shared<ValidateData>();
    data->SetSectionType(SectionType::ALL);
    Raise(E::VALIDATE_SECTION, D::VALIDATE_DATA, data);
    if (data->Cancel())
        return;
    // For both restart events the dialog is off the screen before their handlers run; on exit it
    // stays visible until accept.
    if (id != E::EXIT)
        m_dialog->hide();
    Raise(id);
    m_bCancel = false;
    m_dialog->accept();
}

} // namespace TSLY::Views::Wizard
