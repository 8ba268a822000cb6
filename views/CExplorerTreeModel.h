#pragma once
// The explorer tree as an item model over the nodes the presentation layer builds, updated by key.
#include "presentation/ExplorerTree.h"
#include "views/KeyedTreeModel.h"

#include <QIcon>

#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Presentation::Views::Windows {

class CExplorerTreeModel : public CKeyedTreeModel<Explorer::ExplorerNode> {
    Q_OBJECT
public:
    explicit CExplorerTreeModel(QObject* parent = nullptr);

    // Takes the new tree, level by level against the shown one.
    void Rebuild(Explorer::ExplorerNode root);
    void SetIconStrip(const QPixmap& strip);

    // The whole node of an item as last built (NodeOf gives the shown one, without its children).
    const Explorer::ExplorerNode* BuiltNodeOf(const QModelIndex& index) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

protected:
    bool Changed(const Explorer::ExplorerNode& shown, const Explorer::ExplorerNode& fresh) const override;

private:
    // The last tree built, whole, for the ones that read what lies below an item.
    Explorer::ExplorerNode m_built;
    std::unordered_map<std::string, const Explorer::ExplorerNode*> m_builtByKey;
};

} // namespace TSLY::Presentation::Views::Windows
