// The grid panel, the common part of the wizard's Qt widgets and the factory that makes them.
#include "views/wizard/WizardQtWidgets.h"

namespace TSLY::Views::Wizard {

GridPanel::GridPanel(int columns, int rows, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_rows(rows) {}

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
    control->show();
    Layout(true);
}

void GridPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout(false);
}

void GridPanel::Layout(bool adding) {
    for (const Record& record : m_records) {
        if (!record.control)
            continue;
        const auto rect =
            Presentation::PlaceOnGrid(width(), height(), m_columns, m_rows, record.place, adding);
        record.control->move(rect.x, rect.y);
        if (rect.width >= 0 && rect.height >= 0)
            record.control->resize(rect.width, rect.height);
    }
}

QtWizardWidget::~QtWizardWidget() {
    delete m_widget.data();
}

void QtWizardWidget::SetWidget(QWidget* widget) {
    m_widget = widget;
}

GridPanel* QtWizardWidget::Grid() const {
    return dynamic_cast<GridPanel*>(m_widget.data());
}

void QtWizardWidget::LoadAll() {
    LoadWidget();
    for (QtWizardWidget* child : m_children)
        child->LoadAll();
}

void QtWizardWidget::PlaceItem(WizardWidget* item, int row, int column, int width, int height,
                               bool resizable) {
    auto* child = dynamic_cast<QtWizardWidget*>(item);
    GridPanel* grid = Grid();
    if (!child || !child->GetWidget() || !grid)
        return;
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
    grid->Place(child->GetWidget(), row, column, width, height, resizable);
}

void QtWizardWidget::Raise(int id, int dataType, std::any data) {
    MVCArgs args(2, dataType, std::move(data));
    FireEvent(id, this, args);
}

std::unique_ptr<WizardWidget> QtWizardWidgetFactory::Create(const WidgetSpec& spec) {
    if (auto widget = MakeWindow(spec))
        return widget;
    return MakeSectionWidget(spec);
}

void InstallWizardWidgets() {
    static QtWizardWidgetFactory factory;
    SetWizardWidgetFactory(&factory);
}

} // namespace TSLY::Views::Wizard
