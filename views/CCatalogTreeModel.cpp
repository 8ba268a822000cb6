/*
 * Serves the catalogue to Qt item views as a one-column tree built level by level. Rebuild makes
 * the root and its folders, fetchMore adds a folder's children when a view asks for them, and
 * FetchAll builds all that remains. An index carries the address of its node, which lives inside
 * its parent's children, and m_parents leads from that address back to the parent. Nodes may
 * therefore move only within a reset or a row insertion, and must be registered once they are in
 * their final place.
 */
#include "views/CCatalogTreeModel.h"
#include "views/IconStrip.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace TSLY::Presentation::Views::Windows {

using Catalogue::CatalogNode;
using Catalogue::CatalogNodeKind;

CCatalogTreeModel::CCatalogTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// A null root leaves the model empty: m_bHasRoot then keeps the root row from being reported.
void CCatalogTreeModel::Rebuild(const TSLY::Services::Database::CMenuEntry* root) {
    beginResetModel();
    m_parents.clear();
    // The root and its folders at once: the first view shows them; deeper folders wait.
    m_root = Catalogue::BuildCatalogTree(root, 1);
    m_bHasRoot = root != nullptr;
    // Runs after the tree is stored in m_root, because the map holds addresses, including that of
    // m_root itself.
    Register(m_root);
    endResetModel();
}

void CCatalogTreeModel::Relabel() {
    if (!m_bHasRoot || Catalogue::RefreshLabels(m_root) == 0)
        return;
    // Labels of any depth may have changed: every built row is told.
    std::vector<CatalogNode*> pending{&m_root};
    while (!pending.empty()) {
        CatalogNode* node = pending.back();
        pending.pop_back();
        // Covers empty folders and those not built yet; without it the last row below would be -1.
        if (node->children.empty())
            continue;
        const QModelIndex parent = IndexOf(node);
        emit dataChanged(index(0, 0, parent), index(static_cast<int>(node->children.size()) - 1, 0, parent),
                         {Qt::DisplayRole, Qt::ToolTipRole});
        for (CatalogNode& child : node->children)
            pending.push_back(&child);
    }
}

void CCatalogTreeModel::SetIconStrip(const QPixmap& strip) {
    m_icons = SplitIconStrip(strip);
    if (m_bHasRoot && strip.height() > 0)
        emit dataChanged(RootIndex(), RootIndex());
}

const CatalogNode* CCatalogTreeModel::NodeOf(const QModelIndex& index) const {
    return Node(index);
}

QModelIndex CCatalogTreeModel::RootIndex() const {
    return m_bHasRoot ? createIndex(0, 0, const_cast<CatalogNode*>(&m_root)) : QModelIndex();
}

void CCatalogTreeModel::FetchAll() {
    if (!m_bHasRoot)
        return;
    // A reset instead of row insertions spares a signal per folder, but views lose their expansion
    // and persistent indexes, so any expanding has to follow this call.
    beginResetModel();
    FetchAll(m_root);
    endResetModel();
}

void CCatalogTreeModel::FetchAll(CatalogNode& node) {
    if (!node.childrenBuilt) {
        Catalogue::BuildChildren(node, 1);
        Register(node);
    }
    for (CatalogNode& child : node.children)
        FetchAll(child);
}

CatalogNode* CCatalogTreeModel::Node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<CatalogNode*>(index.internalPointer()) : nullptr;
}

// The row is the node's offset within its parent's contiguous children: the third child gives 2. A
// null node yields the root's index, a node that was never registered an invalid one.
QModelIndex CCatalogTreeModel::IndexOf(const CatalogNode* node) const {
    if (!node || node == &m_root)
        return RootIndex();
    const auto it = m_parents.find(node);
    if (it == m_parents.end())
        return {};
    const int row = static_cast<int>(node - it->second->children.data());
    return createIndex(row, 0, const_cast<CatalogNode*>(node));
}

// Adding to or removing from a children list afterwards can leave keys pointing at old addresses,
// so such a change needs the map updated too.
void CCatalogTreeModel::Register(CatalogNode& node) {
    for (CatalogNode& child : node.children) {
        m_parents[&child] = &node;
        Register(child);
    }
}

QModelIndex CCatalogTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && m_bHasRoot ? RootIndex() : QModelIndex();
    CatalogNode* node = Node(parent);
    if (!node || row >= static_cast<int>(node->children.size()))
        return {};
    return createIndex(row, 0, &node->children[static_cast<size_t>(row)]);
}

QModelIndex CCatalogTreeModel::parent(const QModelIndex& child) const {
    const CatalogNode* node = Node(child);
    if (!node || node == &m_root)
        return {};
    const auto it = m_parents.find(node);
    return it == m_parents.end() ? QModelIndex() : IndexOf(it->second);
}

int CCatalogTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_bHasRoot ? 1 : 0;
    const CatalogNode* node = Node(parent);
    return node ? static_cast<int>(node->children.size()) : 0;
}

int CCatalogTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

// An unbuilt folder can report children while rowCount is still 0. That gives it an expander, and
// opening it leads to canFetchMore and fetchMore.
bool CCatalogTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_bHasRoot;
    const CatalogNode* node = Node(parent);
    return node && (node->hasChildren || !node->children.empty());
}

bool CCatalogTreeModel::canFetchMore(const QModelIndex& parent) const {
    const CatalogNode* node = Node(parent);
    return node && !node->childrenBuilt;
}

void CCatalogTreeModel::fetchMore(const QModelIndex& parent) {
    CatalogNode* node = Node(parent);
    if (!node || node->childrenBuilt)
        return;
    // The children are built in a copy because beginInsertRows needs their number before the model
    // itself changes. Three children announce rows 0 to 2.
    CatalogNode built = *node;
    Catalogue::BuildChildren(built, 1);
    if (built.children.empty()) {
        // Marking the folder as built stops canFetchMore from offering it again; no insertion is
        // announced, as there is no row to name.
        node->childrenBuilt = true;
        return;
    }
    beginInsertRows(parent, 0, static_cast<int>(built.children.size()) - 1);
    node->children = std::move(built.children);
    node->childrenBuilt = true;
    // Must precede endInsertRows: views may then ask for the parent of a new row, and an
    // unregistered node would have none.
    Register(*node);
    endInsertRows();
}

QVariant CCatalogTreeModel::data(const QModelIndex& index, int role) const {
    const CatalogNode* node = Node(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(node->label);
    case Qt::DecorationRole:
        return Icon(*node);
    default:
        return {};
    }
}

Qt::ItemFlags CCatalogTreeModel::flags(const QModelIndex& index) const {
    const CatalogNode* node = Node(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only nodes that carry a row can be dragged; the others can just be selected.
    if (node->row)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QIcon CCatalogTreeModel::Icon(const CatalogNode& node) const {
    // With five icons, 0 to 4 are taken from the strip, while -1 or 5 fall through, as does every
    // number when the strip gave no icons.
    if (node.icon >= 0 && node.icon < static_cast<int>(m_icons.size()))
        return m_icons[static_cast<size_t>(node.icon)];
    // The style's pictures stand in for an entry without its own; most have one, so they are
    // read from the style only when first wanted.
    const bool part = node.kind == CatalogNodeKind::Part;
    QIcon& icon = part ? m_partIcon : m_folderIcon;
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(part ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    return icon;
}

} // namespace TSLY::Presentation::Views::Windows
