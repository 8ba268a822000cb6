#include "database/CComponentEntry.h"

#include "database/CTBase.h"

namespace TSLY::Services::Database {

CComponentEntry::CComponentEntry(CTBase* row) : m_pTemplate(row) {
    if (row) {
        m_strName = row->GetName();
        m_nIconIndex = row->GetIconIndex();
    }
}

} // namespace TSLY::Services::Database
