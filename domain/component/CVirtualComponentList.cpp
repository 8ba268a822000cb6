/*
 * Stores run-time ids in order and looks the components up in the pool when they are asked for.
 * Beside the lists stands one index for the whole process, from each id to the lists that hold it,
 * which lets ForgetId clear an id without searching every list. Each id added to or taken from a
 * list must therefore be matched by Enter or Leave, once per occurrence.
 */
#include "domain/component/CVirtualComponentList.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Component {

namespace {

IComponent* Resolve(int id) {
    return CComponentPool::GetInstance()->GetComponent(id);
}

// Which lists hold an id, one entry per occurrence. Kept for the whole process, so that lists
// destroyed late still find it.
std::unordered_multimap<int, CVirtualComponentList*>& Holders() {
    static auto* holders = new std::unordered_multimap<int, CVirtualComponentList*>;
    return *holders;
}

} // namespace

// The index stores the address of each list, so a copy enters its ids under its own address.
// Declaring this constructor also rules out an implicit move, which would leave the index pointing
// at the old list.
CVirtualComponentList::CVirtualComponentList(const CVirtualComponentList& other) {
    Append(other);
}

CVirtualComponentList& CVirtualComponentList::operator=(const CVirtualComponentList& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

CVirtualComponentList::~CVirtualComponentList() {
    RemoveAll();
}

void CVirtualComponentList::Enter(int id) {
    Holders().emplace(id, this);
}

// Takes out one entry only: a list that holds the id twice still has the other occurrence indexed.
void CVirtualComponentList::Leave(int id) {
    auto [first, last] = Holders().equal_range(id);
    for (auto it = first; it != last; ++it)
        if (it->second == this) {
            Holders().erase(it);
            return;
        }
}

void CVirtualComponentList::ForgetId(int id) {
    auto [first, last] = Holders().equal_range(id);
    std::vector<CVirtualComponentList*> lists;
    for (auto it = first; it != last; ++it)
        lists.push_back(it->second);
    Holders().erase(id);
    // A list that held the id twice stands here twice; the first pass removes both occurrences and
    // the second finds nothing.
    for (CVirtualComponentList* list : lists)
        std::erase(list->m_ids, id);
}

void CVirtualComponentList::AddId(int id) {
    m_ids.push_back(id);
    Enter(id);
}

void CVirtualComponentList::AddComponent(const IComponent* component) {
    if (component)
        AddId(component->GetRunTimeID());
}

void CVirtualComponentList::AddComponents(const ComponentList& components) {
    for (const IComponent* component : components)
        AddComponent(component);
}

int CVirtualComponentList::GetComponents(ComponentList& list, bool includeContained) {
    list.clear();
    int count = 0;
    for (int id : m_ids) {
        IComponent* component = Resolve(id);
        // Ids without a component are skipped, so the count can be lower than GetSize.
        if (!component || (!includeContained && component->GetContainer()))
            continue;
        list.push_back(component);
        ++count;
    }
    return count;
}

// The position must not be End, since it is read before it advances.
IComponent* CVirtualComponentList::GetNext(Position& position) const {
    IComponent* component = Resolve(*position);
    ++position;
    return component;
}

void CVirtualComponentList::SetAt(Position position, int id) {
    // The old id has to leave the index before it is overwritten, while the position still reads
    // it.
    Leave(*position);
    *position = id;
    Enter(id);
}

void CVirtualComponentList::RemoveAt(Position position) {
    Leave(*position);
    m_ids.erase(position);
}

void CVirtualComponentList::RemoveAll() {
    for (int id : m_ids)
        Leave(id);
    m_ids.clear();
}

// A null result does not prove the list empty, as the id taken may have no component; a loop that
// drains the list should test IsEmpty.
IComponent* CVirtualComponentList::RemoveHead() {
    if (m_ids.empty())
        return nullptr;
    const int id = m_ids.front();
    RemoveAt(m_ids.begin());
    return Resolve(id);
}

CVirtualComponentList::Position CVirtualComponentList::FindComponent(const IComponent* component) {
    if (!component)
        return m_ids.end();
    // The match is by run-time id, not by address, so another object with the same id is found as
    // well.
    return std::find(m_ids.begin(), m_ids.end(), component->GetRunTimeID());
}

CVirtualComponentList::Position CVirtualComponentList::FindId(int id) {
    if (!Resolve(id))
        return m_ids.end();
    return std::find(m_ids.begin(), m_ids.end(), id);
}

bool CVirtualComponentList::RemoveComponent(const IComponent* component) {
    const Position position = FindComponent(component);
    if (position == m_ids.end())
        return false;
    RemoveAt(position);
    return true;
}

void CVirtualComponentList::Append(const CVirtualComponentList& other) {
    // A copy first: the other list may be this one.
    const std::vector<int> ids = other.m_ids;
    // Appending a list of 1, 2 to itself gives 1, 2, 1, 2; walking the original would run over
    // storage that AddId may move.
    for (int id : ids)
        AddId(id);
}

void CVirtualComponentList::Assign(const CVirtualComponentList& other) {
    // Without this test RemoveAll would empty the source before it is appended.
    if (this == &other)
        return;
    RemoveAll();
    Append(other);
}

} // namespace TSLY::Domain::Component
