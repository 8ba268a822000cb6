/*
 * Holds one settings document as a DOM tree, with the name and paths needed to load it and a flag
 * for unsaved changes. Construction only stores the strings; Load must run before values can be
 * read or set. The object owns the tree and cannot be copied, so nodes it hands out remain its
 * own.
 */
#pragma once
// One loaded settings document of the settings store.
#include "foundation/IXmlDOM.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::INIManager {

class CIniFile {
public:
    // filePath: the document's file; installationFolder: where its grammars may come from.
    CIniFile(std::string name, std::string filePath, std::string installationFolder);
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    void Load();
    bool IsLoaded() const;
    // Read by the destructor of CIni to decide which documents to write back.
    bool IsModified() const { return m_bModified; }
    const std::string& GetFilePath() const { return m_strFilePath; }

    std::string GetValue(const std::string& key, const std::string& attribute = "V");
    void SetValue(const std::string& key, const std::string& value, const std::string& attribute = "V");
    bool GetValueList(std::vector<std::string>& list, const std::string& element,
                      const std::string& attribute = "V");
    std::string GetAttribute(const std::string& match, const std::string& element, const std::string& child,
                             const std::string& attribute = "V");
    void SetValue(const std::string& match, const std::string& element, const std::string& child,
                  const std::string& value, const std::string& attribute = "V");
    xercesc::DOMElement* GetSectionNode(const std::string& name, xercesc::DOMElement* parent = nullptr);
    xercesc::DOMNodeList* GetNodes(const std::string& name, xercesc::DOMElement* parent = nullptr);
    bool Save();

private:
    // Returns the child element itself, not its group; null when no matching group holds one.
    xercesc::DOMElement* FindGroupChild(const std::string& match, const std::string& element,
                                        const std::string& child);

    std::string m_strName;
    bool m_bModified = false;
    // This and m_strFileName are filled only after a load without error and stay empty otherwise.
    std::string m_strRO;
    std::string m_strFileName; // "FILE_NAME" of "INI_INFO"
    std::string m_strFilePath;
    std::string m_strInstallationFolder;
    const std::string m_strRootName = "TSLY_INI";
    // Null before Load, and after it when no DOM could be created.
    std::unique_ptr<TSLY::Services::XMLManager::IXmlDOM> m_pDom;
};

} // namespace TSLY::Services::INIManager
