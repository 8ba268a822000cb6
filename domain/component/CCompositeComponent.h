#pragma once
// The base of the components that hold children: the recursive walks over them.
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

class CCompositeComponent : public IComponent {
public:
    // Every descendant through children, depth first, parent before its children.
    void CollectChildren(ComponentList& list, int externalMask, int internalMask) override;
    // As CollectChildren, then the own associated components that pass and are not listed yet.
    void CollectDescendants(ComponentList& list, int externalMask, int internalMask) override;
    // The children first, then the own device.
    void DisconnectAll() override;
    // The own device, then the children, then the associated components.
    bool HasConnections() const override;

protected:
    CCompositeComponent() = default;
    // HasConnections over the components not visited yet.
    bool ConnectedWithin(VisitedComponents& visited) const;
};

} // namespace TSLY::Domain::Component
