#include "database/CTBase.h"

#include "database/TextUtil.h"

namespace TSLY::Services::Database {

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

std::string CTBase::GetName(const std::string& /*key*/, bool /*useKey*/) const {
    // The user's custom descriptions join when the database service is in.
    if (GetValue("xprs") == "true")
        return "Express " + GetValue("desc");
    return GetValue("desc");
}

int CTBase::GetIconIndex() const {
    return EqualsNoCase(GetValue("active"), "false") ? GetIntValue("iconidxw") : GetIntValue("iconidx");
}

} // namespace TSLY::Services::Database
