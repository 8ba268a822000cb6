#pragma once
// The frames of a solution window's own tabs: the "Workspace View" split into the explorer tree,
// the workspace pane (one workspace view or two side by side) and the floor view; the "Resources" and "Floor
// Plan" single-view frames.
#include "presentation/CRegistrator.h"
#include "views/WorkspaceContext.h"

#include <QWidget>

class QSplitter;

namespace TSLY::Presentation::Views::Windows {

class CBriselView;
class CFloorPlanView;
class CFloorView;
class CResourcesView;
class CWorkspaceSplitter;

class CPictureChildFrame : public QWidget {
    Q_OBJECT
public:
    CPictureChildFrame(const WorkspaceContext& context, QWidget* parent);
    Services::Registration::CRegistrator* GetRegistrator() { return &m_registrator; }
    // The workspace view of the first column of the workspace pane.
    CBriselView* GetWorkspaceView() const;
    CWorkspaceSplitter* GetWorkspaceSplitter() const { return m_pWorkspace; }
    CFloorView* GetFloorView() const { return m_pFloor; }
    QWidget* GetExplorerPane() const { return m_pExplorer; }

private:
    Services::Registration::CRegistrator m_registrator;
    Services::Registration::CRegistrable m_floorEntry;
    QWidget* m_pExplorer = nullptr;
    CWorkspaceSplitter* m_pWorkspace = nullptr;
    CFloorView* m_pFloor = nullptr;
};

class CConfigResourcesChildFrame : public QWidget {
    Q_OBJECT
public:
    CConfigResourcesChildFrame(const WorkspaceContext& context, QWidget* parent);
    CResourcesView* GetView() const { return m_pView; }

private:
    Services::Registration::CRegistrator m_registrator;
    Services::Registration::CRegistrable m_entry;
    CResourcesView* m_pView = nullptr;
};

class CFloorPlanChildFrame : public QWidget {
    Q_OBJECT
public:
    CFloorPlanChildFrame(const WorkspaceContext& context, QWidget* parent);
    CFloorPlanView* GetView() const { return m_pView; }

private:
    Services::Registration::CRegistrator m_registrator;
    Services::Registration::CRegistrable m_entry;
    CFloorPlanView* m_pView = nullptr;
};

} // namespace TSLY::Presentation::Views::Windows
