/*
 * Fills a foreign key from name and value pairs, one per call and in any order; unknown names are
 * ignored.
 */
#include "database/CTFKey.h"

#include "database/TextUtil.h"

namespace TSLY::Services::Database {

void CTFKey::SetAttribute(const std::string& name, const std::string& value) {
    if (EqualsNoCase(name, "keyField")) {
        m_strKeyField = value;
    } else if (EqualsNoCase(name, "foreignFile")) {
        m_strForeignFile = value;
        m_bFamily = ToLower(value).find("family") != std::string::npos;
    } else if (EqualsNoCase(name, "foreignKey")) {
        m_strForeignKey = value;
    } else if (EqualsNoCase(name, "name")) {
        m_strName = value;
        // Kept apart from the text, so that even an empty name replaces the foreign file in
        // GetTableName.
        m_bNamed = true;
    } else if (EqualsNoCase(name, "size")) {
        m_nSize = static_cast<int>(ParseLongC(value));
    }
}

} // namespace TSLY::Services::Database
