#include "document/CClipboardManager.h"

namespace TSLY::Services::Persistent {

CClipboardManager* CClipboardManager::m_pInstance = nullptr;

CClipboardManager* CClipboardManager::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CClipboardManager;
    return m_pInstance;
}

void CClipboardManager::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

Domain::Component::IComponent* CClipboardManager::Duplicate(Domain::Component::IComponent*) {
    // TODO: the copy payload's writer and reader come with the clipboard.
    return nullptr;
}

} // namespace TSLY::Services::Persistent
