#include "domain/component/CVirtualComponentList.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
IComponent* Resolve(int id) {
    return CComponentPool::GetInstance()->GetComponent(id);
}
} // namespace

void CVirtualComponentList::AddComponent(const IComponent* component) {
    if (component)
        m_ids.push_back(component->GetRunTimeID());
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
        if (!component || (!includeContained && component->GetContainer()))
            continue;
        list.push_back(component);
        ++count;
    }
    return count;
}

IComponent* CVirtualComponentList::GetNext(Position& position) const {
    IComponent* component = Resolve(*position);
    ++position;
    return component;
}

IComponent* CVirtualComponentList::RemoveHead() {
    if (m_ids.empty())
        return nullptr;
    const int id = m_ids.front();
    m_ids.pop_front();
    return Resolve(id);
}

CVirtualComponentList::Position CVirtualComponentList::FindComponent(const IComponent* component) {
    if (!component)
        return m_ids.end();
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
    m_ids.erase(position);
    return true;
}

void CVirtualComponentList::Append(const CVirtualComponentList& other) {
    m_ids.insert(m_ids.end(), other.m_ids.begin(), other.m_ids.end());
}

} // namespace TSLY::Domain::Component
