#pragma once
// The catalogue tree as an item model: one top-level item, the menu's root, over the nodes the
// presentation layer builds; a folder's children are built when the view first asks for them.
#include "presentation/CatalogTree.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <unordered_map>
#include <vector>

namespace TSLY::Services::Database {
class CMenuEntry;
}

namespace TSLY::Presentation::Views::Windows {

class CCatalogTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CCatalogTreeModel(QObject* parent = nullptr);

    // The whole tree again (a reloaded catalogue); none without a menu.
    void Rebuild(const TSLY::Services::Database::CMenuEntry* root);
    // The labels of the parts again; the rows stay.
    void Relabel();
    // The icon strip: square pictures side by side, one per icon index.
    void SetIconStrip(const QPixmap& strip);

    const Catalogue::CatalogNode* NodeOf(const QModelIndex& index) const;
    QModelIndex RootIndex() const;
    // Builds every folder's children (expand all).
    void FetchAll();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Catalogue::CatalogNode* Node(const QModelIndex& index) const;
    QModelIndex IndexOf(const Catalogue::CatalogNode* node) const;
    void Register(Catalogue::CatalogNode& node);
    void FetchAll(Catalogue::CatalogNode& node);
    QIcon Icon(const Catalogue::CatalogNode& node) const;

    Catalogue::CatalogNode m_root;
    bool m_bHasRoot = false;
    std::unordered_map<const Catalogue::CatalogNode*, Catalogue::CatalogNode*> m_parents;
    std::vector<QIcon> m_icons;
    mutable QIcon m_folderIcon; // read on first use
    mutable QIcon m_partIcon;
};

} // namespace TSLY::Presentation::Views::Windows
