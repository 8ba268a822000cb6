/*
 * Fills a flat list from the current node of a tree view and turns picks in the list back into
 * component selections on the document. Fill gives each row an opaque pointer to a component or a
 * record, and m_recordOwners tells the two apart for ComponentOfRow and the right-click menu.
 * Refreshes come from the document's hints until SetTree names a tree, and from that tree's
 * signals afterwards. Choices in the right-click menu leave as the Command signal.
 */
#include "views/CExplorerListView.h"
#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "presentation/ExplorerActions.h"
#include "presentation/ExplorerList.h"
#include "views/CExplorerTreeView.h"
#include "views/CViewHintBridge.h"
#include "views/WhatIsThisAction.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace TSLY::Presentation::Views::Windows {

using TSLY::Domain::Component::IComponent;

CExplorerListView::CExplorerListView(QWidget* parent, CBriselDoc& document)
    : CListViewEx(parent), m_document(document), m_pHints(new CViewHintBridge(document, this)) {
    setObjectName(QStringLiteral("explorerList"));
    std::vector<CListRowsModel::Column> columns;
    columns.reserve(Explorer::kListColumns.size());
    for (const auto& column : Explorer::kListColumns)
        columns.push_back({QString::fromUtf8(column.title), column.width});
    SetColumns(std::move(columns));
    GetRows()->SetIconStrip(LoadIconStripPixmap(m_document));
    connect(header(), &QHeaderView::sectionClicked, this, &CExplorerListView::SortByColumn);
    // No tree is set yet, so hints come straight from the bridge; SetTree replaces this
    // connection.
    connect(m_pHints, &CViewHintBridge::Hint, this, &CExplorerListView::OnUpdate);
    AddWhatIsThis(*this, [this] { OnCommand(Explorer::ID_WHAT_IS_CONNECTION_LIST); });
}

bool CExplorerListView::OnCommand(int id) {
    return Explorer::RunWhatIsThis(id, {Explorer::ID_WHAT_IS_CONNECTION_LIST});
}

// Old connections are dropped before new ones are made, so setting the same tree twice still gives
// one call per signal. Null puts the list back on the bridge's hints.
void CExplorerListView::SetTree(CExplorerTreeView* tree) {
    if (m_pTree)
        disconnect(m_pTree, nullptr, this, nullptr);
    m_pTree = tree;
    // The list reads the tree's nodes, so it follows the document's hints only after the tree has
    // applied them: a node of a deleted component is never read.
    disconnect(m_pHints, nullptr, this, nullptr);
    if (m_pTree) {
        connect(m_pTree, &CExplorerTreeView::SelectionChanged, this, &CExplorerListView::Fill);
        connect(m_pTree, &CExplorerTreeView::Updated, this, &CExplorerListView::OnUpdate);
    } else {
        connect(m_pHints, &CViewHintBridge::Hint, this, &CExplorerListView::OnUpdate);
    }
    Fill();
}

void CExplorerListView::Fill() {
    std::vector<CListRowsModel::Row> rows;
    // Owners are keyed by record address, so entries of the previous fill must go: a component
    // that later gets a reused address would be taken for a record.
    m_recordOwners.clear();
    const Explorer::ExplorerNode* selected = m_pTree ? m_pTree->GetSelectedNode() : nullptr;
    for (auto& row : Explorer::BuildExplorerList(selected)) {
        CListRowsModel::Row shown;
        for (const auto& text : row.texts)
            shown.texts.push_back(QString::fromStdString(text));
        shown.icon = row.icon;
        // The component wins when a row has one. The cast to void* drops the type, so
        // ComponentOfRow may cast back only pointers that are not in m_recordOwners.
        shown.data = row.component ? static_cast<void*>(row.component) : static_cast<void*>(row.record);
        if (row.record)
            m_recordOwners[row.record] = row.owner;
        rows.push_back(std::move(shown));
    }
    GetRows()->SetRows(std::move(rows));
}

void CExplorerListView::OnUpdate(long hint) {
    if (hint & Explorer::LIST_HINTS)
        Fill();
}

// The direction is not kept in this view but asked of SharedSortDirections by column. Fill does
// not call this; it hands over the rows in the order BuildExplorerList gives them.
void CExplorerListView::SortByColumn(int column) {
    CListCtrlSorter sorter(*this, column);
    sorter.Sort(Explorer::SharedSortDirections().Next(column), 2);
}

// A row pointer found in m_recordOwners is a record and yields its owner; one not found was stored
// as a component. Null data yields null, on which ActivateMark does nothing.
IComponent* CExplorerListView::ComponentOfRow(int row) const {
    void* data = GetItemData(row);
    if (!data)
        return nullptr;
    const auto owner = m_recordOwners.find(data);
    return owner != m_recordOwners.end() ? owner->second : static_cast<IComponent*>(data);
}

void CExplorerListView::ActivateMark() {
    IComponent* component = ComponentOfRow(GetSelectionMark());
    if (!component)
        return;
    // Selected before the views are told, so a view that handles the hint already finds the new
    // selection.
    component->Select();
    m_document.UpdateAllViews(TSLY::Document::HINT_KEY_SELECTION, component);
}

void CExplorerListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // Only a component row has the component menu; a record row and the space beside the rows
        // have none.
        void* data = index.isValid() ? GetItemData(index.row()) : nullptr;
        if (!data || m_recordOwners.count(data))
            return;
        auto* component = static_cast<IComponent*>(data);
        component->Select();
        m_document.InformComponentSelected(component);
        // popup returns at once, so the menu has to outlive this call; it deletes itself when it
        // closes.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto& item :
             Explorer::ContextMenuItems(Explorer::MENU_COMPONENT, component->IsKind("CABLE", false))) {
            if (item.children.empty()) {
                QAction* action = menu->addAction(QString::fromStdString(item.text));
                // The id is copied into the lambda because the item list is gone by the time an
                // entry is chosen.
                connect(action, &QAction::triggered, this, [this, id = item.id] { emit Command(id); });
                continue;
            }
            QMenu* sub = menu->addMenu(QString::fromStdString(item.text));
            for (const auto& child : item.children) {
                if (child.id == 0) {
                    sub->addSeparator();
                    continue;
                }
                QAction* action = sub->addAction(QString::fromStdString(child.text));
                connect(action, &QAction::triggered, this, [this, id = child.id] { emit Command(id); });
            }
        }
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    // ActivateMark reads the selection mark, so the base class must handle the press first.
    CListViewEx::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        ActivateMark();
}

void CExplorerListView::keyPressEvent(QKeyEvent* event) {
    // The same order as for a press: an arrow key has to move the mark before it is read. Keys are
    // not filtered, so one that moves nothing selects the marked row's component again.
    CListViewEx::keyPressEvent(event);
    ActivateMark();
}

} // namespace TSLY::Presentation::Views::Windows
