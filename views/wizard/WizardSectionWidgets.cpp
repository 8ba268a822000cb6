// The widgets of the wizard's pages: part selector, installed information, additional
// information, summary, RAID and memory choices and the server picture.
#include "domain/component/IComponent.h"
#include "presentation/WizardSummary.h"
#include "views/wizard/WizardPictureView.h"
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/ConfigSelectCtr.h"
#include "wizard/WizardData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace TSLY::Views::Wizard {

namespace E = MVCEvent;
namespace D = DataType;
using TSLY::Domain::Component::IComponent;

namespace {

// Mirrors Q of WizardQtSupport. This helper and the two below are local to the unnamed namespace,
// so a change of behaviour has to be made in both places to keep the widgets alike.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The font is changed in a copy and set back; altering the copy alone would leave the label as
    // it was.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Gives null when the event's data type is not the code or when no section data is attached, so
// the handlers test the result before using it. The shared pointer keeps the data alive while a
// handler reads it.
std::shared_ptr<SectionData> SectionOf(const MVCArgs& args, int code) {
    const auto* data = args.Get<std::shared_ptr<SectionData>>();
    return args.GetDataType() == code && data ? *data : nullptr;
}

// ---------------------------------------------------------------- server picture
// The front and rear pictures of a page show the server without selection.
class ComponentBitmapWidget : public QtWizardWidget {
public:
    explicit ComponentBitmapWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        // The final false switches selection off: PictureView then returns at once from a mouse
        // press, and no part of these pictures gets highlighted.
        m_view = new PictureView(spec.component, Presentation::kDefaultPictureScale, spec.side, false);
        m_view->setObjectName(spec.side == 0 ? "FrontView" : "RearView");
        // The server and side are fixed by the spec; an update replaces only the parts, from which
        // the picture takes its fill colours.
        RegisterHandler(E::UPDATE_INSTALLED_LIST, [this](IMVCComponent*, MVCArgs& args) {
            if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
                m_view->SetParts(data->GetParts());
        });
        SetWidget(m_view);
    }

private:
    PictureView* m_view;
};

// ---------------------------------------------------------------- part selector
// Runs an action when the key is released over a list.
class KeyAction : public QObject {
public:
    // The parent owns the filter, so one created for a list goes with that list. It has no effect
    // until installEventFilter is called.
    KeyAction(QObject* parent, int key, std::function<void()> action)
        : QObject(parent), m_key(key), m_action(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == m_key) {
            m_action();
            // True ends the release event here, so the list does not handle it as well. Everything
            // else passes through untouched.
            return true;
        }
        return false;
    }

private:
    int m_key;
    std::function<void()> m_action;
};

// Moves parts between an orderable and an installed list. Buttons, keys, double clicks and menus
// all end in Insert or Act, which raise an event with the selected part and leave the rows alone;
// the lists change when an update event brings new contents. After SetInstalledView a picture
// stands in for the installed list, and Selected hides that difference from the actions.
class SelectorWidget : public QtWizardWidget {
public:
    explicit SelectorWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        // Counting cells from 1, the lists take columns 1 to 10 and 12 to 21 in rows 4 to 13, and
        // the arrow buttons stand in column 11 between them. The filter, Copy and Configure share
        // rows 14 and 15. Moving one of them means checking the others for overlap.
        m_panel = new GridPanel(21, 15);
        m_panel->setObjectName(Q("Selector:" + std::to_string(static_cast<int>(spec.section))));
        m_orderable = MakeList("Orderable");
        m_installed = MakeList("Installed");
        m_panel->Place(BoldLabel("Orderable Options:", m_panel), 2, 1, 8, 2);
        m_panel->Place(BoldLabel("Installed Items:", m_panel), 2, 12, 8, 2);
        m_panel->Place(m_orderable, 4, 1, 10, 10);
        m_panel->Place(m_installed, 4, 12, 10, 10);
        m_add = AddButton(">>", ButtonTypes::ADD_BUTTON, 7, 11, 1, [this] { Insert(); });
        m_remove = AddButton("<<", ButtonTypes::REMOVE_BUTTON, 9, 11, 1, [this] { Remove(); });
        m_copy = AddButton("Copy", ButtonTypes::COPY_BUTTON, 14, 16, 3, [this] { Act(E::COPY_INSTALLED); });
        m_configure = AddButton("Configure", ButtonTypes::CONFIGURE_BUTTON, 14, 19, 3,
                                [this] { Act(E::CONFIGURE_SELECTED_MODEL); });
        m_copy->setEnabled(false);
        m_configure->setEnabled(false);
        // Insert and Delete do what the arrow buttons do, each on its own list. The list is the
        // filter's parent, so the two are deleted together.
        m_orderable->installEventFilter(new KeyAction(m_orderable, Qt::Key_Insert, [this] { Insert(); }));
        m_installed->installEventFilter(new KeyAction(m_installed, Qt::Key_Delete, [this] { Remove(); }));
        QObject::connect(m_orderable, &QTreeWidget::itemDoubleClicked, m_panel, [this] { Insert(); });
        QObject::connect(m_installed, &QTreeWidget::itemDoubleClicked, m_panel, [this] { Remove(); });
        QObject::connect(m_installed, &QTreeWidget::itemSelectionChanged, m_panel, [this] {
            // Selected gives null for a row whose entry is not an IPart, such as a category, so
            // Copy and Configure go grey there just as they do with no current row.
            const bool part = Selected(m_installed) != nullptr;
            m_copy->setEnabled(part);
            m_configure->setEnabled(part);
        });
        // Narrows a long orderable list to the rows whose number or description holds the text.
        m_filter = new QLineEdit(m_panel);
        m_filter->setObjectName("OrderableFilter");
        m_filter->setPlaceholderText("Filter");
        m_filter->setClearButtonEnabled(true);
        m_panel->Place(m_filter, 14, 1, 10, 2);
        QObject::connect(m_filter, &QLineEdit::textChanged, m_panel, [this] { ApplyFilter(); });
        m_menu = new QMenu(m_panel);
        m_menu->setObjectName("SelectorMenu");
        for (QTreeWidget* list : {m_orderable, m_installed}) {
            list->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(list, &QWidget::customContextMenuRequested, m_panel,
                             [this, list](const QPoint& at) {
                                 // The menu is rebuilt on each request, because its entries depend
                                 // on the list and on the part selected at that moment.
                                 BuildMenu(list);
                                 // For a scrolling view the requested point is relative to the
                                 // viewport, not to the list with its header, so the viewport has
                                 // to map it.
                                 m_menu->popup(list->viewport()->mapToGlobal(at));
                             });
        }
        RegisterHandler(E::UPDATE_ORDERABLE_LIST, [this](IMVCComponent*, MVCArgs& args) {
            // Clearing comes before the data test, so an event without part data leaves the list
            // empty. The installed list below does the opposite and keeps its rows.
            Clear(m_orderable);
            if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
                Fill(m_orderable, data->GetParts(), data->GetPriceType());
            // New rows arrive unhidden, so the text still standing in the filter has to be applied
            // to them again.
            ApplyFilter();
        });
        RegisterHandler(E::UPDATE_INSTALLED_LIST, [this](IMVCComponent*, MVCArgs& args) {
            auto data = SectionOf(args, D::SECTION_DATA_PARTS);
            if (!data)
                return;
            // The picture takes its colours from the same parts. The list is refilled too, even
            // while the picture hides it.
            if (m_picture)
                m_picture->SetParts(data->GetParts());
            Clear(m_installed);
            Fill(m_installed, data->GetParts(), data->GetPriceType());
        });
        // The picture remembers its component by raw pointer, so the selection is dropped once an
        // item has been removed.
        RegisterHandler(E::ITEM_REMOVED, [this](IMVCComponent*, MVCArgs&) {
            if (m_picture)
                m_picture->ClearSelectedPart();
        });
        SetWidget(m_panel);
    }
    void HideButton(const std::string& name) override {
        // The name is matched against the object name AddButton gave. A name that fits none of the
        // four buttons hides nothing.
        for (QPushButton* button : {m_add, m_remove, m_copy, m_configure})
            if (button->objectName() == Q(name))
                button->hide();
    }
    void SetInstalledView(IComponent* server) override {
        // Unlike the pictures of ComponentBitmapWidget this one allows selection. It takes the
        // cells of the installed list, which is hidden, and from here on Selected asks the picture
        // for the installed part.
        m_picture = new PictureView(server, Presentation::ScaleFromSize(1.0f), 0, true);
        m_picture->setObjectName("InstalledPicture");
        m_panel->Place(m_picture, 4, 12, 10, 10);
        m_installed->hide();
        m_installed->setEnabled(false);
        m_copy->setEnabled(true);
        m_configure->setEnabled(true);
    }

private:
    QTreeWidget* MakeList(const char* name) {
        auto* list = new QTreeWidget(m_panel);
        list->setObjectName(name);
        list->setHeaderLabels({"Part No.", "Description", "Price"});
        // Flat lists: no branch indent eating into the part numbers.
        list->setRootIsDecorated(false);
        list->setColumnWidth(0, 105);
        list->setColumnWidth(1, 140);
        list->setColumnWidth(2, 82);
        return list;
    }
    template <typename Fn>
    QPushButton* AddButton(const char* caption, const std::string& name, int row, int column, int width,
                           Fn fn) {
        auto* button = new QPushButton(caption, m_panel);
        button->setObjectName(Q(name));
        // The height is fixed at two rows, so the arrow buttons placed at rows 7 and 9 fill rows 7
        // to 10 without a gap or an overlap.
        m_panel->Place(button, row, column, width, 2);
        QObject::connect(button, &QPushButton::clicked, m_panel, fn);
        return button;
    }
    // Empties the list and lets go of the parts its rows held.
    void Clear(QTreeWidget* list) {
        // The iterator walks child rows as well as top-level ones. Entries must go before the rows
        // are deleted: the walk needs live items, and the map would otherwise keep addresses of
        // deleted rows as keys. A selection signal sent while the list empties then finds no part.
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            m_entries.erase(*it);
        list->clear();
    }
    void Fill(QTreeWidget* list, const PartCollection& parts, int priceType) {
        // Adds to what is there, so the callers empty the list first. The first row becomes
        // current, which gives the buttons and keys something to act on without a click; with no
        // parts nothing is selected.
        for (const auto& entry : parts)
            list->addTopLevelItem(Item(entry, priceType));
        if (list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
    }
    // Builds a row and, by calling itself, the rows of the entry's children beneath it. A part
    // fills number, description and price, a category only the first column; another kind of entry
    // would give a blank row that is still recorded.
    QTreeWidgetItem* Item(const std::shared_ptr<IPartEntry>& entry, int priceType) {
        const unsigned nommUse = ConfigSelectCtr::GetNommUse();
        auto* item = new QTreeWidgetItem;
        if (auto* part = dynamic_cast<IPart*>(entry.get())) {
            item->setText(0, Q(part->get_PartNumber(static_cast<int>(nommUse))));
            item->setText(1, Q(part->get_Description()));
            item->setText(2, Q(part->get_PriceStr(priceType, static_cast<int>(nommUse))));
        } else if (auto* category = dynamic_cast<CCategory*>(entry.get())) {
            item->setText(0, Q(category->get_Description()));
        }
        // Recorded for child rows too, so Selected can find the entry behind a row at whatever
        // depth it sits.
        m_entries[item] = entry;
        for (const auto& child : entry->GetChildParts())
            item->addChild(Item(child, priceType));
        return item;
    }
    std::shared_ptr<IPart> Selected(QTreeWidget* list) const {
        // With a picture in place the hidden list's current row no longer counts; what is
        // highlighted in the picture does.
        if (list == m_installed && m_picture)
            return m_picture->SelectedPart();
        const auto found = m_entries.find(list->currentItem());
        // An empty list has no current item, so the search fails and null is returned. The cast
        // also gives null for an entry that is not a part.
        return found == m_entries.end() ? nullptr : std::dynamic_pointer_cast<IPart>(found->second);
    }
    // The menu of the list it opens on: "Add" on the orderable parts; "Remove" and, for a part
    // of the user's own choosing, its status on the installed ones.
    void BuildMenu(QTreeWidget* list) {
        m_menu->clear();
        if (list == m_orderable) {
            QObject::connect(m_menu->addAction("Add"), &QAction::triggered, m_panel, [this] { Insert(); });
            return;
        }
        QObject::connect(m_menu->addAction("Remove"), &QAction::triggered, m_panel, [this] { Remove(); });
        // The part is looked up again here, so the status entries belong to the current row, or to
        // the picture's selected part when there is a picture.
        auto part = Selected(m_installed);
        IComponent* component = part ? part->GetComponent() : nullptr;
        if (!component || component->IsAssociated())
            return;
        QMenu* status = m_menu->addMenu("Set Status");
        for (auto [caption, value] : {std::pair{"New", 1}, {"Existing", 2}}) {
            QAction* action = status->addAction(caption);
            action->setCheckable(true);
            action->setChecked(component->GetExternalStatus() == value);
            // The action holds a shared pointer to the part, so the part can still be passed with
            // the event if the list was refilled while the menu was open.
            QObject::connect(action, &QAction::triggered, m_panel, [this, part, component, value] {
                // Picking the status the component already has raises nothing. Otherwise the
                // component is changed before the event goes out, so handlers read the new value.
                if (component->GetExternalStatus() == value)
                    return;
                component->SetExternalStatus(value);
                Raise(E::COMPONENT_STATUS_CHANGED, D::IPART, part);
            });
        }
    }
    void ApplyFilter() {
        const QString text = m_filter->text().trimmed();
        // Only top-level rows are visited here; Filter goes down into the children itself.
        for (int i = 0; i < m_orderable->topLevelItemCount(); ++i)
            Filter(m_orderable->topLevelItem(i), text);
    }
    // Shows the item when it or one of its children matches; a matching category shows all.
    static bool Filter(QTreeWidgetItem* item, const QString& text) {
        // Column 0 holds the part number, or the description of a category, and column 1 a part's
        // description. Prices are not searched.
        const bool match = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                           item->text(1).contains(text, Qt::CaseInsensitive);
        // With the text "fan", a category "Fans" matches and hands its children an empty text,
        // which shows them all. A category "Cooling" does not match, so it stays visible only if a
        // child such as "Rear fan" does, and its other children are hidden.
        bool child = false;
        // The |= calls Filter for every child even after a match; a short-circuiting || would
        // leave later children with their old visibility.
        for (int i = 0; i < item->childCount(); ++i)
            child |= Filter(item->child(i), match ? QString() : text);
        item->setHidden(!match && !child);
        return match || child;
    }
    void Insert() {
        // The local shared pointer keeps the part alive through the event, even if a handler
        // refills the list and its row is deleted.
        if (auto part = Selected(m_orderable)) {
            Raise(E::INSERT_ORDERABLE, D::IPART, part);
            // A click on the button moves the focus away, so it is given back to the list and the
            // keys go on working there.
            m_orderable->setFocus();
        }
    }
    void Remove() { Act(E::REMOVE_INSTALLED); }
    void Act(int id) {
        // Without a selected part no event is raised, so a click on an enabled button may do
        // nothing.
        if (auto part = Selected(m_installed)) {
            Raise(id, D::IPART, part);
            m_installed->setFocus();
        }
    }

    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QTreeWidget *m_orderable, *m_installed;
    QLineEdit* m_filter;
    QMenu* m_menu;
    QPushButton *m_add, *m_remove, *m_copy, *m_configure;
    // Null means the installed parts are shown as a list; once set, it decides where Selected
    // looks.
    PictureView* m_picture = nullptr;
    // Maps each row to its entry and shares ownership of it. Item adds to the map and Clear
    // removes from it, so rows must not be deleted by another way.
    std::map<QTreeWidgetItem*, std::shared_ptr<IPartEntry>> m_entries;
};

// ---------------------------------------------------------------- installed information
class InstalledInfoWidget : public QtWizardWidget {
public:
    // Shows a strip of boxes: the section's title, then one column per line of data with its
    // caption above its value. An update throws the strip's contents away and builds them again.
    explicit InstalledInfoWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_strip = new QWidget;
        m_strip->setObjectName("InstalledInfo");
        m_layout = new QHBoxLayout(m_strip);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        // An empty build shows the title alone until the first update arrives.
        Rebuild({});
        RegisterHandler(E::UPDATE_INSTALLED_INFO, [this](IMVCComponent*, MVCArgs& args) {
            if (auto data = SectionOf(args, D::SECTION_DATA_INSTALLED_INFO))
                Rebuild(data->GetInstalledInfoCollection());
        });
        SetWidget(m_strip);
    }

private:
    void Rebuild(const std::vector<InstalledData>& lines) {
        // takeAt hands over the layout item but not its widget, so both are deleted. Deleting a
        // cell takes its column and labels along; the stretch at the end has no widget, and
        // deleting null does nothing.
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto* title = new QLabel(Q(m_spec.title), m_strip);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSize(12);
        title->setFont(font);
        title->setFrameShape(QFrame::Box);
        title->setAlignment(Qt::AlignCenter);
        // The size hint is read after the font is set, so the width fits the enlarged text. A hint
        // of 100 gives a minimum of 124, which leaves room around the centred title.
        title->setMinimumWidth(title->sizeHint().width() + 24);
        m_layout->addWidget(title);
        for (const InstalledData& line : lines) {
            auto* cell = new QWidget(m_strip);
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            // The caption comes first and so stands above its value. The braces copy both strings
            // into a temporary list that lasts for the loop.
            for (const std::string& text : {line.GetTitle(), line.GetData()}) {
                auto* label = new QLabel(Q(text), cell);
                label->setFrameShape(QFrame::Box);
                label->setAlignment(Qt::AlignCenter);
                label->setMinimumWidth(label->sizeHint().width() + 16);
                column->addWidget(label);
            }
            m_layout->addWidget(cell);
        }
        // The stretch takes the spare width, which keeps the boxes packed to the left.
        m_layout->addStretch(1);
    }
    QWidget* m_strip;
    QHBoxLayout* m_layout;
};

// ---------------------------------------------------------------- additional information
class TextBoxWidget : public QtWizardWidget {
public:
    explicit TextBoxWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* title = BoldLabel("Additional Info:", box);
        title->setFixedHeight(16);
        m_text = new QTextEdit(box);
        m_text->setObjectName("AdditionalInfo");
        m_text->setReadOnly(true);
        layout->addWidget(title);
        // The stretch of 1 gives the text box the height left over by the 16-pixel title.
        layout->addWidget(m_text, 1);
        RegisterHandler(E::UPDATE_SECTION_ADD_INFO, [this](IMVCComponent*, MVCArgs& args) {
            if (auto data = SectionOf(args, D::SECTION_DATA_INFO))
                SetMessages(data->GetMessageList());
        });
        SetWidget(box);
    }

private:
    void SetMessages(const std::vector<CMessages>& messages) {
        QString html;
        // Style and indent carry over from message to message: an unlisted kind after a CATEGORY
        // is drawn bold, blue and underlined at 5px. The prefix is declared inside the loop, so an
        // arrow does not carry over.
        QString style = "font-weight:normal;";
        int indent = 10;
        for (const CMessages& message : messages) {
            const std::string& kind = message.GetStyle();
            QString prefix;
            if (kind == "CATEGORY")
                style = "font-weight:bold;text-decoration:underline;color:blue;", indent = 5;
            else if (kind == "SUBCATEGORY")
                style = "font-weight:bold;", indent = 5;
            else if (kind == "MESSAGE_ARROW")
                style = "font-weight:normal;", indent = 10, prefix = "-&gt; ";
            else if (kind == "WARNING")
                style = "font-weight:normal;color:red;", indent = 10;
            else if (kind == "MESSAGE_TITLE")
                style = "font-weight:bold;", indent = 10;
            else if (kind == "MESSAGE")
                style = "font-weight:normal;", indent = 10;
            // After the indent has filled %1, the remaining places are filled in a single pass, so
            // percent signs in a message are left alone. The message is escaped, but style and
            // prefix go in as they are and must stay valid HTML.
            html += QString("<div style=\"margin-left:%1px;%2\">%3%4</div>")
                        .arg(indent)
                        .arg(style, prefix, Q(message.GetMessage()).toHtmlEscaped());
        }
        m_text->setHtml(html);
    }
    QTextEdit* m_text;
};

// ---------------------------------------------------------------- summary
class SummaryWidget : public QtWizardWidget {
public:
    // Lists the configuration's rows with totals and lets the user name it. The name travels both
    // ways: an edit raises CONFIG_NAME_CHANGED, and UPDATE_CONFIG_NAME sets the text.
    explicit SummaryWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new GridPanel(10, 12);
        m_panel->setObjectName("SummaryW");
        auto* title = BoldLabel("System Configuration:", m_panel);
        QFont font = title->font();
        font.setPointSize(12);
        title->setFont(font);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_name = new QLineEdit("Config1", m_panel);
        m_name->setObjectName("ConfigName");
        m_list = new QTreeWidget(m_panel);
        m_list->setObjectName("Summary");
        m_list->setRootIsDecorated(false);
        m_list->setHeaderLabels({"Part Number", "Description", "Quantity", "Price"});
        m_list->setColumnWidth(0, 80);
        m_list->setColumnWidth(1, 450);
        m_list->setColumnWidth(2, 100);
        m_list->setColumnWidth(3, 100);
        // Part numbers, quantities and prices show whole; the description takes what is left.
        for (int column : {0, 2, 3})
            m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
        // By default a tree's header stretches its last column; with that left on, the price
        // column would compete with the description for the spare width.
        m_list->header()->setStretchLastSection(false);
        m_list->headerItem()->setTextAlignment(2, Qt::AlignRight);
        m_list->headerItem()->setTextAlignment(3, Qt::AlignRight);
        m_panel->Place(title, 1, 1, 3, 1);
        m_panel->Place(m_name, 1, 4, 2, 1);
        m_panel->Place(m_list, 2, 1, 10, 10);
        // editingFinished comes on Enter or when the field loses focus, not at every keystroke. A
        // setText from the update handler does not send it, so a name set by an event is not
        // raised again.
        QObject::connect(m_name, &QLineEdit::editingFinished, m_panel, [this] {
            Raise(E::CONFIG_NAME_CHANGED, D::PROPERTY_STRING, m_name->text().toStdString());
        });
        RegisterHandler(E::UPDATE_SUMMARY, [this](IMVCComponent*, MVCArgs& args) {
            if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
                Show(Presentation::BuildSummary(data->GetParts(), data->GetPriceType()));
        });
        RegisterHandler(E::UPDATE_CONFIG_NAME, [this](IMVCComponent*, MVCArgs& args) {
            // The pointer is tested together with the data type, so an event with another payload
            // leaves the name as it is.
            if (const auto* name = args.Get<std::string>(); name && args.GetDataType() == D::PROPERTY_STRING)
                m_name->setText(Q(*name));
        });
        SetWidget(m_panel);
    }

private:
    void Show(const Presentation::SummaryTable& table) {
        QLocale locale;
        // Amounts follow the user's decimal sign but carry no thousands separator: in an English
        // locale 1234.5 becomes "1234.50".
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        auto amount = [&](double value) { return locale.toString(value, 'f', 2); };
        m_list->clear();
        auto add = [&](const QStringList& texts) {
            // Creating the item with the list as its parent also appends it, so rows appear in the
            // order of the add calls and belong to the list.
            auto* item = new QTreeWidgetItem(m_list, texts);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        };
        for (const Presentation::SummaryRow& row : table.rows)
            add({Q(row.partNumber), Q(row.description), QString::number(row.quantity), amount(row.total)});
        // Two rows close the table: a rule, then the totals. The totals come ready in the table
        // and are not summed from the rows here.
        add({"", "", "     ==========", "     ============="});
        add({"", "", QString("Total:     %1").arg(table.quantity),
             QString("Total:   %1").arg(amount(table.total))});
    }
    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QLineEdit* m_name;
    QTreeWidget* m_list;
};

// ---------------------------------------------------------------- RAID choices
// Every check box has a row of its own, so boxes shown together never overlap.
class RaidWidget : public QtWizardWidget {
public:
    // Boxes and lists raise the user's choices, and the update events set the same controls from
    // outside. toggled and currentIndexChanged also fire when code changes a value, so an update
    // that really changes a check box or the tape list raises its SET event in turn; one that
    // repeats the present value raises nothing.
    explicit RaidWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new QWidget;
        m_panel->setObjectName("RaidW");
        auto* row = new QHBoxLayout(m_panel);
        auto* disk = Group("Disk Storage", row);
        auto* backup = Group("Backup Storage", row);
        auto* pci = Group("PCI Options", row);
        // The callback uses m_raid, which is created just below. That works because Box ticks the
        // check box before it connects the signal, so nothing runs until the user or an update
        // changes it.
        m_internal =
            Box("Internal", disk, E::SET_ADD_INTERNAL_STORAGE, [this](bool on) { m_raid->setEnabled(on); });
        m_raid = new QComboBox(disk);
        m_raid->setObjectName("RaidLevel");
        disk->layout()->addWidget(m_raid);
        m_external = Box("External", disk, E::SET_ADD_EXTERNAL_STORAGE);
        m_scsi = Box("SCSI Expansion", disk, E::SET_ADD_SCSI_EXPANSION);
        m_fc = Box("Fibre Channel/iSCSI", disk, E::SET_ADD_FC_STORAGE);
        m_tape = new QCheckBox("Tape Drive:", backup);
        // Ticked before toggled is connected, so construction raises no tape event.
        m_tape->setChecked(true);
        backup->layout()->addWidget(m_tape);
        m_tapeList = new QComboBox(backup);
        backup->layout()->addWidget(m_tapeList);
        m_pci = Box("PCI Expansion Unit", pci, E::SET_ADD_PCI_EXPANSION);
        for (QGroupBox* group : {disk, backup, pci})
            static_cast<QVBoxLayout*>(group->layout())->addStretch(1);
        m_groups = {disk, backup, pci};
        // activated is sent for the user's picks only. Levels set by the update handlers below do
        // not come through here.
        QObject::connect(m_raid, &QComboBox::activated, m_panel, [this](int) {
            Raise(E::SET_RAID_TYPE, D::RAID_DATA, m_raid->currentData().toInt());
        });
        QObject::connect(m_tape, &QCheckBox::toggled, m_panel, [this](bool on) {
            m_tapeList->setEnabled(on);
            if (!on) {
                // Without a tape drive both kinds are switched off, whichever was chosen in the
                // list.
                Raise(E::SET_ADD_INTERNAL_TAPE, D::PROPERTY_BOOL, false);
                Raise(E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, false);
            } else if (m_tapeList->currentIndex() >= 0) {
                const bool internal = m_tapeList->currentText() == "Internal";
                Raise(internal ? E::SET_ADD_INTERNAL_TAPE : E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, true);
            }
        });
        QObject::connect(m_tapeList, &QComboBox::currentIndexChanged, m_panel, [this](int) {
            const bool internal = m_tapeList->currentText() == "Internal";
            // The new kind goes on before the old one goes off. Should updates answer these events
            // at once, TapeSelected sees one flag set throughout; in the other order both could be
            // off for a moment, and it would untick the box.
            Raise(internal ? E::SET_ADD_INTERNAL_TAPE : E::SET_ADD_EXTERNAL_TAPE, D::PROPERTY_BOOL, true);
            Raise(internal ? E::SET_ADD_EXTERNAL_TAPE : E::SET_ADD_INTERNAL_TAPE, D::PROPERTY_BOOL, false);
        });

        RegisterHandler(E::UPDATE_RAID_LIST, [this](IMVCComponent*, MVCArgs& args) {
            const auto* list = args.Get<std::vector<RaidData>>();
            // isHidden tells whether the list itself was hidden, and so also works before the
            // window is shown, when isVisible would still be false.
            if (args.GetDataType() != D::RAID_DATA || !list || m_raid->isHidden())
                return;
            m_raid->clear();
            for (const RaidData& level : *list)
                m_raid->addItem(Q(level.get_Description()), level.get_Type());
            // Filling makes the first level current without sending activated, so it is raised
            // here by hand. An empty list has no level to raise and hides the box instead.
            if (list->empty())
                m_raid->hide();
            else
                Raise(E::SET_RAID_TYPE, D::RAID_DATA, m_raid->currentData().toInt());
        });
        RegisterHandler(E::UPDATE_RAID_TYPE_SELECTED, [this](IMVCComponent*, MVCArgs& args) {
            const auto* level = args.Get<int>();
            // findData gives -1 for a level the list does not hold; such an event is ignored and
            // the present choice stays.
            if (args.GetDataType() == D::RAID_DATA && level && !m_raid->isHidden() &&
                m_raid->findData(*level) >= 0)
                m_raid->setCurrentIndex(m_raid->findData(*level));
        });
        // Five boxes share one handler body. The lambda copies the box pointer from the pair, and
        // a box that was hidden ignores its updates.
        for (auto [id, box] : {std::pair{E::UPDATE_INTERNAL_STORAGE_SELECTED, m_internal},
                               {E::UPDATE_EXTERNAL_STORAGE_SELECTED, m_external},
                               {E::UPDATE_FC_STORAGE_SELECTED, m_fc},
                               {E::UPDATE_SCSI_EXPANSION_SELECTED, m_scsi},
                               {E::UPDATE_PCI_EXPANSION_SELECTED, m_pci}})
            RegisterHandler(id, [box](IMVCComponent*, MVCArgs& args) {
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
    // Numbers 0 to 5 stand for internal storage with its RAID list, external, fibre channel, tape,
    // SCSI and PCI expansion; others change nothing. Hiding leaves a box's tick as it is and
    // raises no event.
    void HideSection(int section) override {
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
        // The tape box decides for the whole group, since its list is hidden along with it.
        m_groups[1]->setVisible(!m_tape->isHidden());
        m_groups[2]->setVisible(!m_pci->isHidden());
    }
    void AddInternalTape() override {
        // The first item added to an empty combo box becomes current and would send
        // currentIndexChanged, which raises tape events. Blocking the signals lets the list be
        // filled without making a choice.
        m_tapeList->blockSignals(true);
        m_tapeList->addItem("Internal");
        m_tapeList->setCurrentIndex(0);
        m_tapeList->blockSignals(false);
        // The internal entry is expected to come first, at 0, which puts an external one at 1.
        // Without an internal entry the external index stays at 0, so AddInternalTape has to be
        // called before AddExternalTape.
        m_externalIndex = 1;
    }
    void AddExternalTape() override {
        m_tapeList->blockSignals(true);
        m_tapeList->addItem("External");
        m_tapeList->setCurrentIndex(0);
        m_tapeList->blockSignals(false);
    }

private:
    QGroupBox* Group(const char* title, QHBoxLayout* row) {
        auto* group = new QGroupBox(title, m_panel);
        QFont font = group->font();
        font.setBold(true);
        group->setFont(font);
        // The layout installs itself on the group; Box and the constructor later reach it through
        // group->layout().
        new QVBoxLayout(group);
        row->addWidget(group, 1);
        return group;
    }
    QCheckBox* Box(const char* caption, QGroupBox* group, int id, std::function<void(bool)> before = {}) {
        auto* box = new QCheckBox(caption, group);
        QFont font = box->font();
        // The group's bold font passes down to its children, so it is taken back for the box's
        // caption.
        font.setBold(false);
        box->setFont(font);
        box->setChecked(true);
        group->layout()->addWidget(box);
        // The optional callback runs before the event, so dependent controls are already enabled
        // or disabled when handlers are called.
        QObject::connect(box, &QCheckBox::toggled, m_panel, [this, id, before](bool on) {
            if (before)
                before(on);
            Raise(id, D::PROPERTY_BOOL, on);
        });
        return box;
    }
    // Records the state of one kind of tape and brings the controls into line. Internal going off
    // while external is on leaves the box ticked; with both off it is unticked, which in turn
    // disables the list and raises both tape events with false.
    void TapeSelected(bool on, bool& flag, bool other, int index) {
        flag = on;
        if (on) {
            m_tape->setChecked(true);
            // The index may point past the end when that kind was not added, as with an external
            // index of 1 and only "Internal" listed; the list then keeps its choice.
            if (index < m_tapeList->count())
                m_tapeList->setCurrentIndex(index);
        } else if (!other) {
            m_tape->setChecked(false);
        }
    }

    QWidget* m_panel;
    QCheckBox *m_internal, *m_external, *m_scsi, *m_fc, *m_tape, *m_pci;
    QComboBox *m_raid, *m_tapeList;
    std::vector<QGroupBox*> m_groups;
    // The last state reported by the update events, not the user's clicks. TapeSelected needs both
    // to know when no tape is left.
    bool m_internalTape = false, m_externalTape = false;
    int m_internalIndex = 0, m_externalIndex = 0;
};

// ---------------------------------------------------------------- memory choices
class MemoryWidget : public QtWizardWidget {
public:
    // Three groups of radio buttons, each with its own event and data type. A choice has two
    // numbers: its value, sent with events and used as the button's id, and its entry, by which
    // HideEntry finds it.
    explicit MemoryWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
        m_panel = new QWidget;
        m_panel->setObjectName("MemoryW");
        auto* row = new QHBoxLayout(m_panel);
        using namespace MemoryEntry;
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
        // One handler body serves the three groups; code and section are copied into each lambda,
        // so they outlast the loop.
        for (auto [id, code, section] :
             {std::tuple{E::UPDATE_MEMORY_OPTION_SELECTED, D::PROPERTY_MEMORY_OPTION, MEMORY_OPTION_SECTION},
              {E::UPDATE_MEMORY_INTERLEAVING_SELECTED, D::PROPERTY_MEMORY_INTERLEAVING,
               MEMORY_INTERLEAVING_SECTION},
              {E::UPDATE_MEMORY_PERFORMANCE_SELECTED, D::PROPERTY_MEMORY_PERFORMANCE,
               MEMORY_PREFERENCES_SECTION}})
            RegisterHandler(id, [this, code, section](IMVCComponent*, MVCArgs& args) {
                const auto* value = args.Get<int>();
                if (!value || args.GetDataType() != code)
                    return;
                // An id the group does not have gives null and is ignored. Ticking another button
                // goes through idToggled and is therefore raised again; ticking the chosen one is
                // not.
                if (QAbstractButton* button = m_choices[section]->button(*value))
                    button->setChecked(true);
            });
        SetWidget(m_panel);
    }
    void HideSection(int section) override {
        // The range test also protects the map: operator[] would insert a null group for an
        // unknown number, and hide would be called on it.
        if (section < 0 || section >= 3)
            return;
        m_groups[section]->hide();
        // The groups left are laid out again, options, preferences, then interleaving.
        auto* row = static_cast<QHBoxLayout*>(m_panel->layout());
        using namespace MemoryEntry;
        // Taking a group out and adding it again moves it to the end, so one pass over the three
        // leaves them in this order. A hidden group stays in the layout but takes no room.
        for (int group : {MEMORY_OPTION_SECTION, MEMORY_PREFERENCES_SECTION, MEMORY_INTERLEAVING_SECTION}) {
            row->removeWidget(m_groups[group]);
            row->addWidget(m_groups[group], 1);
        }
    }
    void HideEntry(int entry) override {
        // Uses find rather than operator[], so an unknown entry is left alone instead of being
        // added as null.
        if (auto found = m_entries.find(entry); found != m_entries.end())
            found->second->hide();
    }

private:
    struct Choice {
        const char* caption;
        int value, entry;
    };
    QGroupBox* Group(const char* title, QHBoxLayout* row, int id, int code, std::vector<Choice> choices) {
        auto* group = new QGroupBox(title, m_panel);
        auto* column = new QVBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        for (const Choice& choice : choices) {
            auto* button = new QRadioButton(choice.caption, group);
            // The group is exclusive by default, so ticking one button unticks the one before it.
            buttons->addButton(button, choice.value);
            column->addWidget(button);
            m_entries[choice.entry] = button;
        }
        column->addStretch(1);
        // The first choice is the default, so the list must not be empty. It is ticked before the
        // signal is connected and raises no event.
        buttons->buttons().front()->setChecked(true);
        // Only a button that becomes chosen raises: a click on the chosen one changes nothing.
        QObject::connect(buttons, &QButtonGroup::idToggled, m_panel, [this, id, code](int value, bool on) {
            if (on)
                Raise(id, code, value);
        });
        // The key is the number of groups built so far: 0, 1, then 2. The update handlers look
        // groups up by section constant, so the order of the Group calls in the constructor must
        // agree with those constants.
        m_choices[static_cast<int>(m_choices.size())] = buttons;
        row->addWidget(group, 1);
        return group;
    }
    QWidget* m_panel;
    std::map<int, QGroupBox*> m_groups;
    std::map<int, QButtonGroup*> m_choices;
    std::map<int, QRadioButton*> m_entries;
};

} // namespace

// Creates the widget for a section's kind and passes ownership to the caller. The classes are
// local to this file, so this is the way to them from outside.
std::unique_ptr<WizardWidget> MakeSectionWidget(const WidgetSpec& spec) {
    switch (spec.kind) {
    case WidgetKind::Selector:
        return std::make_unique<SelectorWidget>(spec);
    case WidgetKind::InstalledInfo:
        return std::make_unique<InstalledInfoWidget>(spec);
    case WidgetKind::TextBox:
        return std::make_unique<TextBoxWidget>(spec);
    case WidgetKind::Summary:
        return std::make_unique<SummaryWidget>(spec);
    case WidgetKind::Raid:
        return std::make_unique<RaidWidget>(spec);
    case WidgetKind::Memory:
        return std::make_unique<MemoryWidget>(spec);
    case WidgetKind::ComponentBitmap:
        return std::make_unique<ComponentBitmapWidget>(spec);
    default:
        // Other kinds give null, so the caller has to test the result.
        return nullptr;
    }
}

} // namespace TSLY::Views::Wizard
