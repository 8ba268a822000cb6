#pragma once
// The explorer tree of its workspace window's configuration: its areas, the components in each,
// the suite's options and its cables by category. Picking an item makes its component the
// selected one; a component can be dragged to another place, and components dropped on an item
// are placed there.
#include "presentation/CRegistrator.h"
#include "presentation/ExplorerActions.h"
#include "views/WorkspaceContext.h"

#include <QPoint>
#include <QTreeView>

class CBriselDoc;
class QMenu;

namespace TSLY::Domain::Component {
class CVisualObject;
}

namespace TSLY::Presentation::Views::Windows {

class CExplorerTreeModel;
class CViewHintBridge;

class CExplorerTreeView : public QTreeView {
    Q_OBJECT
public:
    CExplorerTreeView(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration = {});

    CExplorerTreeModel* GetModel() const { return m_pModel; }
    // The node of the current item with everything below it; null without one.
    const Explorer::ExplorerNode* GetSelectedNode() const;
    QModelIndex IndexOfKey(const std::string& key) const;
    // Expands everything, or collapses all but the root when everything was expanded.
    void ExpandCollapse();
    bool IsExpandedAll() const { return m_bExpanded; }
    void OnUpdate(long hint);
    // The component menu for a node (or none: the space beside the items), owned by the parent.
    QMenu* CreateContextMenu(const Explorer::ExplorerNode* node, QWidget* parent);
    // Runs a command the tree answers itself ("What is this?"); false for any other.
    bool OnCommand(int id);
    // Where the last drag was armed, in viewport coordinates.
    QPoint GetDragStart() const { return m_dragStart; }
    bool IsDragArmed() const { return m_bDragArmed; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

signals:
    // A command of a context menu; the window that routes commands runs it.
    void Command(int id);
    // Delete on a component item, for the main window's key handling.
    void DeleteKey();
    // The current item changed (the explorer list follows it).
    void SelectionChanged();
    // A hint was applied: views that read this tree's nodes follow only after it rebuilt them.
    void Updated(long hint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TSLY::Domain::Configurator::CConfiguration* Configuration() const {
        return ShownConfiguration(m_configuration, m_document);
    }
    void BuildTree();
    void SelectSelectedComponent();
    // The selection step at an item: the mouse counts only on the item's icon or label.
    void SelectAt(const QModelIndex& index);
    TSLY::Domain::Component::CVisualObject* TargetAt(const QPoint& point) const;
    void StartDrag();
    void LoadIcons();
    void ExpandFlagged(const QModelIndex& parent);

    CBriselDoc& m_document;
    ConfigurationSource m_configuration;
    CViewHintBridge* m_pHints;
    CExplorerTreeModel* m_pModel;
    bool m_bExpanded = true;
    bool m_bDragArmed = false;
    // Set by a pick in this tree until the next hint: the selected component it left.
    bool m_bPicked = false;
    const TSLY::Domain::Component::IComponent* m_pPickedSelection = nullptr;
    QPoint m_dragStart;
    Explorer::TreeDrag m_drag;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
