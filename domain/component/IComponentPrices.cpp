// Prices and modes of a component.
#include "domain/component/CComponentFactory.h"
#include "domain/component/CModeList.h"
#include "domain/component/IComponent.h"
#include "pricing/CPriceList.h"

namespace TSLY::Domain::Component {

using Shopping::CPriceList;
using Shopping::PRICE_STANDARD;

// Holds a component's prices by type and its modes by name and kind. Prices sit in m_pPriceList,
// which SetPrice creates on first use; negative values are markers, not amounts, and the sums
// leave them out. GetTotalPrice recurses through attached parts and children, while
// GetSubtreePrice adds up a collected list. The mode functions hand over to m_pModeList without a
// null check, so that list must exist before they are called.
void IComponent::LoadPrices() {
    CComponentFactory::GetInstance()->LoadPrices(this);
}

void IComponent::SetPrice(int type, double value) {
    if (!m_pPriceList)
        m_pPriceList = std::make_unique<CPriceList>();
    m_pPriceList->SetPrice(type, value);
}

double IComponent::GetPrice(int type) const {
    // The status is tested before the list is read, so an existing part reports the marker even if
    // a price was set for it.
    if (!m_pPriceList || m_nExternalStatus == EXISTING)
        return PRICE_STANDARD;
    return m_pPriceList->GetPrice(type);
}

// Recursive total of this component and what it carries. An existing part still passes on the
// totals below it: with its own price ignored and one child of 250, it returns 250.
double IComponent::GetTotalPrice(int type) const {
    double total = 0.0;
    // A part the customer already has adds no price of its own; markers count as nothing.
    if (m_pPriceList && m_nExternalStatus != EXISTING) {
        const double own = m_pPriceList->GetPrice(type);
        total = own < 0 ? 0.0 : own;
    }
    for (const ComponentList* list : {&m_attached, &m_children})
        for (const IComponent* component : *list) {
            const double part = component->GetTotalPrice(type);
            if (part > 0)
                total += part;
        }
    return total;
}

// Sums the own price of each collected part. It uses GetPrice rather than GetTotalPrice because
// the list already holds the nested parts, and a recursive total would count those again.
double IComponent::GetSubtreePrice(int type) {
    ComponentList parts;
    CollectDescendants(parts, ALL_EXT, ALL_INT);
    parts.insert(parts.end(), m_attached.begin(), m_attached.end());
    double total = 0.0;
    for (const IComponent* part : parts) {
        const double price = part->GetPrice(type);
        // Leaves the negative markers out: prices of 120, -3 and 80 add up to 200.
        if (price > 0)
            total += price;
    }
    return total;
}

std::string IComponent::GetPriceStr(int type) const {
    return m_pPriceList ? m_pPriceList->FormatPrice(type) : "standard";
}

void IComponent::AddMode(const std::string& name, int kind, int value) {
    m_pModeList->AddMode(name, kind, value);
}

void IComponent::GetModes(std::vector<Mode::IMode*>& modes) const {
    m_pModeList->GetModes(modes);
}

int IComponent::GetRaidMode(const std::string& name) const {
    return m_pModeList->GetRaidMode(name);
}

void IComponent::SetRaidMode(const std::string& name, int value) {
    m_pModeList->SetRaidMode(name, value);
}

int IComponent::GetMemoryInterleavingMode(const std::string& name) const {
    return m_pModeList->GetMemoryInterleavingMode(name);
}

void IComponent::SetMemoryInterleavingMode(const std::string& name, int value) {
    m_pModeList->SetMemoryInterleavingMode(name, value);
}

int IComponent::GetMemoryPerformanceMode(const std::string& name) const {
    return m_pModeList->GetMemoryPerformanceMode(name);
}

void IComponent::SetMemoryPerformanceMode(const std::string& name, int value) {
    m_pModeList->SetMemoryPerformanceMode(name, value);
}

int IComponent::GetMemoryOptionMode(const std::string& name) const {
    return m_pModeList->GetMemoryOptionMode(name);
}

void IComponent::SetMemoryOptionMode(const std::string& name, int value) {
    m_pModeList->SetMemoryOptionMode(name, value);
}

int IComponent::GetBoolMode(const std::string& name) const {
    return m_pModeList->GetBoolMode(name);
}

void IComponent::SetBoolMode(const std::string& name, int value) {
    m_pModeList->SetBoolMode(name, value);
}

// The mode list takes the name first and the kind second, the reverse of this function's
// parameters.
std::string IComponent::GetModeText(int kind, const std::string& name) const {
    return m_pModeList->GetModeText(name, kind);
}

int IComponent::GetIntMode(const std::string& name) const {
    return m_pModeList->GetIntMode(name);
}

void IComponent::SetIntMode(const std::string& name, int value) {
    m_pModeList->SetIntMode(name, value);
}

// Only the kind is translated here, for example RAID_MODE to 0; the value stays text for the mode
// list to read. An unknown kind text is passed on as -1.
void IComponent::AddModeFromText(const std::string& name, const std::string& kindText,
                                 const std::string& valueText) {
    m_pModeList->AddModeFromText(name, Mode::GetModeKindCode(kindText), valueText);
}

void IComponent::ClearModes() {
    // A new empty list replaces the old one, which is destroyed; resetting the pointer to null
    // instead would break every mode function above.
    m_pModeList = std::make_unique<CModeList>();
}

} // namespace TSLY::Domain::Component
