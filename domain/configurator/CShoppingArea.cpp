#include "domain/configurator/CShoppingArea.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"

#include <algorithm>

namespace TSLY::Domain::Shopping {

using Component::CComponentPool;

CShoppingArea::CShoppingArea() {
    CComponentPool::GetInstance()->SetShoppingArea(this);
}

CShoppingArea::~CShoppingArea() {
    CComponentPool::GetInstance()->SetShoppingArea(nullptr);
}

void CShoppingArea::AddComponent(int id) {
    const Component::IComponent* component = CComponentPool::GetInstance()->GetComponent(id);
    if (component && (component->GetInternalStatus() & Component::BUILT_IN))
        return;
    if (std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end())
        return;
    m_ids.push_back(id);
}

void CShoppingArea::RemoveComponent(int id) {
    std::erase(m_ids, id);
}

void CShoppingArea::ReplaceComponent(int oldId, int newId) {
    std::replace(m_ids.begin(), m_ids.end(), oldId, newId);
}

} // namespace TSLY::Domain::Shopping
