#pragma once
// The icon of each catalogue row, read once per fill: reading one from the catalogue is the
// costly part of a row or node.
#include "domain/component/IComponent.h"

#include <unordered_map>

namespace TSLY::Presentation {

class TemplateIcons {
public:
    int Of(const TSLY::Domain::Component::IComponent& component) {
        auto [it, added] = m_icons.try_emplace(component.GetTemplate(), 0);
        if (added)
            it->second = component.GetIconIndex();
        return it->second;
    }

private:
    std::unordered_map<const void*, int> m_icons;
};

} // namespace TSLY::Presentation
