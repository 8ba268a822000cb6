#pragma once
// A component's prices, one entry per price type, in the order they were first set.
// Every read applies the price columns that the user's access level shows.
#include "pricing/CPriceEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Shopping {

// Marker values that travel in place of prices.
inline constexpr double PRICE_NONE = -1;
inline constexpr double PRICE_WITHDRAWN = -2;
inline constexpr double PRICE_STANDARD = -3;
inline constexpr double PRICE_NOT_VISIBLE = -4;
inline constexpr double PRICE_NOT_AVAILABLE = -5;

class CPriceList {
public:
    CPriceList() = default;
    CPriceList(const CPriceList& other);
    CPriceList& operator=(const CPriceList& other);
    ~CPriceList() = default;

    // Replaces the value of the type's entry, or appends an entry.
    void SetPrice(int type, double value);
    // -4 when the type's column is not visible, -3 when the list has no entry of the type.
    double GetPrice(int type) const;
    // The type's value whatever columns are shown; -3 when the list has no entry of the type.
    double GetStoredPrice(int type) const;
    // The display text of GetPrice (type).
    std::string FormatPrice(int type) const;

    // The type's value written "%.4f", enciphered at the type's level; empty when that fails.
    std::string GetEncryptedPrice(int type) const;
    // Sets the type's price from its stored form; a text that does not decipher, or deciphers to no
    // price (the writer's amounts and marks; the adjusted price also negative), changes nothing.
    void SetEncryptedPrice(int type, const std::string& storedText, const std::string& level);

    // Adds the positive values into running totals of count slots: the first slot of the
    // entry's type, or else the first free slot (type 0), takes the entry.
    void AddToTotals(double* totals, int* types, int count) const;

    const std::vector<std::unique_ptr<CPriceEntry>>& GetEntries() const { return m_entries; }

private:
    const CPriceEntry* FindLast(int type) const;

    std::vector<std::unique_ptr<CPriceEntry>> m_entries;
};

} // namespace TSLY::Domain::Shopping
