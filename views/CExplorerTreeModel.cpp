/*
 * Keeps the explorer tree twice: as shown, inside the keyed base model, and as a whole copy in
 * m_built, indexed by key. Rebuild refreshes both, and BuiltNodeOf goes from a shown item to its
 * whole node through the key they share.
 */
#include "views/CExplorerTreeModel.h"
#include "views/IconStrip.h"

namespace TSLY::Presentation::Views::Windows {

using Explorer::ExplorerNode;

CExplorerTreeModel::CExplorerTreeModel(QObject* parent) : CKeyedTreeModel(parent) {}

namespace {
// Visits a node before its children; if a key occurs twice, the node visited last keeps it.
void IndexBuilt(const ExplorerNode& node, std::unordered_map<std::string, const ExplorerNode*>& keys) {
    keys[node.key] = &node;
    for (const auto& child : node.children)
        IndexBuilt(child, keys);
}
} // namespace

void CExplorerTreeModel::Rebuild(ExplorerNode root) {
    // Copied before Take moves root away. The index holds addresses inside m_built, so it is
    // refilled after the assignment, and pointers from BuiltNodeOf last only until the next
    // Rebuild.
    m_built = root;
    m_builtByKey.clear();
    IndexBuilt(m_built, m_builtByKey);
    Take(std::move(root));
}

// Compares the node's own fields; a difference among its children does not count here.
bool CExplorerTreeModel::Changed(const ExplorerNode& shown, const ExplorerNode& fresh) const {
    return shown.label != fresh.label || shown.icon != fresh.icon || shown.component != fresh.component ||
           shown.record != fresh.record || shown.area != fresh.area;
}

void CExplorerTreeModel::SetIconStrip(const QPixmap& strip) {
    m_icons = SplitIconStrip(strip);
}

const ExplorerNode* CExplorerTreeModel::BuiltNodeOf(const QModelIndex& index) const {
    const ExplorerNode* node = NodeOf(index);
    if (!node)
        return nullptr;
    const auto found = m_builtByKey.find(node->key);
    return found == m_builtByKey.end() ? nullptr : found->second;
}

Qt::ItemFlags CExplorerTreeModel::flags(const QModelIndex& index) const {
    const ExplorerNode* node = NodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->component)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return flags;
}

} // namespace TSLY::Presentation::Views::Windows
