#pragma once
// The hint word the document broadcasts to its views after a change: bit flags, each view acting
// only on the bits it cares for. Declared this low because the domain's own commands (rack
// preferences, the access level) say what their change tells the views.
namespace TSLY::Document {

enum UpdateHint : long {
    HINT_COMPONENTS = 0x1,           // added, deleted, moved or pasted
    HINT_SELECTED = 0x2,             // the object is the selected component
    HINT_CATALOG_SELECTION = 0x4,    // catalogue selection or country
    HINT_STATUS = 0x10,              // selected status or language
    HINT_SOLUTION = 0x20,            // solution, workspaces or built configuration
    HINT_CATALOG_RELOADED = 0x40,    //
    HINT_CATALOG_TEXTS = 0x80,       // catalogue descriptions or custom prices
    HINT_SHOWN_LINKS = 0x100,        // a connection kind shown or hidden, a list's focus in or out
    HINT_CONNECTIONS = 0x200,        // a connection made or released
    HINT_EXPLORER_FOCUS = 0x2000,    // the explorer tree took the focus, or another connection tab
    HINT_KEY_SELECTION = 0x4000,     // a key moved an explorer's selection; the object is the component
    HINT_ROW_PICKED = 0x10000,       // a row of a connection list picked
    HINT_RACK_PREFERENCES = 0x20000, //
    HINT_CURRENT_CONFIGURATION = 0x40000,
    HINT_GROUP_CREATED = 0x100000, // or renamed
    HINT_GROUP_DELETED = 0x200000,
    HINT_PRICE_FORMAT = 0x400000, // or access level
    HINT_ADJUSTMENT = 0x800000,
    // The selection went to a kit or a box, with the connections drawn from it.
    HINT_GO_TO = HINT_SELECTED | HINT_CONNECTIONS,
    HINT_EVERYTHING = -1,
};

} // namespace TSLY::Document
