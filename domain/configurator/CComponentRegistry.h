#pragma once
// The records of a configuration's components: one record per component the areas hand on,
// with child records for the parts built into it, the category numbers of component types, and
// the special list of records that are unplaced or mounted.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CConfiguration;
class CSimpleData;

class CComponentRegistry {
public:
    CComponentRegistry();
    ~CComponentRegistry();
    CComponentRegistry(const CComponentRegistry&) = delete;
    CComponentRegistry& operator=(const CComponentRegistry&) = delete;

    bool IsEmpty() const { return m_records.empty(); }
    // Deletes every record and forgets the owner.
    void Clear();
    void SetOwner(CConfiguration* configuration) { m_pOwner = configuration; }
    CConfiguration* GetOwner() const { return m_pOwner; }
    // -1 for a name without a number.
    int GetCategoryNumber(const std::string& name) const;
    // "mounted_configured" or, for a mounted record, "mounted_unconfigured" when the component is
    // in a suite; "unmounted" otherwise. The record is the component's own unless one is given.
    void GetMountState(std::string& state, const CSimpleData* record,
                       const Component::IComponent* component) const;

    // Builds the component's record, replacing and deleting its previous one, and files it.
    void AddComponentData(Component::IComponent* component);
    // Deletes the records that GetComponentRecords finds.
    void RemoveComponentData(Component::IComponent* component);
    // The component's record, or else the counting records of its descendants; each is taken
    // out of the registry's lists and handed to out.
    void GetComponentRecords(Component::IComponent* component,
                             std::vector<std::unique_ptr<CSimpleData>>& out);

    // The components in the order the areas handed them on.
    const std::vector<Component::IComponent*>& GetComponents() const { return m_components; }
    const std::vector<std::unique_ptr<CSimpleData>>& GetRecords() const { return m_records; }
    const std::vector<CSimpleData*>& GetSpecialRecords() const { return m_special; }

private:
    std::unique_ptr<CSimpleData> BuildRecord(Component::IComponent* component);
    void AddChildRecords(CSimpleData& record, Component::IComponent* component);
    // Takes the record out of both lists; its owner, when it was a top-level record.
    std::unique_ptr<CSimpleData> Detach(CSimpleData* record);

    CConfiguration* m_pOwner = nullptr;
    std::map<std::string, int> m_categories;
    std::vector<std::unique_ptr<CSimpleData>> m_records;
    std::vector<CSimpleData*> m_special;
    std::vector<Component::IComponent*> m_components;
};

} // namespace TSLY::Domain::Configurator
