/*
 * Shows the catalogue as a tree, makes the current item the document's selection, and places
 * components from it by double click or drag. Hints arriving over the bridge rebuild or relabel
 * the tree. Placing works from the document's selection rather than from an argument, so an item
 * has to be selected there before a component is created or dragged. The handlers for placing,
 * keys and the menu are optional and are tested before use.
 */
#include "views/CMainTreeView.h"
#include "views/IconStrip.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "platform/Clipboard.h"
#include "views/CCatalogTreeModel.h"
#include "views/CViewHintBridge.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace TSLY::Presentation::Views::Windows {

CMainTreeView::CMainTreeView(CBriselDoc& document, CViewHintBridge& hints, QWidget* parent)
    : QTreeView(parent), m_document(document), m_pModel(new CCatalogTreeModel(this)) {
    setObjectName(QStringLiteral("catalogTree"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(16, 16));
    setModel(m_pModel);
    LoadIcons();
    BuildTree();
    connect(&hints, &CViewHintBridge::Hint, this, &CMainTreeView::OnUpdate);
}

void CMainTreeView::LoadIcons() {
    const QPixmap strip = LoadIconStripPixmap(m_document);
    // A null strip leaves the model's icons as they are.
    if (!strip.isNull())
        m_pModel->SetIconStrip(strip);
}

void CMainTreeView::BuildTree() {
    m_pModel->Rebuild(TSLY::Services::Database::CDatabase::GetInstance()->GetFirst());
    // The root index is asked for only after the rebuild, and it may be invalid, in which case
    // nothing is expanded.
    if (m_pModel->RootIndex().isValid())
        expand(m_pModel->RootIndex());
}

void CMainTreeView::OnUpdate(long hint) {
    switch (Catalogue::ActionOfHint(hint)) {
    case Catalogue::CatalogHintAction::Rebuild:
        BuildTree();
        break;
    case Catalogue::CatalogHintAction::Relabel:
        m_pModel->Relabel();
        break;
    case Catalogue::CatalogHintAction::None:
        break;
    }
}

void CMainTreeView::ExpandCollapseTree() {
    const QModelIndex root = m_pModel->RootIndex();
    if (!root.isValid())
        return;
    if (!m_bExpandedAll) {
        // expandAll does not fetch rows that the model has yet to load, so they are fetched first.
        m_pModel->FetchAll();
        expandAll();
        m_bExpandedAll = true;
        return;
    }
    collapseAll();
    // collapseAll closes the root too; opening it again leaves the first level in view, as after
    // BuildTree.
    expand(m_pModel->RootIndex());
    m_bExpandedAll = false;
}

void CMainTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (m_bSelecting)
        return;
    // Selecting a node may lead to updates that move the current item and come back here; the flag
    // stops such a nested call from selecting again.
    m_bSelecting = true;
    Catalogue::SelectNode(m_document, m_pModel->NodeOf(current));
    m_bSelecting = false;
}

// The index only tells whether the item has a row to place. CreateComponent takes no argument, so
// the item must already be the document's selection; for a double click, its first press has seen
// to that.
void CMainTreeView::AddCurrent(const QModelIndex& index) {
    const Catalogue::CatalogNode* node = m_pModel->NodeOf(index);
    if (!node || !node->row)
        return;
    // Read before the creation, which may change the selection, and handed to m_placed. The views
    // are updated before that handler runs.
    auto* selectedBefore = m_document.GetSelectedComponent();
    if (m_document.CreateComponent() == CBriselDoc::DONE) {
        m_document.UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        if (m_placed)
            m_placed(selectedBefore, nullptr);
    }
}

void CMainTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const Catalogue::CatalogNode* node = m_pModel->NodeOf(index);
    // Items without a row, such as the root, keep the tree's usual double click, which opens or
    // closes them.
    if (!node || !node->row) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    AddCurrent(index);
}

void CMainTreeView::mousePressEvent(QMouseEvent* event) {
    // Remembered before the base class handles the press. If the press moves the current item,
    // currentChanged has already selected it, so only an unchanged item is selected below. The
    // indexAt test rules out clicks on empty space, which also leave the current item as it was.
    const QModelIndex before = currentIndex();
    QTreeView::mousePressEvent(event);
    // A click on the current item makes it the catalogue's selection again: another view may
    // have changed what the pane shows meanwhile.
    if (event->button() == Qt::LeftButton && before.isValid() && currentIndex() == before &&
        indexAt(event->position().toPoint()) == before)
        Catalogue::SelectNode(m_document, m_pModel->NodeOf(before));
}

void CMainTreeView::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    // The arrows have made the new item the catalogue's selection already (currentChanged).
    const QModelIndex current = currentIndex();
    // Any key reaches the handler after the tree has handled it, not only the arrows, but not
    // while the root or no item is current.
    if (!current.isValid() || current == m_pModel->RootIndex() || !m_keys)
        return;
    m_keys(event->key());
}

// Builds a new menu at each call, so the handler fills it for the state of that moment. Without a
// handler it stays empty.
QMenu* CMainTreeView::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("catalogTreeMenu"));
    if (m_fillMenu)
        m_fillMenu(*menu);
    return menu;
}

void CMainTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // popup returns at once, so the menu has to delete itself on closing; otherwise each right
    // click would leave one more under this view until the view goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Returns the drag's effect, or 0 without starting a drag if the current item has no row.
int CMainTreeView::StartCatalogDrag() {
    const Catalogue::CatalogNode* node = m_pModel->NodeOf(currentIndex());
    if (!node || !node->row)
        return 0;
    // Has to come before the drag, since DoCatalogDrag is not told what to carry.
    m_document.SelectTemplate(node->row);
    const int effect = TSLY::Services::Persistent::CClipboardManager::GetInstance()->DoCatalogDrag();
    // The drag's own outcome: the cache is reset when each drag starts.
    auto* cache = TSLY::Services::Persistent::CDragDropCache::GetInstance();
    // A copy effect alone is not enough: the cache must also hold the dropped component, which the
    // handler receives. Here the handler's first argument is null, whereas AddCurrent fills the
    // first and leaves the second null.
    if (effect == TSLY::Platform::DROP_COPY && cache->GetDropResult() == 2 && cache->GetDroppedComponent() &&
        m_placed)
        m_placed(nullptr, cache->GetDroppedComponent());
    return effect;
}

// Replaces Qt's own drag, so the supported actions play no part.
void CMainTreeView::startDrag(Qt::DropActions /*supportedActions*/) {
    StartCatalogDrag();
}

} // namespace TSLY::Presentation::Views::Windows
