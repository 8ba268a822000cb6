#include "pricing/CPriceList.h"

#include "database/CDatabase.h"
#include "foundation/CBriselLog.h"
#include "foundation/NumberText.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"

#include <cmath>
#include <optional>

namespace TSLY::Domain::Shopping {

using TSLY::Services::Security::CSecurityCtr;

namespace {

// A stored price as the program writes it: a price or one of the catalogue's marks -1..-5. The
// adjusted price is a price scaled by at most +-100 %, so it reaches twice the largest price,
// and older adjustments scaled the marks into other negative values.
std::optional<double> ReadStoredPrice(int type, const std::string& text) {
    const std::optional<double> value = TSLY::ReadDecimalText(text);
    if (!value)
        return std::nullopt;
    if (TSLY::IsStoredPriceValue(*value))
        return value;
    if (type == PADJ && std::fabs(*value) <= 2 * TSLY::MAX_PRICE)
        return value;
    return std::nullopt;
}

} // namespace

CPriceList::CPriceList(const CPriceList& other) {
    for (const auto& entry : other.m_entries)
        m_entries.push_back(std::make_unique<CPriceEntry>(*entry));
}

CPriceList& CPriceList::operator=(const CPriceList& other) {
    if (this != &other) {
        CPriceList copy(other);
        m_entries.swap(copy.m_entries);
    }
    return *this;
}

void CPriceList::SetPrice(int type, double value) {
    for (const auto& entry : m_entries)
        if (entry->GetType() == type) {
            entry->SetValue(value);
            return;
        }
    m_entries.push_back(std::make_unique<CPriceEntry>(type, value));
}

const CPriceEntry* CPriceList::FindLast(int type) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if ((*it)->GetType() == type)
            return it->get();
    return nullptr;
}

double CPriceList::GetPrice(int type) const {
    if ((CSecurityCtr::GetInstance()->GetPriceFormat() & type) == 0)
        return PRICE_NOT_VISIBLE;
    return GetStoredPrice(type);
}

double CPriceList::GetStoredPrice(int type) const {
    const CPriceEntry* entry = FindLast(type);
    return entry ? entry->GetValue() : PRICE_STANDARD;
}

std::string CPriceList::FormatPrice(int type) const {
    std::string text;
    TSLY::Services::Database::CDatabase::GetInstance()->FormatPrice(type, GetPrice(type), text);
    return text;
}

std::string CPriceList::GetEncryptedPrice(int type) const {
    const CPriceEntry* entry = FindLast(type);
    if (!entry)
        return "";
    // Stored prices never depend on the user's locale.
    const std::string plain = TSLY::FormatFixed(entry->GetValue(), 4);
    if (plain.empty())
        return "";
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    std::string cipher;
    if (!security->Encrypt(plain, security->GetEncryptionLevel(type), cipher))
        return "";
    return cipher;
}

void CPriceList::SetEncryptedPrice(int type, const std::string& storedText, const std::string& level) {
    if (storedText.empty())
        return;
    double value = 0;
    try {
        std::string plain;
        if (!CSecurityCtr::GetInstance()->Decrypt(storedText, level, plain))
            return;
        // A text that is no price (not a number, an infinity, hexadecimal, out of range) is damage,
        // not a price: the part keeps the catalogue price it was made with.
        const std::optional<double> stored = ReadStoredPrice(type, plain);
        if (!stored) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR,
                                                 "CPriceList::SetEncryptedPrice. The stored price of type %s "
                                                 "is no price; the price is kept.",
                                                 std::to_string(type));
            return;
        }
        value = *stored;
    } catch (...) {
        value = PRICE_NOT_VISIBLE;
    }
    SetPrice(type, value);
}

void CPriceList::AddToTotals(double* totals, int* types, int count) const {
    if (!totals || !types)
        return;
    for (const auto& entry : m_entries) {
        int slot = 0;
        while (slot < count && types[slot] != 0 && types[slot] != entry->GetType())
            ++slot;
        if (slot == count)
            continue;
        types[slot] = entry->GetType();
        if (entry->GetValue() > 0)
            totals[slot] += entry->GetValue();
    }
}

} // namespace TSLY::Domain::Shopping
