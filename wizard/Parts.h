#pragma once
// The entries of the wizard's lists: a part stands for a catalogue template that may still be
// ordered (TemplatePart) or for a component already placed (ComponentPart); a category groups
// parts. CPartListInfo is what the model remembers of the orderable list it sent last.
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Services::Database {
class CTComponent;
class CTXmlBase;
} // namespace TSLY::Services::Database

namespace TSLY::Wizard {

using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CTComponent;

enum class EntryType { PartEntry = 0, CategoryEntry = 1 };

class IPartEntry;
using PartCollection = std::vector<std::shared_ptr<IPartEntry>>;
using CategoryCollection = std::vector<PartCollection>;

class IPartEntry {
public:
    virtual ~IPartEntry() = default;
    void AddChild(std::shared_ptr<IPartEntry> entry) { m_childParts.push_back(std::move(entry)); }
    PartCollection& GetChildParts() { return m_childParts; }
    const PartCollection& GetChildParts() const { return m_childParts; }
    EntryType get_EntryType() const { return m_type; }
    void set_EntryType(EntryType type) { m_type = type; }

protected:
    PartCollection m_childParts;
    EntryType m_type = EntryType::PartEntry;
};

class IPart : public IPartEntry {
public:
    // A catalogue part builds a new component (the caller owns it); a placed part returns its own.
    virtual IComponent* GetComponent(unsigned nommUse) = 0;
    IComponent* GetComponent() { return GetComponent(1); }
    virtual std::string get_Description() const = 0;
    virtual std::string get_DescriptionUsingReference(const std::string& reference) const = 0;
    virtual std::string get_PartNumber(int nommUse) const = 0;
    std::string get_PartNumber() const { return get_PartNumber(0); }
    virtual std::string get_PriceStr(int priceType, int nommUse) const = 0;
    virtual std::string get_PriceStr(int priceType) const = 0;
    virtual double get_PriceValue(int priceType, int nommUse) const = 0;
    virtual double get_PriceValue(int priceType) const = 0;
    // The catalogue key as a number: 0 when the key is empty or not a number.
    int get_ID() const;
    // The catalogue key as text; lists are compared by it, so keys that are not numbers count.
    virtual std::string get_Key() const = 0;
    virtual int GetObjectType() const = 0;
    const std::string& get_ParentId() const { return m_pParentId; }
    void set_ParentId(const std::string& id) { m_pParentId = id; }
    const std::string& get_TargetServerId() const { return m_sTargetServerId; }
    void set_TargetServerId(const std::string& id) { m_sTargetServerId = id; }
    const std::string& get_ColorToPaint() const { return m_colorToPaint; }
    void set_ColorToPaint(const std::string& colour) { m_colorToPaint = colour; }
    virtual int IsStandard() const = 0;

protected:
    std::string m_pParentId;
    std::string m_sTargetServerId;
    std::string m_colorToPaint;
};

// A placed component (not owned).
class ComponentPart : public IPart {
public:
    explicit ComponentPart(IComponent* component) : m_pComponent(component) { m_colorToPaint = "Yellow"; }
    void SetComponent(IComponent* component) { m_pComponent = component; }
    IComponent* GetComponent(unsigned) override { return m_pComponent; }
    using IPart::GetComponent;
    std::string get_Description() const override;
    std::string get_DescriptionUsingReference(const std::string&) const override { return get_Description(); }
    std::string get_PartNumber(int nommUse) const override;
    using IPart::get_PartNumber;
    std::string get_PriceStr(int priceType, int nommUse) const override;
    std::string get_PriceStr(int priceType) const override;
    double get_PriceValue(int priceType, int nommUse) const override;
    double get_PriceValue(int priceType) const override { return get_PriceValue(priceType, 1); }
    std::string get_Key() const override;
    int GetObjectType() const override { return 1; }
    int IsStandard() const override;

private:
    IComponent* m_pComponent;
};

// A catalogue template (not owned).
class TemplatePart : public IPart {
public:
    explicit TemplatePart(CTComponent* row) : m_pTComponent(row) {}
    IComponent* GetComponent(unsigned nommUse) override;
    using IPart::GetComponent;
    std::string get_Description() const override;
    std::string get_DescriptionUsingReference(const std::string& reference) const override;
    std::string get_PartNumber(int nommUse) const override;
    using IPart::get_PartNumber;
    std::string get_PriceStr(int priceType, int nommUse) const override;
    std::string get_PriceStr(int priceType) const override { return get_PriceStr(priceType, 1); }
    double get_PriceValue(int priceType, int nommUse) const override;
    double get_PriceValue(int priceType) const override;
    std::string get_Key() const override;
    int GetObjectType() const override { return 2; }
    int IsStandard() const override;
    CTComponent* GetTemplate() const { return m_pTComponent; }

private:
    // The catalogue's price (negative codes included); serverPart lets nomm use 2 price the
    // target server's own part number.
    double get_PriceValueRaw(int priceType, int nommUse, bool serverPart) const;
    // The server-specific part for the target server, when one is set and the catalogue has it.
    bool ServerPart(std::string& partNumber, std::string& description) const;
    CTComponent* m_pTComponent;
};

class CCategory : public IPartEntry {
public:
    explicit CCategory(std::string description) : m_description(std::move(description)) {
        m_type = EntryType::CategoryEntry;
    }
    const std::string& get_Description() const { return m_description; }
    void set_Description(const std::string& text) { m_description = text; }

private:
    std::string m_description;
};

// Appends a part of each template, with the target server id when one is given.
void AddTemplates(PartCollection& parts, const std::vector<CTComponent*>& templates,
                  const std::string& targetServerId = std::string());
void AddComponents(PartCollection& parts, const std::vector<IComponent*>& components);

class CPartListInfo {
public:
    CPartListInfo() = default;
    CPartListInfo(int priceType, PartCollection parts)
        : m_orderableParts(std::move(parts)), m_priceType(priceType) {}
    const PartCollection& GetPartCollection() const { return m_orderableParts; }
    void SetPartCollection(PartCollection parts) { m_orderableParts = std::move(parts); }
    int GetPriceType() const { return m_priceType; }
    void SetPriceType(int type) { m_priceType = type; }
    // Same price type and the same entries in any order: parts by catalogue key, categories by
    // description; prices and the children of categories are not compared.
    bool IsSamePartListInfo(const CPartListInfo* other) const;

private:
    PartCollection m_orderableParts;
    int m_priceType = 1;
};

} // namespace TSLY::Wizard
