#pragma once
// The catalogue row of anything that can be ordered or shown: part number, display name,
// icon and the statuses a new component takes.
#include "database/CTXmlBase.h"

#include <string>

namespace TSLY::Services::Database {

class CTKey;

class CTBase : public CTXmlBase {
public:
    CTBase() = default;
    int GetType() const override { return 2; }

    virtual std::string GetGlobalId() const { return GetValue("gid"); }

    std::string GetNameField() const { return GetValue("nm"); }
    // Kind 2 asks for the SBB part number when the row has one.
    std::string GetPartNumber(int kind = 0) const;
    // The user's custom description of the part when there is one, else the catalogue's.
    std::string GetName(const std::string& key = std::string(), bool useKey = false) const;
    // GetName with the primary key of the custom prices found already (null: none) and the text
    // to look up there (empty: the part number).
    std::string GetNameFrom(const CTKey* customPrices, const std::string& key) const;
    int GetIconIndex() const;
    int GetExternalStatus() const { return GetIntValue("statusext"); }
    int GetInternalStatus() const { return GetIntValue("statusint"); }
};

} // namespace TSLY::Services::Database
