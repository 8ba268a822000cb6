#pragma once
// The catalogue row of anything that can be ordered or shown: part number, display name,
// icon and the statuses a new component takes.
#include "database/CTXmlBase.h"

#include <string>
#include <string_view>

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
    // The same rule with the part's own description and express flag read already (the menu
    // reads them once per part); the view is of description or of scratch.
    std::string_view ShownName(const CTKey* customPrices, const std::string& key,
                               std::string_view description, bool express, std::string& scratch) const;
    int GetIconIndex() const;
    int GetExternalStatus() const { return GetIntValue("statusext"); }
    int GetInternalStatus() const { return GetIntValue("statusint"); }
};

} // namespace TSLY::Services::Database
