/*
 * Records the model's state on construction and later either rolls it back or lets the changes
 * stand. Keep, Delete and Remove append to the current checkpoint's set-aside list, which Restore
 * or Commit works off once. Checkpoints form a stack through g_pCurrent and m_pOuter, so they must
 * be destroyed innermost first. The stored component pointers are not owned; deletion notices from
 * the pool prune them, so the checkpoint stays registered as a listener until its destructor.
 */
#include "wizard/WizardCheckpoint.h"

#include "document/CBriselDoc.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IMode.h"
#include "foundation/CBriselLog.h"

#include <algorithm>

namespace TSLY::Wizard {

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::ComponentList;

namespace {

// Top of the checkpoint stack. An ended checkpoint stays on it until destroyed, so code that
// records into it also tests m_bEnded.
WizardCheckpoint* g_pCurrent = nullptr;

bool IsAlive(const IComponent* component) {
    ComponentList live;
    CComponentPool::GetInstance()->GetComponentsById(component->GetRunTimeID(), live);
    return std::find(live.begin(), live.end(), component) != live.end();
}

// The component with the components it holds.
ComponentList Subtree(IComponent* component) {
    ComponentList list{component};
    component->CollectDescendants(list, TSLY::Domain::Component::ALL_EXT, TSLY::Domain::Component::ALL_INT);
    return list;
}

} // namespace

WizardCheckpoint::WizardCheckpoint(CBriselDoc* document, IComponent* server)
    : m_pDocument(document), m_pOuter(g_pCurrent) {
    g_pCurrent = this;
    CComponentPool* pool = CComponentPool::GetInstance();
    pool->AddDeletionListener(this);
    ComponentList all;
    pool->GetAllComponents(all);
    for (IComponent* component : all) {
        // Copies may share an id: every component of each id was there.
        ComponentList same;
        pool->GetComponentsById(component->GetRunTimeID(), same);
        m_before.insert(same.begin(), same.end());
    }
    if (server)
        for (IComponent* component : Subtree(server)) {
            std::vector<TSLY::Domain::Component::Mode::IMode*> modes;
            component->GetModes(modes);
            // Indexing creates an entry even for a component without modes, so that Restore also
            // clears modes it gained later.
            auto& saved = m_modes[component];
            for (const auto* mode : modes)
                saved.push_back({mode->GetName(), mode->GetTypeName(), mode->GetValueText()});
        }
    if (m_pDocument) {
        m_bModified = m_pDocument->IsModified();
        m_bStatusDocto = m_pDocument->GetStatusDocto();
        if (auto* cart = m_pDocument->GetShoppingArea()) {
            m_cart = cart->TakeSnapshot();
            m_bHasCart = true;
        }
    }
}

WizardCheckpoint::~WizardCheckpoint() {
    // Commit runs while the listener is still registered, so deletions it causes still prune the
    // stored pointers.
    if (!m_bEnded)
        Commit();
    CComponentPool::GetInstance()->RemoveDeletionListener(this);
    if (g_pCurrent == this)
        g_pCurrent = m_pOuter;
}

WizardCheckpoint* WizardCheckpoint::Current() {
    return g_pCurrent;
}

// The address serves only as a key here. Dropping it from m_before also keeps a new component
// allocated at the same address from passing as an old one.
void WizardCheckpoint::ComponentDeleted(const IComponent* component) {
    m_pending.erase(component);
    m_before.erase(component);
    m_modes.erase(const_cast<IComponent*>(component));
    std::erase_if(m_setAside, [&](const SetAside& entry) { return entry.component == component; });
}

bool WizardCheckpoint::Keep(CBriselDoc* document, IComponent* component) {
    WizardCheckpoint* current = g_pCurrent;
    if (!document || !component || !current || current->m_bEnded || !current->WasThere(component))
        return false;
    constexpr int fixed = TSLY::Domain::Component::BUILT_IN | TSLY::Domain::Component::INTEGRATED_IN;
    if (component->GetInternalStatus() & fixed)
        return false;
    SetAside entry{component, {}, true};
    component->TakeOut(entry.place);
    // Out of the cart too, as a deleted component would be, so that no page lists it.
    if (auto* cart = document->GetShoppingArea())
        for (IComponent* each : Subtree(component))
            cart->RemoveComponent(each->GetRunTimeID());
    current->m_setAside.push_back(std::move(entry));
    return true;
}

int WizardCheckpoint::Delete(CBriselDoc* document, IComponent* component) {
    if (!document || !component)
        return CBriselDoc::DELETE_REFUSED;
    // A kept component reports DONE like a deleted one, although the object lives on.
    if (Keep(document, component))
        return CBriselDoc::DONE;
    return document->DeleteComponent(component);
}

int WizardCheckpoint::Remove(CBriselDoc* document, IComponent* component) {
    if (!document || !component)
        return CBriselDoc::REMOVE_REFUSED;
    WizardCheckpoint* current = g_pCurrent;
    if (current && !current->m_bEnded) {
        // A kit's removal moves its associated parts too.
        ComponentList moved{component};
        if (component->IsKind("KIT", false))
            for (const IComponent* part : ComponentList(component->GetAssociatedComponents(false))) {
                ComponentList live;
                CComponentPool::GetInstance()->GetComponentsById(part->GetRunTimeID(), live);
                moved.insert(moved.end(), live.begin(), live.end());
            }
        for (IComponent* each : moved)
            if (current->WasThere(each) && each->GetContainer()) {
                // The place must be noted before the document moves the component. If the document
                // refuses and nothing moves, the entry does no harm: Restore finds the component
                // in its recorded container and skips it.
                SetAside entry{each, {}, false};
                each->Locate(entry.place);
                current->m_setAside.push_back(std::move(entry));
            }
    }
    return document->RemoveComponent(component, nullptr);
}

std::vector<IComponent*> WizardCheckpoint::Newcomers() const {
    ComponentList all;
    CComponentPool::GetInstance()->GetAllComponents(all);
    std::unordered_set<const IComponent*> fresh;
    for (IComponent* component : all)
        if (!WasThere(component))
            fresh.insert(component);
    std::vector<IComponent*> outermost;
    for (IComponent* component : all) {
        if (!fresh.contains(component))
            continue;
        // Part of the model: inside one of the document's areas, or in the cart.
        bool inner = false;
        const TSLY::Domain::Component::CVisualObject* top = component;
        // Climbs to the outermost container. A new part in a new server is marked inner and left
        // to its host, while a new part in an old server is listed itself. Components in neither
        // an area nor the cart are left out.
        for (const auto* above = component->GetContainer(); above; above = above->GetContainer()) {
            if (fresh.contains(dynamic_cast<const IComponent*>(above)))
                inner = true;
            top = above;
        }
        const bool inArea = dynamic_cast<const TSLY::Domain::Component::CConfigArea*>(top) != nullptr;
        const bool inCart = m_pDocument && m_pDocument->GetShoppingArea() &&
                            m_pDocument->GetShoppingArea()->FindGroup(component->GetRunTimeID());
        if (!inner && (inArea || inCart))
            outermost.push_back(component);
    }
    return outermost;
}

void WizardCheckpoint::DeleteNewcomers() {
    if (!m_pDocument)
        return;
    // A deletion may take others along (associated parts) or leave parts that its host held
    // behind: round after round until nothing more goes.
    for (bool progress = true; progress;) {
        progress = false;
        const std::vector<IComponent*> newcomers = Newcomers();
        m_pending = {newcomers.begin(), newcomers.end()};
        // Deleting one newcomer can delete others in this list; ComponentDeleted takes them out of
        // m_pending, so the address is looked up before the pointer is used. A refused deletion is
        // no progress, which lets the outer loop end.
        for (auto it = newcomers.rbegin(); it != newcomers.rend(); ++it)
            if (m_pending.contains(*it) && m_pDocument->DeleteComponent(*it) == CBriselDoc::DONE)
                progress = true;
    }
    m_pending.clear();
}

void WizardCheckpoint::Restore() {
    if (m_bEnded)
        return;
    // Set first, so that neither a second call nor the destructor works the list again.
    m_bEnded = true;
    DeleteNewcomers();
    // Newest first, so that repeated moves unwind. A part removed from a server and then deleted
    // from the unconfigured area has two entries: the later one returns it to that area, the
    // earlier one then moves it to the server. Likewise a host set aside after its part returns
    // before the part does.
    for (auto it = m_setAside.rbegin(); it != m_setAside.rend(); ++it) {
        IComponent* component = it->component;
        if (component->GetContainer() == it->place.container)
            continue; // also one kept that had no place
        IComponent::Placement where;
        component->TakeOut(where);
        if (!component->PutBack(it->place)) {
            CBriselLog::GetInstance()->LogFormat(4, "WizardCheckpoint::Restore. %s could not be put back",
                                                 component->GetDescription());
            if (m_pDocument && m_pDocument->GetUnConfigured())
                static_cast<TSLY::Domain::Component::CVisualObject*>(m_pDocument->GetUnConfigured())
                    ->AddChild(component, nullptr);
        }
    }
    m_setAside.clear();
    // Components deleted meanwhile have already left m_modes. Clearing first drops modes that were
    // added since the checkpoint.
    for (auto& [component, modes] : m_modes) {
        component->ClearModes();
        for (auto mode = modes.rbegin(); mode != modes.rend(); ++mode)
            component->AddModeFromText(mode->name, mode->kind, mode->value);
    }
    if (m_pDocument) {
        // Cart and flags come last, overwriting whatever the deletions and moves above did to
        // them.
        if (m_bHasCart && m_pDocument->GetShoppingArea())
            m_pDocument->GetShoppingArea()->RestoreSnapshot(m_cart);
        m_pDocument->SetModifiedFlag(m_bModified);
        m_pDocument->SetStatusDocto(m_bStatusDocto);
    }
}

void WizardCheckpoint::Commit() {
    if (m_bEnded)
        return;
    m_bEnded = true;
    // DeleteComponent can call back into ComponentDeleted, which erases from m_setAside; a local
    // list keeps that from disturbing this loop.
    std::vector<SetAside> setAside = std::move(m_setAside);
    m_setAside.clear();
    for (SetAside& entry : setAside) {
        // Entries are handed over in their order, so the outer list stays chronological for its
        // own reverse walk. Of the components the outer checkpoint did not know, deleted ones are
        // destroyed below and removed ones stay where they went.
        if (m_pOuter && !m_pOuter->m_bEnded && m_pOuter->WasThere(entry.component)) {
            m_pOuter->m_setAside.push_back(std::move(entry));
            continue;
        }
        if (entry.deleted && IsAlive(entry.component) && m_pDocument)
            m_pDocument->DeleteComponent(entry.component);
    }
}

} // namespace TSLY::Wizard
