#pragma once
// The catalogue tree in the "Components" bar: picking an item makes it the catalogue's selected
// template or family, a double click adds it, a drag carries a new component of it to the
// windows that take drops. Rebuilt when the catalogue is reloaded, relabelled when its texts change.
#include "presentation/CRegistrator.h"

#include <QTreeView>

#include <functional>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Views::Windows {

class CCatalogTreeModel;
class CViewHintBridge;

class CMainTreeView : public QTreeView {
    Q_OBJECT
public:
    CMainTreeView(CBriselDoc& document, CViewHintBridge& hints, QWidget* parent = nullptr);

    CCatalogTreeModel* GetModel() const { return m_pModel; }
    // Expands everything the first time, then collapses all but the root, and so on.
    void ExpandCollapseTree();
    bool IsExpandedAll() const { return m_bExpandedAll; }
    void OnUpdate(long hint);
    // Fills the context menu (Add and the bars' commands); the information pane shows the same.
    using MenuFiller = std::function<void(QMenu&)>;
    void SetContextMenuFiller(MenuFiller filler) { m_fillMenu = std::move(filler); }
    // The context menu, owned by the parent.
    QMenu* CreateContextMenu(QWidget* parent);
    // Runs the drag of the selected part; the drop effect (none without a part).
    int StartCatalogDrag();
    // Told of each part the tree placed: by a double click with the selection before
    // (the placed part is then the selection), by a drop with the dropped part.
    using PlacedHook = std::function<void(TSLY::Domain::Component::IComponent* selectedBefore,
                                          TSLY::Domain::Component::IComponent* dropped)>;
    void SetPlacedHook(PlacedHook hook) { m_placed = std::move(hook); }
    // The main window's key handling (Insert adds the selected part, Delete deletes the selected
    // component); every key pressed on an item below the root goes on to it.
    using KeyHandler = std::function<bool(int key)>;
    void SetKeyHandler(KeyHandler handler) { m_keys = std::move(handler); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void BuildTree();
    // Adds the current item's part; the views hear of it when it was placed.
    void AddCurrent(const QModelIndex& index);
    void LoadIcons();

    CBriselDoc& m_document;
    CCatalogTreeModel* m_pModel;
    bool m_bExpandedAll = false;
    bool m_bSelecting = false;
    MenuFiller m_fillMenu;
    PlacedHook m_placed;
    KeyHandler m_keys;
};

} // namespace TSLY::Presentation::Views::Windows
