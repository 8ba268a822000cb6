#pragma once
// What the security controller needs of the document when the access level changes: its price
// format (the price types shown) and the broadcast of an update hint to its views.

namespace TSLY::Services::Security {

class IPriceFormatDocument {
public:
    virtual int GetPriceFormat() const = 0;
    virtual void SetPriceFormat(int format) = 0;
    virtual void UpdateAllViews(long hint) = 0;
    virtual ~IPriceFormatDocument() = default;
};

} // namespace TSLY::Services::Security
