#pragma once
// A descendant walk fills one list and asks, for each associated component, whether the list
// holds it already. The walks over a tree open a scope for their list; nested walks into the
// same list share the outermost one, whose set follows the list as it grows.
#include "domain/component/CVisualObject.h"
#include "foundation/PointerSet.h"

namespace TSLY::Domain::Component {

class DescendantWalkScope {
public:
    explicit DescendantWalkScope(ComponentList& list);
    ~DescendantWalkScope();
    DescendantWalkScope(const DescendantWalkScope&) = delete;
    DescendantWalkScope& operator=(const DescendantWalkScope&) = delete;

    // True when the list of the innermost walk holds the component. The list only grows while
    // its walk runs.
    static bool Listed(const IComponent* component);

private:
    struct Walk {
        ComponentList* list = nullptr;
        PointerSet listed;
        std::size_t seen = 0;
        Walk* outer = nullptr;
    };
    static thread_local Walk* t_current;

    Walk m_own;
    bool m_bOwner = false;
};

} // namespace TSLY::Domain::Component
