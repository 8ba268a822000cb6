#pragma once
// A component on the path of a walk over owners, associations and children: a walk that meets it
// again below itself does not enter it a second time.
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

class WalkPathScope {
public:
    WalkPathScope(VisitedComponents& path, const IComponent* component)
        : m_path(path), m_pComponent(component), m_bEntered(path.insert(component).second) {}
    ~WalkPathScope() {
        if (m_bEntered)
            m_path.erase(m_pComponent);
    }
    WalkPathScope(const WalkPathScope&) = delete;
    WalkPathScope& operator=(const WalkPathScope&) = delete;
    // False when the component was on the path already.
    bool Entered() const { return m_bEntered; }

private:
    VisitedComponents& m_path;
    const IComponent* m_pComponent;
    bool m_bEntered;
};

} // namespace TSLY::Domain::Component
