#include "views/CExplorerTreeModel.h"
#include "views/IconStrip.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Presentation::Views::Windows {

using Explorer::ExplorerNode;

CExplorerTreeModel::CExplorerTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

std::unique_ptr<CExplorerTreeModel::Item> CExplorerTreeModel::MakeItem(ExplorerNode&& node, Item* parent) {
    auto item = std::make_unique<Item>();
    item->parent = parent;
    std::vector<ExplorerNode> children = std::move(node.children);
    item->node = std::move(node);
    item->node.children.clear();
    item->children.reserve(children.size());
    for (auto& child : children)
        item->children.push_back(MakeItem(std::move(child), item.get()));
    return item;
}

namespace {
void IndexBuilt(const ExplorerNode& node, std::unordered_map<std::string, const ExplorerNode*>& keys) {
    keys[node.key] = &node;
    for (const auto& child : node.children)
        IndexBuilt(child, keys);
}
} // namespace

void CExplorerTreeModel::Rebuild(ExplorerNode root) {
    m_built = root;
    m_builtByKey.clear();
    IndexBuilt(m_built, m_builtByKey);
    if (m_top.children.empty()) {
        beginInsertRows({}, 0, 0);
        m_top.children.push_back(MakeItem(std::move(root), &m_top));
        endInsertRows();
    } else {
        ExplorerNode top;
        top.children.push_back(std::move(root));
        Merge(m_top, top);
    }
    m_byKey.clear();
    IndexKeys(m_top);
}

void CExplorerTreeModel::IndexKeys(Item& item) {
    for (auto& child : item.children) {
        m_byKey[child->node.key] = child.get();
        IndexKeys(*child);
    }
}

void CExplorerTreeModel::Merge(Item& shown, ExplorerNode& fresh) {
    const QModelIndex parent = &shown == &m_top ? QModelIndex() : IndexOf(&shown);
    std::unordered_set<std::string> keys;
    for (const auto& child : fresh.children)
        keys.insert(child.key);
    // Gone: bottom-up, so the rows above keep their numbers.
    for (int row = static_cast<int>(shown.children.size()) - 1; row >= 0; --row) {
        if (keys.count(shown.children[static_cast<std::size_t>(row)]->node.key))
            continue;
        beginRemoveRows(parent, row, row);
        shown.children.erase(shown.children.begin() + row);
        endRemoveRows();
    }
    for (std::size_t row = 0; row < fresh.children.size(); ++row) {
        ExplorerNode& node = fresh.children[row];
        auto& list = shown.children;
        const auto at = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(row), list.end(),
                                     [&](const auto& item) { return item->node.key == node.key; });
        const int r = static_cast<int>(row);
        if (at == list.end()) {
            beginInsertRows(parent, r, r);
            list.insert(list.begin() + r, MakeItem(std::move(node), &shown));
            endInsertRows();
            continue;
        }
        const int from = static_cast<int>(at - list.begin());
        if (from != r) {
            beginMoveRows(parent, from, from, parent, r);
            auto item = std::move(list[static_cast<std::size_t>(from)]);
            list.erase(list.begin() + from);
            list.insert(list.begin() + r, std::move(item));
            endMoveRows();
        }
        Item& item = *list[row];
        const bool changed = item.node.label != node.label || item.node.icon != node.icon ||
                             item.node.component != node.component || item.node.record != node.record ||
                             item.node.area != node.area;
        std::vector<ExplorerNode> children = std::move(node.children);
        ExplorerNode freshChildren;
        freshChildren.children = std::move(children);
        item.node = std::move(node);
        item.node.children.clear();
        if (changed) {
            const QModelIndex index = IndexOf(&item);
            emit dataChanged(index, index);
        }
        Merge(item, freshChildren);
    }
}

void CExplorerTreeModel::SetIconStrip(const QPixmap& strip) {
    m_icons = SplitIconStrip(strip);
}

CExplorerTreeModel::Item* CExplorerTreeModel::ItemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Item*>(index.internalPointer()) : nullptr;
}

const ExplorerNode* CExplorerTreeModel::NodeOf(const QModelIndex& index) const {
    const Item* item = ItemOf(index);
    return item ? &item->node : nullptr;
}

const ExplorerNode* CExplorerTreeModel::BuiltNodeOf(const QModelIndex& index) const {
    const ExplorerNode* node = NodeOf(index);
    if (!node)
        return nullptr;
    const auto found = m_builtByKey.find(node->key);
    return found == m_builtByKey.end() ? nullptr : found->second;
}

QModelIndex CExplorerTreeModel::IndexOf(const Item* item) const {
    if (!item || item == &m_top || !item->parent)
        return {};
    const auto& siblings = item->parent->children;
    const auto at =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == item; });
    if (at == siblings.end())
        return {};
    return createIndex(static_cast<int>(at - siblings.begin()), 0, const_cast<Item*>(item));
}

QModelIndex CExplorerTreeModel::IndexOfKey(const std::string& key) const {
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? QModelIndex() : IndexOf(found->second);
}

QModelIndex CExplorerTreeModel::RootIndex() const {
    return m_top.children.empty() ? QModelIndex() : IndexOf(m_top.children.front().get());
}

QModelIndex CExplorerTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Item* owner = parent.isValid() ? ItemOf(parent) : &m_top;
    if (!owner || column != 0 || row < 0 || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
}

QModelIndex CExplorerTreeModel::parent(const QModelIndex& child) const {
    const Item* item = ItemOf(child);
    return item ? IndexOf(item->parent) : QModelIndex();
}

int CExplorerTreeModel::rowCount(const QModelIndex& parent) const {
    const Item* owner = parent.isValid() ? ItemOf(parent) : &m_top;
    return owner ? static_cast<int>(owner->children.size()) : 0;
}

int CExplorerTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CExplorerTreeModel::data(const QModelIndex& index, int role) const {
    const ExplorerNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(node->label);
    case Qt::DecorationRole:
        if (node->icon >= 0 && node->icon < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<std::size_t>(node->icon)];
        return {};
    default:
        return {};
    }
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
