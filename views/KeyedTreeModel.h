#pragma once
// An item model over a tree of plain nodes, each with a key unique in the tree (a `key` string and
// its `children`). Taking a new tree keeps the rows of nodes whose keys stay and changes only what
// moved, came or went, so a view's selection and expanded items survive the update. Each node
// shows its `label` and the picture numbered `icon`.
#include <QAbstractItemModel>
#include <QIcon>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TSLY::Presentation::Views::Windows {

template <typename Node> class CKeyedTreeModel : public QAbstractItemModel {
public:
    explicit CKeyedTreeModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    // The shown node of an item, without its children.
    const Node* NodeOf(const QModelIndex& index) const {
        const Item* item = ItemOf(index);
        return item ? &item->node : nullptr;
    }
    QModelIndex IndexOfKey(const std::string& key) const {
        const auto found = m_byKey.find(key);
        return found == m_byKey.end() ? QModelIndex() : IndexOf(found->second);
    }
    QModelIndex RootIndex() const {
        return m_top.children.empty() ? QModelIndex() : IndexOf(m_top.children.front().get());
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        const Item* owner = parent.isValid() ? ItemOf(parent) : &m_top;
        if (!owner || column != 0 || row < 0 || row >= static_cast<int>(owner->children.size()))
            return {};
        return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override {
        const Item* item = ItemOf(child);
        return item ? IndexOf(item->parent) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        const Item* owner = parent.isValid() ? ItemOf(parent) : &m_top;
        return owner ? static_cast<int>(owner->children.size()) : 0;
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        const Node* node = NodeOf(index);
        if (!node)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(node->label);
        if (role == Qt::DecorationRole && node->icon >= 0 && node->icon < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<std::size_t>(node->icon)];
        return {};
    }

protected:
    std::vector<QIcon> m_icons;

    // Takes the new tree, level by level against the shown one.
    void Take(Node root) {
        if (m_top.children.empty()) {
            beginInsertRows({}, 0, 0);
            m_top.children.push_back(MakeItem(std::move(root), &m_top));
            endInsertRows();
        } else {
            std::vector<Node> top;
            top.push_back(std::move(root));
            Merge(m_top, top);
        }
        m_byKey.clear();
        IndexKeys(m_top);
    }
    // Whether a kept node is shown differently from its fresh one: its row is repainted.
    virtual bool Changed(const Node& shown, const Node& fresh) const = 0;

private:
    // A shown node: the given node without its children, which live here at stable addresses.
    struct Item {
        Node node;
        Item* parent = nullptr;
        std::vector<std::unique_ptr<Item>> children;
    };

    static std::unique_ptr<Item> MakeItem(Node&& node, Item* parent) {
        auto item = std::make_unique<Item>();
        item->parent = parent;
        std::vector<Node> children = std::move(node.children);
        item->node = std::move(node);
        item->node.children.clear();
        item->children.reserve(children.size());
        for (auto& child : children)
            item->children.push_back(MakeItem(std::move(child), item.get()));
        return item;
    }
    Item* ItemOf(const QModelIndex& index) const {
        return index.isValid() && index.model() == this ? static_cast<Item*>(index.internalPointer())
                                                        : nullptr;
    }
    QModelIndex IndexOf(const Item* item) const {
        if (!item || item == &m_top || !item->parent)
            return {};
        const auto& siblings = item->parent->children;
        const auto at =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == item; });
        if (at == siblings.end())
            return {};
        return createIndex(static_cast<int>(at - siblings.begin()), 0, const_cast<Item*>(item));
    }
    void IndexKeys(Item& item) {
        for (auto& child : item.children) {
            m_byKey[child->node.key] = child.get();
            IndexKeys(*child);
        }
    }
    // Brings the shown children of an item to the fresh ones.
    void Merge(Item& shown, std::vector<Node>& fresh) {
        const QModelIndex parent = IndexOf(&shown);
        std::unordered_set<std::string> keys;
        for (const auto& child : fresh)
            keys.insert(child.key);
        // Gone: bottom-up, so the rows above keep their numbers.
        for (int row = static_cast<int>(shown.children.size()) - 1; row >= 0; --row) {
            if (keys.count(shown.children[static_cast<std::size_t>(row)]->node.key))
                continue;
            beginRemoveRows(parent, row, row);
            shown.children.erase(shown.children.begin() + row);
            endRemoveRows();
        }
        for (std::size_t row = 0; row < fresh.size(); ++row) {
            Node& node = fresh[row];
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
            const bool changed = Changed(item.node, node);
            std::vector<Node> children = std::move(node.children);
            item.node = std::move(node);
            item.node.children.clear();
            if (changed) {
                const QModelIndex index = IndexOf(&item);
                emit dataChanged(index, index);
            }
            Merge(item, children);
        }
        // A key shown twice but given once leaves its second row behind.
        const int given = static_cast<int>(fresh.size());
        if (static_cast<int>(shown.children.size()) > given) {
            beginRemoveRows(parent, given, static_cast<int>(shown.children.size()) - 1);
            shown.children.erase(shown.children.begin() + given, shown.children.end());
            endRemoveRows();
        }
    }

    // A placeholder above the root, so that the root has a parent like every other item.
    Item m_top;
    std::unordered_map<std::string, Item*> m_byKey;
};

} // namespace TSLY::Presentation::Views::Windows
