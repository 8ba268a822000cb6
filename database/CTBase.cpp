/*
 * Works out the part number, display name and icon a catalogue row is shown with. GetName finds
 * the key of the custom prices, GetNameFrom reads the row's own texts, and ShownName chooses: a
 * custom description first, then the express tag before the catalogue's description, then that
 * description alone.
 */
#include "database/CTBase.h"

#include "database/CDatabase.h"
#include "database/CTKey.h"
#include "database/ITableDb.h"
#include "database/TextUtil.h"

namespace TSLY::Services::Database {

// For kind 2 a "sbbpn" of 12A gives SBB-12A; without one, or for another kind, "pn" is used, then
// "optpn".
std::string CTBase::GetPartNumber(int kind) const {
    if (kind == 2) {
        const std::string sbb = GetValue("sbbpn");
        if (!sbb.empty())
            return "SBB-" + sbb;
    }
    std::string number = GetValue("pn");
    if (number.empty())
        number = GetValue("optpn");
    return number;
}

std::string CTBase::GetName(const std::string& key, bool useKey) const {
    const CTKey* primary = nullptr;
    if (ITableDb* custom = CDatabase::GetInstance()->FindTable("CustomPrices"))
        primary = custom->GetPrimaryKey();
    static const std::string partNumber;
    return GetNameFrom(primary, useKey ? key : partNumber);
}

std::string CTBase::GetNameFrom(const CTKey* customPrices, const std::string& key) const {
    std::string scratch;
    // Copied to a string at once, while scratch and the texts the view may point into are still
    // alive.
    return std::string(ShownName(customPrices, key, GetValue("desc"), GetValue("xprs") == "true", scratch));
}

std::string_view CTBase::ShownName(const CTKey* customPrices, const std::string& key,
                                   std::string_view description, bool express, std::string& scratch) const {
    if (customPrices) {
        const CTXmlBase* custom = customPrices->FindFirst(key.empty() ? GetPartNumber(0) : key);
        // A custom row without a description field leaves the catalogue's in force.
        if (custom && custom->HasField("desc")) {
            scratch = custom->GetValue("desc");
            return scratch;
        }
    }
    if (express) {
        scratch = CDatabase::GetExpressTag();
        scratch += description;
        return scratch;
    }
    return description;
}

int CTBase::GetIconIndex() const {
    return EqualsNoCase(GetValue("active"), "false") ? Int(NumberFields::PartInt("iconidxw"))
                                                     : Int(NumberFields::PartInt("iconidx"));
}

} // namespace TSLY::Services::Database
