/*
 * Specialises the keyed tree model for cart nodes: it supplies the icons, the entry behind an
 * item, the item flags and the test for a visible difference.
 */
#include "views/CCartTreeModel.h"

#include "views/CartViewSupport.h"

#include <utility>

namespace TSLY::Presentation::Views::Windows {

using Cart::CartTreeNode;

CCartTreeModel::CCartTreeModel(std::vector<QIcon> icons, QObject* parent) : CKeyedTreeModel(parent) {
    m_icons = std::move(icons);
}

CTreeEntry* CCartTreeModel::EntryOf(const QModelIndex& index) const {
    const CartTreeNode* node = NodeOf(index);
    return node ? node->entry.get() : nullptr;
}

// Only label and icon are compared, so a node whose entry alone differs counts as unchanged.
bool CCartTreeModel::Changed(const CartTreeNode& shown, const CartTreeNode& fresh) const {
    return shown.label != fresh.label || shown.icon != fresh.icon;
}

Qt::ItemFlags CCartTreeModel::flags(const QModelIndex& index) const {
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

} // namespace TSLY::Presentation::Views::Windows
