// The wizard's windows, its tab control and the model-selection panels.
#include "platform/UserMessages.h"
#include "views/CheckedPicture.h"
#include "views/DialogRunner.h"
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/WizardData.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace TSLY::Views::Wizard {

namespace E = MVCEvent;
namespace D = DataType;
using TSLY::Presentation::Views::Windows::CheckedPictureFile;
using TSLY::Presentation::Views::Windows::ForScheme;

namespace {

// Reads the bytes as UTF-8. ChoiceBox turns text back with toStdString, also UTF-8, so a caption
// or ID comes out of a box as it went in.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A quarter point is added to the size asked for: the default 8 gives 8.25 points and 9 gives
// 9.25. Callers that want another alignment set it on the returned label.
QLabel* BoldLabel(const QString& text, QWidget* parent, int points = 8) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(points + 0.25);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

// A modal window whose closing by the title bar the owner may count as a cancel.
class WizardDialog : public QDialog {
public:
    // Runs inside reject, before the dialog is hidden. It may stay empty, and accept does not call
    // it, so a finished window is not taken for a closed one.
    std::function<void()> onClose;
    // Feeds sizeHint and resizes nothing by itself, so SetWindowSize has to come before the dialog
    // is shown. The member hides QWidget::size(), which needs its qualified name on a
    // WizardDialog.
    QSize size{800, 520};
    QSize sizeHint() const override { return size; }
    // Qt brings both the title bar's close button and the Escape key here. Code that calls
    // reject() itself passes through onClose too and must first settle whether that counts as a
    // cancel, as WizardWindow does with m_bCancel.
    void reject() override {
        if (onClose)
            onClose();
        QDialog::reject();
    }
};

// A drop-down whose new content selects its first entry, which counts as the user's choice.
struct ChoiceBox {
    QComboBox* box = nullptr;
    // MakeChoice connects a copy of this callback to the box. Replacing the member later changes
    // what Fill runs but not what a pick by the user runs.
    std::function<void()> chosen;
    // The two functions give the visible caption of an entry and the string kept as its user data.
    // Both are copied into the box, so the entries may be temporary. An empty list leaves the box
    // empty and does not run the callback; Value and Text then return empty strings.
    template <typename T, typename Text, typename Value>
    void Fill(const std::vector<T>& entries, Text text, Value value) {
        // Clearing and adding move the current index, which would send signals for a half-filled
        // list.
        box->blockSignals(true);
        box->clear();
        for (const T& entry : entries)
            box->addItem(Q(text(entry)), Q(value(entry)));
        box->blockSignals(false);
        if (box->count() > 0) {
            // MakeChoice listens to activated, which Qt sends for the user's picks and not for
            // setCurrentIndex, so the callback has to be run by hand. This is how a filled list
            // can ask for the one that depends on it.
            box->setCurrentIndex(0);
            if (chosen)
                chosen();
        }
    }
    std::string Value() const { return box->currentData().toString().toStdString(); }
    std::string Text() const { return box->currentText().toStdString(); }
};

// The callback must not be empty, because the connected lambda calls it untested. It may read the
// member this result is assigned to, since a pick can only arrive after that assignment.
ChoiceBox MakeChoice(QWidget* parent, std::function<void()> chosen) {
    ChoiceBox choice{new QComboBox(parent), std::move(chosen)};
    // The lambda holds its own copy of the callback: the local ChoiceBox is gone by the time the
    // user picks an entry.
    QObject::connect(choice.box, &QComboBox::activated, choice.box, [fn = choice.chosen](int) { fn(); });
    return choice;
}

// Swallows what would change the page from the tab headers: pages move through the wizard's
// own buttons only, which validate the page being left first.
class HeaderGuard : public QObject {
public:
    using QObject::QObject;
    // Returning true stops the event before the tab bar sees it. Changes made in code with
    // setCurrentIndex still work, and the widgets inside a page get their own events, since the
    // filter is installed on the bar alone.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
        }
    }
};

// ---------------------------------------------------------------- model-selection window
class ConfigSelectWindow : public QtWizardWidget {
public:
    // Banner, content and button row are stacked from top to bottom. The content takes all spare
    // height, while the other two stay at 60 and 40 pixels.
    explicit ConfigSelectWindow(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_dialog = new WizardDialog;
        m_dialog->setObjectName("ConfigSelectW");
        m_dialog->setWindowTitle("Configuration Wizard");
        auto* layout = new QVBoxLayout(m_dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* banner = new QLabel("  Configuration Wizard", m_dialog);
        banner->setFixedHeight(60);
        banner->setStyleSheet("background:#1f3a68;color:white;font:bold 14pt;");
        m_content = new GridPanel(1, 1, m_dialog);
        auto* nav = new GridPanel(6, 1, m_dialog);
        nav->setFixedHeight(40);
        auto* configure = new QPushButton("Configure", nav);
        configure->setObjectName(Q(ButtonTypes::CONFIGURE_BUTTON));
        auto* cancel = new QPushButton("Cancel", nav);
        cancel->setObjectName(Q(ButtonTypes::CANCEL_BUTTON));
        // GridPanel takes columns before rows, whereas Place takes the row, then the column, both
        // counted from 1, then the spans in columns and rows. In this grid of 6 by 1 the two
        // buttons fill the last two cells.
        nav->Place(configure, 1, 5);
        nav->Place(cancel, 1, 6);
        layout->addWidget(banner);
        layout->addWidget(m_content, 1);
        layout->addWidget(nav);
        QObject::connect(configure, &QPushButton::clicked, m_dialog, [this] {
            // Hidden before the raise, so that a window opened by a handler does not appear on top
            // of this one. The dialog is accepted once Raise has returned.
            m_dialog->hide();
            Raise(E::CONFIGURE_SELECTED_MODEL);
            m_dialog->accept();
        });
        QObject::connect(cancel, &QPushButton::clicked, m_dialog, [this] {
            Raise(E::CANCEL);
            m_dialog->accept();
        });
        SetWidget(m_dialog);
    }
    void SetContentPanel(WizardWidget* panel) override { PlaceContent(panel); }
    void SetWindowSize(int width, int height) override { m_dialog->size = QSize(width, height); }
    void ShowModal() override {
        // Loading has to come before RunModal, since the code after that call already treats the
        // window as done with.
        LoadAll();
        TSLY::Presentation::Views::Dialogs::RunModal(*m_dialog);
        // Closed in every case before its widgets are taken apart.
        m_dialog->hide();
    }

private:
    void PlaceContent(WizardWidget* panel) {
        // The cast gives null both for a null panel and for one of another kind, and either is
        // ignored without a message. An accepted panel is listed as a child and fills the single
        // cell of the content grid.
        auto* item = dynamic_cast<QtWizardWidget*>(panel);
        if (!item)
            return;
        m_children.push_back(item);
        m_content->Place(item->GetWidget(), 1, 1, 1, 1, true);
    }
    WizardDialog* m_dialog;
    GridPanel* m_content;
};

// ---------------------------------------------------------------- wizard window
struct ButtonRow {
    // Points at the shared ButtonTypes string instead of copying it. The same string becomes the
    // button's object name, by which HideButton finds it.
    const std::string* name;
    const char* caption;
};

// The frame around the pages. It does not track which page is shown: it picks one of three button
// sets when an initial, content or last page event arrives. Back and Next raise events, and the
// tab control that handles them makes the move. The window ends through Cancel, the title bar or
// Finish, and m_bCancel keeps CANCEL from being raised twice.
class WizardWindow : public QtWizardWidget {
public:
    explicit WizardWindow(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_dialog = new WizardDialog;
        m_dialog->setObjectName("WizardW");
        m_dialog->setWindowTitle("Configuration Wizard");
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
        auto* priceLabel = BoldLabel("PriceType:", banner);
        priceLabel->setStyleSheet("color:white;");
        banner->Place(priceLabel, 2, 3, 1, 1, true);
        // The event carries the number stored with the entry, not its caption.
        m_priceType = MakeChoice(banner, [this] {
            Raise(E::SET_PRICE_TYPE, D::PRICE_DATA, m_priceType.box->currentData().toInt());
        });
        m_priceType.box->setObjectName("PriceType");
        banner->Place(m_priceType.box, 2, 4, 2, 1, true);
        auto* labels = new GridPanel(8, 1, m_dialog);
        labels->setFixedHeight(24);
        auto* totalLabel = BoldLabel("Current Total:", labels, 9);
        totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_total = BoldLabel("$0.00", labels);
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
        layout->addWidget(m_content, 1);
        layout->addWidget(m_nav);

        // The order fixes the indexes used by the connections below and by Show: 0 is Back, 1
        // Next, 2 Cancel, 4 Add and restart, 6 Add and Exit, 7 Add and restart with current. Add a
        // new row at the end, or those numbers have to change with it.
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
            // Without this the button would appear together with its parent, before a button set
            // has given it a cell.
            button->hide();
            m_buttons.push_back(button);
        }
        QObject::connect(m_buttons[0], &QPushButton::clicked, m_dialog, [this] { Raise(E::MOVE_BACK_PAGE); });
        QObject::connect(m_buttons[1], &QPushButton::clicked, m_dialog, [this] { Raise(E::MOVE_NEXT_PAGE); });
        QObject::connect(m_buttons[2], &QPushButton::clicked, m_dialog, [this] {
            Raise(E::CANCEL);
            // Cleared before reject, whose onClose would otherwise raise CANCEL a second time.
            // When the title bar closes the window the flag is still true, and onClose raises the
            // event instead.
            m_bCancel = false;
            m_dialog->reject();
        });
        QObject::connect(m_buttons[4], &QPushButton::clicked, m_dialog,
                         [this] { Finish(E::RESTART_WIZARD); });
        QObject::connect(m_buttons[6], &QPushButton::clicked, m_dialog, [this] { Finish(E::EXIT); });
        QObject::connect(m_buttons[7], &QPushButton::clicked, m_dialog,
                         [this] { Finish(E::RESTART_COPY_WIZARD); });
        m_dialog->onClose = [this] {
            if (m_bCancel) {
                // Cleared before the raise, so a handler that closes the dialog while CANCEL is
                // being handled does not cause another one.
                m_bCancel = false;
                Raise(E::CANCEL);
            }
        };

        RegisterHandler(E::UPDATE_TOTAL, [this](IMVCComponent*, MVCArgs& args) {
            // A payload that is not a string leaves the old total standing.
            if (const auto* text = args.Get<std::string>())
                m_total->setText(Q(*text));
        });
        RegisterHandler(E::INITIAL_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { InitialSet(); });
        RegisterHandler(E::CONTENT_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { ContentSet(); });
        RegisterHandler(E::LAST_PAGE_DISPLAYED, [this](IMVCComponent*, MVCArgs&) { LastSet(); });
        RegisterHandler(E::CANCEL, [](IMVCComponent*, MVCArgs&) {});
        RegisterHandler(E::UPDATE_PRICE_TYPE_LIST, [this](IMVCComponent*, MVCArgs& args) {
            const auto* list = args.Get<std::vector<PriceData>>();
            // Both the type tag and the payload have to fit; otherwise the old list stays.
            if (args.GetDataType() != D::PRICE_DATA || !list)
                return;
            // Unlike ChoiceBox::Fill, this does not run the callback, so a new list raises no
            // SET_PRICE_TYPE. The entry to show comes with UPDATE_SELECTED_PRICE_TYPE.
            m_priceType.box->blockSignals(true);
            m_priceType.box->clear();
            for (const PriceData& row : *list)
                m_priceType.box->addItem(Q(row.get_Description()), row.get_Type());
            m_priceType.box->blockSignals(false);
        });
        RegisterHandler(E::UPDATE_SELECTED_PRICE_TYPE, [this](IMVCComponent*, MVCArgs& args) {
            if (const auto* data = args.Get<PriceData>(); data && args.GetDataType() == D::PRICE_DATA) {
                // Looks for the number stored when the list was filled, so the list has to arrive
                // first. A type that is not in it gives -1 and the box stays as it is.
                // setCurrentIndex sends no activated signal, so this selection is not raised again
                // as SET_PRICE_TYPE.
                const int at = m_priceType.box->findData(data->get_Type());
                if (at >= 0)
                    m_priceType.box->setCurrentIndex(at);
            }
        });
        // Show indexes m_buttons, so this has to follow the loop that fills it. It gives the
        // window a button row before the first page event arrives.
        InitialSet();
        SetWidget(m_dialog);
    }
    void LoadWidget() override {
        Raise(E::GET_PRICE_TYPE);
        Raise(E::SET_COMPONENT_PRICE_TYPE);
    }
    void SetContentPanel(WizardWidget* panel) override {
        auto* item = dynamic_cast<QtWizardWidget*>(panel);
        if (!item)
            return;
        m_children.push_back(item);
        m_content->Place(item->GetWidget(), 1, 1, 1, 1, true);
    }
    void SetWindowSize(int width, int height) override { m_dialog->size = QSize(width, height); }
    void SetBanner(const std::string& description, const std::string& date) override {
        m_bannerText->setText(Q("  " + description + "    " + date));
    }
    void ShowModal() override {
        LoadAll();
        TSLY::Presentation::Views::Dialogs::RunModal(*m_dialog);
        // Closed in every case before its widgets are taken apart.
        m_dialog->hide();
    }
    void HideButton(const std::string& name) override {
        // The button is remembered as well as hidden, because each page event hides the row and
        // shows a set again. Without the entry in m_hiddenByController it would return with the
        // next page. A name that matches no button changes nothing.
        for (QPushButton* button : m_buttons)
            if (button->objectName() == Q(name)) {
                button->hide();
                m_hiddenByController.push_back(button);
            }
    }

private:
    // The column counts from 1 in a row of 8 cells, and width is the number of cells covered.
    // Cancel and Add and Exit both use cell 8, which works because a set hides all buttons before
    // showing its own.
    void Show(int index, int column, bool enabled, int width = 1) {
        QPushButton* button = m_buttons[static_cast<size_t>(index)];
        if (std::find(m_hiddenByController.begin(), m_hiddenByController.end(), button) !=
            m_hiddenByController.end())
            return;
        // Placed on each call, since the cell belongs to the set being shown and not to the
        // button.
        m_nav->Place(button, 1, column, width, 1, true);
        button->setEnabled(enabled);
        button->show();
    }
    void HideAll() {
        for (QPushButton* button : m_buttons)
            button->hide();
    }
    void InitialSet() {
        HideAll();
        // Back is disabled rather than left out, so the row looks the same when the next page
        // enables it.
        Show(0, 6, false);
        Show(1, 7, true);
        Show(2, 8, true);
    }
    void ContentSet() {
        HideAll();
        Show(0, 6, true);
        Show(1, 7, true);
        Show(2, 8, true);
    }
    // The buttons that add the configuration come in here. Add and Exit takes cell 8 from Cancel,
    // so leaving without adding goes through the title bar or Escape. Next keeps cell 7 but is
    // disabled.
    void LastSet() {
        HideAll();
        Show(4, 1, true);
        // Its caption needs the free cell after it.
        Show(7, 2, true, 2);
        Show(0, 6, true);
        Show(1, 7, false);
        Show(6, 8, true);
    }
    // Adds the configuration after the model accepted all of it; a refusal keeps the window.
    void Finish(int id) {
        // The same object carries the question out and the answer back: a handler that refuses
        // marks it as cancelled. The answer is read right after the raise, so it has to be set
        // while Raise runs.
        auto data = std::make_shared<ValidateData>();
        data->SetSectionType(SectionType::ALL);
        Raise(E::VALIDATE_SECTION, D::VALIDATE_DATA, data);
        if (data->Cancel())
            return;
        // For both kinds of restart the window leaves the screen before the event, so a wizard
        // opened by a handler does not stack on this one. With EXIT it stays up until accept.
        if (id != E::EXIT)
            m_dialog->hide();
        Raise(id);
        // accept does not pass through reject, so onClose does not run now. Clearing the flag also
        // keeps a later reject from raising CANCEL for a configuration that was already added.
        m_bCancel = false;
        m_dialog->accept();
    }

    WizardDialog* m_dialog;
    QLabel* m_bannerText;
    QLabel* m_total;
    ChoiceBox m_priceType;
    GridPanel* m_content;
    GridPanel* m_nav;
    // Kept in the order of the rows table in the constructor; m_nav is the Qt parent and deletes
    // them.
    std::vector<QPushButton*> m_buttons;
    // HideButton adds entries and nothing takes them out, so a button hidden this way stays hidden
    // for the life of the window.
    std::vector<QPushButton*> m_hiddenByController;
    // True as long as closing the dialog still has to raise CANCEL.
    bool m_bCancel = true;
};

// ---------------------------------------------------------------- tab control and pages
class TabControlWidget;

// The content of one tab, on a grid of 10 columns by 40 rows. It may hold a nested tab control,
// which then covers the whole grid and is asked first when the user moves on or back.
class TabPageWidget : public QtWizardWidget {
public:
    explicit TabPageWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new GridPanel(10, 40);
        m_panel->setObjectName(Q("Page:" + spec.title));
        SetWidget(m_panel);
    }
    void SetContainedControl(WizardWidget* control) override;
    TabControlWidget* Nested() const { return m_nested; }
    // Raised each time the page becomes visible: its lists are refreshed.
    void Shown();

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    // Null on a page without a nested control, so callers test it.
    TabControlWidget* m_nested = nullptr;
};

// Steps through the pages in answer to the navigation events. A move goes through Select to
// PageChanged, which raises an event for the kind of page now shown and then lets the page refresh
// itself. Entry i of m_pages belongs to tab i of m_tabs, so a page must be added to both at the
// same position. Hidden tabs keep their index and are skipped by the searches.
class TabControlWidget : public QtWizardWidget {
public:
    explicit TabControlWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_tabs = new QTabWidget;
        m_tabs->setObjectName("WizardTabs");
        // The filter is a child of m_tabs, which deletes it. Together with the missing focus
        // policy it leaves selection to the code.
        m_tabs->tabBar()->installEventFilter(new HeaderGuard(m_tabs));
        m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
        // A closed window's pages are being taken apart: nothing shows any more.
        QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs, [this](int) {
            // Changes ignored here are reported by a direct call to PageChanged: from LoadWidget
            // for the first page, and from Select when the page is already the current one.
            if (!m_quiet && m_tabs->isVisible())
                PageChanged();
        });
        RegisterHandler(E::MOVE_NEXT_PAGE, [this](IMVCComponent*, MVCArgs&) { Next(); });
        RegisterHandler(E::MOVE_BACK_PAGE, [this](IMVCComponent*, MVCArgs&) { Back(); });
        RegisterHandler(E::DISPLAY_INITIAL_PAGE, [this](IMVCComponent*, MVCArgs&) {
            // Select reports the page even if it is already selected, so the window sets up its
            // buttons again.
            Select(FirstVisible());
            m_first = true;
        });
        RegisterHandler(E::HIDE_TAB, [this](IMVCComponent*, MVCArgs& args) {
            if (const auto* caption = args.Get<std::string>();
                caption && args.GetDataType() == D::PROPERTY_STRING)
                SetShown(*caption, false);
        });
        RegisterHandler(E::SHOW_TAB, [this](IMVCComponent*, MVCArgs& args) {
            if (const auto* caption = args.Get<std::string>();
                caption && args.GetDataType() == D::PROPERTY_STRING)
                SetShown(*caption, true);
        });
        SetWidget(m_tabs);
    }
    void AddPage(WizardWidget* page) override {
        auto* tab = dynamic_cast<TabPageWidget*>(page);
        if (!tab)
            return;
        m_pages.push_back(tab);
        m_children.push_back(tab);
        // Adding the first tab moves the current index from -1 to 0, which would report a page
        // while the control is still being filled.
        m_quiet = true;
        m_tabs->addTab(tab->GetWidget(), Q(tab->GetName()));
        m_quiet = false;
    }
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    WizardWidget* GetPage(int index) const override {
        return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
    }
    // The first page shows when the window opens.
    void LoadWidget() override {
        // currentChanged is ignored while the tabs are not visible, so the first page has to be
        // reported by hand. A child control stays silent, because the page that contains it
        // refreshes it through Shown.
        if (!m_child)
            PageChanged();
    }
    // Has to be called before loading, since LoadWidget and PageChanged behave differently for a
    // child.
    void SetAsChild() { m_child = true; }
    // Tells the outer control whether a step forward stays inside this one or has to leave it.
    bool AtLast() const { return NextVisible(m_tabs->currentIndex()) < 0; }
    // Whether a move forward may leave the selected page.
    bool MayMove() {
        // Goes down to the innermost selected page and lets that page answer; a page with a nested
        // control is not validated itself. With no page selected the answer is no.
        TabPageWidget* page = Current();
        if (!page)
            return false;
        if (page->Nested())
            return page->Nested()->MayMove();
        auto data = std::make_shared<ValidateData>();
        page->Raise(E::VALIDATE_SECTION, D::VALIDATE_DATA, data);
        return !data->Cancel();
    }
    void Next() {
        if (!MayMove())
            return;
        TabPageWidget* page = Current();
        // Nested pages are used up before the outer page changes. With a nested control of two
        // pages showing its first, one Next selects the second nested page and the following Next
        // moves the outer control. Each of these steps passes MayMove first.
        if (page && page->Nested() && !page->Nested()->AtLast()) {
            page->Nested()->Select(page->Nested()->NextVisible(page->Nested()->m_tabs->currentIndex()));
            return;
        }
        const int next = NextVisible(m_tabs->currentIndex());
        if (next >= 0)
            Select(next);
        else
            m_last = true;
    }
    // False when there was no page before the selected one.
    bool Back() {
        // Going back validates nothing. The nested control gets the first try: on its second page
        // it selects its first and returns true. On its first page it returns false, and the outer
        // control then moves to its own previous page.
        TabPageWidget* page = Current();
        if (page && page->Nested() && page->Nested()->Back())
            return true;
        const int previous = PreviousVisible(m_tabs->currentIndex());
        if (previous < 0) {
            m_first = true;
            return false;
        }
        Select(previous);
        return true;
    }
    void ShowCurrent() {
        if (TabPageWidget* page = Current())
            page->Shown();
    }

private:
    TabPageWidget* Current() const {
        const int index = m_tabs->currentIndex();
        return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
    }
    // With tabs 0 to 3 and tab 2 hidden, a search from 1 gives 3 and a search from 3 gives -1.
    // Starting at -1 finds the first visible tab, which is how FirstVisible uses it.
    int NextVisible(int from) const {
        for (int i = from + 1; i < m_tabs->count(); ++i)
            if (m_tabs->isTabVisible(i))
                return i;
        return -1;
    }
    int PreviousVisible(int from) const {
        for (int i = from - 1; i >= 0; --i)
            if (m_tabs->isTabVisible(i))
                return i;
        return -1;
    }
    int FirstVisible() const { return NextVisible(-1); }
    // A negative index, the searches' answer for no page, is ignored. Qt sends no currentChanged
    // when the index stays the same, so that case calls PageChanged directly; otherwise the signal
    // leads there, provided the tabs are visible and m_quiet is off.
    void Select(int index) {
        if (index < 0)
            return;
        if (index == m_tabs->currentIndex())
            PageChanged();
        else
            m_tabs->setCurrentIndex(index);
    }
    void PageChanged() {
        const int index = m_tabs->currentIndex();
        m_first = m_last = false;
        int id = E::CONTENT_PAGE_DISPLAYED;
        // A child reports each of its pages as a content page, because its own first and last
        // pages are not taken for the ends of the wizard.
        if (!m_child && PreviousVisible(index) < 0) {
            id = E::INITIAL_PAGE_DISPLAYED;
            m_first = true;
        }
        // Tested after the first-page case and overrides it: with a single visible page both hold
        // and the window gets the buttons of the last page.
        if (!m_child && NextVisible(index) < 0) {
            id = E::LAST_PAGE_DISPLAYED;
            m_last = true;
        }
        // The window switches its buttons before the page refreshes its lists.
        Raise(id);
        ShowCurrent();
    }
    void SetShown(const std::string& caption, bool shown) {
        // Remembered before any tab changes, because Qt selects another tab by itself when the
        // current one is hidden.
        const int selected = m_tabs->currentIndex();
        // Keeps Qt's own change of tab from being reported halfway through the loop; the code
        // after it settles which page is shown and reports it once.
        m_quiet = true;
        for (int i = 0; i < GetPageCount(); ++i) {
            TabPageWidget* page = m_pages[static_cast<size_t>(i)];
            // The loop does not stop at a match, so all pages with this caption change, nested
            // ones included. Each nested control settles its own selection.
            if (page->GetName() == caption)
                m_tabs->setTabVisible(i, shown);
            if (page->Nested())
                page->Nested()->SetShown(caption, shown);
        }
        m_quiet = false;
        // A hidden selected page gives way to the next visible one.
        if (selected >= 0 && !m_tabs->isTabVisible(selected)) {
            // The next visible page is preferred, then the previous one. If page 1 of 0 to 2 is
            // hidden, Qt has already moved to 2 unreported; the search gives 2 as well, and
            // Select, finding it current, calls PageChanged. With no visible page left the result
            // is -1 and nothing is selected.
            const int next = NextVisible(selected) >= 0 ? NextVisible(selected) : PreviousVisible(selected);
            Select(next);
        } else if (m_tabs->currentIndex() != selected) {
            // The page is still visible but Qt moved away from it, so the user's page is restored.
            Select(selected);
        }
    }

    QTabWidget* m_tabs;
    std::vector<TabPageWidget*> m_pages;
    // m_child marks a control that sits inside a page. m_quiet is true while tabs are added, shown
    // or hidden, when a change of the current tab is not a move by the user.
    bool m_child = false, m_first = true, m_last = false, m_quiet = false;
};

// Defined after TabControlWidget because the cast and the calls need the complete type. Other
// kinds of control are ignored. The control is marked as a child before it is placed, and it
// covers all 10 columns and 40 rows.
void TabPageWidget::SetContainedControl(WizardWidget* control) {
    auto* nested = dynamic_cast<TabControlWidget*>(control);
    if (!nested)
        return;
    nested->SetAsChild();
    PlaceItem(nested, 1, 1, 10, 40, true);
    m_nested = nested;
}

void TabPageWidget::Shown() {
    // The outer page refreshes first, then the selected page of the nested control, which comes
    // back to this method through ShowCurrent.
    Raise(E::UPDATE_SECTION);
    if (m_nested)
        m_nested->ShowCurrent();
}

// ---------------------------------------------------------------- model-selection panels
class CatalogPanel : public QtWizardWidget {
public:
    // Price type, brand, family and model boxes, where a choice of brand or family asks for the
    // list that depends on it. As Fill selects the first entry and runs the callback, a new brand
    // list leads to a family request, and a family list that answers it leads to a model request.
    explicit CatalogPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new GridPanel(5, 11);
        m_panel->setObjectName("CatalogW");
        // Fill stores the type as text here, so toInt parses it back: a stored "7" is raised as 7.
        m_price = MakeChoice(
            m_panel, [this] { Raise(E::SET_PRICE_TYPE, D::PRICE_DATA, m_price.box->currentData().toInt()); });
        m_brand = MakeChoice(m_panel, [this] {
            Raise(E::SET_BRAND, 0, CatalogData(m_brand.Text(), m_brand.Value()));
            // The choice is announced before the dependent list is requested, so handlers already
            // know the brand when they are asked for its families. The request uses the brand's
            // ID.
            Raise(E::GET_FAMILY_LIST_BY_BRAND, D::PROPERTY_STRING, m_brand.Value());
        });
        m_family = MakeChoice(m_panel, [this] {
            Raise(E::SET_FAMILY, 0, CatalogData(m_family.Text(), m_family.Value()));
            // Models are asked for by the family's description, not by its ID as the families are
            // by brand.
            Raise(E::GET_MODEL_LIST_BY_FAMILY, D::PROPERTY_STRING, m_family.Text());
        });
        m_model = MakeChoice(m_panel, [this] {
            Raise(E::SET_MODEL, D::PROPERTY_INT, CatalogData(m_model.Text(), m_model.Value()));
        });
        m_price.box->setObjectName("PriceType");
        m_brand.box->setObjectName("Brand");
        m_family.box->setObjectName("Family");
        m_model.box->setObjectName("Model");
        m_panel->Place(BoldLabel("PriceType:", m_panel), 1, 1);
        m_panel->Place(m_price.box, 2, 1);
        m_panel->Place(BoldLabel("Brand:", m_panel), 3, 1);
        m_panel->Place(m_brand.box, 4, 1);
        m_panel->Place(BoldLabel("Family:", m_panel), 5, 1);
        m_panel->Place(m_family.box, 6, 1);
        m_panel->Place(BoldLabel("Model:", m_panel), 10, 2);
        auto* listPrice = BoldLabel("List Price(All Prices Exclude Tax)", m_panel);
        listPrice->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_panel->Place(listPrice, 10, 4, 2, 1);
        m_panel->Place(m_model.box, 11, 2, 4, 1);
        auto catalog = [](const CatalogData& row) { return row.get_Description(); };
        auto id = [](const CatalogData& row) { return row.get_ID(); };
        // The three lists share one handler. The pointers lead to members of this panel, so the
        // handlers must not outlive it. An event with another tag or payload leaves the box
        // unchanged.
        for (auto [event, choice] : {std::pair{E::UPDATE_BRAND_LIST, &m_brand},
                                     {E::UPDATE_FAMILY_LIST, &m_family},
                                     {E::UPDATE_MODEL_LIST, &m_model}})
            RegisterHandler(event, [choice, catalog, id](IMVCComponent*, MVCArgs& args) {
                if (const auto* list = args.Get<std::vector<CatalogData>>();
                    list && args.GetDataType() == D::DATA_COLLECTION)
                    choice->Fill(*list, catalog, id);
            });
        RegisterHandler(E::UPDATE_OFFERING_LIST, [](IMVCComponent*, MVCArgs&) {});
        RegisterHandler(E::UPDATE_PRICE_TYPE_LIST, [this](IMVCComponent*, MVCArgs& args) {
            // Fill runs the callback, so a list that is not empty also raises SET_PRICE_TYPE for
            // its first entry.
            if (const auto* list = args.Get<std::vector<PriceData>>();
                list && args.GetDataType() == D::PRICE_DATA)
                m_price.Fill(
                    *list, [](const PriceData& row) { return row.get_Description(); },
                    [](const PriceData& row) { return std::to_string(row.get_Type()); });
        });
        SetWidget(m_panel);
    }
    void LoadWidget() override {
        // Prices come before brands: when the lists are delivered during the raise, the price type
        // is already set before the brand list starts its chain of requests.
        Raise(E::GET_PRICE_TYPE);
        Raise(E::GET_BRAND);
    }

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    ChoiceBox m_price, m_brand, m_family, m_model;
};

class CTOSelectorPanel : public QtWizardWidget {
public:
    explicit CTOSelectorPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new GridPanel(21, 15);
        m_panel->setObjectName("CTOSelectorW");
        m_formFactor = MakeChoice(m_panel, [this] {
            // Sends the ID of the part as text, the value stored with each entry below.
            Raise(E::FORM_FACTOR_SELECTED, D::CTO_MOTHERBOARD_DATA, m_formFactor.Value());
        });
        m_formFactor.box->setObjectName("FormFactor");
        m_panel->Place(BoldLabel("Form Factor:", m_panel), 14, 1, 3, 2);
        m_panel->Place(m_formFactor.box, 14, 4, 15, 1);
        RegisterHandler(E::UPDATE_FORM_FACTOR_LIST, [this](IMVCComponent*, MVCArgs& args) {
            const auto* data = args.Get<std::shared_ptr<SectionData>>();
            // Get returns a pointer to a shared pointer, so two things can be null: the payload,
            // if it is of another type, and the section it should lead to.
            if (args.GetDataType() != D::SECTION_DATA_PARTS || !data || !*data)
                return;
            std::vector<CatalogData> rows;
            // Entries that are not an IPart are skipped. The others are turned into catalog rows,
            // with the numeric ID as text, because ChoiceBox keeps string values.
            for (const auto& entry : (*data)->GetParts())
                if (auto* part = dynamic_cast<IPart*>(entry.get()))
                    rows.emplace_back(part->get_Description(), std::to_string(part->get_ID()));
            m_formFactor.Fill(
                rows, [](const CatalogData& row) { return row.get_Description(); },
                [](const CatalogData& row) { return row.get_ID(); });
        });
        SetWidget(m_panel);
    }
    void LoadWidget() override { Raise(E::GET_FORM_FACTOR); }

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    ChoiceBox m_formFactor;
};

class ComponentInfoPanel : public QtWizardWidget {
public:
    explicit ComponentInfoPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new GridPanel(21, 6);
        m_panel->setObjectName("ComponentInfoW");
        m_panel->setStyleSheet("#ComponentInfoW{border:1px solid gray;}");
        m_picture = new QLabel(m_panel);
        m_picture->setAlignment(Qt::AlignCenter);
        m_title = new QLabel(m_panel);
        QFont titleFont = m_title->font();
        titleFont.setBold(true);
        titleFont.setPointSize(14);
        m_title->setFont(titleFont);
        m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_text = new QLabel(m_panel);
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The links get two rows of their own and scroll when there are more than fit.
        auto* links = new QScrollArea(m_panel);
        links->setObjectName("Links");
        links->setFrameShape(QFrame::NoFrame);
        links->setWidgetResizable(true);
        links->setBackgroundRole(QPalette::Window);
        // Created without a parent, because the scroll area takes ownership in setWidget below.
        m_links = new QLabel;
        m_links->setObjectName("LinkList");
        m_links->setTextFormat(Qt::RichText);
        m_links->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        links->setWidget(m_links);
        QObject::connect(m_links, &QLabel::linkActivated, m_links,
                         [](const QString& address) { OpenWizardLink(QUrl(address, QUrl::StrictMode)); });
        // On this grid of 21 by 6 the picture takes columns 1 to 9 in rows 2 to 5. To its right,
        // in columns 10 to 20, come the title in row 1, the text in rows 2 to 4 and the links in
        // rows 5 and 6.
        m_panel->Place(m_picture, 2, 1, 9, 4);
        m_panel->Place(m_title, 1, 10, 11, 1);
        m_panel->Place(m_text, 2, 10, 11, 3);
        m_panel->Place(links, 5, 10, 11, 2);
        RegisterHandler(E::UPDATE_COMPONENT_INFO, [this](IMVCComponent*, MVCArgs& args) {
            const auto* data = args.Get<std::shared_ptr<ComponentInfoData>>();
            // An event without usable information empties the panel, so the details of the
            // component shown before do not stay behind.
            if (args.GetDataType() != D::COMPONENT_INFO || !data || !*data) {
                m_title->clear();
                m_text->clear();
                m_picture->clear();
                m_links->clear();
                return;
            }
            const ComponentInfoData& info = **data;
            m_title->setText(Q(info.GetInfoTitle()));
            m_text->setText(Q(info.GetInfo()));
            const QPixmap picture = QPixmap::fromImage(ForScheme(CheckedPictureFile(info.GetBitmapPath()),
                                                                 info.GetBitmapPath(), m_picture->palette()));
            // A null picture is not scaled but clears the label. Scaling uses the size the label
            // has now, and keeping the aspect ratio can leave part of it free.
            m_picture->setPixmap(picture.isNull() ? QPixmap()
                                                  : picture.scaled(m_picture->size(), Qt::KeepAspectRatio));
            QString links;
            for (const LinkData& link : info.GetLinks())
                if (!link.GetDescription().empty() && IsWebAddress(QUrl(Q(link.GetUrl()), QUrl::StrictMode)))
                    links +=
                        QString("<a href=\"%1\">%2</a><br>")
                            .arg(Q(link.GetUrl()).toHtmlEscaped(), Q(link.GetDescription()).toHtmlEscaped());
            m_links->setText(links.isEmpty() ? QString() : "<b>Interesting Links:</b><br>" + links);
        });
        SetWidget(m_panel);
    }

private:
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QLabel *m_picture, *m_title, *m_text, *m_links;
};

class MessageBoxWidget : public QtWizardWidget {
public:
    explicit MessageBoxWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        RegisterHandler(E::DISPLAY_MESSAGE, [](IMVCComponent*, MVCArgs& args) {
            const auto* data = args.Get<std::shared_ptr<SectionData>>();
            if (args.GetDataType() != D::SECTION_DATA_INFO || !data || !*data)
                return;
            // Collects all messages into one box, each on a line of its own that starts with an
            // arrow.
            std::string text;
            for (const CMessages& message : (*data)->GetMessageList())
                text += "-> " + message.GetMessage() + "\n";
            TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Warning, "Validation Error",
                                                text);
        });
    }
};

// A static inside a function is created on first use, so it does not depend on the order in which
// globals are set up. The reference lets SetWizardLinkOpener replace the value.
WizardLinkOpener& LinkOpener() {
    static WizardLinkOpener opener;
    return opener;
}

} // namespace

// Replaces the opener for all later links in the program; an empty one brings back the desktop's
// handler. The address check in OpenWizardLink applies either way.
void SetWizardLinkOpener(WizardLinkOpener opener) {
    LinkOpener() = std::move(opener);
}

// The scheme has to be http or https in any case of letters, and there must be a host. A file or
// mailto address fails on the scheme, a relative one has no scheme at all, and "http:" alone fails
// for want of a host.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool OpenWizardLink(const QUrl& url) {
    // Only web addresses reach the desktop's handler: a link never starts a program or opens a file.
    if (!IsWebAddress(url))
        return false;
    // A set opener takes the place of the desktop's handler, and its result is returned as the
    // answer.
    if (LinkOpener())
        return LinkOpener()(url);
    return QDesktopServices::openUrl(url);
}

// The window and panel classes are local to this source, so callers get them here and use them
// through WizardWidget. The object is built but not loaded yet.
std::unique_ptr<WizardWidget> MakeWindow(const WidgetSpec& spec) {
    switch (spec.kind) {
    case WidgetKind::ConfigSelect:
        return std::make_unique<ConfigSelectWindow>(spec);
    case WidgetKind::Wizard:
        return std::make_unique<WizardWindow>(spec);
    case WidgetKind::TabControl:
        return std::make_unique<TabControlWidget>(spec);
    case WidgetKind::TabPage:
        return std::make_unique<TabPageWidget>(spec);
    case WidgetKind::Catalog:
        return std::make_unique<CatalogPanel>(spec);
    case WidgetKind::CTOSelector:
        return std::make_unique<CTOSelectorPanel>(spec);
    case WidgetKind::ComponentInfo:
        return std::make_unique<ComponentInfoPanel>(spec);
    case WidgetKind::MessageBox:
        return std::make_unique<MessageBoxWidget>(spec);
    // A kind not listed above gives a null pointer, which the caller has to test for.
    default:
        return nullptr;
    }
}

} // namespace TSLY::Views::Wizard
