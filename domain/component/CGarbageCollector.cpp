/*
 * Keeps objects that have left the model in a queue and deletes them in a later pass, or at the
 * latest when the collector itself is destroyed.
 */
#include "domain/component/CGarbageCollector.h"

#include "foundation/CBriselLog.h"

#include <algorithm>
#include <exception>

namespace TSLY::Domain::Component {

CGarbageCollector* CGarbageCollector::m_pInstance = nullptr;

CGarbageCollector* CGarbageCollector::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CGarbageCollector;
    return m_pInstance;
}

void CGarbageCollector::DestroyInstance() {
    // The pointer is cleared only after the destructor has emptied the queue, so HasInstance stays
    // true during those deletions.
    delete m_pInstance;
    m_pInstance = nullptr;
}

CGarbageCollector::~CGarbageCollector() {
    CleanUp();
}

void CGarbageCollector::Garbage(CVisualObject* object) {
    if (!object)
        return;
    object->DetachFromContainer();
    // A second call still detaches the object but neither prepares nor queues it again, which
    // would lead to a double deletion.
    if (IsQueued(object))
        return;
    object->PrepareForDeletion();
    m_queue.push_back(object);
}

bool CGarbageCollector::IsQueued(const CVisualObject* object) const {
    return std::find(m_queue.begin(), m_queue.end(), object) != m_queue.end();
}

void CGarbageCollector::CleanUp() {
    while (!m_queue.empty()) {
        CVisualObject* object = m_queue.front();
        // The entry leaves the queue before the deletion, so a destructor may add or forget
        // objects meanwhile; added ones are deleted in this same loop.
        m_queue.pop_front();
        try {
            delete object;
        } catch (const std::exception&) {
            CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                           "Error deleting component on CGarbageCollector::CleanUp(void)");
        }
    }
}

void CGarbageCollector::Forget(const CVisualObject* object) {
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), object), m_queue.end());
}

} // namespace TSLY::Domain::Component
