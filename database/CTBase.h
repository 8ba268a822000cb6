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
    int GetExternalStatus() const { return Int(NumberFields::PartInt("statusext")); }
    int GetInternalStatus() const { return Int(NumberFields::PartInt("statusint")); }
    // The nomenclature bits (0: the part belongs to every nomenclature).
    int GetNomenclature() const { return Int(NumberFields::PartInt("nomm")); }

private:
    // Read through a table of number fields (Int, Float) only: a number the load did not check
    // would raise on every read.
    using CTXmlBase::GetDoubleValue;
    using CTXmlBase::GetFloatValue;
    using CTXmlBase::GetIntValue;
    using CTXmlBase::GetLongValue;
};

} // namespace TSLY::Services::Database
