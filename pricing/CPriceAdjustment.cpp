/*
 * Scales base prices by a percentage looked up per category; the automatic flag and base price
 * type are only stored and copied, and the calculation reads neither.
 */
#include "pricing/CPriceAdjustment.h"

namespace TSLY::Domain::Shopping {

CPriceAdjustment& CPriceAdjustment::operator=(const CPriceAdjustment& other) {
    if (this == &other)
        return *this;
    m_nAutomatic = other.m_nAutomatic;
    m_nBasePriceType = other.m_nBasePriceType;
    // Merges: {1: 5} assigned over {1: 10, 2: 20} leaves {1: 5, 2: 20}.
    for (const auto& [category, percentage] : other.m_percentages)
        m_percentages[category] = percentage;
    return *this;
}

void CPriceAdjustment::Reset() {
    m_nAutomatic = 1;
    m_nBasePriceType = PA;
    m_percentages.clear();
}

float CPriceAdjustment::GetPercentage(int category) const {
    // Uses find, since operator[] would insert an entry and cannot run on a const map.
    const auto it = m_percentages.find(category);
    return it == m_percentages.end() ? 0.0f : it->second;
}

bool CPriceAdjustment::SetPercentage(int category, float percentage) {
    // NaN fails both range comparisons, so it is refused too.
    if (!IsValidPercentage(percentage))
        return false;
    m_percentages[category] = percentage;
    return true;
}

double CPriceAdjustment::GetAdjustedPrice(double basePrice, int category) const {
    // Scaling would turn the marker -3 at 10 % into -3.3, which matches no marker.
    if (basePrice < 0)
        return basePrice;
    // A base of 200 at -15 gives 200 × 0.85 = 170; at -100 the price is 0.
    return basePrice * (1.0 + static_cast<double>(GetPercentage(category)) / 100.0);
}

} // namespace TSLY::Domain::Shopping
