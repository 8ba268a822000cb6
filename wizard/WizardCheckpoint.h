#pragma once
// What the document held when a wizard opened, so that its Cancel leaves everything as it was,
// whatever the user did inside: a component that was there before and that the wizard deletes
// or removes is only set aside until the wizard ends; a cancel deletes what came since, puts
// back what was set aside or moved, and restores the modes of the configured server and its
// parts, the cart with its group numbering, and the document's modified flags. Checkpoints nest:
// the innermost open one is current, and one that ends without a cancel hands what it set aside
// to the one around it, which may still be cancelled.
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class CBriselDoc;

namespace TSLY::Wizard {

using TSLY::Domain::Component::IComponent;

class WizardCheckpoint : private TSLY::Domain::Component::IDeletionListener {
public:
    // The server, when there is one, is the component whose modes (and its parts') are kept.
    WizardCheckpoint(CBriselDoc* document, IComponent* server);
    // Ends the checkpoint: as Commit unless it was restored.
    ~WizardCheckpoint() override;
    WizardCheckpoint(const WizardCheckpoint&) = delete;
    WizardCheckpoint& operator=(const WizardCheckpoint&) = delete;

    // The innermost open checkpoint, or none.
    static WizardCheckpoint* Current();

    // Sets a component that was there when the current checkpoint was taken aside instead of
    // deleting it: out of the model and the cart, kept until the wizard ends. False when there
    // is no checkpoint or the component came since; built-in parts go only with their host.
    static bool Keep(CBriselDoc* document, IComponent* component);
    // Deletes a component for the wizard: kept as above, or else deleted from the document. The
    // document's result (7 done).
    static int Delete(CBriselDoc* document, IComponent* component);
    // Removes a component to the unconfigured area for the wizard (the document's remove); where
    // it was is remembered when it was there before.
    static int Remove(CBriselDoc* document, IComponent* component);

    // Cancel: the document as it was when the checkpoint was taken.
    void Restore();
    // The wizard ends without a cancel: what was set aside is deleted, or handed to the
    // checkpoint around this one.
    void Commit();

private:
    struct SetAside {
        IComponent* component = nullptr;
        IComponent::Placement place;
        // Deleted by the wizard (kept out of the model) or removed (it stays where it went).
        bool deleted = false;
    };
    struct ModeValue {
        std::string name;
        std::string kind;
        std::string value;
    };

    void ComponentDeleted(const IComponent* component) override;
    bool WasThere(const IComponent* component) const { return m_before.contains(component); }
    // The components that came since and are part of the model, the outermost first.
    std::vector<IComponent*> Newcomers() const;
    void DeleteNewcomers();
    void End();

    CBriselDoc* m_pDocument = nullptr;
    WizardCheckpoint* m_pOuter = nullptr;
    bool m_bEnded = false;
    std::unordered_set<const IComponent*> m_before;
    // The newcomers a cancel is deleting that are still alive.
    std::unordered_set<const IComponent*> m_pending;
    std::vector<SetAside> m_setAside;
    std::map<IComponent*, std::vector<ModeValue>> m_modes;
    TSLY::Domain::Shopping::CShoppingArea::Snapshot m_cart;
    bool m_bHasCart = false;
    bool m_bModified = false;
    bool m_bStatusDocto = false;
};

} // namespace TSLY::Wizard
