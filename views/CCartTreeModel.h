#pragma once
// The cart tree's item model: the nodes the presentation layer builds, updated by key, with the
// entry each item acts through.
#include "presentation/CartTree.h"
#include "views/KeyedTreeModel.h"

#include <QIcon>

#include <vector>

namespace TSLY::Presentation::Views::Windows {

class CTreeEntry;

class CCartTreeModel : public CKeyedTreeModel<Cart::CartTreeNode> {
    Q_OBJECT
public:
    explicit CCartTreeModel(std::vector<QIcon> icons, QObject* parent = nullptr);

    void Rebuild(Cart::CartTreeNode root) { Take(std::move(root)); }
    // The entry of an item; none for the root, "Options" and the cable categories.
    CTreeEntry* EntryOf(const QModelIndex& index) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool Changed(const Cart::CartTreeNode& shown, const Cart::CartTreeNode& fresh) const override;

private:
};

} // namespace TSLY::Presentation::Views::Windows
