#pragma once
// What the catalogue's price reads learn from the layers above it: which price columns the
// user may see (the security controller knows) and which price the adjusted price derives
// from (the active document knows). Each registers itself here and withdraws before it goes,
// so that the catalogue never reaches up for them.

namespace TSLY::Services::Database {

class IPriceFormatSource {
public:
    virtual ~IPriceFormatSource() = default;
    // The OR of the price type bits of the visible columns.
    virtual int GetPriceFormat() const = 0;
};

class IAdjustmentBaseSource {
public:
    virtual ~IAdjustmentBaseSource() = default;
    // The price type the adjusted price is derived from.
    virtual int GetAdjustmentBaseType() const = 0;
};

class PriceContext {
public:
    static void SetFormatSource(IPriceFormatSource* source) { s_pFormat = source; }
    static IPriceFormatSource* GetFormatSource() { return s_pFormat; }
    static void SetAdjustmentBaseSource(IAdjustmentBaseSource* source) { s_pAdjustment = source; }
    static IAdjustmentBaseSource* GetAdjustmentBaseSource() { return s_pAdjustment; }

    // No visible column without a controller, as with a controller that has loaded none.
    static int PriceFormat() { return s_pFormat ? s_pFormat->GetPriceFormat() : 0; }

private:
    static inline IPriceFormatSource* s_pFormat = nullptr;
    static inline IAdjustmentBaseSource* s_pAdjustment = nullptr;
};

} // namespace TSLY::Services::Database
