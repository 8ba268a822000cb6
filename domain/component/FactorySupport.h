#pragma once
// What the component factory's parts share: reads of catalogue rows (a field declared with
// another type has been logged by the row; the factory then reads 0, as for a missing field)
// and the ways a new part is linked to the component it comes with.
#include "database/CTXmlBase.h"
#include "database/CTXmlException.h"
#include "domain/component/IComponent.h"

#include <charconv>
#include <string>
#include <vector>

namespace TSLY::Domain::Component::FactorySupport {

using Services::Database::CTXmlBase;

template <typename Read, typename Value> Value Guarded(Read read, Value fallback) {
    try {
        return read();
    } catch (const Services::Database::CTXmlException&) {
        return fallback;
    }
}

inline int RowInt(const CTXmlBase* row, const char* field) {
    return row ? Guarded([&] { return row->GetIntValue(field); }, 0) : 0;
}

inline double RowDouble(const CTXmlBase* row, const char* field) {
    return row ? Guarded([&] { return row->GetDoubleValue(field); }, 0.0) : 0.0;
}

inline float RowFloat(const CTXmlBase* row, const char* field) {
    return row ? Guarded([&] { return row->GetFloatValue(field); }, 0.0f) : 0.0f;
}

// Neither empty nor "0": the catalogue's way of saying that a reference is set.
inline bool IsSet(const std::string& text) {
    return !text.empty() && text != "0";
}

// The texts of a field that may hold one text or a list of them; empty texts are left out.
inline std::vector<std::string> RowTexts(const CTXmlBase* row, const char* field) {
    std::vector<std::string> texts;
    if (row && row->HasField(field))
        row->GetListValues(field, texts, true);
    std::erase(texts, std::string());
    return texts;
}

// A price text as a number: its leading decimal number (blanks before it skipped), 0 when it
// has none. Independent of the user's locale: catalogue numbers are written with a point.
inline double LeadingDecimal(const std::string& text) {
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc() ? value : 0.0;
}

// Internal status bits of a part that sits inside its owner rather than beside it.
inline constexpr int PLACED_STATUS_BITS = BUILT_IN | EMBEDDED_IN | INTEGRATED_IN | INSERTED_IN;

// The placement rows of an association or update row, when it names non-empty ones.
inline const Services::Database::CTRowList* PlacementRows(const CTXmlBase* row) {
    if (!IsSet(row->GetValue("kitp")))
        return nullptr;
    const Services::Database::CTRowList* rows = row->GetListField("KitsPlacement");
    return rows && !rows->empty() ? rows : nullptr;
}

// Records the part among the holder's associated components and links it to the holder.
inline void Associate(IComponent* holder, IComponent* part) {
    holder->AddVirtualComponent(part);
    part->SetAssociated(true);
    part->SetLinkedComponent(holder);
}

inline void MakeKitMember(IComponent* kit, IComponent* member) {
    kit->AddVirtualComponent(member);
    member->SetKitMember(true);
    member->SetLinkedComponent(kit);
}

// The holder's AddChild, then its PlaceInChildren; 0 when either took the part.
inline int PlaceInto(IComponent* holder, IComponent* part, const KindList& spaces) {
    int result = holder->AddChild(part, &spaces);
    if (result != PLACE_DONE)
        result = holder->PlaceInChildren(part, &spaces, 0, 0, 0);
    return result;
}

// A power supply placed in a server changes the server's power inputs.
inline void UpdatePowerInputsFor(IComponent* owner, const IComponent* part) {
    if (part->IsKind("PSU", false) && owner->IsKind("SERVER", false))
        owner->UpdatePowerInputs();
}

// Marks a template or association row as being built for as long as the object lives.
class Building {
public:
    Building(std::vector<const CTXmlBase*>& chain, const CTXmlBase* row) : m_chain(chain) {
        m_chain.push_back(row);
    }
    ~Building() { m_chain.pop_back(); }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

private:
    std::vector<const CTXmlBase*>& m_chain;
};

} // namespace TSLY::Domain::Component::FactorySupport
