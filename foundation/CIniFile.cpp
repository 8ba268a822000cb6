/*
 * Reads and changes one XML settings document through a DOM wrapper that Load creates. Until then,
 * or if creation fails, m_pDom is null, and the accessors answer with empty, null or false. Plain
 * lookups go by element name, while the overloads with match go through FindGroupChild. The
 * setters change only the tree in memory and set m_bModified, which tells the owning store to call
 * Save when it is destroyed.
 */
#include "foundation/CIniFile.h"

#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "platform/XercesScope.h"

#include <xercesc/util/XMLString.hpp>

using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;
using TSLY::Services::XMLManager::CXmlDOM;
using xercesc::DOMElement;
using xercesc::DOMNode;
using xercesc::DOMNodeList;

namespace TSLY::Services::INIManager {

CIniFile::CIniFile(std::string name, std::string filePath, std::string installationFolder)
    : m_strName(std::move(name)), m_strFilePath(std::move(filePath)),
      m_strInstallationFolder(std::move(installationFolder)) {}

// Drops the tree without writing it; saving modified documents is left to the destructor of CIni.
CIniFile::~CIniFile() = default;

// Works once per object: with m_pDom set, a further call returns at once, even if the first load
// failed. A failed load keeps the DOM object, so IsLoaded has to ask for its error state and not
// just test the pointer.
void CIniFile::Load() {
    if (m_pDom)
        return;
    m_pDom = CXmlDOM::Create();
    if (!m_pDom)
        return;
    // Set before Load, so the folder for grammars is known when the document is parsed.
    m_pDom->SetInstallationFolder(m_strInstallationFolder);
    m_pDom->Load(m_strFilePath, m_strRootName, true);
    if (m_pDom->HasError()) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CIniFile::Load cannot load settings document %s from %s",
                                             m_strName, m_strFilePath);
        return;
    }
    DOMElement* info = m_pDom->GetNode("INI_INFO");
    m_strFileName = m_pDom->GetAttribute(info, "FILE_NAME");
    m_strRO = m_pDom->GetAttribute(info, "RO");
}

bool CIniFile::IsLoaded() const {
    return m_pDom && !m_pDom->HasError();
}

std::string CIniFile::GetValue(const std::string& key, const std::string& attribute) {
    if (!m_pDom)
        return {};
    return m_pDom->GetAttribute(m_pDom->GetNode(key), attribute);
}

void CIniFile::SetValue(const std::string& key, const std::string& value, const std::string& attribute) {
    if (m_pDom) {
        if (DOMElement* element = m_pDom->GetNode(key))
            m_pDom->SetAttribute(element, attribute, value);
    }
    m_bModified = true;
}

// Gives one entry per element found, in the order of the node list, so list[i] belongs to node i.
// No matching element means false and an empty list.
bool CIniFile::GetValueList(std::vector<std::string>& list, const std::string& element,
                            const std::string& attribute) {
    list.clear();
    DOMNodeList* nodes = m_pDom ? m_pDom->GetNodes(element) : nullptr;
    if (!nodes || nodes->getLength() == 0)
        return false;
    for (XMLSize_t i = 0; i < nodes->getLength(); ++i)
        list.push_back(m_pDom->GetAttribute(static_cast<DOMElement*>(nodes->item(i)), attribute));
    return true;
}

// Finds the child shared by the keyed getter and setter. With match "b" and groups whose "V" is
// "a", "B" and "b", the first is passed over; the second matches despite its case, but if it lacks
// the child the third is tried. Null means no group fits.
DOMElement* CIniFile::FindGroupChild(const std::string& match, const std::string& element,
                                     const std::string& child) {
    DOMNodeList* groups = m_pDom ? m_pDom->GetNodes(element) : nullptr;
    if (!groups)
        return nullptr;
    const XStr wanted(match);
    for (XMLSize_t i = 0; i < groups->getLength(); ++i) {
        auto* group = static_cast<DOMElement*>(groups->item(i));
        // Xerces returns an empty string for an absent attribute, so a group without "V" matches
        // only an empty match text.
        if (xercesc::XMLString::compareIString(group->getAttribute(XStr("V").get()), wanted.get()) != 0)
            continue;
        // A group without the child does not end the search.
        if (DOMElement* found = m_pDom->GetNode(group, child))
            return found;
    }
    return nullptr;
}

std::string CIniFile::GetAttribute(const std::string& match, const std::string& element,
                                   const std::string& child, const std::string& attribute) {
    // A non-null result implies that m_pDom is set, so it needs no test of its own here or in the
    // matching SetValue.
    DOMElement* found = FindGroupChild(match, element, child);
    return found ? m_pDom->GetAttribute(found, attribute) : std::string();
}

void CIniFile::SetValue(const std::string& match, const std::string& element, const std::string& child,
                        const std::string& value, const std::string& attribute) {
    if (DOMElement* found = FindGroupChild(match, element, child))
        m_pDom->SetAttribute(found, attribute, value);
    m_bModified = true;
}

// A null parent searches the whole document; otherwise the search starts from parent. The node
// belongs to the document's tree, so the caller must not release it.
DOMElement* CIniFile::GetSectionNode(const std::string& name, DOMElement* parent) {
    if (!m_pDom)
        return nullptr;
    return parent ? m_pDom->GetNode(parent, name) : m_pDom->GetNode(name);
}

DOMNodeList* CIniFile::GetNodes(const std::string& name, DOMElement* parent) {
    if (!m_pDom)
        return nullptr;
    return parent ? m_pDom->GetNodes(parent, name) : m_pDom->GetNodes(name);
}

bool CIniFile::Save() {
    m_bModified = false;
    return m_pDom && m_pDom->Save(true);
}

} // namespace TSLY::Services::INIManager
