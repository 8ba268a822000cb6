/*
 * Lays out three tab frames as widget trees and registers views with each frame's own registrator.
 * The two single-view frames follow one pattern: create the view, stretch it over the frame, put
 * it in an entry and register that entry. The picture frame nests two splitters instead, and
 * itself registers just the floor view, because the workspace pane receives the registrator for
 * its own views.
 */
#include "views/CWorkspaceTabFrames.h"

#include "views/CBriselView.h"
#include "views/CFloorPlanView.h"
#include "views/CFloorView.h"
#include "views/CResourcesView.h"
#include "views/CWorkspaceSplitter.h"
#include "views/TabFrameFactories.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Windows {

using Services::Registration::CRegistrator;

namespace {
constexpr int ExplorerWidth = 200;
constexpr int WorkspaceHeight = 350;
constexpr int FloorHeight = 250;

// The layout makes the frame the child's parent, so the frame also deletes it.
QVBoxLayout* Fill(QWidget* frame, QWidget* child) {
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return layout;
}
} // namespace

CPictureChildFrame::CPictureChildFrame(const WorkspaceContext& context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pictureFrame"));
    auto* outer = new QSplitter(Qt::Horizontal, this);
    outer->setObjectName(QStringLiteral("pictureOuterSplitter"));
    m_pExplorer = CreateExplorerTreePane(context, outer);
    auto* middle = new QSplitter(Qt::Vertical, outer);
    middle->setObjectName(QStringLiteral("pictureMiddleSplitter"));
    m_pWorkspace = new CWorkspaceSplitter(context, m_registrator, middle);
    m_pFloor = new CFloorView(context, middle);
    // Adding in this order puts the explorer at index 0 and the middle splitter at 1, which the
    // sizes and stretch factor below rely on.
    outer->addWidget(m_pExplorer);
    outer->addWidget(middle);
    outer->setSizes({ExplorerWidth, 4 * ExplorerWidth});
    // Extra width goes to the middle splitter, so the explorer keeps its own when the window
    // grows.
    outer->setStretchFactor(1, 1);
    middle->setSizes({WorkspaceHeight, FloorHeight});
    // Neither the workspace pane nor the floor view can be dragged shut from here.
    middle->setChildrenCollapsible(false);
    Fill(this, outer);
    m_floorEntry.SetResource(m_pFloor);
    m_registrator.Register(2, CRegistrator::KIND_PANE, &m_floorEntry);
}

CBriselView* CPictureChildFrame::GetWorkspaceView() const {
    return m_pWorkspace->GetPane(0);
}

CConfigResourcesChildFrame::CConfigResourcesChildFrame(const WorkspaceContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("resourcesFrame"));
    m_pView = new CResourcesView(context, this);
    Fill(this, m_pView);
    m_entry.SetResource(m_pView);
    m_registrator.Register(2, CRegistrator::KIND_PANE, &m_entry);
}

CFloorPlanChildFrame::CFloorPlanChildFrame(const WorkspaceContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("floorPlanFrame"));
    m_pView = new CFloorPlanView(context, this);
    Fill(this, m_pView);
    m_entry.SetResource(m_pView);
    m_registrator.Register(2, CRegistrator::KIND_PANE, &m_entry);
}

} // namespace TSLY::Presentation::Views::Windows
