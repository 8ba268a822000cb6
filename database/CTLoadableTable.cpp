/*
 * Turns the type word of an index entry into flags that can overlap: "nls_sub" sets both the nls
 * and the sub flag, and an unknown word clears all five.
 */
#include "database/CTLoadableTable.h"

#include "database/TextUtil.h"

namespace TSLY::Services::Database {

void CTLoadableTable::SetType(const std::string& type) {
    m_bNls = EqualsNoCase(type, "nls") || EqualsNoCase(type, "nls_sub") || EqualsNoCase(type, "nls_only");
    m_bNlsOnly = EqualsNoCase(type, "nls_only");
    m_bSub = EqualsNoCase(type, "nls_sub") || EqualsNoCase(type, "sub") || EqualsNoCase(type, "sub_intr");
    m_bSubIntr = EqualsNoCase(type, "sub_intr");
    m_bFamily = EqualsNoCase(type, "family");
}

} // namespace TSLY::Services::Database
