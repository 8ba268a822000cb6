/*
 * Converts the type, size and optional texts of an attribute once, on setting, so that the getters
 * hand out ready values.
 */
#include "database/CTAttrib.h"

#include "database/CTField.h"
#include "database/TextUtil.h"

namespace TSLY::Services::Database {

void CTAttrib::SetType(const std::string& v) {
    m_strType = v;
    m_nTypeCode = FieldTypeCode(v);
}
void CTAttrib::SetSize(const std::string& v) {
    m_nSize = static_cast<int>(ParseLongC(v));
}
void CTAttrib::SetOptional(const std::string& v) {
    m_bOptional = EqualsNoCase(v, "true");
}

} // namespace TSLY::Services::Database
