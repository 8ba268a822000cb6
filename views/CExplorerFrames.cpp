/*
 * Builds the explorer's windows out of nested splitters, toolbars and tabs, and wires their panes
 * together. Each frame makes its panes, enters them and its toolbars in its own registrator, and
 * passes tree commands on as its Command signal. In the connections window the detail sheet asks
 * back through callbacks for the selected tab and the component picked in the power list, so it
 * needs no knowledge of the lists. A tab change is announced through the document's views. The
 * heights on the right side are shared out again on each resize and show.
 */
#include "views/CExplorerFrames.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "presentation/ConnectionLists.h"
#include "views/CConnectionListViews.h"
#include "views/CExplorerDetailScrollView.h"
#include "views/CExplorerListView.h"
#include "views/CExplorerTreeView.h"
#include "views/IconStrip.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>

namespace TSLY::Presentation::Views::Windows {

using Services::Registration::CRegistrator;

namespace {

// The registrator group under which the windows here enter their toolbars and panes. A toolbar
// lookup has to pass the same group to find them.
constexpr int SOLUTION_GROUP = 2;
constexpr int TREE_WIDTH = 200;
// The right side keeps 25 pixels for the splitter bars before it shares out its height.
constexpr int PANE_RESERVE = 25;

// The frame owns the bar as its parent, while the registrator receives a pointer to the bar's
// registrable. That entry is what lets FindToolBar reach the bar later by its resource id.
CExplorerToolBar* MakeToolBar(QMainWindow& frame, CRegistrator& registrator, int resourceId,
                              const QString& title) {
    auto* bar = new CExplorerToolBar(&frame, resourceId, title);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_TOOLBAR, &bar->GetRegistable());
    return bar;
}

CExplorerToolBar* FindToolBar(CRegistrator& registrator, int group, int resourceId) {
    // Null entries are skipped, and with two bars of the same resource the one listed first wins.
    for (auto* bar : registrator.Resources<CExplorerToolBar>(group, CRegistrator::KIND_TOOLBAR))
        if (bar && bar->GetResourceID() == resourceId)
            return bar;
    return nullptr;
}

// Delete on a component of the tree runs the main window's delete, as its key handling does.
void ForwardDeleteKey(CExplorerTreeView& tree, std::function<void(int)> command) {
    // The tree is also the context object, so the connection ends with it. The command function is
    // moved into the lambda because it has to outlive this call.
    QObject::connect(&tree, &CExplorerTreeView::DeleteKey, &tree,
                     [command = std::move(command)] { command(Explorer::ID_DELETE_COMPONENT); });
}

void AddExpandCollapse(CExplorerToolBar& bar, CExplorerTreeView& tree) {
    QAction* action = bar.addAction(QObject::tr("Expand/Collapse"));
    action->setObjectName(QStringLiteral("expandCollapse"));
    action->setToolTip(QObject::tr("Expands/Collapses Component Explorer Tree."));
    QObject::connect(action, &QAction::triggered, &tree, &CExplorerTreeView::ExpandCollapse);
}

} // namespace

CConnectionFrm::CConnectionFrm(QWidget* parent, CBriselDoc& document, CExplorerConnectionView* list)
    : QMainWindow(parent), m_pList(list) {
    // A QMainWindow is a top-level window by default. This flag makes it an ordinary child widget
    // that can sit inside a tab or splitter; the other frames here do the same.
    setWindowFlags(Qt::Widget);
    m_pToolBar = MakeToolBar(*this, m_registrator, TOOLBAR_CONNECTION, tr("Connections"));
    QAction* connectAction = m_pToolBar->addAction(tr("Connect"));
    connectAction->setObjectName(QStringLiteral("connect"));
    QAction* disconnectAction = m_pToolBar->addAction(tr("Disconnect"));
    disconnectAction->setObjectName(QStringLiteral("disconnect"));
    CPlugElementComboBox* combo = m_pToolBar->CreateComboBox();
    // The list is created without a parent. From here the frame owns it and deletes it along with
    // itself.
    list->setParent(this);
    setCentralWidget(list);
    // The combo box belongs to the toolbar, but the list works with it, so the toolbar has to be
    // filled before this call.
    list->SetComboBox(combo);
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &list->GetRegistable());
    connect(connectAction, &QAction::triggered, list, &CExplorerConnectionView::Connect);
    connect(disconnectAction, &QAction::triggered, list, &CExplorerConnectionView::Disconnect);
    (void)document;
}

CConnectionView::CConnectionView(QWidget* parent, CBriselDoc& document,
                                 const ConfigurationSource& configuration)
    : QTabWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("connectionView"));
    // The order is fixed: the position here is the tab index, it selects the matching entry of
    // ConnectionListKinds for the title and icon, and the detail sheet relies on index 0 being the
    // power list. A new or moved list has to change in both places.
    const std::array<CExplorerConnectionView*, 6> lists{
        new CExplorerPowerConnectionView(nullptr, document, configuration),
        new CExplorerFCConnectionView(nullptr, document, configuration),
        new CExplorerConsoleConnectionsView(nullptr, document, configuration),
        new CExplorerNetworkConnectionView(nullptr, document, configuration),
        new CExplorerStorageConnectionView(nullptr, document, configuration),
        new CExplorerRIOConnectionView(nullptr, document, configuration)};
    // Each tab carries the picture of its kind from the catalogue's icon strip.
    const QPixmap strip = LoadIconStripPixmap(document);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        m_frames[i] = new CConnectionFrm(this, document, lists[i]);
        const auto& kind = Connections::ConnectionListKinds()[i];
        addTab(m_frames[i], StripIcon(strip, kind.tabImage), QString::fromUtf8(kind.tab));
    }
    // Selected before the signal is connected, so building the tabs sends no update through the
    // document.
    setCurrentIndex(0);
    // The tab view doesn't know who depends on its selection. It tells all views of the document,
    // and each decides by the hint whether to refresh.
    connect(this, &QTabWidget::currentChanged, this,
            [this] { m_document.UpdateAllViews(TSLY::Document::HINT_EXPLORER_FOCUS); });
}

// Accepts any index: -1, which Qt reports without a current tab, and 6 or more both give null.
CConnectionFrm* CConnectionView::GetFrame(int tab) const {
    return tab >= 0 && tab < static_cast<int>(m_frames.size()) ? m_frames[static_cast<std::size_t>(tab)]
                                                               : nullptr;
}

// Follows the selected tab. The detail sheet's callback differs: it reads the power list whichever
// tab is in front.
TSLY::Domain::Component::IComponent* CConnectionView::GetPickedComponent() const {
    CConnectionFrm* frame = GetFrame(GetSelectedTab());
    return frame ? frame->GetList()->GetPickedComponent() : nullptr;
}

CExplorerComponentFrm::CExplorerComponentFrm(QWidget* parent, CBriselDoc& document,
                                             const ConfigurationSource& configuration)
    : QMainWindow(parent) {
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("explorerComponentFrame"));
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pTree = new CExplorerTreeView(m_pSplitter, document, configuration);
    m_pList = new CExplorerListView(m_pSplitter, document);
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->addWidget(m_pList);
    // The tree starts with one third of the width, 200 against 400. QSplitter treats these as
    // proportions when the real width differs.
    m_pSplitter->setSizes({TREE_WIDTH, 2 * TREE_WIDTH});
    setCentralWidget(m_pSplitter);
    // The list needs the tree because it shows the contents of the tree's selection, so both must
    // exist by now.
    m_pList->SetTree(m_pTree);
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &m_pTree->GetRegistable());
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &m_pList->GetRegistable());
    AddExpandCollapse(*MakeToolBar(*this, m_registrator, TOOLBAR_EXPLORER, tr("Explorer")), *m_pTree);
    connect(m_pTree, &CExplorerTreeView::Command, this, &CExplorerComponentFrm::Command);
    // The Delete key leaves through the same signal as the menu commands, so the host handles both
    // in one place.
    ForwardDeleteKey(*m_pTree, [this](int id) { emit Command(id); });
    connect(m_pList, &CExplorerListView::Command, this, &CExplorerComponentFrm::Command);
}

CExplorerToolBar* CExplorerComponentFrm::GetToolBar(int group, int resourceId) {
    return FindToolBar(m_registrator, group, resourceId);
}

// The outer splitter puts the tree beside the right side. The right side stacks the detail sheet
// on a lower splitter, which stacks the connection lists on the workspace. Two vertical splitters
// are used instead of one with three panes, so LayoutPanes has to set the sizes of both.
CExplorerChildFrame::CExplorerChildFrame(QWidget* parent, CBriselDoc& document,
                                         const WorkspaceFactory& workspace,
                                         const ConfigurationSource& configuration)
    : QMainWindow(parent), m_document(document), m_configuration(configuration) {
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("explorerChildFrame"));
    m_pOuter = new QSplitter(Qt::Horizontal, this);
    m_pTree = new CExplorerTreeView(m_pOuter, document, configuration);
    m_pRight = new QSplitter(Qt::Vertical, m_pOuter);
    m_pDetail = new CExplorerDetailScrollView(m_pRight, document, configuration);
    m_pLower = new QSplitter(Qt::Vertical, m_pRight);
    m_pConnections = new CConnectionView(m_pLower, document, configuration);
    // Both a missing factory and a factory that returns null lead to the placeholder, so the
    // workspace pointer is set in either case and the splitter has its second pane.
    m_pWorkspace = workspace ? workspace(m_pLower, document) : nullptr;
    if (!m_pWorkspace) {
        // Stands in for the workspace drawing until the host supplies it.
        auto* placeholder = new QLabel(m_pLower);
        placeholder->setObjectName(QStringLiteral("workspacePlaceholder"));
        m_pWorkspace = placeholder;
    }
    // A splitter moves a widget it already holds to the end, so the order of these calls decides
    // the order on screen, first at the top or left.
    m_pLower->addWidget(m_pConnections);
    m_pLower->addWidget(m_pWorkspace);
    m_pRight->addWidget(m_pDetail);
    m_pRight->addWidget(m_pLower);
    m_pOuter->addWidget(m_pTree);
    m_pOuter->addWidget(m_pRight);
    m_pOuter->setSizes({TREE_WIDTH, 4 * TREE_WIDTH});
    // Extra width goes to the right side, and the tree keeps its own when the window grows.
    m_pOuter->setStretchFactor(1, 1);
    // Until the first layout, the panes share the height as they will afterwards.
    m_pRight->setStretchFactor(0, 1);
    // The lower splitter counts for 5 of 6 parts because it holds the 2 parts of the lists and the
    // 3 of the workspace.
    m_pRight->setStretchFactor(1, 5);
    m_pLower->setStretchFactor(0, 2);
    m_pLower->setStretchFactor(1, 3);
    setCentralWidget(m_pOuter);
    m_pDetail->SetTabSource([this] { return GetSelectedConnectionTab(); });
    // Index 0 is the power list. Its picked component is asked for at each sheet build, so the
    // sheet needs no notice of its own copy going stale.
    m_pDetail->SetPickedPowerDevice([this]() -> TSLY::Domain::Component::IComponent* {
        CConnectionFrm* power = m_pConnections->GetFrame(0);
        return power ? power->GetList()->GetPickedComponent() : nullptr;
    });
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &m_pTree->GetRegistable());
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &m_pDetail->GetRegistable());
    m_registrator.Register(SOLUTION_GROUP, CRegistrator::KIND_PANE, &m_pConnections->GetRegistable());
    // The pane pointers have no initial values in the class, so LayoutPanes relies on this flag,
    // not on a null test, to tell whether it may use them.
    m_bPanesCreated = true;
    AddExpandCollapse(*MakeToolBar(*this, m_registrator, TOOLBAR_EXPLORER, tr("Explorer")), *m_pTree);
    CExplorerToolBar* autoConnect =
        MakeToolBar(*this, m_registrator, TOOLBAR_AUTO_CONNECT, tr("Auto Connect"));
    QAction* action = autoConnect->addAction(tr("Auto Connect"));
    action->setObjectName(QStringLiteral("autoConnect"));
    action->setToolTip(tr("Shows the auto connect dialog"));
    action->setEnabled(IsCommandEnabled(ID_AUTO_CONNECT));
    connect(action, &QAction::triggered, this, [this] { emit Command(ID_AUTO_CONNECT); });
    connect(m_pTree, &CExplorerTreeView::Command, this, &CExplorerChildFrame::Command);
    ForwardDeleteKey(*m_pTree, [this](int id) { emit Command(id); });
    // The button follows whether the configuration holds anything.
    const auto follow = [this, action] { action->setEnabled(IsCommandEnabled(ID_AUTO_CONNECT)); };
    connect(m_pTree->model(), &QAbstractItemModel::rowsInserted, action, follow);
    connect(m_pTree->model(), &QAbstractItemModel::rowsRemoved, action, follow);
}

// A missing configuration counts as an empty one, so commands that need contents are judged as if
// there were none.
bool CExplorerChildFrame::IsCommandEnabled(int id) const {
    const auto* configuration = ShownConfiguration(m_configuration, m_document);
    return Explorer::ExplorerFrameCommandEnabled(id, m_document.GetViewMode(),
                                                 !configuration || configuration->IsEmpty());
}

int CExplorerChildFrame::GetSelectedConnectionTab() const {
    return m_pConnections ? m_pConnections->GetSelectedTab() : -1;
}

CExplorerToolBar* CExplorerChildFrame::GetToolBar(int group, int resourceId) {
    return FindToolBar(m_registrator, group, resourceId);
}

// A height of 625 leaves 600 after the reserve, which gives 100, 200 and 300. Division drops the
// remainder, so 630 gives the same three values and the splitter spreads the pixels left over. A
// height below the reserve gives three zeros.
std::array<int, 3> CExplorerChildFrame::PaneHeights(int height) {
    const int h = std::max(0, (height - PANE_RESERVE) / 6);
    return {h, 2 * h, 3 * h};
}

// For a height of 625 the right splitter gets 100 and 500, and the lower one divides its part into
// 200 and 300. A bar the user has dragged goes back to these proportions at the next resize or
// show.
void CExplorerChildFrame::LayoutPanes() {
    if (!m_bPanesCreated)
        return;
    const auto heights = PaneHeights(m_pRight->height());
    m_pRight->setSizes({heights[0], heights[1] + heights[2]});
    m_pLower->setSizes({heights[1], heights[2]});
}

void CExplorerChildFrame::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the main window has handled its own new size before the
    // right side's height is read.
    QMainWindow::resizeEvent(event);
    LayoutPanes();
}

void CExplorerChildFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LayoutPanes();
}

void CExplorerChildFrame::contextMenuEvent(QContextMenuEvent* event) {
    // The frame itself (its toolbars and splitter bars) has no menu; its panes open their own.
    event->accept();
}

void CExplorerChildFrame::closeEvent(QCloseEvent* event) {
    // The tab goes with its tab view, never on its own.
    event->ignore();
}

} // namespace TSLY::Presentation::Views::Windows
