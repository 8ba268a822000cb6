#include "views/CCartTreeModel.h"

#include "views/CartViewSupport.h"

#include <utility>

namespace TSLY::Presentation::Views::Windows {

using Cart::CartTreeNode;

CCartTreeModel::CCartTreeModel(std::vector<QIcon> icons, QObject* parent)
    : CKeyedTreeModel(parent), m_icons(std::move(icons)) {}

CTreeEntry* CCartTreeModel::EntryOf(const QModelIndex& index) const {
    const CartTreeNode* node = NodeOf(index);
    return node ? node->entry.get() : nullptr;
}

bool CCartTreeModel::Changed(const CartTreeNode& shown, const CartTreeNode& fresh) const {
    return shown.label != fresh.label || shown.icon != fresh.icon;
}

QVariant CCartTreeModel::data(const QModelIndex& index, int role) const {
    const CartTreeNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(node->label);
    case Qt::DecorationRole:
        return IconAt(m_icons, node->icon);
    default:
        return {};
    }
}

Qt::ItemFlags CCartTreeModel::flags(const QModelIndex& index) const {
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

} // namespace TSLY::Presentation::Views::Windows
