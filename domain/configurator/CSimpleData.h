#pragma once
// A flat record of a component for the configuration's queries, with nested child records.
// TODO: the id, type and attributes come with the configurator; this holds the nesting that
// the component model searches.
#include <memory>
#include <vector>

namespace TSLY::Domain::Configurator {

class CSimpleData {
public:
    CSimpleData() = default;
    virtual ~CSimpleData() = default;
    CSimpleData(const CSimpleData&) = delete;
    CSimpleData& operator=(const CSimpleData&) = delete;

    CSimpleData* AddChild(std::unique_ptr<CSimpleData> child);
    // The record among the nested records that directly holds the given one, or none.
    CSimpleData* FindParentOf(const CSimpleData* record);

private:
    std::vector<std::unique_ptr<CSimpleData>> m_children;
};

} // namespace TSLY::Domain::Configurator
