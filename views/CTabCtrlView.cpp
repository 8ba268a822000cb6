#include "views/CTabCtrlView.h"

#include "presentation/CommandIds.h"
#include "views/CWorkspaceTabFrames.h"
#include "views/IViewFrame.h"
#include "views/IconStrip.h"
#include "views/TabFrameFactories.h"

#include <QTabBar>

namespace TSLY::Presentation::Views::Windows {

using Services::Registration::CRegistrable;
using Services::Registration::CRegistrator;

CTabCtrlView::CTabCtrlView(WorkspaceContext context, QWidget* parent)
    : QTabWidget(parent), m_context(std::move(context)) {
    setDocumentMode(true);
    tabBar()->setObjectName(QStringLiteral("tabStrip"));
    m_registrator.Register(2, CRegistrator::KIND_TABS, &m_registrable);
    connect(this, &QTabWidget::currentChanged, this, &CTabCtrlView::OnTabChanged);
}

int CTabCtrlView::AddTab(QWidget* frame, const QString& text, int image) {
    if (!frame)
        return -1;
    if (m_strip.isNull() && m_context.document)
        m_strip = LoadIconStripPixmap(*m_context.document);
    const int index = addTab(frame, StripIcon(m_strip, image), text);
    m_tabs.push_back(std::make_unique<CRegistrable>(frame));
    m_registrator.Register(m_frameGroup, CRegistrator::KIND_FRAME, m_tabs.back().get());
    return index;
}

void CTabCtrlView::OnTabChanged(int index) {
    IViewFrame* frame = m_context.frame;
    // Only the configuration window's tabs swap menus, and only in Configuration Mode.
    if (!frame || frame->GetMode() != Commands::MODE_CONFIGURATION ||
        !qobject_cast<CConfigurationView*>(this))
        return;
    frame->EnableQuoteMenu(index == 1);
    frame->EnableCartMenu(index == 0);
}

CSolutionView::CSolutionView(WorkspaceContext context, QWidget* parent)
    : CTabCtrlView(std::move(context), parent) {
    setObjectName(QStringLiteral("solutionView"));
    AddTab(new CPictureChildFrame(m_context, this), QStringLiteral("Workspace View"), 8);
    AddTab(CreateComponentListFrame(m_context, this), QStringLiteral("Component List"), 11);
    AddTab(CreateComponentConnectionsFrame(m_context, this), QStringLiteral("Component Connections"), 10);
    AddTab(CreateConnectionOverviewFrame(m_context, this), QStringLiteral("Connection Overview"), 12);
    AddTab(new CConfigResourcesChildFrame(m_context, this), QStringLiteral("Resources"), 7);
    AddTab(new CFloorPlanChildFrame(m_context, this), QStringLiteral("Floor Plan"), 13);
}

CConfigurationView::CConfigurationView(WorkspaceContext context, QWidget* parent)
    : CTabCtrlView(std::move(context), parent) {
    setObjectName(QStringLiteral("configurationView"));
    m_frameGroup = 1;
    AddTab(CreateShoppingCartFrame(m_context, this), QStringLiteral("Shopping Cart"), 12);
    AddTab(CreateQuoteFrame(m_context, this), QStringLiteral("Quote"), 44);
}

} // namespace TSLY::Presentation::Views::Windows
