#include "views/CFormScrollArea.h"

#include <QStyle>

namespace TSLY::Presentation::Views::Controls {

CFormScrollArea::CFormScrollArea(QWidget* form, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("formScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(form);
}

QSize CFormScrollArea::sizeHint() const {
    // QScrollArea caps its wish at a few dozen lines; a form wants all of its rows, and room for
    // the vertical bar that a bounded height brings.
    const QSize form = widget() ? widget()->sizeHint() : QSize();
    return form +
           QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth(), 2 * frameWidth());
}

QSize CFormScrollArea::minimumSizeHint() const {
    // As wide as the form (it never scrolls sideways, and the vertical bar may need room), and a
    // few lines high.
    const int width = (widget() ? widget()->minimumSizeHint().width() : 0) +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth();
    return {width, 4 * fontMetrics().height()};
}

} // namespace TSLY::Presentation::Views::Controls
