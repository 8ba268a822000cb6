#pragma once
// Prices of a component by price type, and the totals over what it carries.

namespace TSLY::Domain::Component {

class IPricer {
public:
    virtual void LoadPrices() = 0;
    virtual void SetPrice(int type, double value) = 0;
    // Own price plus the positive totals of the attached components and the children.
    virtual double GetTotalPrice(int type) const = 0;
    // -3 without a price or for an existing part, -4 for a type the user may not see.
    virtual double GetPrice(int type) const = 0;
    virtual ~IPricer() noexcept(false) = default;
};

} // namespace TSLY::Domain::Component
