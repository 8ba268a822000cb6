#pragma once
// Every component below an object, at every depth and whatever its statuses: a part whose
// catalogue row gives it no internal status still counts for cabling.
#include "domain/component/CVisualObject.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Configurator {

inline void CollectAllBelow(const Component::CVisualObject* root, Component::ComponentList& out) {
    if (!root)
        return;
    for (Component::IComponent* child : root->GetChildList()) {
        out.push_back(child);
        CollectAllBelow(child, out);
    }
}

inline Component::ComponentList AllBelow(const Component::CVisualObject* root) {
    Component::ComponentList list;
    CollectAllBelow(root, list);
    return list;
}

} // namespace TSLY::Domain::Configurator
