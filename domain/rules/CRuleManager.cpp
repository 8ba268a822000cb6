/*
 * Loads the rule files that the settings list for the current solution and finds the tokenizer
 * that holds a given rule function. LoadRuleFiles registers each file name under its solution and
 * keeps one tokenizer per full path, so solutions naming the same file share it. FindFunction
 * takes the function's master file name from the settings, remembers the answer and resolves it
 * through Lookup, which goes from solution to name to path to tokenizer. The tokenizers belong to
 * the manager, so pointers it hands out end with DeleteAll or Destroy. LoadRuleFiles has to run
 * before a lookup can succeed.
 */
#include "domain/rules/CRuleManager.h"

#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace TSLY::Domain::Rules {

using Services::Database::EqualsNoCase;
using Services::Database::ToLower;
using Services::INIManager::CIni;

CRuleManager* CRuleManager::m_pInstance = nullptr;

namespace {

std::string Attribute(xercesc::DOMNode* node, const char* name) {
    if (!node || node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return {};
    return TSLY::Platform::ToUtf8(
        static_cast<xercesc::DOMElement*>(node)->getAttribute(TSLY::Platform::XStr(name).get()));
}

// A relative folder from the settings that stays inside its base ("" is allowed).
bool IsInsideFolder(const std::string& relative) {
    if (relative.empty())
        return true;
    const std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
    // Judged after normalising: a/../b becomes b and passes, while a/../../b becomes ../b and is
    // refused, as is an absolute path.
    return !path.is_absolute() && (path.empty() || *path.begin() != "..");
}

// Tries a real open and closes again at once, so that LoadRuleFiles learns of an unreadable file
// before it registers the name.
bool CanOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Calls visit for each "SOLUTION" element of "rules_ini" whose "V" is the solution.
template <typename Visit> void ForEachSolution(const std::string& solution, Visit visit) {
    // Without this, a SOLUTION element that has no V would match a missing solution name, since
    // Attribute gives empty text for it.
    if (solution.empty())
        return;
    xercesc::DOMNodeList* solutions = CIni::GetInstance()->GetNodes("rules_ini", "SOLUTION");
    for (XMLSize_t i = 0; solutions && i < solutions->getLength(); ++i) {
        xercesc::DOMNode* node = solutions->item(i);
        if (EqualsNoCase(Attribute(node, "V"), solution) && !visit(static_cast<xercesc::DOMElement*>(node)))
            return;
    }
}

} // namespace

// Built on the first call; a manager made after Destroy is empty, and the rule files have to be
// loaded again.
CRuleManager* CRuleManager::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CRuleManager();
    return m_pInstance;
}

void CRuleManager::Destroy() {
    if (m_pInstance)
        m_pInstance->DeleteAll();
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CRuleManager::DeleteAll() {
    m_files.clear();
    m_names.clear();
    ForgetFunctions();
}

void CRuleManager::ForgetFunctions() const {
    m_masters.clear();
    m_mastersSolution.clear();
    m_mastersIni = nullptr;
}

std::string CRuleManager::CurrentSolution() {
    return CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
}

void CRuleManager::ReadRuleFileList(std::vector<std::string>& names, std::vector<std::string>& paths) const {
    ForEachSolution(CurrentSolution(), [&](xercesc::DOMElement* solution) {
        xercesc::DOMNodeList* files = CIni::GetInstance()->GetNodes("rules_ini", "RULE_FILE", solution);
        for (XMLSize_t i = 0; files && i < files->getLength(); ++i) {
            names.push_back(Attribute(files->item(i), "NAME"));
            paths.push_back(Attribute(files->item(i), "PATH"));
        }
        return true;
    });
}

// Stops at the first file that fails, and the files before it stay registered. A name listed twice
// keeps its first path.
bool CRuleManager::LoadRuleFiles(const std::string& installationDir) {
    ForgetFunctions();
    CIni* ini = CIni::GetInstance();
    const std::string solution = CurrentSolution();
    const std::string solutionPath = TSLY::Platform::NormalisePath(
        ini->GetAttribute("solution_ini", solution, "SOLUTION", "SOLUTION_PATH", "V"));
    std::vector<std::string> names, paths;
    ReadRuleFileList(names, paths);
    auto& registered = m_names[ToLower(solution)];

    for (size_t i = 0; i < names.size() && i < paths.size(); ++i) {
        const std::string& name = names[i];
        const std::string path = TSLY::Platform::NormalisePath(paths[i]);
        std::string full;
        // Names and folders from the settings never lead outside the solution's folder.
        if (TSLY::Platform::IsPlainName(name) && IsInsideFolder(solutionPath) && IsInsideFolder(path))
            full = TSLY::Platform::ResolvePathIgnoringCase(installationDir, solutionPath + path + name);
        if (full.empty() || !CanOpen(full)) {
            const std::string shown = full.empty() ? installationDir + solutionPath + path + name : full;
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_FATAL, "CRuleManager::LoadRuleFiles. Couldn't load the rule file %s", shown);
            CMessageList* messages = CMessageList::GetInstance();
            std::string reinstall, text;
            messages->GetMessage("ERR_MSG_REINSTALL", reinstall);
            std::vector<std::string> arguments{shown, reinstall};
            messages->GetMessage("ERR_MSG_CAN_NOT_LOAD_FILE", arguments, text);
            messages->DisplayErrorMessage(text);
            return false;
        }
        if (registered.count(name))
            continue;
        registered.emplace(name, full);
        // Already loaded, perhaps for another solution: the name is registered above and the
        // tokenizer is shared, so a file changed on disk is not read again before DeleteAll.
        if (m_files.count(full))
            continue;
        auto file = std::make_unique<CTokenizer>();
        file->LoadFile(full);
        m_files.emplace(full, std::move(file));
    }
    return true;
}

CTokenizer* CRuleManager::LookupPath(const std::string& path) const {
    auto it = m_files.find(path);
    return it == m_files.end() ? nullptr : it->second.get();
}

// The solution is matched in lower case, the file name exactly as LoadRuleFiles registered it.
CTokenizer* CRuleManager::Lookup(const std::string& name) const {
    auto solution = m_names.find(ToLower(CurrentSolution()));
    if (solution == m_names.end())
        return nullptr;
    auto it = solution->second.find(name);
    return it == solution->second.end() ? nullptr : LookupPath(it->second);
}

CTokenizer* CRuleManager::FindFunction(const std::string& function) const {
    // Every rule run asks for its function: the settings are walked once per solution and
    // settings store, and again after the rule files are loaded anew.
    const std::string solution = CurrentSolution();
    const CIni* ini = CIni::GetInstance();
    // Also true after LoadRuleFiles or DeleteAll, as ForgetFunctions sets the remembered store to
    // null.
    if (ini != m_mastersIni || !EqualsNoCase(solution, m_mastersSolution)) {
        ForgetFunctions();
        m_mastersIni = ini;
        m_mastersSolution = solution;
    }
    const std::string key = ToLower(function);
    auto known = m_masters.find(key);
    if (known == m_masters.end()) {
        std::optional<std::string> master;
        ForEachSolution(solution, [&](xercesc::DOMElement* node) {
            xercesc::DOMNodeList* functions = CIni::GetInstance()->GetNodes("rules_ini", "FUNCTION", node);
            for (XMLSize_t i = 0; functions && i < functions->getLength(); ++i) {
                if (EqualsNoCase(Attribute(functions->item(i), "V"), function)) {
                    // Returning false ends the walk over further solution elements too, so of
                    // repeated entries the one met first counts.
                    master = Attribute(functions->item(i), "MASTER_FILE");
                    return false;
                }
            }
            return true;
        });
        // A function the settings lack is stored as well, as an empty optional, so asking for it
        // again does not repeat the walk.
        known = m_masters.emplace(key, std::move(master)).first;
    }
    // The name is remembered, not the tokenizer, so Lookup runs on each call and no pointer to a
    // deleted tokenizer is kept here.
    return known->second ? Lookup(*known->second) : nullptr;
}

} // namespace TSLY::Domain::Rules
