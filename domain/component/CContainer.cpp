/*
 * Decides whether a component may go into a container and puts it there. AddChild and ReplaceChild
 * both ask MayHold and then Accept, which checks the weight and claims room in the empty space.
 * InsertInOrder follows on success, since it sorts by the child's position. Weight, height and
 * connector counts are worked out from the children on each call, so they follow the child list
 * without any update step.
 */
#include "domain/component/CContainer.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/TemplateFields.h"
#include "domain/component/TurnMemo.h"

#include <algorithm>

namespace TSLY::Domain::Component {

CContainer::CContainer() {
    PrependKind("CONTAINER");
    PrependKind("COMPONENT");
}

void CContainer::RemoveChild(IComponent* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        // An attached child leaves without touching the bay count or the empty space.
        std::erase(m_attached, child);
        return;
    }
    m_children.erase(it);
    if (m_children.empty())
        m_nBayCount = 1;
    if (m_pEmptySpace)
        m_pEmptySpace->RemoveComponent(child);
}

bool CContainer::CanCarry(const IComponent* child, const IComponent* leaving) const {
    const float weight = child->GetTotalWeight();
    const float left = leaving ? leaving->GetTotalWeight() : 0.0f;
    // Total weight less the catalogue weight is the load already carried. With an own and
    // catalogue weight of 20, children of 30 and 10 and a capacity of 50, a new child of 15 would
    // make 55 and is refused; if it replaces the child of 10, the sum is 45 and it passes. Exactly
    // 50 also passes.
    const float load = GetTotalWeight() - left - TemplateFields::Float(m_pTemplate, "wght");
    if (weight + load > TemplateFields::Float(m_pTemplate, "wghtcap"))
        return false;
    // The leaving child still counts in the totals of the holders above, so its weight comes off
    // at each level. The climb ends at the first container that is not a component, such as an
    // area.
    for (CVisualObject* above = m_pContainer; above && above->IsKind("COMPONENT", false);
         above = above->GetContainer()) {
        const auto* holder = dynamic_cast<const IComponent*>(above);
        if (!holder)
            break;
        const float holderLoad =
            holder->GetTotalWeight() - left - TemplateFields::Float(holder->GetTemplate(), "wght");
        // Groups do not limit the weight of what they hold.
        if (holderLoad + weight > TemplateFields::Float(holder->GetTemplate(), "wghtcap") &&
            !holder->IsKind("GROUP", false))
            return false;
    }
    return true;
}

int CContainer::Accept(IComponent* child, const IComponent* leaving, CSpace* from, const KindList* kinds,
                       int lowUnit, int highUnit, int restrict) {
    // Taken before the child is turned to the container's orientation, so that a refusal can undo
    // the turn.
    const TurnMemo unturned(child);
    if (m_pEmptySpace)
        child->SetOrientation(m_nOrientation);
    int result = PLACE_DONE;
    // Weight is tested before space, so a built-in part or a kit can still be too heavy, and an
    // overweight child never claims space.
    if (!CanCarry(child, leaving))
        result = PLACE_TOO_HEAVY;
    else if (!(child->GetInternalStatus() & BUILT_IN) && !child->IsKind("KIT", false)) {
        // A built-in part or a kit takes no space.
        if (!m_pEmptySpace)
            result = PLACE_REFUSED;
        else if (from)
            result = m_pEmptySpace->PlaceFromSpace(child, from);
        else
            result = m_pEmptySpace->PlaceComponent(child, kinds, lowUnit, highUnit, restrict);
    }
    if (result != PLACE_DONE)
        unturned.Restore();
    return result;
}

int CContainer::AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) {
    if (!MayHold(child))
        return PLACE_REFUSED;
    const int result = Accept(child, nullptr, nullptr, kinds, lowUnit, highUnit, restrict);
    if (result == PLACE_DONE)
        InsertInOrder(child);
    return result;
}

void CContainer::InsertInOrder(IComponent* child) {
    const double x = child->GetX();
    const double y = child->GetY();
    const double z = child->GetPositionZ();
    const bool eia = child->IsKind("EIASPACE", false) || IsKind("EIASPACE", false);
    // Finds the first child that sorts after the new one; equals keep their order of arrival. The
    // EIASPACE order is y upwards, then x upwards, then z downwards. Otherwise it is z upwards,
    // then y downwards: at equal z, a child at y 20 goes between those at 30 and 10.
    auto before = std::find_if(m_children.begin(), m_children.end(), [&](const IComponent* c) {
        const double cx = c->GetX();
        const double cy = c->GetY();
        const double cz = c->GetPositionZ();
        if (eia)
            return cy > y || (cy == y && cx > x) || (cy == y && cx == x && cz < z);
        return cz > z || (cz == z && cy < y);
    });
    m_children.insert(before, child);
    child->SetContainer(this);
}

double CContainer::GetHeight() const {
    double height = m_dHeight;
    // A child that reaches above the container raises the result: a height of 40 with a child of
    // height 10 at y 35 gives 45.
    for (const IComponent* child : m_children)
        height = std::max(height, child->GetY() + child->GetHeight());
    return height;
}

int CContainer::PlaceChildInGrid(IComponent*, const GridRecord&) {
    return PLACE_REFUSED;
}

int CContainer::GetChildPlacement(const IComponent*, GridRecord&) const {
    return PLACE_NOT_SUPPORTED;
}

int CContainer::GetGridSize(int&, int&, int&) const {
    return PLACE_NOT_SUPPORTED;
}

int CContainer::CountConnectors(const std::string& type) const {
    int count = GetConnectorCount(type);
    for (const IComponent* child : m_children)
        count += child->CountConnectors(type);
    return count;
}

int CContainer::CountFreeConnectors(const std::string& type) const {
    int count = GetFreeConnectorCount(type);
    for (const IComponent* child : m_children)
        count += child->CountFreeConnectors(type);
    return count;
}

int CContainer::CountUsedConnectors(const std::string& type) const {
    int count = GetUsedConnectorCount(type);
    for (const IComponent* child : m_children)
        count += child->CountUsedConnectors(type);
    return count;
}

float CContainer::GetWeightPerUnit() const {
    return GetTotalWeight() / static_cast<float>(TemplateFields::HeightUnits(m_pTemplate));
}

float CContainer::GetTotalWeight() const {
    float weight = m_fWeight;
    for (const IComponent* child : m_children)
        weight += child->GetTotalWeight();
    return weight;
}

int CContainer::PlaceInChildren(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                                int restrict) {
    // Each direct child is offered the component before any deeper level is tried. Kits are
    // skipped in this pass, but the second pass still looks inside them. The reason for a failure
    // is lost: too heavy also ends as PLACE_REFUSED.
    for (IComponent* child : m_children)
        if (!child->IsKind("KIT", false) &&
            IsPlaced(child->AddChild(component, kinds, lowUnit, highUnit, restrict)))
            return PLACE_DONE;
    for (IComponent* child : m_children)
        if (IsPlaced(child->PlaceInChildren(component, kinds, lowUnit, highUnit, restrict)))
            return PLACE_DONE;
    return PLACE_REFUSED;
}

int CContainer::ReplaceChild(IComponent* oldChild, IComponent* newChild) {
    if (!oldChild || !newChild || oldChild->GetContainer() != this)
        return PLACE_REFUSED;
    if (!MayHold(newChild))
        return PLACE_REFUSED;
    SpaceList occupied;
    // Read before the old child gives up its spaces, because both the wanted location and the way
    // back after a refusal depend on this list.
    oldChild->GetOccupiedSpaces(occupied);
    CSpace* location =
        !occupied.empty() && occupied.front()->HasKind("ULOCATION") ? occupied.front() : nullptr;

    // The old child gives up its spaces only for the trial; a refusal gives them back, and the
    // old child stays placed and connected.
    if (m_pEmptySpace)
        m_pEmptySpace->RemoveComponent(oldChild);
    // The old child is still in the child list here, so it is passed as leaving to keep its weight
    // out of the sum. Without a location, the empty space searches with no kinds or unit limits
    // given.
    const int result = Accept(newChild, oldChild, location, nullptr, 0, 0, 0);
    if (result != PLACE_DONE) {
        for (CSpace* space : occupied)
            space->AddComponent(oldChild);
        return result;
    }
    // Neither child is deleted here; the old one is detached once the new one has its place.
    oldChild->DetachFromContainer();
    InsertInOrder(newChild);
    return PLACE_DONE;
}

} // namespace TSLY::Domain::Component
