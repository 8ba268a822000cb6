#pragma once
// A solution's discount and uplift settings: the price type the adjusted price is derived from.
// TODO: the automatic flag and the percentages per category come with the price adjustment.
#include "pricing/_PRICE_TYPE.h"

namespace TSLY::Domain::Shopping {

class CPriceAdjustment {
public:
    int GetBasePriceType() const { return m_nBasePriceType; }
    void SetBasePriceType(int type) { m_nBasePriceType = type; }

private:
    int m_nBasePriceType = PA;
};

} // namespace TSLY::Domain::Shopping
