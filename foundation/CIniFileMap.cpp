/*
 * Looks a document up without adding an entry; the map keeps ownership of the result.
 */
#include "foundation/CIniFileMap.h"

namespace TSLY::Services::INIManager {

CIniFile* CIniFileMap::Lookup(const std::string& name) const {
    auto it = m_files.find(name);
    return it == m_files.end() ? nullptr : it->second.get();
}

} // namespace TSLY::Services::INIManager
