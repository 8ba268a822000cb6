/*
 * Models room for components as a tree of spaces. A space owns and deletes its child spaces but
 * merely points to the components in it. Removal and searches by name or kind walk down the tree,
 * while FindRun looks among the direct children for neighbouring free spaces that together are
 * long enough.
 */
#include "domain/component/CSpace.h"

#include "domain/component/ComponentConstants.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
constexpr const char* RESERVED = " - RESERVED";
} // namespace

CSpace::~CSpace() {
    for (CSpace* child : m_children)
        delete child;
}

bool CSpace::Holds(const IComponent* component) const {
    return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
}

bool CSpace::HasKind(const std::string& kind) const {
    return std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end();
}

void CSpace::AddComponent(IComponent* component) {
    m_components.push_back(component);
    m_bFree = 0;
}

void CSpace::RemoveComponent(const IComponent* component) {
    for (CSpace* child : m_children)
        child->RemoveComponent(component);
    if (std::erase(m_components, component) > 0)
        m_bFree = 1;
}

int CSpace::CollectFreeOfKind(const std::string& kind, SpaceList& out) {
    int status = 0;
    for (CSpace* child : m_children)
        status |= child->CollectFreeOfKind(kind, out);
    return status;
}

CSpace* CSpace::FindByName(const std::string& name) {
    if (m_strName == name)
        return this;
    for (CSpace* child : m_children)
        if (CSpace* found = child->FindByName(name))
            return found;
    return nullptr;
}

void CSpace::Reserve() {
    m_bFree = 0;
    m_strDescription += RESERVED;
}

// Removes every mark, so a description reserved twice comes out without any.
void CSpace::Unreserve() {
    m_bFree = 1;
    const std::string mark = RESERVED;
    for (size_t at = m_strDescription.find(mark); at != std::string::npos; at = m_strDescription.find(mark))
        m_strDescription.erase(at, mark.size());
}

// An offset includes the child's own length, so it marks the far end: lengths 2 and 3 give offsets
// 2 and 5.
void CSpace::SumChildOffsets() {
    float running = 0.0f;
    for (CSpace* child : m_children) {
        running += child->m_fLength;
        child->m_fOffset = running;
    }
}

// Picks are pushed to the front, so those made by earlier calls stay at the back and survive
// dropOwnPicks. With needed 3, fitting children of length 2 and 1 leave 1 and then 0, which
// completes the run.
bool CSpace::FindRun(const IComponent* component, float extra, ChosenList& chosen, float needed,
                     const KindList* kinds) {
    const size_t mark = chosen.size();
    const auto dropOwnPicks = [&chosen, mark] {
        chosen.erase(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(chosen.size() - mark));
    };
    // A run inside a later outer space starts no earlier than the run chosen in an earlier one.
    bool aligned = false;
    float lowest = 0.0f;
    // If spaces with offsets 4 and 5 were picked before at this level, children with an offset
    // below 4 are skipped.
    for (const CSpace* picked : chosen)
        if (picked->m_nLevel == m_nChildLevel && (!aligned || picked->m_fOffset < lowest)) {
            lowest = picked->m_fOffset;
            aligned = true;
        }

    float remaining = needed;
    for (CSpace* child : m_children) {
        if (child->m_fOffset < lowest)
            continue;
        if (child->IsFree() && child->FindRoom(component, extra, chosen, kinds)) {
            chosen.push_front(child);
            remaining -= child->m_fLength;
            // A length of -1 ends the search at once; subtracting it would raise the remainder
            // instead.
            if (remaining <= 0.0f || child->m_fLength == -1.0f)
                return true;
        } else {
            // A child that is taken or has no room breaks the run, so the count starts over behind
            // it.
            remaining = needed;
            dropOwnPicks();
        }
    }
    dropOwnPicks();
    return false;
}

// Start counts from 1: in a list of 4, start 3 and count 2 take the last two, while count 3 gives
// PLACE_NO_GRID_RUN with those two already in out. A count of 0 succeeds whatever the start.
int CSpace::TakeRun(const SpaceList& list, SpaceList& out, int start, int count) {
    if (count <= 0)
        return 0;
    if (start < 1)
        return PLACE_NO_GRID_RUN;
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(start - 1) + static_cast<size_t>(i);
        if (index >= list.size())
            return PLACE_NO_GRID_RUN;
        out.push_back(list[index]);
    }
    return 0;
}

} // namespace TSLY::Domain::Component
