/*
 * Lets the wizard's lists treat catalogue templates and placed components alike, and compares two
 * such lists. The parts keep no copy of texts or prices: each getter asks the component, the
 * template or the database again. A part without its object answers with empty text, a zero price
 * value or null. For templates, the target server id can replace the general part number and
 * description with the server's own, and the price then follows that number.
 */
#include "wizard/Parts.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"

#include <algorithm>
#include <charconv>

namespace TSLY::Wizard {

using TSLY::Services::Database::CDatabase;

namespace {
// The whole key must be a number: "12" gives 12, while "12a" stops before the end and gives 0, as
// do an empty key, a leading space and a value too large for int.
int NumberOf(const std::string& key) {
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    return error == std::errc() && end == key.data() + key.size() ? value : 0;
}
} // namespace

int IPart::get_ID() const {
    return NumberOf(get_Key());
}

std::string ComponentPart::get_Description() const {
    return m_pComponent ? m_pComponent->GetDescription() : std::string();
}

std::string ComponentPart::get_PartNumber(int) const {
    return m_pComponent ? m_pComponent->GetPartNumber() : std::string();
}

// Only this overload replaces the price of an EXISTING component with a word; the one with two
// arguments passes on the component's own price text.
std::string ComponentPart::get_PriceStr(int priceType) const {
    if (m_pComponent && m_pComponent->GetExternalStatus() == TSLY::Domain::Component::EXISTING)
        return "Existing";
    return get_PriceStr(priceType, 1);
}

std::string ComponentPart::get_PriceStr(int priceType, int) const {
    return m_pComponent ? m_pComponent->GetPriceStr(priceType) : std::string();
}

double ComponentPart::get_PriceValue(int priceType, int) const {
    if (!m_pComponent)
        return 0.0;
    const double price = m_pComponent->GetPrice(priceType);
    // Negative prices count as nothing, so a sum over parts is never lowered by one: -1.0 becomes
    // 0.0.
    return price < 0.0 ? 0.0 : price;
}

// This is the template's id, not one of the component's own, so a placed part and a catalogue part
// of the same template have equal keys and match in a list comparison.
std::string ComponentPart::get_Key() const {
    return m_pComponent && m_pComponent->GetTemplate() ? m_pComponent->GetTemplate()->GetGlobalId()
                                                       : std::string();
}

int ComponentPart::IsStandard() const {
    return m_pComponent && m_pComponent->GetTemplate() && m_pComponent->GetTemplate()->IsStandard() ? 1 : 0;
}

bool TemplatePart::ServerPart(std::string& partNumber, std::string& description) const {
    if (m_sTargetServerId.empty() || !m_pTComponent)
        return false;
    return CDatabase::GetInstance()->GetSbbPartForServer(m_sTargetServerId, m_pTComponent->GetGlobalId(),
                                                         partNumber, description);
}

// Each call creates another component, so call it once per item wanted. The factory is told of no
// target server by a null pointer, not by an empty string.
IComponent* TemplatePart::GetComponent(unsigned nommUse) {
    if (!m_pTComponent)
        return nullptr;
    const std::string* server = m_sTargetServerId.empty() ? nullptr : &m_sTargetServerId;
    return TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        m_pTComponent, true, static_cast<int>(nommUse), server);
}

std::string TemplatePart::get_Description() const {
    if (!m_pTComponent)
        return std::string();
    std::string partNumber, description;
    // The server's own description wins whatever the nomm use, unlike the part number, which is
    // replaced for use 2 only.
    if (ServerPart(partNumber, description))
        return description;
    return m_pTComponent->GetName();
}

std::string TemplatePart::get_DescriptionUsingReference(const std::string& reference) const {
    return m_pTComponent ? m_pTComponent->GetName(reference, true) : std::string();
}

std::string TemplatePart::get_PartNumber(int nommUse) const {
    if (!m_pTComponent)
        return std::string();
    std::string partNumber, description;
    // With a target server set, use 1 still gives the template's number; use 2 gives the server's,
    // or the template's if the catalogue has no entry for that server.
    if (nommUse == 2 && ServerPart(partNumber, description))
        return partNumber;
    return m_pTComponent->GetPartNumber(nommUse);
}

std::string TemplatePart::get_PriceStr(int priceType, int nommUse) const {
    std::string text;
    // The raw price goes in, negative codes included, so the formatter can tell them apart from a
    // price of 0; the value getters below cut them off.
    CDatabase::GetInstance()->FormatPrice(priceType, get_PriceValueRaw(priceType, nommUse, true), text);
    return text;
}

double TemplatePart::get_PriceValueRaw(int priceType, int nommUse, bool serverPart) const {
    if (!m_pTComponent)
        return -3.0;
    std::string partNumber, description;
    // ServerPart comes last so that the catalogue is searched only when its answer can matter. The
    // flag tells GetPrice whether the number passed is the server's or the template's.
    const bool byPartNumber = serverPart && nommUse == 2 && ServerPart(partNumber, description);
    if (!byPartNumber)
        partNumber = m_pTComponent->GetPartNumber(nommUse);
    return CDatabase::GetInstance()->GetPrice(m_pTComponent->GetGlobalId(), partNumber, priceType, nommUse,
                                              byPartNumber);
}

double TemplatePart::get_PriceValue(int priceType, int nommUse) const {
    return std::max(0.0, get_PriceValueRaw(priceType, nommUse, true));
}

double TemplatePart::get_PriceValue(int priceType) const {
    // Prices use 1 and leaves the server's part out, so a target server makes no difference here.
    // A missing template gives -3.0, which becomes 0.0.
    return std::max(0.0, get_PriceValueRaw(priceType, 1, false));
}

std::string TemplatePart::get_Key() const {
    return m_pTComponent ? m_pTComponent->GetGlobalId() : std::string();
}

int TemplatePart::IsStandard() const {
    return m_pTComponent && m_pTComponent->IsStandard() ? 1 : 0;
}

// Keeps the order of the rows and what parts already holds. A null row is not skipped but becomes
// a part with empty texts.
void AddTemplates(PartCollection& parts, const std::vector<CTComponent*>& templates,
                  const std::string& targetServerId) {
    for (CTComponent* row : templates) {
        auto part = std::make_shared<TemplatePart>(row);
        part->set_TargetServerId(targetServerId);
        parts.push_back(std::move(part));
    }
}

void AddComponents(PartCollection& parts, const std::vector<IComponent*>& components) {
    for (IComponent* component : components)
        parts.push_back(std::make_shared<ComponentPart>(component));
}

namespace {
bool Matches(const IPartEntry& a, const IPartEntry& b) {
    // The types must be compared first, because the casts below rely on them: an entry marked
    // CategoryEntry has to be a CCategory, and any other an IPart.
    if (a.get_EntryType() != b.get_EntryType())
        return false;
    if (a.get_EntryType() == EntryType::CategoryEntry)
        return static_cast<const CCategory&>(a).get_Description() ==
               static_cast<const CCategory&>(b).get_Description();
    return static_cast<const IPart&>(a).get_Key() == static_cast<const IPart&>(b).get_Key();
}
} // namespace

bool CPartListInfo::IsSamePartListInfo(const CPartListInfo* other) const {
    if (!other || other->m_priceType != m_priceType)
        return false;
    // Copies the pointers, not the parts, so entries can be struck off without touching the other
    // list.
    PartCollection scratch = other->m_orderableParts;
    for (const auto& entry : m_orderableParts) {
        const auto found =
            std::find_if(scratch.begin(), scratch.end(), [&](const std::shared_ptr<IPartEntry>& each) {
                return entry && each && Matches(*entry, *each);
            });
        if (found == scratch.end())
            return false;
        // Striking off each match makes duplicates count: for A, A, B against A, B, B the second A
        // finds no partner and the lists differ. A null entry matches nothing, so a list holding
        // one is not even equal to itself.
        scratch.erase(found);
    }
    // Whatever is left had no partner, as B when A is compared with A, B.
    return scratch.empty();
}

} // namespace TSLY::Wizard
