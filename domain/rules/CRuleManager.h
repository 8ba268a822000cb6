#pragma once
// The process-wide registry of loaded rule files. Files are kept by full path; each solution
// names its files, so a file name resolves against the current solution's own set.
#include "domain/rules/CTokenizer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Services::INIManager {
class CIni;
}

namespace TSLY::Domain::Rules {

class CRuleManager {
public:
    static CRuleManager* GetInstance();
    static void Destroy();

    // Loads every rule file of the current solution. False after a file could not be opened:
    // its path has been shown in an error box and start-up must end (exit code 1).
    bool LoadRuleFiles(const std::string& installationDir);
    // The "NAME" and "PATH" of every "RULE_FILE" of the current solution, in document order.
    void ReadRuleFileList(std::vector<std::string>& names, std::vector<std::string>& paths) const;
    // The master file of a rule function of the current solution, or null.
    CTokenizer* FindFunction(const std::string& function) const;
    // The file registered under the exact name for the current solution, or null.
    CTokenizer* Lookup(const std::string& name) const;
    // The file loaded from the full path, or null.
    CTokenizer* LookupPath(const std::string& path) const;
    void DeleteAll();
    size_t GetCount() const { return m_files.size(); }

private:
    CRuleManager() = default;
    static std::string CurrentSolution();
    void ForgetFunctions() const;
    static CRuleManager* m_pInstance;

    std::map<std::string, std::unique_ptr<CTokenizer>> m_files;        // by full path
    std::map<std::string, std::map<std::string, std::string>> m_names; // solution -> name -> path
    // Function (lower case) -> its master file's name, or none when the settings lack it; valid
    // for the solution and the settings store they were read from.
    mutable std::map<std::string, std::optional<std::string>> m_masters;
    mutable std::string m_mastersSolution;
    mutable const Services::INIManager::CIni* m_mastersIni = nullptr;
};

} // namespace TSLY::Domain::Rules
