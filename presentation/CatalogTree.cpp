/*
 * Builds the catalogue's folders and parts as nodes that point back to the database entries and
 * rows, so a tree must not be used after the menu it came from is gone. MakeNode fills a single
 * node, BuildChildren adds children to a chosen depth and can be called again when a folder opens,
 * and BuildCatalogTree combines the two. A hint then leads either to a new tree or to
 * RefreshLabels on the existing one.
 */
#include "presentation/CatalogTree.h"

#include "database/CComponentEntry.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "document/CBriselDoc.h"
#include "document/IDocumentObserver.h"

namespace TSLY::Presentation::Catalogue {

using TSLY::Services::Database::CBaseEntry;
using TSLY::Services::Database::CComponentEntry;
using TSLY::Services::Database::CMenuEntry;

std::string PartLabel(const CComponentEntry& entry) {
    if (const auto* row = entry.GetTemplate())
        return "[" + row->GetPartNumber(entry.GetPnType()) + "] " + row->GetName();
    return "[" + entry.GetPartNumberText() + "] " + entry.GetDescriptionText();
}

CatalogNode MakeNode(const CBaseEntry& entry) {
    CatalogNode node;
    node.entry = &entry;
    node.icon = entry.GetIconIndex();
    if (const auto* part = dynamic_cast<const CComponentEntry*>(&entry)) {
        node.kind = CatalogNodeKind::Part;
        node.row = part->GetTemplate();
        node.partNumberKind = part->GetPnType();
        node.label = PartLabel(*part);
        node.key = "P:" + (node.row ? node.row->GetGlobalId() : part->GetPartNumberText());
        node.childrenBuilt = true;
        return node;
    }
    node.label = entry.GetName();
    const std::string description = entry.GetDescription();
    node.key = "F:" + (description.empty() ? node.label : description);
    if (const auto* folder = dynamic_cast<const CMenuEntry*>(&entry)) {
        node.family = folder->GetTid();
        node.hasChildren = folder->HasChildren();
    }
    // A node without children counts as built at once; a folder with children stays unbuilt until
    // BuildChildren fills it.
    node.childrenBuilt = !node.hasChildren;
    return node;
}

void BuildChildren(CatalogNode& node, int depth) {
    // Stopping at depth 0 leaves childrenBuilt false, so a later call can still fill the folder.
    if (depth == 0 || node.childrenBuilt)
        return;
    const auto* folder = dynamic_cast<const CMenuEntry*>(node.entry);
    if (!folder)
        return;
    node.children.clear();
    node.children.reserve(folder->GetChildList().size());
    for (const auto& child : folder->GetChildList()) {
        node.children.push_back(MakeNode(*child));
        // A depth of 2 fills children and grandchildren. A negative depth is passed on unchanged
        // and so never reaches 0.
        BuildChildren(node.children.back(), depth < 0 ? depth : depth - 1);
    }
    node.childrenBuilt = true;
}

CatalogNode BuildCatalogTree(const CMenuEntry* root, int depth) {
    if (!root)
        return {};
    CatalogNode node = MakeNode(*root);
    node.kind = CatalogNodeKind::Root;
    // Without a family, selecting the root clears the template in SelectNode.
    node.family = nullptr;
    BuildChildren(node, depth);
    return node;
}

int RefreshLabels(CatalogNode& node) {
    int changed = 0;
    if (node.kind == CatalogNodeKind::Part && node.row) {
        // The cast holds because MakeNode sets the Part kind only for entries that are a
        // CComponentEntry.
        std::string label = PartLabel(*static_cast<const CComponentEntry*>(node.entry));
        if (label != node.label) {
            node.label = std::move(label);
            ++changed;
        }
    }
    for (CatalogNode& child : node.children)
        changed += RefreshLabels(child);
    return changed;
}

// Reloading wins when both bits are set, since a rebuild computes the labels anyway.
CatalogHintAction ActionOfHint(long hint) {
    if (hint & TSLY::Document::HINT_CATALOG_RELOADED)
        return CatalogHintAction::Rebuild;
    if (hint & TSLY::Document::HINT_CATALOG_TEXTS)
        return CatalogHintAction::Relabel;
    return CatalogHintAction::None;
}

void SelectNode(CBriselDoc& document, const CatalogNode* node) {
    if (node && node->row)
        document.SelectTemplate(node->row);
    else if (node && node->family)
        document.SelectFamily(node->family);
    else
        document.SelectTemplate(nullptr);
}

} // namespace TSLY::Presentation::Catalogue
