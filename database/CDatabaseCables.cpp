// The cable and adapter tables of the catalogue and the names that a connector carries on
// one part.
#include "database/CDatabase.h"

#include "database/CTKey.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlDb.h"
#include "foundation/CBriselLog.h"

namespace TSLY::Services::Database {

// Gives access to the cable and adapter data of the loaded catalogue in two ways: whole tables as
// owned row lists, fetched by table name, and single rows found by gid and cast to the plug
// element class. The custom name lookup stands apart and reads a table of its own through that
// table's primary key. The methods are const and read from the catalogue that is loaded at the
// time.
const CTOwnedRows* CDatabase::GetCablePtrList() const {
    return GetCompPtrList("Cables");
}

const CTOwnedRows* CDatabase::GetAssocCablePtrList() const {
    return GetCompPtrList("CablesAssociated");
}

const CTOwnedRows* CDatabase::GetAdapterPtrList() const {
    return GetCompPtrList("Adapters");
}

const CTOwnedRows* CDatabase::GetAssocAdapterPtrList() const {
    return GetCompPtrList("AdaptersAssociated");
}

// Null has two causes: an unknown gid, which passes silently, and a row of another class, which
// logs a warning. GetTAdapter works the same way and casts to the same class.
CTPlugElement* CDatabase::GetTCable(const std::string& gid) const {
    CTXmlBase* row = GetTemplateBase(gid);
    if (!row)
        return nullptr;
    auto* cable = dynamic_cast<CTPlugElement*>(row);
    if (!cable)
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CDatabase:GetTCable The object with id=%s is not a cable.", gid);
    return cable;
}

CTPlugElement* CDatabase::GetTAdapter(const std::string& gid) const {
    CTXmlBase* row = GetTemplateBase(gid);
    if (!row)
        return nullptr;
    auto* adapter = dynamic_cast<CTPlugElement*>(row);
    if (!adapter)
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CDatabase:GetTAdapter The object with id=%s is not adapter.", gid);
    return adapter;
}

// Leaves name and shortName untouched when the table, its key or a matching row is missing, so the
// caller can put default names there first.
void CDatabase::GetConnectorCustomNames(const std::string& familyId, const std::string& cgid,
                                        const std::string& connectorGid, std::string& name,
                                        std::string& shortName) const {
    CTXmlDb* table = FindXmlTable("ConnectorCustomName");
    CTKey* key = table ? table->GetPrimaryKey() : nullptr;
    if (!key)
        return;
    CTRowList rows;
    key->Find(cgid, &rows);
    for (const CTXmlBase* row : rows) {
        if (row->GetValue("cgid") != cgid || row->GetValue("cntgid") != connectorGid)
            continue;
        // A row without a family names the connector on that part in every family.
        if (row->HasField("fid") && row->GetValue("fid") != familyId)
            continue;
        // The first matching row ends the search, so row order decides between a family's row and
        // a general one.
        name = row->GetValue("cntn");
        shortName = row->GetValue("shortnm");
        return;
    }
}

} // namespace TSLY::Services::Database
