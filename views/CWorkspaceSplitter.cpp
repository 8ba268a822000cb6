/*
 * Shows one workspace in side-by-side panes that scroll vertically together. Dragging the split
 * box in the first pane ends in SplitColumn, which adds a pane; moving the divider ends in
 * OnDividerMoved, which closes a pane that became too narrow. The shared bar takes its range from
 * the first pane and exchanges its position with the panes' hidden bars. The order of m_panes is
 * that of the splitter's widgets, and at least one pane remains.
 */
#include "views/CWorkspaceSplitter.h"

#include "views/CBriselView.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

namespace TSLY::Presentation::Views::Windows {

using Services::Registration::CRegistrable;
using Services::Registration::CRegistrator;

namespace {

constexpr int SplitBoxWidth = 7;

// Dragged to where the first pane should end; released, it splits there.
class CSplitBox : public QWidget {
public:
    CSplitBox(CWorkspaceSplitter& owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("workspaceSplitBox"));
        setFixedWidth(SplitBoxWidth);
        setCursor(Qt::SplitHCursor);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    // The widget that takes the press keeps receiving the mouse until the release, so the drag
    // goes on far outside the narrow box. A tracker that is not null marks a drag in progress.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // A child of the owner, so that the line can cross the panes and is placed in the owner's
        // coordinates.
        m_pTracker = new QRubberBand(QRubberBand::Line, &m_owner);
        Track(event);
        m_pTracker->show();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_pTracker)
            Track(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_pTracker || event->button() != Qt::LeftButton)
            return;
        delete m_pTracker;
        m_pTracker = nullptr;
        // Has to be the last step: a successful split replaces the split box, which is this
        // object.
        m_owner.SplitColumn(OwnerX(event));
    }

private:
    int OwnerX(QMouseEvent* event) const { return mapTo(&m_owner, event->position().toPoint()).x(); }
    void Track(QMouseEvent* event) { m_pTracker->setGeometry(OwnerX(event), 0, 2, m_owner.height()); }

    CWorkspaceSplitter& m_owner;
    QRubberBand* m_pTracker = nullptr;
};

} // namespace

CWorkspaceSplitter::CWorkspaceSplitter(WorkspaceContext context, CRegistrator& registrator, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_registrator(registrator),
      m_pSplitter(new QSplitter(Qt::Horizontal, this)), m_pVertical(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("workspaceSplitter"));
    m_pSplitter->setObjectName(QStringLiteral("workspaceColumns"));
    m_pVertical->setObjectName(QStringLiteral("workspaceSharedVertical"));
    // The divider is tracked and set where it is let go; a pane left below the minimum there
    // collapses, and is then closed.
    m_pSplitter->setOpaqueResize(false);
    // The panes have a minimum size, at which the divider would otherwise stop; collapsing lets it
    // go past, so that OnDividerMoved finds a pane to close.
    m_pSplitter->setChildrenCollapsible(true);
    // The shared bar ends above the panes' horizontal bars, a corner box below it.
    auto* corner = new QWidget(this);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    corner->setFixedSize(extent, extent);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pSplitter, 0, 0, 2, 1);
    layout->addWidget(m_pVertical, 0, 1);
    layout->addWidget(corner, 1, 1);
    // The upper row takes the spare height and the lower one stays as high as the corner: with an
    // extent of 17 the shared bar ends 17 pixels above the bottom.
    layout->setRowStretch(0, 1);
    CreatePane(0);
    PlaceSplitBox();
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CWorkspaceSplitter::OnDividerMoved);
    // The other half of the link made in CreatePane. The two do not chase each other, because a
    // scroll bar signals only when its value changes.
    connect(m_pVertical, &QScrollBar::valueChanged, this, [this](int value) {
        for (const Pane& pane : m_panes)
            pane.view->verticalScrollBar()->setValue(value);
    });
}

CWorkspaceSplitter::~CWorkspaceSplitter() = default;

CBriselView* CWorkspaceSplitter::GetPane(int column) const {
    return column >= 0 && column < ColumnCount() ? m_panes[static_cast<std::size_t>(column)].view : nullptr;
}

CBriselView* CWorkspaceSplitter::CreatePane(int column) {
    auto* view = new CBriselView(m_context, nullptr);
    // The panes' own vertical bars stay hidden; the shared one drives them all.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumSize(MinPaneSize, MinPaneSize);
    QScrollBar* own = view->verticalScrollBar();
    // True for the very first pane, as the new one joins m_panes at the end. A later pane takes
    // over the shared position before its bar is connected, so it does not push its own start
    // position onto the others.
    if (m_panes.empty()) {
        FollowRange(own);
        m_pVertical->setValue(own->value());
    } else {
        own->setValue(m_pVertical->value());
    }
    // Wheel and keyboard scrolling move the pane's hidden bar; this passes it on to the shared bar
    // and from there to the other panes.
    connect(own, &QScrollBar::valueChanged, m_pVertical, &QScrollBar::setValue);
    m_pSplitter->insertWidget(column, view);
    Pane pane;
    pane.view = view;
    pane.entry = std::make_unique<CRegistrable>(view);
    // The registrator gets a bare pointer, which stays good when the Pane is moved inside m_panes
    // because the entry is held by unique_ptr.
    m_registrator.Register(2, CRegistrator::KIND_PANE, pane.entry.get());
    m_panes.insert(m_panes.begin() + column, std::move(pane));
    return view;
}

void CWorkspaceSplitter::FollowRange(QScrollBar* own) {
    // Drops the link to the pane followed before, so that a single pane sets the range.
    disconnect(m_range);
    const auto follow = [this, own] {
        m_pVertical->setRange(own->minimum(), own->maximum());
        m_pVertical->setPageStep(own->pageStep());
        m_pVertical->setSingleStep(own->singleStep());
    };
    m_range = connect(own, &QScrollBar::rangeChanged, this, follow);
    // The signal reports later changes only, so the present range is copied here.
    follow();
}

void CWorkspaceSplitter::PlaceSplitBox() {
    if (m_pSplitBox) {
        m_pSplitBox->hide();
        // Not deleted at once: during a split this runs inside the box's own mouse release.
        m_pSplitBox->deleteLater();
        m_pSplitBox = nullptr;
    }
    if (ColumnCount() >= MaxColumns)
        return;
    CBriselView* view = GetPane(0);
    m_pSplitBox = new CSplitBox(*this, view);
    view->addScrollBarWidget(m_pSplitBox, Qt::AlignLeft);
}

bool CWorkspaceSplitter::SplitColumn(int x) {
    // The second pane brings a handle, which takes its width from both: a splitter of 805 with a
    // handle of 5 leaves 800, and x = 300 gives panes of 300 and 500. Both must reach MinPaneSize,
    // or nothing is split.
    const int available = m_pSplitter->width() - m_pSplitter->handleWidth();
    if (ColumnCount() >= MaxColumns || x < MinPaneSize || available - x < MinPaneSize)
        return false;
    // The first pane's own vertical bar is rebuilt by Qt when the pane changes its parent; the
    // shared bar keeps its position.
    const int top = m_pVertical->value();
    CreatePane(1);
    m_pSplitter->setSizes({x, available - x});
    m_pVertical->setValue(top);
    PlaceSplitBox();
    return true;
}

// The pane leaves m_panes first, so the shared bar no longer drives it, and its registration ends
// while the view still exists. The view itself goes with the event loop.
void CWorkspaceSplitter::DeleteColumn(int column) {
    if (ColumnCount() <= 1 || column < 0 || column >= ColumnCount())
        return;
    const bool first = column == 0;
    Pane pane = std::move(m_panes[static_cast<std::size_t>(column)]);
    m_panes.erase(m_panes.begin() + column);
    pane.entry.reset();
    pane.view->hide();
    pane.view->deleteLater();
    // The range came from the pane just removed; the former second pane is now at 0 and takes
    // over.
    if (first)
        FollowRange(GetPane(0)->verticalScrollBar());
    PlaceSplitBox();
}

void CWorkspaceSplitter::OnDividerMoved() {
    const QList<int> sizes = m_pSplitter->sizes();
    for (int column = 0; column < sizes.size() && ColumnCount() > 1; ++column)
        if (sizes[column] < MinPaneSize) {
            // The sizes were read before the deletion and no longer match m_panes, so the loop
            // ends here. With {0, 800} pane 0 closes and its neighbour becomes the first.
            DeleteColumn(column);
            return;
        }
}

} // namespace TSLY::Presentation::Views::Windows
