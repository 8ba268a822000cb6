#pragma once
// The icon of each catalogue row, read once per fill: reading one from the catalogue is the
// costly part of a row or node.
#include "domain/component/IComponent.h"
#include "foundation/PointerMap.h"

namespace TSLY::Presentation {

class TemplateIcons {
public:
    int Of(const TSLY::Domain::Component::IComponent& component) {
        auto [icon, added] = m_icons.try_emplace(component.GetTemplate());
        if (added)
            icon = component.GetIconIndex();
        return icon;
    }

private:
    PointerMap<int> m_icons;
};

} // namespace TSLY::Presentation
