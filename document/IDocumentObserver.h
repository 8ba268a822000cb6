#pragma once
// What the document tells the views after a change: a hint word of bit flags and, for a
// selection, the object. Views subscribe and act only on the bits they care for.
namespace TSLY::Document {

enum UpdateHint : long {
    HINT_COMPONENTS = 0x1,           // added, deleted, moved or pasted
    HINT_SELECTED = 0x2,             // the object is the selected component
    HINT_CATALOG_SELECTION = 0x4,    // catalogue selection or country
    HINT_STATUS = 0x10,              // selected status or language
    HINT_SOLUTION = 0x20,            // solution, workspaces or built configuration
    HINT_CATALOG_RELOADED = 0x40,    //
    HINT_CATALOG_TEXTS = 0x80,       // catalogue descriptions or custom prices
    HINT_RACK_PREFERENCES = 0x20000, //
    HINT_CURRENT_CONFIGURATION = 0x40000,
    HINT_GROUP_CREATED = 0x100000, // or renamed
    HINT_GROUP_DELETED = 0x200000,
    HINT_PRICE_FORMAT = 0x400000, // or access level
    HINT_ADJUSTMENT = 0x800000,
    HINT_EVERYTHING = -1,
};

class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void OnUpdate(long hint, void* object) = 0;
};

// What the document asks of the main window. Without one, the document keeps the mode itself
// and a new workspace is simply a new configuration.
class IDocumentFrame {
public:
    virtual ~IDocumentFrame() = default;
    // 0 none, 1 Configuration Mode, 2 Solution Mode.
    virtual int GetMode() const = 0;
    virtual void ChangeAppMode(int mode) = 0;
    virtual void DeleteWorkspaces() = 0;
    // The index of the configuration made for a new workspace window; -1 at the window limit.
    virtual int CreateNewWorkspace() = 0;
};

} // namespace TSLY::Document
