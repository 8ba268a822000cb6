#include "views/wizard/SelectorWidget.h"

#include "domain/component/IComponent.h"
#include "views/ColumnFit.h"
#include "views/DialogRunner.h"
#include "views/WrappedText.h"
#include "views/wizard/WizardPictureView.h"
#include "views/wizard/WizardQtSupport.h"
#include "wizard/ConfigSelectCtr.h"
#include "wizard/WizardData.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;
using TSLY::Domain::Component::IComponent;
using TSLY::Presentation::Views::WrapTexts;

namespace {
// Runs an action when the key is released over a list.
class KeyAction : public QObject {
public:
    KeyAction(QObject* parent, int key, std::function<void()> action)
        : QObject(parent), m_key(key), m_action(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == m_key) {
            m_action();
            return true;
        }
        return false;
    }

private:
    int m_key;
    std::function<void()> m_action;
};

// The width each column of a list starts with: the least its fit gives it. The description takes
// the room the part number and the price leave.
const std::vector<int> kLeastWidths{85, 160, 82};
constexpr std::size_t DESCRIPTION_COLUMN = 1;

// The window's and the list's widths when the list last asked its window for more room.
constexpr const char* WIDENING = "widening";

// Fits the list's columns to its texts; a shown list that needs more room than it has widens its
// window as far as the screen's free area allows. The grid gives the list a share of what the
// window gains: a first step asks for what the list lacks, and once the window has the room (a
// window manager gives it later, at the list's next resize) the share it brought tells the rest.
void FitList(QTreeWidget& list, bool widen) {
    const int wanted = TSLY::Presentation::Views::FitColumns(list, kLeastWidths, DESCRIPTION_COLUMN);
    auto* dialog = qobject_cast<QDialog*>(list.window());
    const QVariant asked = list.property(WIDENING);
    list.setProperty(WIDENING, QVariant());
    if (!dialog || !list.isVisible() || list.width() >= wanted)
        return;
    int step = 0;
    if (asked.isValid()) {
        const QPoint before = asked.toPoint();
        const int grown = dialog->width() - before.x();
        const int gained = list.width() - before.y();
        if (grown == 0 && gained == 0) {
            list.setProperty(WIDENING, asked); // the room asked has not come yet
            return;
        }
        if (grown <= 0 || gained <= 0)
            return;
        step = ((wanted - list.width()) * grown + gained - 1) / gained;
    } else if (widen) {
        step = wanted - list.width();
    } else {
        return;
    }
    list.setProperty(WIDENING, QPoint(dialog->width(), list.width()));
    TSLY::Presentation::Views::Dialogs::FitToScreen(*dialog, QSize(dialog->width() + step, dialog->height()));
}

// Fits a list again whenever it is resized, and gives it its room when it is shown.
class ListFit : public QObject {
public:
    explicit ListFit(QTreeWidget* list) : QObject(list), m_list(list), m_viewport(list->viewport()) {}
    // The list's own parts go first when it is destroyed, and its viewport still sends events then:
    // the list is asked nothing until the event is one that fits it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == m_list)
            FitList(*m_list, true);
        else if (event->type() == QEvent::Resize && watched == m_viewport)
            FitList(*m_list, false);
        return false;
    }

private:
    QTreeWidget* m_list;
    QObject* m_viewport;
};
} // namespace

SelectorWidget::SelectorWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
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
    m_orderable->installEventFilter(new KeyAction(m_orderable, Qt::Key_Insert, [this] { Insert(); }));
    m_installed->installEventFilter(new KeyAction(m_installed, Qt::Key_Delete, [this] { Remove(); }));
    QObject::connect(m_orderable, &QTreeWidget::itemDoubleClicked, m_panel, [this] { Insert(); });
    QObject::connect(m_installed, &QTreeWidget::itemDoubleClicked, m_panel, [this] { Remove(); });
    QObject::connect(m_installed, &QTreeWidget::itemSelectionChanged, m_panel, [this] {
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
        QObject::connect(list, &QWidget::customContextMenuRequested, m_panel, [this, list](const QPoint& at) {
            BuildMenu(list);
            m_menu->popup(list->viewport()->mapToGlobal(at));
        });
    }
    RegisterHandler(E::UPDATE_ORDERABLE_LIST, [this](IMVCComponent*, MVCArgs& args) {
        Clear(m_orderable);
        if (auto data = SectionOf(args, D::SECTION_DATA_PARTS))
            Fill(m_orderable, data->GetParts(), data->GetPriceType());
        ApplyFilter();
    });
    RegisterHandler(E::UPDATE_INSTALLED_LIST, [this](IMVCComponent*, MVCArgs& args) {
        auto data = SectionOf(args, D::SECTION_DATA_PARTS);
        if (!data)
            return;
        if (m_picture)
            m_picture->SetParts(data->GetParts());
        Clear(m_installed);
        Fill(m_installed, data->GetParts(), data->GetPriceType());
    });
    RegisterHandler(E::ITEM_REMOVED, [this](IMVCComponent*, MVCArgs&) {
        if (m_picture)
            m_picture->ClearSelectedPart();
    });
    SetWidget(m_panel);
}

void SelectorWidget::HideButton(const std::string& name) {
    for (QPushButton* button : {m_add, m_remove, m_copy, m_configure})
        if (button->objectName() == Q(name))
            button->hide();
}

void SelectorWidget::SetInstalledView(IComponent* server) {
    m_picture = new PictureView(server, Presentation::ScaleFromSize(1.0f), 0, true);
    m_picture->setObjectName("InstalledPicture");
    m_panel->Place(m_picture, 4, 12, 10, 10);
    m_installed->hide();
    m_installed->setEnabled(false);
    m_copy->setEnabled(true);
    m_configure->setEnabled(true);
}

QTreeWidget* SelectorWidget::MakeList(const char* name) {
    auto* list = new QTreeWidget(m_panel);
    list->setObjectName(name);
    WrapTexts(*list);
    list->setHeaderLabels({"Part No.", "Description", "Price"});
    // Flat lists: no branch indent eating into the part numbers.
    list->setRootIsDecorated(false);
    // The columns share the list's width by their texts, the price's too.
    list->header()->setStretchLastSection(false);
    for (std::size_t column = 0; column < kLeastWidths.size(); ++column)
        list->setColumnWidth(static_cast<int>(column), kLeastWidths[column]);
    auto* fit = new ListFit(list);
    list->installEventFilter(fit);
    list->viewport()->installEventFilter(fit);
    // An opened category shows parts whose texts the columns have not seen.
    QObject::connect(list, &QTreeWidget::itemExpanded, fit, [list] { FitList(*list, true); });
    return list;
}

QPushButton* SelectorWidget::AddButton(const char* caption, const std::string& name, int row, int column,
                                       int width, std::function<void()> fn) {
    auto* button = new QPushButton(caption, m_panel);
    button->setObjectName(Q(name));
    m_panel->Place(button, row, column, width, 2);
    QObject::connect(button, &QPushButton::clicked, m_panel, std::move(fn));
    return button;
}

void SelectorWidget::Clear(QTreeWidget* list) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        m_entries.erase(*it);
    list->clear();
}

void SelectorWidget::Fill(QTreeWidget* list, const PartCollection& parts, int priceType) {
    for (const auto& entry : parts)
        list->addTopLevelItem(Item(entry, priceType));
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    FitList(*list, true);
}

QTreeWidgetItem* SelectorWidget::Item(const std::shared_ptr<IPartEntry>& entry, int priceType) {
    const unsigned nommUse = ConfigSelectCtr::GetNommUse();
    auto* item = new QTreeWidgetItem;
    if (auto* part = dynamic_cast<IPart*>(entry.get())) {
        item->setText(0, Q(part->get_PartNumber(static_cast<int>(nommUse))));
        item->setText(1, Q(part->get_Description()));
        item->setText(2, Q(part->get_PriceStr(priceType, static_cast<int>(nommUse))));
    } else if (auto* category = dynamic_cast<CCategory*>(entry.get())) {
        item->setText(0, Q(category->get_Description()));
    }
    m_entries[item] = entry;
    for (const auto& child : entry->GetChildParts())
        item->addChild(Item(child, priceType));
    return item;
}

std::shared_ptr<IPart> SelectorWidget::Selected(QTreeWidget* list) const {
    if (list == m_installed && m_picture)
        return m_picture->SelectedPart();
    const auto found = m_entries.find(list->currentItem());
    return found == m_entries.end() ? nullptr : std::dynamic_pointer_cast<IPart>(found->second);
}

void SelectorWidget::BuildMenu(QTreeWidget* list) {
    m_menu->clear();
    if (list == m_orderable) {
        QObject::connect(m_menu->addAction("Add"), &QAction::triggered, m_panel, [this] { Insert(); });
        return;
    }
    QObject::connect(m_menu->addAction("Remove"), &QAction::triggered, m_panel, [this] { Remove(); });
    auto part = Selected(m_installed);
    IComponent* component = part ? part->GetComponent() : nullptr;
    if (!component || component->IsAssociated())
        return;
    QMenu* status = m_menu->addMenu("Set Status");
    for (auto [caption, value] : {std::pair{"New", 1}, {"Existing", 2}}) {
        QAction* action = status->addAction(caption);
        action->setCheckable(true);
        action->setChecked(component->GetExternalStatus() == value);
        QObject::connect(action, &QAction::triggered, m_panel, [this, part, component, value = value] {
            if (component->GetExternalStatus() == value)
                return;
            component->SetExternalStatus(value);
            Raise(E::COMPONENT_STATUS_CHANGED, D::IPART, part);
        });
    }
}

void SelectorWidget::ApplyFilter() {
    const QString text = m_filter->text().trimmed();
    for (int i = 0; i < m_orderable->topLevelItemCount(); ++i)
        Filter(m_orderable->topLevelItem(i), text);
}

bool SelectorWidget::Filter(QTreeWidgetItem* item, const QString& text) {
    const bool match = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                       item->text(1).contains(text, Qt::CaseInsensitive);
    bool child = false;
    for (int i = 0; i < item->childCount(); ++i)
        child |= Filter(item->child(i), match ? QString() : text);
    item->setHidden(!match && !child);
    return match || child;
}

void SelectorWidget::Insert() {
    if (auto part = Selected(m_orderable)) {
        Raise(E::INSERT_ORDERABLE, D::IPART, part);
        m_orderable->setFocus();
    }
}

void SelectorWidget::Remove() {
    Act(E::REMOVE_INSTALLED);
}

void SelectorWidget::Act(int id) {
    if (auto part = Selected(m_installed)) {
        Raise(id, D::IPART, part);
        m_installed->setFocus();
    }
}

} // namespace TSLY::Views::Wizard
