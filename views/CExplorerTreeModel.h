#pragma once
// The explorer tree as an item model over the nodes the presentation layer builds. A rebuild
// keeps the rows of nodes whose keys stay and changes only what moved, came or went, so the
// selection and the expanded items stay.
#include "presentation/ExplorerTree.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>
#include <unordered_map>
#include <vector>

namespace TSLY::Presentation::Views::Windows {

class CExplorerTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CExplorerTreeModel(QObject* parent = nullptr);

    // Takes the new tree, level by level against the shown one.
    void Rebuild(Explorer::ExplorerNode root);
    void SetIconStrip(const QPixmap& strip);

    // The shown node of an item (without its children) and the whole node as last built.
    const Explorer::ExplorerNode* NodeOf(const QModelIndex& index) const;
    const Explorer::ExplorerNode* BuiltNodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfKey(const std::string& key) const;
    QModelIndex RootIndex() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    // A shown node: the builder's node without its children, which live here at stable addresses.
    struct Item {
        Explorer::ExplorerNode node;
        Item* parent = nullptr;
        std::vector<std::unique_ptr<Item>> children;
    };
    static std::unique_ptr<Item> MakeItem(Explorer::ExplorerNode&& node, Item* parent);
    Item* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Item* item) const;
    // Brings the shown children of an item to the new ones.
    void Merge(Item& shown, Explorer::ExplorerNode& fresh);
    void IndexKeys(Item& item);

    // A placeholder above the root, so that the root has a parent like every other item.
    Item m_top;
    std::unordered_map<std::string, Item*> m_byKey;
    // The last tree built, whole, for the ones that read what lies below an item.
    Explorer::ExplorerNode m_built;
    std::unordered_map<std::string, const Explorer::ExplorerNode*> m_builtByKey;
    std::vector<QIcon> m_icons;
};

} // namespace TSLY::Presentation::Views::Windows
