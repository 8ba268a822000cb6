#include "pricing/CPriceList.h"

#include "database/CDatabase.h"
#include "pricing/CSecurityCtr.h"

#include <charconv>

namespace TSLY::Domain::Shopping {

using TSLY::Services::Security::CSecurityCtr;

namespace {

// A point and the given number of decimals, whatever the user's locale.
std::string Fixed(double value, int decimals) {
    char buffer[400]; // room for the largest double in fixed notation
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "";
    return std::string(buffer, result.ptr);
}

// The leading number of the text, as atof reads it in the "C" locale; 0 when there is none.
double LeadingNumber(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-' && text[i + 1] != '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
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
    const std::string plain = Fixed(entry->GetValue(), 4);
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
        value = LeadingNumber(plain);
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
