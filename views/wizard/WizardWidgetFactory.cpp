// The grid panel, the common part of the wizard's Qt widgets and the factory that makes them.
#include "views/wizard/WizardQtWidgets.h"

#include "views/wizard/CTOSelectorPanel.h"
#include "views/wizard/CatalogPanel.h"
#include "views/wizard/ComponentBitmapWidget.h"
#include "views/wizard/ComponentInfoPanel.h"
#include "views/wizard/ConfigSelectWindow.h"
#include "views/wizard/InstalledInfoWidget.h"
#include "views/wizard/MemoryWidget.h"
#include "views/wizard/MessageBoxWidget.h"
#include "views/wizard/RaidWidget.h"
#include "views/wizard/SelectorWidget.h"
#include "views/wizard/SummaryWidget.h"
#include "views/wizard/TabControlWidget.h"
#include "views/wizard/TabPageWidget.h"
#include "views/wizard/TextBoxWidget.h"
#include "views/wizard/WizardWindow.h"

#include <QDesktopServices>
#include <QUrl>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;

GridPanel::GridPanel(int columns, int rows, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_rows(rows) {}

// Adds a control to the grid or moves one that is already there; a null control is ignored. A
// control keeps a single record, so placing it again overwrites its old cell instead of leaving
// two records that would both set its position.
void GridPanel::Place(QWidget* control, int row, int column, int width, int height, bool resizable) {
    if (!control)
        return;
    const Presentation::GridPlacement place{row, column, width, height, resizable};
    bool known = false;
    for (Record& record : m_records)
        if (record.control == control) {
            record.place = place;
            known = true;
        }
    if (!known)
        m_records.push_back({control, place});
    if (control->parentWidget() != this)
        control->setParent(this);
    // Qt hides a widget when its parent changes, so the control has to be shown after setParent. A
    // control that its caller had hidden becomes visible here too.
    control->show();
    Layout(true);
}

void GridPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout(false);
}

// Recomputes the position of all recorded controls from the panel's current size. Place passes
// true for adding, a resize passes false, and PlaceOnGrid receives that flag next to each record's
// own resizable setting.
void GridPanel::Layout(bool adding) {
    for (const Record& record : m_records) {
        if (!record.control)
            continue;
        const auto rect =
            Presentation::PlaceOnGrid(width(), height(), m_columns, m_rows, record.place, adding);
        record.control->move(rect.x, rect.y);
        // A negative width or height means the control is only moved and keeps its size; one
        // negative side is enough to skip both.
        if (rect.width >= 0 && rect.height >= 0)
            record.control->resize(rect.width, rect.height);
    }
}

// The wrapper deletes its Qt widget even when that widget has a Qt parent, since a destroyed
// QObject detaches itself from its parent. If no widget was set, the delete does nothing.
QtWizardWidget::~QtWizardWidget() {
    delete m_widget.data();
}

void QtWizardWidget::SetWidget(QWidget* widget) {
    m_widget = widget;
}

// Gives null when the widget is absent or is not a GridPanel, which PlaceItem uses to turn down
// items it cannot lay out.
GridPanel* QtWizardWidget::Grid() const {
    return dynamic_cast<GridPanel*>(m_widget.data());
}

// Loads depth first: this widget before its children, so a child can count on its parent's
// LoadWidget having run.
void QtWizardWidget::LoadAll() {
    LoadWidget();
    for (QtWizardWidget* child : m_children)
        child->LoadAll();
}

// Returns silently when the item is not a QtWizardWidget, has no Qt widget yet, or this widget has
// no grid.
void QtWizardWidget::PlaceItem(WizardWidget* item, int row, int column, int width, int height,
                               bool resizable) {
    auto* child = dynamic_cast<QtWizardWidget*>(item);
    GridPanel* grid = Grid();
    if (!child || !child->GetWidget() || !grid)
        return;
    // Placing an item again must not list it twice, or LoadAll would load it twice. The list holds
    // plain pointers and does not keep a child alive.
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
    grid->Place(child->GetWidget(), row, column, width, height, resizable);
}

void QtWizardWidget::Raise(int id, int dataType, std::any data) {
    MVCArgs args(2, dataType, std::move(data));
    FireEvent(id, this, args);
}

// Null for a kind without a case here is the signal for Create to try MakeSectionWidget.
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
    default:
        return nullptr;
    }
}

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
        return nullptr;
    }
}

// A kind with no case in either switch ends as null, so a new WidgetKind needs a case in one of
// them.
std::unique_ptr<WizardWidget> QtWizardWidgetFactory::Create(const WidgetSpec& spec) {
    if (auto widget = MakeWindow(spec))
        return widget;
    return MakeSectionWidget(spec);
}

void InstallWizardWidgets() {
    // The setter is given a bare address, so the factory is static to outlive this call. Calling
    // again hands over the same object.
    static QtWizardWidgetFactory factory;
    SetWizardWidgetFactory(&factory);
}

namespace {
// The function-local static is built on first use, so an opener can be set however early. Until
// one is set it is empty, and OpenWizardLink goes to the desktop.
WizardLinkOpener& LinkOpener() {
    static WizardLinkOpener opener;
    return opener;
}
} // namespace

void SetWizardLinkOpener(WizardLinkOpener opener) {
    LinkOpener() = std::move(opener);
}

// A relative URL has an empty scheme and fails; an http URL without a host passes the scheme test
// but fails the last one.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool OpenWizardLink(const QUrl& url) {
    // Only web addresses reach the desktop's handler: a link never starts a program or opens a file.
    if (!IsWebAddress(url))
        return false;
    // An installed opener replaces the desktop's handler. A false result can mean either a refused
    // address or a failed open.
    if (LinkOpener())
        return LinkOpener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace TSLY::Views::Wizard
