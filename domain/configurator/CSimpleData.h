#pragma once
// The flat record of a component that the rules and resource views read without walking the
// model: key, catalogue key, category, texts, mount state, mode, typed attributes and one child
// record per sub-component that counts.
//
// Records are found by key in one process-wide map; the component keeps its record's key in its
// flag word. Keys are unique in the process, whatever configuration or document asks: a key
// taken by one configuration's record is never handed to another's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CSimpleData {
public:
    struct Attribute {
        int nIndex = 0;
        std::string strName;
        std::string strType;
        std::string strValue;
    };
    using AttributeList = std::vector<std::unique_ptr<Attribute>>;
    using ChildList = std::vector<std::unique_ptr<CSimpleData>>;

    CSimpleData() = default;
    // Built from the component; the previous record of the same component, when given, lends its
    // key, flags, texts, mode and attributes. A record without a key is registered.
    CSimpleData(const Component::IComponent* component, const CSimpleData* previous,
                const std::string& mountState, int category);
    // Copies every field, attribute and, recursively, child; the copy has no key.
    CSimpleData(const CSimpleData& other);
    CSimpleData& operator=(const CSimpleData&) = delete;
    // Unregisters its key; its children and attributes go with it.
    virtual ~CSimpleData();

    CSimpleData* AddChild(std::unique_ptr<CSimpleData> child);
    const ChildList& GetChildList() const { return m_children; }
    // Every child record, depth first, each before its own children.
    void CollectDescendants(std::vector<CSimpleData*>& out) const;
    // The record among the nested records that directly holds the given one, or none.
    CSimpleData* FindParentOf(const CSimpleData* record);

    void AddAttribute(const std::string& name, const std::string& type, const std::string& value);
    const AttributeList& GetAttributeList() const { return m_attributes; }
    void ClearAttributes() { m_attributes.clear(); }
    // Copies of the other record's attributes, appended.
    void CopyAttributes(const CSimpleData& other);

    int GetKey() const { return m_nKey; }
    int GetCategory() const { return m_nCategory; }
    const std::string& GetDisplayName() const { return m_strDisplayName; }
    const std::string& GetWorldwidePortName() const { return m_strWwpn; }
    const std::string& GetDescription() const { return m_strDescription; }
    const std::string& GetText(int index) const { return m_texts[static_cast<std::size_t>(index)]; }
    void SetText(int index, const std::string& text) { m_texts[static_cast<std::size_t>(index)] = text; }
    const std::string& GetMode() const { return m_strMode; }
    void SetMode(const std::string& mode) { m_strMode = mode; }
    const std::string& GetComponentType() const { return m_strComponentType; }
    const std::string& GetMountState() const { return m_strMountState; }
    void SetMountState(const std::string& state) { m_strMountState = state; }
    const std::string& GetCatalogueKey() const { return m_strCatalogueKey; }
    bool IsMounted() const { return m_bMounted; }
    void SetMounted(bool mounted) { m_bMounted = mounted; }
    bool IsCounted() const { return m_bCounts; }
    void SetCounted(bool counts) { m_bCounts = counts; }
    bool IsSuperseded() const { return m_bSuperseded; }
    void SetSuperseded(bool superseded) { m_bSuperseded = superseded; }
    bool IsExcluded() const { return m_bExcluded; }
    void SetExcluded(bool excluded) { m_bExcluded = excluded; }
    // The display name of the area of the active document's current configuration that holds the
    // record's component; empty when none does.
    std::string GetConfigAreaName() const;

    // Takes the next free key of the process; false, the record keeping -1, when none is free.
    bool Register();
    // Removes the key when the map holds this record under it.
    bool Unregister(int key);
    // Gives the record the key (dropping a different old one) and enters it under the key.
    void SetKey(int key);
    // The record entered under the key, or none.
    static CSimpleData* Find(int key);
    // The record whose key the component keeps, or none.
    static CSimpleData* FindOf(const Component::IComponent* component);

private:
    bool m_bMounted = false;
    bool m_bCounts = true;
    bool m_bSuperseded = false;
    bool m_bExcluded = false;
    int m_nCategory = -1;
    int m_nKey = -1;
    std::string m_strDisplayName;
    std::string m_strWwpn;
    std::string m_strDescription;
    std::string m_texts[3];
    std::string m_strMode = "RC";
    std::string m_strComponentType;
    std::string m_strMountState;
    std::string m_strCatalogueKey;
    ChildList m_children;
    AttributeList m_attributes;
};

} // namespace TSLY::Domain::Configurator
