#pragma once
// The explorer's tab windows: "Component List" (the tree and the list of its selection) and
// "Component Connections" (the tree, the detail sheet, the connection lists by kind and a small
// workspace view), with the tab view of the connection lists and the frame of each list.
#include "presentation/CRegistrator.h"
#include "presentation/ExplorerActions.h"
#include "views/WorkspaceContext.h"

#include <QMainWindow>
#include <QTabWidget>

#include <array>
#include <functional>

class CBriselDoc;
class QSplitter;

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Views::Windows {

class CExplorerConnectionView;
class CExplorerDetailScrollView;
class CExplorerListView;
class CExplorerToolBar;
class CExplorerTreeView;

// Toolbar resources and the commands of the explorer windows.
inline constexpr int TOOLBAR_EXPLORER = 135;
inline constexpr int TOOLBAR_AUTO_CONNECT = 341;
inline constexpr int TOOLBAR_CONNECTION = 137;
inline constexpr int ID_EXPAND_COLLAPSE = 32843;
inline constexpr int ID_AUTO_CONNECT = Explorer::ID_AUTO_CONNECT;
inline constexpr int ID_CONNECT = 32897;
inline constexpr int ID_DISCONNECT = 32835;

// Makes the workspace view that a frame shows beside its lists; the workspace drawing is not
// part of these windows, so whoever hosts them supplies it.
using WorkspaceFactory = std::function<QWidget*(QWidget* parent, CBriselDoc& document)>;

// One tab of the connection lists: toolbar 137 with Connect, Disconnect and the combo box, over
// one list.
class CConnectionFrm : public QMainWindow {
    Q_OBJECT
public:
    CConnectionFrm(QWidget* parent, CBriselDoc& document, CExplorerConnectionView* list);
    CExplorerConnectionView* GetList() const { return m_pList; }
    CExplorerToolBar* GetToolBar() const { return m_pToolBar; }
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    CExplorerToolBar* m_pToolBar;
    CExplorerConnectionView* m_pList;
    Services::Registration::CRegistrator m_registrator;
    Services::Registration::CRegistrable m_registrable{this};
};

// The six connection lists as tabs: Power, Fibre Channel, Console, Networking, SCSI, RIO.
class CConnectionView : public QTabWidget {
    Q_OBJECT
public:
    CConnectionView(QWidget* parent, CBriselDoc& document, const ConfigurationSource& configuration = {});
    // The tab index (0 Power ... 5 RIO), -1 without tabs.
    int GetSelectedTab() const { return currentIndex(); }
    CConnectionFrm* GetFrame(int tab) const;
    // The component picked in the selected tab's list.
    TSLY::Domain::Component::IComponent* GetPickedComponent() const;
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    CBriselDoc& m_document;
    std::array<CConnectionFrm*, 6> m_frames{};
    Services::Registration::CRegistrable m_registrable{this};
};

// "Component List".
class CExplorerComponentFrm : public QMainWindow {
    Q_OBJECT
public:
    CExplorerComponentFrm(QWidget* parent, CBriselDoc& document,
                          const ConfigurationSource& configuration = {});
    CExplorerTreeView* GetTree() const { return m_pTree; }
    CExplorerListView* GetList() const { return m_pList; }
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }
    // The first toolbar of the group with that resource, or null.
    CExplorerToolBar* GetToolBar(int group, int resourceId);

signals:
    void Command(int id);

private:
    Services::Registration::CRegistrator m_registrator;
    QSplitter* m_pSplitter;
    CExplorerTreeView* m_pTree;
    CExplorerListView* m_pList;
    Services::Registration::CRegistrable m_registrable{this};
};

// "Component Connections".
class CExplorerChildFrame : public QMainWindow {
    Q_OBJECT
public:
    CExplorerChildFrame(QWidget* parent, CBriselDoc& document, const WorkspaceFactory& workspace = {},
                        const ConfigurationSource& configuration = {});
    CExplorerTreeView* GetTree() const { return m_pTree; }
    CExplorerDetailScrollView* GetDetail() const { return m_pDetail; }
    CConnectionView* GetConnectionView() const { return m_pConnections; }
    QWidget* GetWorkspace() const { return m_pWorkspace; }
    // The selected connection tab, -1 without connection lists.
    int GetSelectedConnectionTab() const;
    // Whether the window answers a command itself (Auto Connect, the "Power" and "Fibre Channel"
    // connection types), and whether that command is enabled now.
    static bool AnswersCommand(int id) { return Explorer::IsExplorerFrameCommand(id); }
    bool IsCommandEnabled(int id) const;
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }
    CExplorerToolBar* GetToolBar(int group, int resourceId);
    // The heights of the detail sheet, the lists and the workspace for the right side's height:
    // 1 : 2 : 3 of (height - 25), none below 0.
    static std::array<int, 3> PaneHeights(int height);

signals:
    void Command(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayoutPanes();

    CBriselDoc& m_document;
    ConfigurationSource m_configuration;
    QSplitter* m_pOuter;
    QSplitter* m_pRight;
    QSplitter* m_pLower;
    Services::Registration::CRegistrator m_registrator;
    CExplorerTreeView* m_pTree;
    CExplorerDetailScrollView* m_pDetail;
    CConnectionView* m_pConnections;
    QWidget* m_pWorkspace;
    bool m_bPanesCreated = false;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
