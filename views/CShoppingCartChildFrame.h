#pragma once
// The "Shopping Cart" tab: a frame split into the cart tree (everything the document holds, by
// configuration, then the unconfigured area) and the cart list (the cart's groups with the parts
// filed in each). Parts are filed into a group by dropping them on its row; both panes are drag
// sources into the configurations.
#include "presentation/CRegistrator.h"
#include "presentation/CartRows.h"
#include "presentation/CartTree.h"
#include "views/CTreeListView.h"
#include "views/CartViewSupport.h"

#include <QTreeView>
#include <QWidget>

#include <memory>
#include <vector>

class CBriselDoc;
class QSplitter;

namespace TSLY::Presentation::Views::Windows {

class CCartTreeModel;
class CTreeEntry;

class CShoppingCartTreeView : public QTreeView {
    Q_OBJECT
public:
    // Components, selection, solution, catalogue, connections, the explorer's selection.
    static constexpr long HINT_MASK = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                      TSLY::Document::HINT_SOLUTION | TSLY::Document::HINT_CATALOG_RELOADED |
                                      TSLY::Document::HINT_CONNECTIONS | TSLY::Document::HINT_KEY_SELECTION;

    CShoppingCartTreeView(CBriselDoc& document, QWidget* parent = nullptr);

    void OnUpdate(long hint);
    void SetActionSource(ActionOf actionOf) { m_actionOf = std::move(actionOf); }
    CCartTreeModel* GetItemModel() const { return m_pModel; }
    CTreeEntry* EntryOf(const QModelIndex& index) const;
    // The context menu a right click on the item opens (196 for an item without one).
    int ContextMenuIdAt(const QModelIndex& index) const;
    // Runs the drag of the item's component, when it may be dragged; the drop effect, or -1 when
    // no drag started.
    int DragItem(const QModelIndex& index);
    // The item whose icon or label lies under the point; none right of the label.
    QModelIndex ItemOnLabel(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Build();
    // Expands the items of nodes shown expanded, from a newly shown item down.
    void ExpandAsBuilt(const QModelIndex& index);
    void Reselect();
    void SelectionStep(const QModelIndex& index);

    CBriselDoc& m_document;
    CCartTreeModel* m_pModel;
    ActionOf m_actionOf;
    Services::Registration::CRegistrable m_registrable{this};

    friend class CShoppingCartChildFrame;
};

class CShoppingCartView : public CTreeListView {
    Q_OBJECT
public:
    // Components, selection, status or language, solution, catalogue, connections, the
    // explorer's selection, cart groups, price format or access level.
    static constexpr long HINT_MASK = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                      TSLY::Document::HINT_STATUS | TSLY::Document::HINT_SOLUTION |
                                      TSLY::Document::HINT_CATALOG_RELOADED |
                                      TSLY::Document::HINT_CONNECTIONS | TSLY::Document::HINT_KEY_SELECTION |
                                      TSLY::Document::HINT_GROUP_CREATED |
                                      TSLY::Document::HINT_GROUP_DELETED | TSLY::Document::HINT_PRICE_FORMAT;

    CShoppingCartView(CBriselDoc& document, QWidget* parent = nullptr);

    void OnUpdate(long hint);
    void SetActionSource(ActionOf actionOf) {
        m_actionOf = WithWhatIsThis(std::move(actionOf), m_pWhatIsThis);
    }
    // The commands of the context menus: the window's, and the pane's own "What is this?".
    const ActionOf& GetActionSource() const { return m_actionOf; }
    const TSLY::Presentation::Cart::CartTable& GetTable() const { return m_table; }
    CTreeEntry* EntryOf(const QModelIndex& index) const;
    // The first row, depth-first, whose entry stands for the run-time id.
    QModelIndex IndexOfComponent(int id) const;
    QModelIndex IndexOfGroup(int position) const;
    int ContextMenuIdAt(const QModelIndex& index) const;
    int DragItem(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildColumns();
    void BuildRows();
    TreeListRow Shown(const TSLY::Presentation::Cart::CartRow& row,
                      std::vector<std::unique_ptr<CTreeEntry>>& entries);
    void Reselect();
    // The group entry under the point that takes drops; none elsewhere.
    CTreeEntry* GroupAt(const QPoint& point) const;

    CBriselDoc& m_document;
    TSLY::Presentation::Cart::CartTable m_table;
    std::vector<QIcon> m_icons;
    std::vector<std::unique_ptr<CTreeEntry>> m_entries;
    ActionOf m_actionOf;
    QAction* m_pWhatIsThis;
    bool m_bDropFailureShown = false;
    Services::Registration::CRegistrable m_registrable{this};

    friend class CShoppingCartChildFrame;
};

class CShoppingCartChildFrame : public QWidget {
    Q_OBJECT
public:
    CShoppingCartChildFrame(QWidget* parent, CBriselDoc& document);

    CShoppingCartTreeView* GetTreeView() const { return m_pTree; }
    CShoppingCartView* GetCartView() const { return m_pView; }
    // The main window's commands for the panes' context menus and keys.
    void SetActionSource(const ActionOf& actionOf);
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    // The frame's registration with the tab control that hosts it.
    Services::Registration::CRegistrable& GetRegistrable() { return m_registrable; }

private:
    Services::Registration::CRegistrator m_registrator;
    QSplitter* m_pSplitter;
    CShoppingCartTreeView* m_pTree;
    CShoppingCartView* m_pView;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
