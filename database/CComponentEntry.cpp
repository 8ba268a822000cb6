#include "database/CComponentEntry.h"

#include "database/CTBase.h"

namespace TSLY::Services::Database {

CComponentEntry::CComponentEntry(CTBase* row) : m_pTemplate(row) {
    if (row) {
        m_strName = row->GetName();
        m_nIconIndex = row->GetIconIndex();
    }
}

CComponentEntry::CComponentEntry(CTBase* row, std::string name, int iconIndex) : m_pTemplate(row) {
    m_strName = std::move(name);
    m_nIconIndex = iconIndex;
}

void CComponentEntry::SetDescriptionText(std::string text) {
    if (text == m_strName)
        m_pDescriptionText.reset();
    else
        m_pDescriptionText = std::make_unique<std::string>(std::move(text));
}

} // namespace TSLY::Services::Database
