#pragma once
// The process-wide settings store over the XML settings documents of "Settings/Ini/".
// A value is addressed by document name, key (the name of the element that holds it) and
// attribute, usually "V". Values set at run time stay in memory; Save writes one document
// back, and Destroy writes back every document changed since it was loaded.
#include "foundation/CIniFileMap.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

namespace TSLY::Services::INIManager {

class CIni {
public:
    // Creates the store on first use and loads "TSLY_ini" and every document it lists.
    static CIni* GetInstance();
    static void Destroy();

    std::string GetValue(const std::string& document, const std::string& key,
                         const std::string& attribute = "V");
    // Sets the attribute of the first element named key; creates nothing when there is none.
    void SetValue(const std::string& document, const std::string& key, const std::string& value,
                  const std::string& attribute = "V");
    bool GetValueList(const std::string& document, std::vector<std::string>& list, const std::string& element,
                      const std::string& attribute = "V");
    // Keyed groups: the first element named element whose "V" equals match without regard to
    // case and that holds a descendant named child; the child's attribute is read or set.
    std::string GetAttribute(const std::string& document, const std::string& match,
                             const std::string& element, const std::string& child,
                             const std::string& attribute = "V");
    void SetValue(const std::string& document, const std::string& match, const std::string& element,
                  const std::string& child, const std::string& value, const std::string& attribute = "V");
    xercesc::DOMElement* GetSectionNode(const std::string& document, const std::string& name,
                                        xercesc::DOMElement* parent = nullptr);
    xercesc::DOMNodeList* GetNodes(const std::string& document, const std::string& name,
                                   xercesc::DOMElement* parent = nullptr);
    bool Save(const std::string& document);

    // True when the document is registered and its file loaded without error.
    bool IsLoaded(const std::string& document) const;
    const std::string& GetFolder() const { return m_files.GetFolder(); }

    ~CIni();

private:
    CIni() = default;
    void Load();

    static CIni* m_pInstance;
    CIniFileMap m_files;
};

} // namespace TSLY::Services::INIManager
