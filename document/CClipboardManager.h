#pragma once
// Carries components between the model and the outside world: copy to and paste from the
// clipboard, the deep copy of a component, drags and drops. Every payload is written and read by
// the payload storage through the file manager; the system clipboard and the drags are reached
// through the platform's clipboard, so that the window layer decides how they look.
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CSpace;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Services::Persistent {

class CClipboardManager {
public:
    using IComponent = TSLY::Domain::Component::IComponent;
    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;

    static CClipboardManager* GetInstance();
    // Deletes the component read for a drop that nobody took, then the manager.
    static void DestroyInstance();
    static void Destroy() { DestroyInstance(); }

    // 1 when the copy payload is on the clipboard; 0 when it could not be written or the
    // clipboard did not take it.
    int CopyToClipboard(IComponent* component);
    bool IsClipboardFormatAvailable();
    // Appends the clipboard's payload text.
    void ReadClipboardText(std::string& text);
    // True when the read ran; the component read for the configuration it is pasted into, or none.
    bool PasteComponents(IComponent*& component, CConfiguration& into);
    // Restores the copied connections between the components the last paste made in the
    // configuration; 1 when the read ran.
    int PasteConnections(CConfiguration& into);

    // A new component tree with new run-time ids: the component written as a copy payload and
    // read back in memory for the current configuration; the system clipboard is not touched.
    // None when it cannot be read back or there is no document.
    IComponent* Duplicate(IComponent* component);

    // Drags. The source starts a drag and, when it ends, finishes a move; the views over which
    // the drag passes call the enter, over, leave and drop steps with the drag's payload.
    // 1 when the drag ran; the effect the drop reported goes to effect when given.
    int DoDragDrop(IComponent* component, int* effect);
    // A drag of the catalogue's selected template: a component made for the drag is the source,
    // marked as a catalogue drag for the cart, and deleted again when the drag ends. The effect
    // the drop reported; none without a selected template.
    int DoCatalogDrag();
    // After DoDragDrop: deletes the source of a move that the drop placed (the dropped copy
    // when the source cannot be deleted), each through the configuration it stands in. True when
    // the source was replaced.
    bool FinishMove(int effect);
    // A drag came over a view of this program, or left it: a component read for another drag
    // is discarded and the drag-over answer forgotten.
    void DragEnter();
    void DragLeave();
    // The drag-over answer for a target: the copy effect (1) when the component may be dropped
    // there, else none (0). The rules run once per component and target. into: the configuration
    // the drop lands in, as the view under the drag decides it; a drag does not make it current.
    int DragOver(const std::string* payload, TSLY::Domain::Component::CVisualObject* target,
                 TSLY::Domain::Component::CSpace* dropSpace, bool treeView, CConfiguration& into);
    // Places the dragged component in the configuration (as for DragOver); true when it was placed.
    bool Drop(const std::string* payload, TSLY::Domain::Component::CVisualObject* target,
              TSLY::Domain::Component::CSpace* dropSpace, CConfiguration& into);

    // Whether the payload (none: the clipboard's) is a component payload at all.
    bool IsDataAvailable(const std::string* payload);
    // 1 when the component was set: the component read earlier in this drag for the same
    // configuration, or the payload read now (none: the clipboard's) for the configuration the
    // drop lands in. With release the caller takes the component.
    int GetDropData(IComponent*& component, const std::string* payload, bool keepIdentity, bool release,
                    CConfiguration& into);

private:
    CClipboardManager() = default;
    ~CClipboardManager();
    void DiscardCached();
    // Tells "Drop failed" once per drag.
    void ReportDropFailure();

    static CClipboardManager* m_pInstance;
    IComponent* m_pCachedObject = nullptr;
    // The configuration the cached component was read for.
    CConfiguration* m_pCachedInto = nullptr;
    bool m_bDropFailureShown = false;
};

} // namespace TSLY::Services::Persistent
