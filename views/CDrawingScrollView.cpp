/*
 * Shows a drawing of fixed size through a scrolling viewport. A subclass supplies Draw, and each
 * paint asks it for a fresh display list built for the current client size and scroll position.
 * Scrolling, matching document hints and resizing therefore keep no picture; they only schedule a
 * repaint. The scroll bars hold the position, and their ranges follow from the fixed extent and
 * the viewport size.
 */
#include "views/CDrawingScrollView.h"

#include "views/CDisplayListPainter.h"
#include "views/CViewHintBridge.h"
#include "views/DrawnViewSupport.h"
#include "views/ScrollKeys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

CDrawingScrollView::CDrawingScrollView(WorkspaceContext context, int width, int height, long hintMask,
                                       QWidget* parent)
    : QAbstractScrollArea(parent), m_context(std::move(context)), m_nWidth(width), m_nHeight(height),
      m_nHintMask(hintMask) {
    setFocusPolicy(Qt::StrongFocus);
    if (m_context.hints)
        connect(m_context.hints, &CViewHintBridge::Hint, this, &CDrawingScrollView::OnUpdate);
}

QPoint CDrawingScrollView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

bool CDrawingScrollView::IsDark() const {
    return IsDarkBackground(*this);
}

// A hint counts when it shares at least one bit with the mask. A hidden view skips it, since Qt
// paints a view anyway when it is shown.
void CDrawingScrollView::OnUpdate(long hint) {
    if ((hint & m_nHintMask) != 0 && isVisible())
        viewport()->update();
}

// The range is what doesn't fit: an extent of 1000 in a viewport of 400 scrolls from 0 to 600, and
// a larger viewport gives 0. Steps stay at 1 or more so that keys and arrows still move the bar.
void CDrawingScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_nWidth - size.width()));
    horizontalScrollBar()->setPageStep(std::max(1, size.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, m_nWidth / 100));
    verticalScrollBar()->setRange(0, std::max(0, m_nHeight - size.height()));
    verticalScrollBar()->setPageStep(std::max(1, size.height()));
    verticalScrollBar()->setSingleStep(std::max(1, m_nHeight / 100));
    // The view opens scrolled to its bottom right.
    if (!m_bOpened && size.width() > 0 && size.height() > 0) {
        // Set once, so later resizes leave the user's scroll position alone.
        m_bOpened = true;
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

void CDrawingScrollView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CDrawingScrollView::paintEvent(QPaintEvent*) {
    const QSize size = viewport()->size();
    const Drawing::DisplayList list = Draw(size.width(), size.height(), ScrollPosition());
    QPainter painter(viewport());
    PaintDisplayList(painter, list, QRectF(0, 0, size.width(), size.height()));
}

void CDrawingScrollView::keyPressEvent(QKeyEvent* event) {
    if (!ScrollByKey(*this, event->key())) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace TSLY::Presentation::Views::Windows
