/*
 * Runs named rule functions that name, place, delete and filter components of a configuration. The
 * methods share one pattern: fill the memory of a fresh CRuleFunctionCall with arguments,
 * components and a target container, run the function, then read the result code or the memory.
 * Place tries a drop on copies and reports where it would land, while DropComponent runs the same
 * "Place" function on the real objects. Spaces masked for a drop have to be freed after the run.
 * Methods that change the real model then remove what the rules marked for automatic deletion,
 * which can lead back into Delete.
 */
#include "domain/configurator/CLocator.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CSpace.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "foundation/CBriselLog.h"

namespace TSLY::Domain::Configurator {

using Component::CSpace;
using Component::CVisualObject;
using Component::IComponent;
using Rules::CRuleFunctionCall;
using Rules::CRuleMemory;

namespace {
constexpr int RULE_DONE = 7;
constexpr int RULE_HALTED = 8;
// Result used when the "Place" function has not run. It differs from RULE_DONE, so no caller that
// tests for success takes it for one.
constexpr int NOT_PLACED = 0x10000001;

void AddArguments(CRuleMemory& memory, const CLocator::StringList* arguments) {
    if (arguments)
        memory.AddArguments(*arguments);
}

IComponent* AsComponent(CVisualObject* object) {
    // The kind test guards the static cast; null and objects that are no component, such as a
    // suite, both give null.
    return object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object) : nullptr;
}

// A drag-over copy stands beside the model: it reaches the original's container for the rules'
// position queries, but that container never lists it. Before the collector takes it, that link
// is cut, so that detaching the copy cannot touch the real container or the spaces the original
// holds; a copy the rule placed into another copy is detached from that copy as usual.
void DropCopy(IComponent* copy, const CVisualObject* realContainer) {
    if (!copy)
        return;
    if (copy->GetContainer() == realContainer)
        copy->SetContainer(nullptr);
    // The collector takes the copy over, so a caller must have read all it needs from it before
    // this.
    Component::CGarbageCollector::GetInstance()->Garbage(copy);
}
} // namespace

CLocator* CLocator::m_pInstance = nullptr;

// Created on first use without a lock. After Destroy the pointer is null again, so the next call
// builds a new instance.
CLocator* CLocator::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CLocator;
    return m_pInstance;
}

void CLocator::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

int CLocator::Naming(CConfiguration* configuration, IComponent* component) {
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    // The component is entered twice, as an object the rules can match and as the one being added.
    memory.AddComponent(component);
    memory.AddComponentAdded(component);
    if (configuration)
        memory.SetConfiguration(configuration);
    return call.RunFunction("Naming");
}

int CLocator::ApplyAutoArrangeOn(CConfiguration* configuration, CVisualObject* area) {
    CVisualObject* host = area;
    // For a component the rules work on its host; an area that is no component is used as it
    // stands.
    if (IComponent* component = AsComponent(area))
        host = CFinder::GetInstance()->GetHostComponent(component);
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    memory.AddArgument("IGNORE_MESSAGE");
    memory.AddArgument("AAON_SWITCHING");
    memory.SetTargetContainer(host);
    memory.AddSubtree(host);
    if (configuration)
        memory.SetConfiguration(configuration);
    // The rack is looked up before the rules run, because DeleteLeftOver may destroy the selected
    // component and clear the selection. If the selected part goes, its rack can still be selected
    // afterwards.
    IComponent* rack = nullptr;
    if (configuration && configuration->GetSelected()) {
        IComponent* selected = configuration->GetSelected();
        rack = selected->IsKind("RACK", false) ? selected
                                               : AsComponent(selected->GetContainer(std::string("RACK")));
    }
    const int result = call.RunFunction("ApplyAutoArrangeOn");
    DeleteLeftOver(configuration, memory, result);
    if (rack && configuration)
        configuration->SelectAfterChange(rack);
    return result;
}

CVisualObject* CLocator::ValidTargetContainer(CConfiguration* configuration, CVisualObject* target,
                                              IComponent* component, bool deleting) {
    // The target is set before the run and read back after it, so the rules answer by changing it.
    // The result code is ignored, and callers have to expect a container other than the one they
    // passed, or null.
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    if (configuration) {
        memory.SetConfiguration(configuration);
        memory.AddArgument(configuration->IsAutoArrange() ? "AUTO_ARRANGE_ON" : "AUTO_ARRANGE_OFF");
    }
    if (deleting) {
        memory.AddArgument("VALID_CONTAINER_FOR_DELETING");
        memory.AddComponentToDelete(component);
    } else {
        memory.AddArgument("VALID_CONTAINER_FOR_ADDING");
        memory.AddComponentAdded(component);
    }
    memory.SetTargetContainer(target);
    memory.AddComponent(target);
    memory.AddComponent(component);
    call.RunFunction("ValidTargetContainer");
    return memory.GetTargetContainer();
}

int CLocator::DropComponent(CConfiguration* configuration, IComponent* component, CVisualObject* target,
                            CSpace* dropSpace, const StringList* arguments) {
    // From here on the rules' container counts, not the target the caller dropped on.
    CVisualObject* container = ValidTargetContainer(configuration, target, component, false);
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    AddArguments(memory, arguments);
    SpaceList masked;
    // Board items skip the automatic and manual modes, so no spaces are masked for them.
    if (component->IsKind("BOARD_ITEM", false)) {
        memory.AddArgument("PLACE_INTERNAL");
    } else if (configuration) {
        if (configuration->IsAutoArrange()) {
            memory.AddArgument("PLACE_AUTO_ON");
            memory.AddArgument("AAON_ADDING");
        } else {
            memory.AddArgument("PLACE_AUTO_OFF");
            memory.AddArgument("DROP_ACTIVE");
            MaskSpacesForDrop(masked, container, component, dropSpace);
            // MaskSpacesForDrop leaves a SIDE_COMP container alone; instead the rules get the rack
            // around it as a further object.
            if (container && container->IsKind("SIDE_COMP", false))
                memory.AddComponent(container->GetContainer(std::string("RACK")));
        }
    }
    // With a null container the masking above returned at once, so there is nothing to undo here.
    if (!container) {
        FreeMasked(masked);
        return NOT_PLACED;
    }
    // The members of a kit enter the memory ahead of the kit itself.
    if (component->IsKind("KIT", false)) {
        for (IComponent* member : component->GetAssociatedComponents(true))
            memory.AddComponent(member);
    }
    memory.AddComponent(component);
    memory.AddSubtree(container);
    memory.AddComponentAdded(component);
    memory.SetTargetContainer(container);
    if (configuration)
        memory.SetConfiguration(configuration);
    const int result = call.RunFunction("Place");
    // Freeing comes before the deletion, since a component removed there could take its spaces
    // with it and leave dangling pointers in the list.
    FreeMasked(masked);
    DeleteLeftOver(configuration, memory, result);
    return result;
}

namespace {
// The copy's place inside the container copy, reported against the real container.
PlacementLanding LandingOf(const IComponent* copy, const CVisualObject* containerCopy,
                           const CVisualObject* container) {
    // Climbs from the copy to the container copy and adds up the offsets on the way. A copy at
    // (40, 10) in a holder at (100, 200) inside the container copy lands at (140, 210). If the
    // climb never meets the container copy, the landing keeps its defaults.
    PlacementLanding landing;
    int x = 0;
    int y = 0;
    for (const CVisualObject* level = copy; level; level = level->GetContainer()) {
        // The test comes before the addition, so the container copy's own position is left out and
        // the result is relative to the container.
        if (level == containerCopy) {
            landing.container = container;
            landing.x = x;
            landing.y = y;
            // A positive span overrides the component's own size, separately on each axis.
            landing.width = copy->GetSpanX() > 0 ? copy->GetSpanX() : copy->GetWidth();
            landing.height = copy->GetSpanY() > 0 ? copy->GetSpanY() : copy->GetHeight();
            break;
        }
        // Each level is cut to a whole number before adding: 10.6 and 10.6 give 20, not 21.
        x += static_cast<int>(level->GetX());
        y += static_cast<int>(level->GetY());
    }
    return landing;
}
} // namespace

bool CLocator::Place(CConfiguration* configuration, IComponent* component, CVisualObject* target,
                     CSpace* dropSpace, const StringList* arguments, PlacementLanding* landing) {
    // Cleared first, so that each early return leaves a defined, empty landing.
    if (landing)
        *landing = {};
    if (!component)
        return false;
    // A kit with even one member that already has a container is refused before anything is
    // cloned.
    if (component->IsKind("KIT", false))
        for (IComponent* member : component->GetAssociatedComponents(true))
            if (member && member->GetContainer())
                return false;
    CVisualObject* const componentHolder = component->GetContainer();
    // If no copy comes back, the rules are not run below and the answer is false.
    IComponent* copy = component->Clone(0);
    if (copy)
        copy->SetContainer(componentHolder);
    CVisualObject* container = ValidTargetContainer(configuration, target, component, false);
    if (container && container->IsKind("SUITE", false)) {
        // The suite is no component and has no copy to try on: the caller's Compatible and Filter
        // have answered for it, and the drop runs "Place" itself, as Add does.
        DropCopy(copy, componentHolder);
        // The landing stays empty here, so a caller must accept true without a landing container.
        return true;
    }
    IComponent* containerCopy = nullptr;
    CVisualObject* containerHolder = nullptr;
    // A container that is neither a suite nor a component leaves containerCopy null, and the trial
    // ends in false.
    if (IComponent* real = AsComponent(container)) {
        containerHolder = real->GetContainer();
        containerCopy = real->Clone(0);
        if (containerCopy)
            containerCopy->SetContainer(containerHolder);
    }
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    AddArguments(memory, arguments);
    SpaceList masked;
    IComponent* rackCopy = nullptr;
    CVisualObject* rackHolder = nullptr;
    if (component->IsKind("BOARD_ITEM", false)) {
        memory.AddArgument("PLACE_INTERNAL");
    } else if (configuration) {
        if (configuration->IsAutoArrange()) {
            memory.AddArgument("PLACE_AUTO_ON");
        } else {
            memory.AddArgument("PLACE_AUTO_OFF");
            if (container && container->IsKind("SIDE_COMP", false))
                if (IComponent* rack = AsComponent(container->GetContainer(std::string("RACK")))) {
                    rackHolder = rack->GetContainer();
                    // The rack is cloned on its own, apart from the container copy, so it needs
                    // its own holder and its own DropCopy at the end.
                    rackCopy = rack->Clone(0);
                    if (rackCopy) {
                        rackCopy->SetContainer(rackHolder);
                        memory.AddComponent(rackCopy);
                    }
                }
            // Only the position of dropSpace is read, so a space of the real container can steer
            // the masking on the copy.
            MaskSpacesForDrop(masked, containerCopy, component, dropSpace);
        }
    }
    int result = NOT_PLACED;
    if (copy && containerCopy) {
        memory.AddSubtree(containerCopy);
        memory.AddComponent(copy);
        memory.AddComponentAdded(copy);
        memory.SetTargetContainer(containerCopy);
        memory.SetConfiguration(configuration);
        // Unlike DropComponent, the trial does not call DeleteLeftOver: what the rules mark for
        // deletion during it is not removed.
        result = call.RunFunction("Place");
        // The landing is read while the copies are still linked; DropCopy would cut the chain of
        // containers that LandingOf climbs.
        if (result == RULE_DONE && landing)
            *landing = LandingOf(copy, containerCopy, container);
    }
    // The spaces belong to the container copy's side, so they are freed before that copy goes. The
    // component copy is dropped ahead of the container copy it may have been placed in, so it is
    // detached while that container still stands.
    FreeMasked(masked);
    DropCopy(copy, componentHolder);
    DropCopy(rackCopy, rackHolder);
    DropCopy(containerCopy, containerHolder);
    return result == RULE_DONE;
}

// Runs the "Delete" rules for a component, but no statement here destroys the object itself;
// DeleteAutoRemoved does that after a successful call.
int CLocator::Delete(CConfiguration* configuration, IComponent* component, const StringList* arguments) {
    if (!component)
        return RULE_HALTED;
    // Built into or integrated in the host: it goes only with its host.
    constexpr int fixedMask = Component::BUILT_IN | Component::INTEGRATED_IN;
    if (component->GetInternalStatus() & fixedMask)
        return RULE_HALTED;
    CVisualObject* container = component->GetContainer();
    // Groups are passed over, so the rules are asked about the first container that is no group.
    while (container && container->IsKind("GROUP", false))
        container = container->GetContainer();
    // A component that stands nowhere has nothing to be taken out of, which counts as success.
    if (!container)
        return RULE_DONE;
    CVisualObject* tray = component->GetContainer(std::string("KEYBOARD_TRAY"));
    CVisualObject* real = ValidTargetContainer(configuration, container, component, true);
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    if (component->IsKind("BOARD_ITEM", false))
        memory.AddArgument("INTERNAL_DELETING");
    else if (configuration)
        memory.AddArgument(configuration->IsAutoArrange() ? "AAON_DELETING" : "AAOFF_DELETING");
    // For a component inside a KEYBOARD_TRAY, the tray's own container replaces the answer of
    // ValidTargetContainer.
    if (tray)
        real = tray->GetContainer();
    memory.AddSubtree(real);
    memory.AddComponentToDelete(component);
    memory.SetTargetContainer(real);
    bool asked = false;
    if (configuration) {
        memory.SetConfiguration(configuration);
        if (configuration->IsAskConnections()) {
            memory.AddArgument("ASK_CONNECTIONS");
            asked = true;
        }
    }
    AddArguments(memory, arguments);
    const int result = call.RunFunction("Delete");
    DeleteLeftOver(configuration, memory, result);
    // A flag that was on before the run is switched on again, whatever the rules or nested
    // deletions did to it.
    if (asked)
        configuration->SetAskConnections(true);
    // The selection moves to the container only after success; a refused deletion leaves it as it
    // was.
    if (configuration && result == RULE_DONE)
        configuration->SelectAfterChange(real);
    return result;
}

// Both lists are input and output, and either may be null. They are overwritten with the memory's
// contents whatever the result code, so a caller that needs the full lists must keep its own copy.
int CLocator::FilterCompatible(TemplateList* templates, VisualObjectList* components, CVisualObject* target,
                               const StringList* arguments) {
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    if (templates)
        memory.AddTemplates(*templates);
    if (components)
        memory.AddComponents(*components);
    AddArguments(memory, arguments);
    memory.SetTargetContainer(target);
    const int result = call.RunFunction("Filter");
    if (templates)
        *templates = memory.GetTemplates();
    if (components)
        *components = memory.GetObjects();
    return result;
}

bool CLocator::Compatible(IComponent* component, CVisualObject* target) {
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    memory.AddComponent(component);
    memory.AddSubtree(target);
    memory.AddComponentAdded(component);
    memory.SetTargetContainer(target);
    // Every other code, including a halted rule, counts as not compatible.
    return call.RunFunction("Compatible") == RULE_DONE;
}

// Marks free spaces as taken so that the rules place the component at the drop point rather than
// before it or behind an obstacle. Only spaces that were free enter the list, which is what lets
// FreeMasked restore them.
void CLocator::MaskSpacesForDrop(SpaceList& masked, CVisualObject* container, const IComponent* component,
                                 const CSpace* dropSpace) {
    if (!container || !dropSpace || !component || container->IsKind("SIDE_COMP", false))
        return;
    Component::CEmptySpace* empty = container->GetEmptySpace();
    if (!empty)
        return;
    const double px = dropSpace->GetPositionX();
    const double py = dropSpace->GetPositionY();
    bool bound = false;
    double minX = 0.0;
    double minY = 0.0;
    // The spaces tested lie on the third level of the nested lists and are visited once each, so
    // the bound below affects only spaces that come after the one that set it.
    for (CSpace* first : empty->GetSpaceList())
        for (CSpace* second : first->GetSpaceList())
            for (CSpace* space : second->GetSpaceList()) {
                const double x = space->GetPositionX();
                const double y = space->GetPositionY();
                if ((x < px || y < py) && space->IsFree()) {
                    masked.push_back(space);
                    space->SetFree(false);
                    // A component wider than the drop point's X may still use spaces left of it,
                    // at or beyond its Y. With the drop at (100, 50) and a width of 120, the space
                    // at (0, 60) becomes free again while (0, 20) stays masked. The space remains
                    // listed, which is harmless because freeing it twice changes nothing.
                    if (y >= py && component->GetWidth() > px)
                        masked.back()->SetFree(true);
                    continue;
                }
                // The first taken space at or beyond the drop point sets the bound from which free
                // spaces are masked.
                if (x >= px && y >= py && !space->IsFree() && !bound) {
                    bound = true;
                    minX = x;
                    minY = y;
                    continue;
                }
                if (!bound)
                    continue;
                if (x >= minX && y >= minY && space->IsFree()) {
                    masked.push_back(space);
                    space->SetFree(false);
                } else if (x >= px && x <= minX && !space->IsFree()) {
                    // Later taken spaces pull the bound towards the drop point, one axis at a
                    // time. With the drop at (100, 50) and the bound at (300, 200), a taken space
                    // at (200, 300) moves minX to 200 and leaves minY at 200.
                    minX = x;
                } else if (y >= py && y <= minY && !space->IsFree()) {
                    minY = y;
                }
            }
}

void CLocator::DeleteAutoRemoved(CConfiguration* configuration, IComponent* component) {
    if (!component)
        return;
    // A component that still has a container must first be released by the rules. If they refuse,
    // or it is built in, it stays alive and in place.
    if (component->GetContainer() && GetInstance()->Delete(configuration, component, nullptr) != RULE_DONE)
        return;
    if (configuration) {
        // The configuration's data and selection are cleared while the pointer is still valid, so
        // neither refers to a destroyed component.
        configuration->RemoveComponentData(component);
        if (configuration->GetSelected() == component)
            configuration->SetSelected(nullptr);
    }
    Component::CGarbageCollector::GetInstance()->Forget(component);
    try {
        // Detaching comes before the delete, so the container does not go on listing a destroyed
        // component.
        component->DetachFromContainer();
        delete component;
    } catch (...) {
        // The exception ends here, so one failure does not stop DeleteLeftOver from handling the
        // rest.
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR, "CLocator::DeleteAutoRemoved. Error deleting [%p]",
                                             static_cast<const void*>(component));
    }
}

void CLocator::DeleteLeftOver(CConfiguration* configuration, CRuleMemory& memory, int result) {
    // Marks left by a run that did not succeed are ignored, so a refused change removes nothing.
    if (result != RULE_DONE)
        return;
    Component::ComponentList& left = memory.GetAutoDeleted();
    if (!left.empty())
        CRuleMemory::FillWaiting(); // a subtree still waiting is walked before anything goes
    while (!left.empty()) {
        IComponent* component = left.front();
        // Taken off before the attempt, so the loop ends even when DeleteAutoRemoved refuses the
        // component.
        left.erase(left.begin());
        // The list may hold a component with one it holds: the inner one goes with the outer.
        Component::ComponentList inner;
        // Descendants have to be collected before the outer component is destroyed. If an inner
        // one stands earlier in the list, its own pass has removed it already.
        component->CollectDescendants(inner, Component::ALL_EXT, Component::ALL_INT);
        for (IComponent* each : inner)
            std::erase(left, each);
        DeleteAutoRemoved(configuration, component);
    }
}

void CLocator::FreeMasked(SpaceList& masked) {
    // Each listed space was free when it was masked, so setting it free restores its former state.
    // The emptied list makes a second call do nothing.
    for (CSpace* space : masked)
        space->SetFree(true);
    masked.clear();
}

} // namespace TSLY::Domain::Configurator
