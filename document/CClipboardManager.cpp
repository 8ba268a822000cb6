#include "document/CClipboardManager.h"

#include "domain/component/CComponentFactory.h"

namespace TSLY::Services::Persistent {

CClipboardManager* CClipboardManager::m_pInstance = nullptr;

CClipboardManager* CClipboardManager::GetInstance() {
    if (!m_pInstance) {
        m_pInstance = new CClipboardManager;
        // The factory's deep copy goes through the clipboard while there is one.
        Domain::Component::CComponentFactory::SetDuplicateHook(
            [](Domain::Component::IComponent* component) { return GetInstance()->Duplicate(component); });
    }
    return m_pInstance;
}

void CClipboardManager::Destroy() {
    if (m_pInstance)
        Domain::Component::CComponentFactory::SetDuplicateHook(nullptr);
    delete m_pInstance;
    m_pInstance = nullptr;
}

Domain::Component::IComponent* CClipboardManager::Duplicate(Domain::Component::IComponent* component) {
    // TODO: the copy goes through the copy payload's writer and reader once they exist; until
    // then the factory copies the tree in memory, with the same new ids and associated parts.
    return Domain::Component::CComponentFactory::GetInstance()->CopyComponent(component);
}

} // namespace TSLY::Services::Persistent
