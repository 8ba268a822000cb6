#pragma once
// A component on the path of a walk over owners, associations and children: a walk that meets it
// again below itself does not enter it a second time.
#include "domain/component/IComponent.h"

#include <algorithm>
#include <vector>

namespace TSLY::Domain::Component {

// The components a walk is inside of, outermost first. A path is short, so searching a list
// costs less than a set's node for each component entered.
using WalkPath = std::vector<const IComponent*>;

class WalkPathScope {
public:
    WalkPathScope(WalkPath& path, const IComponent* component)
        : m_path(path), m_bEntered(std::find(path.begin(), path.end(), component) == path.end()) {
        if (m_bEntered)
            path.push_back(component);
    }
    ~WalkPathScope() {
        if (m_bEntered)
            m_path.pop_back();
    }
    WalkPathScope(const WalkPathScope&) = delete;
    WalkPathScope& operator=(const WalkPathScope&) = delete;
    // False when the component was on the path already.
    bool Entered() const { return m_bEntered; }

private:
    WalkPath& m_path;
    bool m_bEntered;
};

} // namespace TSLY::Domain::Component
