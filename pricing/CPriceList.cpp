#include "pricing/CPriceList.h"

#include "database/CDatabase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/NumberText.h"
#include "pricing/CSecurityCtr.h"

namespace TSLY::Domain::Shopping {

using TSLY::Services::Security::CSecurityCtr;

namespace {

// True when the text begins with a number, as a leading-number reader would take it.
bool StartsWithNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && TSLY::Services::Database::IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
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
        // A text that is no number is damage, not a price of 0: keep what the list holds.
        if (!StartsWithNumber(plain)) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR,
                                                 "CPriceList::SetEncryptedPrice. The stored price of type %s "
                                                 "is not a number; the price is kept.",
                                                 std::to_string(type));
            return;
        }
        value = TSLY::Services::Database::ParseDoubleC(plain);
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
