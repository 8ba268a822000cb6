#pragma once
// Deferred deletion: Garbage takes an object out of the model at once, CleanUp deletes the
// queued objects later, when the application is idle.
#include "domain/component/CVisualObject.h"

#include <deque>

namespace TSLY::Domain::Component {

class CGarbageCollector {
public:
    static CGarbageCollector* GetInstance();
    // Deletes the queued objects, then the collector.
    static void DestroyInstance();
    static bool HasInstance() { return m_pInstance != nullptr; }

    // Detaches the object from its container, releases it and queues it once.
    void Garbage(CVisualObject* object);
    // Deletes the queued objects in queue order.
    void CleanUp();
    // Takes an object that is being deleted elsewhere out of the queue.
    void Forget(const CVisualObject* object);
    bool IsQueued(const CVisualObject* object) const;
    int GetCount() const { return static_cast<int>(m_queue.size()); }

private:
    CGarbageCollector() = default;
    ~CGarbageCollector();

    static CGarbageCollector* m_pInstance;
    std::deque<CVisualObject*> m_queue;
};

} // namespace TSLY::Domain::Component
