#include "database/CTBase.h"

#include "database/CDatabase.h"
#include "database/CTKey.h"
#include "database/ITableDb.h"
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

std::string CTBase::GetName(const std::string& key, bool useKey) const {
    const CTKey* primary = nullptr;
    if (ITableDb* custom = CDatabase::GetInstance()->FindTable("CustomPrices"))
        primary = custom->GetPrimaryKey();
    static const std::string partNumber;
    return GetNameFrom(primary, useKey ? key : partNumber);
}

std::string CTBase::GetNameFrom(const CTKey* customPrices, const std::string& key) const {
    if (customPrices) {
        CTRowList rows;
        customPrices->Find(key.empty() ? GetPartNumber(0) : key, &rows);
        if (!rows.empty() && rows.front() && rows.front()->HasField("desc"))
            return rows.front()->GetValue("desc");
    }
    if (GetValue("xprs") == "true")
        return CDatabase::GetExpressTag() + GetValue("desc");
    return GetValue("desc");
}

int CTBase::GetIconIndex() const {
    return EqualsNoCase(GetValue("active"), "false") ? GetIntValue("iconidxw") : GetIntValue("iconidx");
}

} // namespace TSLY::Services::Database
