#pragma once
// The settings documents by name, and the folder they live in.
#include "foundation/CIniFile.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace TSLY::Services::INIManager {

class CIniFileMap {
public:
    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    const std::string& GetFolder() const { return m_strFolder; }

    // Names are matched exactly, letter case included; a later document replaces an earlier one.
    void SetAt(const std::string& name, std::unique_ptr<CIniFile> file) { m_files[name] = std::move(file); }
    CIniFile* Lookup(const std::string& name) const;
    std::unordered_map<std::string, std::unique_ptr<CIniFile>>& Files() { return m_files; }
    void RemoveAll() { m_files.clear(); }

private:
    std::unordered_map<std::string, std::unique_ptr<CIniFile>> m_files;
    std::string m_strFolder;
};

} // namespace TSLY::Services::INIManager
