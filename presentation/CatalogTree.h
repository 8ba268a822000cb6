#pragma once
// The catalogue tree of the "Components" bar as plain data: the folders and parts of the loaded
// catalogue menu with their labels and icon indices. The window only shows these nodes; the
// children of a folder may be built when the folder is first opened.
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Services::Database {
class CBaseEntry;
class CComponentEntry;
class CMenuEntry;
class CTBase;
} // namespace TSLY::Services::Database

namespace TSLY::Presentation::Catalogue {

enum class CatalogNodeKind { Root, Folder, Part };

struct CatalogNode {
    CatalogNodeKind kind = CatalogNodeKind::Folder;
    // Stable across rebuilds and unique among siblings: "F:" and the folder's key text (its
    // label when it has none), "P:" and the part's id (its part-number text when it names no row).
    std::string key;
    std::string label;
    // Index in the catalogue's icon strip.
    int icon = 0;
    const TSLY::Services::Database::CBaseEntry* entry = nullptr;
    // A part's template; null for folders and for parts that name no row.
    TSLY::Services::Database::CTBase* row = nullptr;
    // The part-number kind of a part (CTBase::GetPartNumber).
    int partNumberKind = 0;
    // A folder's family id; null when it has none.
    const std::string* family = nullptr;
    bool hasChildren = false;
    // Whether children holds every child of the entry.
    bool childrenBuilt = false;
    std::vector<CatalogNode> children;
};

// "[" part number "] " name: from the row when the part names one, else the entry's own texts.
std::string PartLabel(const TSLY::Services::Database::CComponentEntry& entry);
// One node without its children.
CatalogNode MakeNode(const TSLY::Services::Database::CBaseEntry& entry);
// Fills the children of a node down to depth levels (-1: all, 0: none).
void BuildChildren(CatalogNode& node, int depth = -1);
// The tree under the menu's root (a root node labelled with its name); none without a menu.
CatalogNode BuildCatalogTree(const TSLY::Services::Database::CMenuEntry* root, int depth = -1);
// Labels of parts with a row computed again (descriptions or custom prices changed); the number
// of labels that changed.
int RefreshLabels(CatalogNode& node);

// What a catalogue hint asks of the tree.
enum class CatalogHintAction { None, Rebuild, Relabel };
CatalogHintAction ActionOfHint(long hint);

// Makes the node the catalogue's selection through the document: a part's row as the selected
// template, a folder's family as the selected family, anything else clears the template.
void SelectNode(CBriselDoc& document, const CatalogNode* node);

} // namespace TSLY::Presentation::Catalogue
