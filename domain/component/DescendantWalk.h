#pragma once
// A descendant walk fills one list and asks, for each associated component, whether the list
// holds it already. The walks over a tree open a scope for their list; nested walks into the
// same list share the outermost one, whose set follows the list as it grows.
#include "domain/component/CVisualObject.h"
#include "foundation/PointerSet.h"

namespace TSLY::Domain::Component {

// True when a walk with these status masks lists the object; by default, a walk of everything.
inline bool WalkLists(const CVisualObject* object, int externalMask = ALL_EXT, int internalMask = ALL_INT) {
    return (object->GetExternalStatus() & externalMask) != 0 &&
           (object->GetInternalStatus() & internalMask) != 0;
}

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
