#include "domain/component/CSpace.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
constexpr const char* RESERVED = " - RESERVED";
}

bool CSpace::HasKind(const std::string& kind) const {
    return std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end();
}

void CSpace::Reserve() {
    m_bFree = 0;
    m_strDescription += RESERVED;
}

void CSpace::Unreserve() {
    m_bFree = 1;
    const std::string mark = RESERVED;
    for (size_t at = m_strDescription.find(mark); at != std::string::npos; at = m_strDescription.find(mark))
        m_strDescription.erase(at, mark.size());
}

} // namespace TSLY::Domain::Component
