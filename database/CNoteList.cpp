/*
 * Fills and serves a store of texts by key. LoadNotes finds the entry of the wanted language in
 * the settings, LoadLanguageFiles opens the files listed under it one after another, and ReadNotes
 * and ReadNote put their texts into the map that GetNote searches. The file being read is held in
 * m_pDom, so the two reading methods must run while it is set.
 */
#include "database/CNoteList.h"

#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CXmlDOM.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

namespace TSLY::Services::Database {

using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::XMLManager::CXmlDOM;

CNoteList* CNoteList::m_pInstance = nullptr;

namespace {

// How a line break is written inside a note.
const std::string LINE_BREAK_MARK = "~\\r\\n\\~";

std::string Attribute(xercesc::DOMElement* element, const char* name) {
    return ToUtf8(element->getAttribute(XStr(name).get()));
}

// A folder of the notes files must stay inside the installation: relative, without "..".
bool IsInsideFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/')
        return false;
    size_t start = 0;
    // Compares whole path segments, so "a/../b" is refused while "a..b/c" passes. The bound
    // includes the size itself so that the segment after a final slash is looked at too; after the
    // last segment start is size + 1 and the loop ends.
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos)
            slash = folder.size();
        if (folder.compare(start, slash - start, "..") == 0)
            return false;
        start = slash + 1;
    }
    return true;
}

} // namespace

CNoteList* CNoteList::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CNoteList();
    return m_pInstance;
}

// The notes are lost with the instance: pointers from GetInstance become invalid, and the next
// call to it creates an empty store that has to be loaded again.
void CNoteList::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CNoteList::LoadNotes(const std::string& language) {
    xercesc::DOMNodeList* infos = CIni::GetInstance()->GetNodes("notes_ini", "NOTES_FILES_INFO");
    if (!infos)
        return;
    for (XMLSize_t i = 0; i < infos->getLength(); ++i) {
        for (xercesc::DOMNode* child = infos->item(i)->getFirstChild(); child;
             child = child->getNextSibling()) {
            if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE || !child->hasAttributes())
                continue;
            auto* element = static_cast<xercesc::DOMElement*>(child);
            // The first entry that matches the language ends the search; a second one for the same
            // language is not read. If none matches, the store stays as it is.
            if (Attribute(element, "V") == language) {
                LoadLanguageFiles(element);
                return;
            }
        }
    }
}

void CNoteList::LoadLanguageFiles(xercesc::DOMElement* language) {
    const std::string& installation = TSLY::Platform::GetAppPath();
    for (xercesc::DOMNode* child = language->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE || !child->hasAttributes())
            continue;
        auto* element = static_cast<xercesc::DOMElement*>(child);
        const std::string path = TSLY::Platform::NormalisePath(Attribute(element, "PATH"));
        const std::string name = Attribute(element, "NAME");
        if (path.empty() || name.empty())
            continue;
        // The check comes before the file name is built, so a refused entry is logged and skipped
        // while the remaining files still load. Folder and name are joined without a separator, so
        // the folder text has to end with its own.
        if (!IsInsideFolder(path) || !TSLY::Platform::IsPlainName(name)) {
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_WARNING, "CNoteList::LoadLanguageFiles refused the notes file %s%s", path, name);
            continue;
        }
        const std::string file = TSLY::Platform::ResolvePathIgnoringCase(installation, path + name);

        // A fresh document for each file, released once its notes are copied out. If none can be
        // created, the remaining files are given up as well.
        m_pDom = CXmlDOM::Create();
        if (!m_pDom)
            return;
        m_pDom->SetInstallationFolder(installation);
        m_pDom->Load(file, "NOTES", true);
        ReadNotes();
        m_pDom.reset();
    }
}

void CNoteList::ReadNotes() {
    // Sibling by sibling: the parser's child list finds the n-th child by walking from the first.
    xercesc::DOMElement* root = m_pDom->GetRoot();
    for (xercesc::DOMElement* note = root ? root->getFirstElementChild() : nullptr; note;
         note = note->getNextElementSibling())
        if (ToUtf8(note->getTagName()) == "NOTE")
            ReadNote(note);
}

void CNoteList::ReadNote(xercesc::DOMElement* note) {
    // A key that occurs again replaces the earlier text, so the file listed last decides.
    m_notes[m_pDom->GetAttribute(note, "KEY")] = DecodeText(m_pDom->GetText(note));
}

std::string CNoteList::DecodeText(std::string text) {
    // The search goes on two characters after the hit, just behind the inserted line break, so
    // replaced text is not scanned again.
    for (size_t at = text.find(LINE_BREAK_MARK); at != std::string::npos;
         at = text.find(LINE_BREAK_MARK, at + 2))
        text.replace(at, LINE_BREAK_MARK.size(), "\r\n");
    return text;
}

bool CNoteList::GetNote(const std::string& name, std::string& text) const {
    auto it = m_notes.find(name);
    if (it == m_notes.end()) {
        text.clear();
        return false;
    }
    text = it->second;
    return true;
}

} // namespace TSLY::Services::Database
