/*
 * Paints the server picture and turns clicks into a selected part. Frame gathers server, side,
 * scale and current size; both painting and hit testing start from it, so a click is judged by the
 * geometry on screen. SetParts supplies the colours, and the painted items come back from
 * DrawPicture as plain rectangles. m_highlighted and m_selected are set and cleared together, so
 * the marked box and the selected part stay the same component.
 */
#include "views/wizard/WizardPictureView.h"

#include "domain/component/IComponent.h"

#include <QMouseEvent>
#include <QPainter>

namespace TSLY::Views::Wizard {

using TSLY::Domain::Component::IComponent;
using namespace TSLY::Wizard;

PictureView::PictureView(IComponent* server, float scale, int side, bool canSelect, QWidget* parent)
    : QWidget(parent), m_server(server), m_scale(scale),
      m_side(side == 1 ? Presentation::PictureSide::Rear : Presentation::PictureSide::Front),
      m_canSelect(canSelect) {}

void PictureView::SetParts(PartCollection parts) {
    m_parts = std::move(parts);
    update();
}

// The highlight is a raw pointer, so the owner must call this when the component is removed.
void PictureView::ClearSelectedPart() {
    m_selected.reset();
    m_highlighted = nullptr;
    update();
}

Presentation::PictureFrame PictureView::Frame() const {
    return {m_server, m_side, m_scale, width(), height()};
}

std::string PictureView::ColourOf(const IComponent* component) const {
    // The first part holding the component wins. Only top-level entries are searched, and those
    // that are not parts are passed over.
    for (const auto& entry : m_parts)
        if (auto* part = dynamic_cast<IPart*>(entry.get()); part && part->GetComponent() == component)
            return part->get_ColorToPaint();
    // An empty colour makes an invalid QColor, which paintEvent replaces with yellow.
    return {};
}

Presentation::PictureDrawing PictureView::Drawing() const {
    return Presentation::DrawPicture(Frame(), m_highlighted,
                                     [this](const IComponent* component) { return ColourOf(component); });
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is filled before the drawn test, so a picture with nothing to draw still
    // shows a plain grey area.
    painter.fillRect(rect(), QColor(211, 211, 211));
    const Presentation::PictureDrawing drawing = Drawing();
    if (!drawing.drawn)
        return;
    // The server's kind may impose its own scale, which then stays.
    m_scale = drawing.scale;
    auto qrect = [](const Presentation::GridRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    painter.setPen(QPen(Qt::blue, 2));
    painter.setBrush(Qt::gray);
    painter.drawRect(qrect(drawing.outline));
    for (const Presentation::PictureItem& item : drawing.items) {
        if (item.kind == Presentation::PictureItem::Kind::Cell) {
            // Pen and brush are set anew for each item, since the item before may have left a red
            // pen or its own fill.
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::gray);
        } else {
            QColor fill(QString::fromStdString(item.colour));
            painter.setPen(item.highlighted ? QPen(Qt::red, 2) : QPen(Qt::black, 1));
            painter.setBrush(fill.isValid() ? fill : QColor(Qt::yellow));
        }
        painter.drawRect(qrect(item.rect));
    }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // A click that selects nothing clears the selection, but on a view without selection or server
    // it changes nothing.
    if (!m_canSelect || !m_server)
        return;
    const QPoint at = event->position().toPoint();
    const Presentation::PictureFrame frame = Frame();
    const Presentation::PictureHit hit = Presentation::PictureHitTest(frame, at.x(), at.y());
    // What would be removed, copied or configured is always what is shown highlighted.
    if (Presentation::PictureSelects(frame, hit)) {
        m_highlighted = hit.component;
        m_selected = std::make_shared<ComponentPart>(hit.component);
    } else {
        m_highlighted = nullptr;
        m_selected.reset();
    }
    update();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_highlighted && m_highlighted != m_server && !m_highlighted->IsA_m("BAY") &&
        !m_highlighted->IsA_m("SLOT"))
        update();
}

} // namespace TSLY::Views::Wizard
