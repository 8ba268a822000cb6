/*
 * Keeps a document window's frames behind tabs and builds the waiting ones when first wanted. Both
 * AddTab forms go through AppendPage, which records a Page at the position the tab gets, so a tab
 * index also indexes m_pages. A tab change reaches OnTabChanged, which has Frame build what still
 * waits and then, in the configuration window, switches the menus. Frames are registered under
 * m_frameGroup as they are added or built.
 */
#include "views/CTabCtrlView.h"

#include "presentation/CommandIds.h"
#include "views/CWorkspaceTabFrames.h"
#include "views/IViewFrame.h"
#include "views/IconStrip.h"
#include "views/TabFrameFactories.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Windows {

using Services::Registration::CRegistrable;
using Services::Registration::CRegistrator;

CTabCtrlView::CTabCtrlView(WorkspaceContext context, QWidget* parent)
    : QTabWidget(parent), m_context(std::move(context)) {
    setDocumentMode(true);
    tabBar()->setObjectName(QStringLiteral("tabStrip"));
    m_registrator.Register(2, CRegistrator::KIND_TABS, &m_registrable);
    // Connected before a derived constructor adds tabs: the first tab added becomes current and
    // already runs through OnTabChanged.
    connect(this, &QTabWidget::currentChanged, this, &CTabCtrlView::OnTabChanged);
}

// The pages go after this object's members: a tab change they cause then builds nothing.
CTabCtrlView::~CTabCtrlView() {
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
    m_pages.clear();
}

int CTabCtrlView::AddTab(QWidget* frame, const QString& text, int image) {
    if (!frame)
        return -1;
    const int index = AppendPage(frame, Page{frame, nullptr, {}}, text, image);
    Register(frame);
    return index;
}

int CTabCtrlView::AddTab(FrameFactory build, const QString& text, int image) {
    if (!build)
        return -1;
    // The holder gives the tab its page and index now. The frame joins its layout later, without
    // margins, and so fills the page as a frame added directly does.
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return AppendPage(holder, Page{nullptr, holder, std::move(build)}, text, image);
}

int CTabCtrlView::AppendPage(QWidget* page, Page entry, const QString& text, int image) {
    if (m_strip.isNull() && m_context.document)
        m_strip = LoadIconStripPixmap(*m_context.document);
    // Must come before addTab: adding the first tab signals currentChanged at once, and Frame(0)
    // then reads m_pages[0].
    m_pages.push_back(std::move(entry));
    const int index = addTab(page, StripIcon(m_strip, image), text);
    return index;
}

// The registrator gets a bare pointer; the unique_ptr keeps the entry's address fixed while m_tabs
// grows.
void CTabCtrlView::Register(QWidget* frame) {
    m_tabs.push_back(std::make_unique<CRegistrable>(frame));
    m_registrator.Register(m_frameGroup, CRegistrator::KIND_FRAME, m_tabs.back().get());
}

QWidget* CTabCtrlView::Frame(int index) {
    // With no tabs currentIndex() is -1, so GetSelectedFrame gets null here.
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    Page& page = m_pages[static_cast<size_t>(index)];
    if (page.frame || !page.build)
        return page.frame;
    // The factory is taken out before it runs: a call for the same tab during the build, or after
    // a build that gave null, returns null instead of building again.
    const FrameFactory build = std::move(page.build);
    page.build = nullptr;
    QWidget* frame = build(page.holder);
    if (!frame)
        return nullptr;
    page.frame = frame;
    page.holder->layout()->addWidget(frame);
    // Shown and laid out now, not at the next turn of the event loop, so that the tab's first
    // picture already holds it.
    if (page.holder->isVisible()) {
        frame->show();
        page.holder->layout()->activate();
    }
    Register(frame);
    return frame;
}

void CTabCtrlView::OnTabChanged(int index) {
    Frame(index);
    IViewFrame* frame = m_context.frame;
    // Only the configuration window's tabs swap menus, and only in Configuration Mode.
    if (!frame || frame->GetMode() != Commands::MODE_CONFIGURATION ||
        !qobject_cast<CConfigurationView*>(this))
        return;
    // Tab 0 is the cart and tab 1 the quote, in the order they are added: going from 0 to 1 turns
    // the quote menu on and the cart menu off.
    frame->EnableQuoteMenu(index == 1);
    frame->EnableCartMenu(index == 0);
}

CSolutionView::CSolutionView(WorkspaceContext context, QWidget* parent)
    : CTabCtrlView(std::move(context), parent) {
    setObjectName(QStringLiteral("solutionView"));
    AddTab(new CPictureChildFrame(m_context, this), QStringLiteral("Workspace View"), 8);
    // The other tabs are built when first shown.
    AddTab([shared = m_context](QWidget* parent) { return CreateComponentListFrame(shared, parent); },
           QStringLiteral("Component List"), 11);
    // The third tab added, so index 2: COMPONENT_CONNECTIONS_TAB has to follow if the order
    // changes.
    AddTab([shared = m_context](QWidget* parent) { return CreateComponentConnectionsFrame(shared, parent); },
           QStringLiteral("Component Connections"), 10);
    AddTab([shared = m_context](QWidget* parent) { return CreateConnectionOverviewFrame(shared, parent); },
           QStringLiteral("Connection Overview"), 12);
    AddTab([shared = m_context](
               QWidget* parent) -> QWidget* { return new CConfigResourcesChildFrame(shared, parent); },
           QStringLiteral("Resources"), 7);
    AddTab([shared =
                m_context](QWidget* parent) -> QWidget* { return new CFloorPlanChildFrame(shared, parent); },
           QStringLiteral("Floor Plan"), 13);
}

CConfigurationView::CConfigurationView(WorkspaceContext context, QWidget* parent)
    : CTabCtrlView(std::move(context), parent) {
    setObjectName(QStringLiteral("configurationView"));
    // Set before the first AddTab, which registers its frame under this group at once.
    m_frameGroup = 1;
    AddTab(CreateShoppingCartFrame(m_context, this), QStringLiteral("Shopping Cart"), 12);
    AddTab(CreateQuoteFrame(m_context, this), QStringLiteral("Quote"), 44);
}

} // namespace TSLY::Presentation::Views::Windows
