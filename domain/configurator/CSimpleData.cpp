#include "domain/configurator/CSimpleData.h"

namespace TSLY::Domain::Configurator {

CSimpleData* CSimpleData::AddChild(std::unique_ptr<CSimpleData> child) {
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CSimpleData* CSimpleData::FindParentOf(const CSimpleData* record) {
    for (const auto& child : m_children)
        if (child.get() == record)
            return this;
    for (const auto& child : m_children)
        if (CSimpleData* parent = child->FindParentOf(record))
            return parent;
    return nullptr;
}

} // namespace TSLY::Domain::Configurator
