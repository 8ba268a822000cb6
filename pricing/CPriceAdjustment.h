#pragma once
// A solution's discount and uplift settings: whether the adjusted price follows them, the price
// type it is derived from, and a percentage per product category (negative for a discount).
#include "pricing/_CATEGORY_TYPE.h"
#include "pricing/_PRICE_TYPE.h"

#include <map>

namespace TSLY::Domain::Shopping {

class CPriceAdjustment {
public:
    CPriceAdjustment() = default;
    CPriceAdjustment(const CPriceAdjustment& other) = default;
    // Takes the flag, the base type and every percentage of the other; percentages of categories
    // the other does not hold stay.
    CPriceAdjustment& operator=(const CPriceAdjustment& other);
    // A new adjustment's state: automatic, list price, no percentage. Assignment cannot give it,
    // since it keeps percentages the source lacks.
    void Reset();

    int GetAutomatic() const { return m_nAutomatic; }
    void SetAutomatic(int automatic) { m_nAutomatic = automatic; }
    int GetBasePriceType() const { return m_nBasePriceType; }
    void SetBasePriceType(int type) { m_nBasePriceType = type; }

    // 0 for a category without a percentage.
    float GetPercentage(int category) const;
    // Refuses (false, nothing changed) a percentage beyond -100 to 100: a discount above 100
    // would make prices negative, and those read as markers.
    bool SetPercentage(int category, float percentage);
    static bool IsValidPercentage(double percentage) { return percentage >= -100.0 && percentage <= 100.0; }
    const std::map<int, float>& GetPercentages() const { return m_percentages; }

    // The adjusted price of a component of the category whose base price is given:
    // base × (1 + percentage / 100). A marker (a negative base) stays the marker it is.
    double GetAdjustedPrice(double basePrice, int category) const;

private:
    int m_nAutomatic = 1;
    int m_nBasePriceType = PA;
    std::map<int, float> m_percentages;
};

} // namespace TSLY::Domain::Shopping
