/*
 * Answers questions about a connector from its first connector type row and its position codes.
 * GetTagList fills the tags lazily and HasConnectorType goes through it, so the type has been
 * added before any comparison.
 */
#include "database/CTConnector.h"

namespace TSLY::Services::Database {

const CTStringList& CTConnector::GetTagList() const {
    if (!m_bTypesLoaded) {
        // Set before the add, so a nested call would return the list as it stands instead of
        // adding again.
        m_bTypesLoaded = true;
        // The tags are the row's own; filling them on first use does not change what it is.
        const_cast<CTConnector*>(this)->AddListValue(GetConnectorType(), false);
    }
    return CTXmlBase::GetTagList();
}

std::string CTConnector::GetConnectorTypes(const std::string& field) const {
    const CTRowList* types = GetListField("connectortypes");
    if (!types || types->empty() || !types->front())
        return {};
    return types->front()->GetValue(field);
}

std::string_view CTConnector::MatchCountView() const {
    static const std::string types = "connectortypes";
    static const std::string matchCount = "matchcnt";
    const CTRowList* rows = FindListField(types);
    if (!rows || rows->empty() || !rows->front())
        return {};
    std::string scratch; // only a dotted name reads into it
    return rows->front()->ValueView(matchCount, scratch);
}

bool CTConnector::HasConnectorType(std::string_view type) const {
    for (const std::string& tag : GetTagList())
        if (tag == type)
            return true;
    return false;
}

CTPositionCodes CTConnector::GetPositionCodes() const {
    CTPositionCodes codes;
    codes.nHeight = Int(NumberFields::ConnectorInt("posh"));
    codes.nWidth = Int(NumberFields::ConnectorInt("posw"));
    codes.nDepth = Int(NumberFields::ConnectorInt("posd"));
    return codes;
}

// Codes 2 to 5 step by quarters of the size and every other code gives 0: code 4 on a size of 8
// gives 6.
float CTConnector::Offset(int code, float size) {
    switch (code) {
    case 2:
        return size * 0.25f;
    case 3:
        return size * 0.5f;
    case 4:
        return size * 3 * 0.25f;
    case 5:
        return size;
    default:
        return 0.0f;
    }
}

} // namespace TSLY::Services::Database
