/*
 * Routes each settings read or write to the document named in the call, out of one process-wide
 * store. The first GetInstance loads the index document and then the documents it lists; later
 * calls look them up in m_files and pass the work on to the CIniFile found. Writes stay in memory
 * until Save, or until Destroy runs the destructor. An unknown document gives an empty string,
 * null or false, and a write to it does nothing.
 */
#include "foundation/CIni.h"

#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"

using xercesc::DOMElement;
using xercesc::DOMNodeList;

namespace TSLY::Services::INIManager {

CIni* CIni::m_pInstance = nullptr;

namespace {
const char* const INDEX_DOCUMENT = "TSLY_ini";
}

// The pointer is set before Load runs, so a nested GetInstance during loading gets the partly
// filled store instead of starting a second one. After Destroy, the next call builds and loads a
// new store.
CIni* CIni::GetInstance() {
    if (!m_pInstance) {
        m_pInstance = new CIni();
        m_pInstance->Load();
    }
    return m_pInstance;
}

void CIni::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

// Modified documents are written before RemoveAll, because that call destroys the CIniFile objects
// together with the trees Save needs.
CIni::~CIni() {
    for (auto& [name, file] : m_files.Files()) {
        if (file->IsModified())
            file->Save();
    }
    m_files.RemoveAll();
}

void CIni::Load() {
    const std::string installation = TSLY::Platform::ReadInstallPath();
    // The folder must be set before make is first called, since make builds each document's path
    // from GetFolder.
    m_files.SetFolder(TSLY::Platform::ResolvePathIgnoringCase(installation, "Settings/Ini/"));
    // Grammars of the settings documents come from the installation only.
    const std::string grammars = installation.empty() ? m_files.GetFolder() : installation;
    auto make = [&](const std::string& name) {
        auto file = std::make_unique<CIniFile>(
            name, TSLY::Platform::ResolvePathIgnoringCase(m_files.GetFolder(), name + ".xml"), grammars);
        file->Load();
        return file;
    };

    auto index = make(INDEX_DOCUMENT);
    // Moving the unique_ptr into the map leaves the object where it is, so this pointer still
    // works after SetAt.
    CIniFile* indexFile = index.get();
    m_files.SetAt(INDEX_DOCUMENT, std::move(index));

    // The names are copied out before the loop. If the index listed "TSLY_ini" itself, SetAt would
    // replace the index object and indexFile would dangle, but the loop no longer needs it.
    std::vector<std::string> names;
    indexFile->GetValueList(names, "IDX_FILE", "FILE_NAME");
    for (const std::string& name : names) {
        // A listed name becomes part of a file path, so one that is not plain is logged and
        // skipped while the rest still load.
        if (!TSLY::Platform::IsPlainName(name)) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                                 "CIni::Load settings document name [%s] refused", name);
            continue;
        }
        m_files.SetAt(name, make(name));
    }
}

std::string CIni::GetValue(const std::string& document, const std::string& key,
                           const std::string& attribute) {
    CIniFile* file = m_files.Lookup(document);
    return file ? file->GetValue(key, attribute) : std::string();
}

void CIni::SetValue(const std::string& document, const std::string& key, const std::string& value,
                    const std::string& attribute) {
    if (CIniFile* file = m_files.Lookup(document))
        file->SetValue(key, value, attribute);
}

bool CIni::GetValueList(const std::string& document, std::vector<std::string>& list,
                        const std::string& element, const std::string& attribute) {
    CIniFile* file = m_files.Lookup(document);
    if (!file) {
        // Cleared here too, so the caller never keeps old entries, just as CIniFile::GetValueList
        // does for a known document.
        list.clear();
        return false;
    }
    return file->GetValueList(list, element, attribute);
}

std::string CIni::GetAttribute(const std::string& document, const std::string& match,
                               const std::string& element, const std::string& child,
                               const std::string& attribute) {
    CIniFile* file = m_files.Lookup(document);
    return file ? file->GetAttribute(match, element, child, attribute) : std::string();
}

void CIni::SetValue(const std::string& document, const std::string& match, const std::string& element,
                    const std::string& child, const std::string& value, const std::string& attribute) {
    if (CIniFile* file = m_files.Lookup(document))
        file->SetValue(match, element, child, value, attribute);
}

DOMElement* CIni::GetSectionNode(const std::string& document, const std::string& name, DOMElement* parent) {
    CIniFile* file = m_files.Lookup(document);
    return file ? file->GetSectionNode(name, parent) : nullptr;
}

DOMNodeList* CIni::GetNodes(const std::string& document, const std::string& name, DOMElement* parent) {
    CIniFile* file = m_files.Lookup(document);
    return file ? file->GetNodes(name, parent) : nullptr;
}

bool CIni::Save(const std::string& document) {
    CIniFile* file = m_files.Lookup(document);
    return file && file->Save();
}

bool CIni::IsLoaded(const std::string& document) const {
    CIniFile* file = m_files.Lookup(document);
    return file && file->IsLoaded();
}

} // namespace TSLY::Services::INIManager
