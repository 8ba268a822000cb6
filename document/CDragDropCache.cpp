/*
 * Holds one process-wide record of the drag and compares each drag-over question with the last.
 * When IsSameDrag returns false the stored answer has been cleared, so the caller must run its
 * test and store the result before reading it back.
 */
#include "document/CDragDropCache.h"

#include "domain/component/IComponent.h"

#include <strings.h>

namespace TSLY::Services::Persistent {

CDragDropCache* CDragDropCache::m_pInstance = nullptr;

CDragDropCache* CDragDropCache::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CDragDropCache;
    return m_pInstance;
}

void CDragDropCache::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CDragDropCache::IsSameDrag(const IComponent* component, const void* target, const void* position) {
    // No component counts as id -1 with an empty key, which is also the state after Forget.
    const int id = component ? component->GetRunTimeID() : -1;
    const std::string gid = component ? component->GetGlobalId() : std::string();
    if (id == m_nLastId && strcasecmp(gid.c_str(), m_strLastGid.c_str()) == 0 && target == m_pLastTarget &&
        position == m_pLastPosition) {
        m_bSameDrag = true;
        return true;
    }
    m_nLastId = id;
    m_strLastGid = gid;
    m_pLastTarget = target;
    m_pLastPosition = position;
    m_landing = {};
    m_bCanDrop = false;
    m_bSameDrag = false;
    return false;
}

// The source, the dropped component, the drop result and the drag's own payload stay as they are.
void CDragDropCache::Forget() {
    m_nLastId = -1;
    m_strLastGid.clear();
    m_pLastTarget = nullptr;
    m_pLastPosition = nullptr;
    m_landing = {};
    m_bCanDrop = false;
    m_bSameDrag = false;
}

} // namespace TSLY::Services::Persistent
