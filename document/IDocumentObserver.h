#pragma once
// What the document tells the views after a change: a hint word of bit flags and, for a
// selection, the object. Views subscribe and act only on the bits they care for.
#include "domain/UpdateHint.h"

namespace TSLY::Document {

class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void OnUpdate(long hint, void* object) = 0;
    // The document's title (its file) changed: after a save under a new name, an open, a new file.
    virtual void OnTitleChanged() {}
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
    // The index of the configuration made for a new workspace window; -1 at the window limit,
    // which the caller tells the user (a file may hold many suites past it: told once).
    virtual int CreateNewWorkspace() = 0;
};

} // namespace TSLY::Document
