#pragma once
// A scrolled view of a fixed extent that repaints from a display list on the hints of its mask,
// with the scroll keys of the floor plan and resources tabs.
#include "presentation/DisplayList.h"
#include "views/WorkspaceContext.h"

#include <QAbstractScrollArea>

namespace TSLY::Presentation::Views::Windows {

class CDrawingScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CDrawingScrollView(WorkspaceContext context, int width, int height, long hintMask, QWidget* parent);
    QPoint ScrollPosition() const;
    // The display list of one frame for the client size and scroll position.
    virtual Drawing::DisplayList Draw(int clientWidth, int clientHeight, QPoint scroll) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool IsDark() const;

    WorkspaceContext m_context;

private:
    void OnUpdate(long hint);
    int m_nWidth;
    int m_nHeight;
    long m_nHintMask;
    bool m_bOpened = false;
};

} // namespace TSLY::Presentation::Views::Windows
