// Reading a large document as records of its elements: one parse writes the elements down
// compactly, and the walk makes records of them as it goes, so that no DOM node is made or taken
// out, and only the open path and what the walk has not given back yet are held as records.
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "foundation/XmlRecordStream.h"
#include "foundation/XmlResourceGate.h"

#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/TransService.hpp>

#include <algorithm>
#include <utility>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Services::XMLManager {
namespace {

const std::string NONE;

bool IsAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// Names as a DOM element's tag name reads them (the local code page); plain ASCII as it stands.
std::string NameText(std::u16string_view name) {
    if (IsAscii(name))
        return std::string(name.begin(), name.end());
    const std::u16string terminated(name);
    char* bytes = XMLString::transcode(terminated.c_str());
    std::string text = bytes ? bytes : "";
    XMLString::release(&bytes);
    return text;
}

} // namespace

const std::string& XmlRecord::Attribute(std::string_view name) const {
    for (const Attr& attribute : m_attributes)
        if (*attribute.name == name)
            return attribute.value;
    return NONE;
}

bool XmlRecord::HasAttribute(std::string_view name) const {
    return std::any_of(m_attributes.begin(), m_attributes.end(),
                       [name](const Attr& attribute) { return *attribute.name == name; });
}

namespace Detail {

RecordParser::RecordParser(bool outside) : GuardedDOMParser(outside) {
    // The guarded parse as it checks a document: no DOM node is made.
    SetCheckOnly(true);
}

RecordText RecordParser::Take() {
    RecordText written = std::move(m_written);
    m_written = RecordText();
    m_numbers.clear();
    return written;
}

std::size_t RecordParser::NameNumber(std::u16string_view name) {
    auto found = m_numbers.find(name);
    if (found == m_numbers.end()) {
        m_written.names.push_back(NameText(name));
        found = m_numbers.emplace(std::u16string(name), m_written.names.size()).first;
    }
    return found->second;
}

void RecordParser::Put(std::size_t number) {
    while (number >= 0x80) {
        m_written.text.push_back(static_cast<char>((number & 0x7F) | 0x80));
        number >>= 7;
    }
    m_written.text.push_back(static_cast<char>(number));
}

void RecordParser::startDocument() {
    GuardedDOMParser::startDocument();
    Take();
}

void RecordParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    // The limits first; the check alone makes no node.
    GuardedDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
    // The tag name a DOM element would have: the prefix only with a namespace.
    std::u16string_view name;
    if (!getDoNamespaces()) {
        name = elemDecl.getFullName();
    } else if (urlId != getScanner()->getEmptyNamespaceId() && elemPrefix && *elemPrefix) {
        m_qualified.assign(elemPrefix);
        m_qualified += u':';
        m_qualified += elemDecl.getBaseName();
        name = m_qualified;
    } else {
        name = elemDecl.getBaseName();
    }
    Put(NameNumber(name));
    // Every attribute the parse gives, the grammar's defaults with them, as a DOM element has them.
    Put(attrCount);
    for (XMLSize_t i = 0; i < attrCount; ++i) {
        const XMLAttr* attribute = attrList.elementAt(i);
        Put(NameNumber(attribute->getQName()) - 1);
        // The value as a DOM attribute reads it: the parser's UTF-16 as UTF-8.
        const std::u16string_view value(attribute->getValue());
        if (IsAscii(value)) {
            Put(value.size());
            m_written.text.append(value.begin(), value.end());
        } else {
            TranscodeToStr utf8(attribute->getValue(), "UTF-8");
            Put(utf8.length());
            m_written.text.append(reinterpret_cast<const char*>(utf8.str()), utf8.length());
        }
    }
    if (isEmpty)
        Put(0);
}

void RecordParser::endElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                              const XMLCh* const elemPrefix) {
    GuardedDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
    Put(0);
}

RecordTree::~RecordTree() {
    Free(m_pRoot);
}

void RecordTree::Free(XmlRecord* first) {
    // The children of each record go to the front of the chain still to be given back.
    XmlRecord* chain = first;
    while (XmlRecord* record = chain) {
        chain = record->m_pNext;
        if (record->m_pFirst) {
            record->m_pLast->m_pNext = chain;
            chain = record->m_pFirst;
        }
        delete record;
        --m_nHeld;
    }
}

bool RecordTree::Get(std::size_t& number) {
    number = 0;
    for (unsigned shift = 0; m_at < m_written.text.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(m_written.text[m_at++]);
        number |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return true;
    }
    return false;
}

bool RecordTree::ReadOn() {
    std::size_t code = 0;
    if (!Get(code))
        return false;
    if (code == 0) {
        if (m_pOpen) {
            m_pOpen->m_bOpen = false;
            m_pOpen = m_pOpen->m_pParent;
        }
        return true;
    }
    // A second root cannot have been written: the parse refuses it.
    if ((m_pRoot && !m_pOpen) || code > m_written.names.size()) {
        m_at = m_written.text.size();
        return false;
    }
    auto* record = new XmlRecord(&m_written.names[code - 1]);
    ++m_nHeld;
    // In the tree at once, so that it goes with the tree whatever fails below.
    if (m_pOpen) {
        record->m_pParent = m_pOpen;
        record->m_pPrevious = m_pOpen->m_pLast;
        (m_pOpen->m_pLast ? m_pOpen->m_pLast->m_pNext : m_pOpen->m_pFirst) = record;
        m_pOpen->m_pLast = record;
    } else {
        m_pRoot = record;
    }
    m_pOpen = record;
    std::size_t count = 0;
    Get(count);
    record->m_attributes.reserve(std::min(count, m_written.text.size() - m_at));
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t name = 0;
        std::size_t length = 0;
        if (!Get(name) || !Get(length) || name >= m_written.names.size() ||
            length > m_written.text.size() - m_at)
            break;
        record->m_attributes.push_back({&m_written.names[name], m_written.text.substr(m_at, length)});
        m_at += length;
    }
    return true;
}

bool RecordTree::SkipAttributes() {
    std::size_t count = 0;
    if (!Get(count))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t name = 0;
        std::size_t length = 0;
        if (!Get(name) || !Get(length) || length > m_written.text.size() - m_at)
            return false;
        m_at += length;
    }
    return true;
}

void RecordTree::SkipContent(const XmlRecord* record) {
    // Elements started while skipping are only counted; the ends beyond them close the open path.
    std::size_t skipped = 0;
    std::size_t code = 0;
    while (record->m_bOpen && m_pOpen && Get(code)) {
        if (code != 0) {
            ++skipped;
            if (!SkipAttributes())
                break;
        } else if (skipped > 0) {
            --skipped;
        } else {
            m_pOpen->m_bOpen = false;
            m_pOpen = m_pOpen->m_pParent;
        }
    }
}

void RecordTree::Drop(const XmlRecord* given) {
    auto* record = const_cast<XmlRecord*>(given);
    XmlRecord* parent = record->m_pParent;
    if (!parent || record->m_bOpen)
        return;
    (record->m_pPrevious ? record->m_pPrevious->m_pNext : parent->m_pFirst) = record->m_pNext;
    (record->m_pNext ? record->m_pNext->m_pPrevious : parent->m_pLast) = record->m_pPrevious;
    record->m_pNext = nullptr;
    Free(record);
}

void RecordTree::DropContent(const XmlRecord* given) {
    auto* record = const_cast<XmlRecord*>(given);
    if (record->m_bOpen)
        return;
    XmlRecord* first = record->m_pFirst;
    record->m_pFirst = nullptr;
    record->m_pLast = nullptr;
    Free(first);
}

} // namespace Detail

void CXmlDOM::StreamRecords(const std::string& fileName, const std::string& content, bool validate) {
    Close();
    m_strFileName = fileName;
    try {
        // Parsed whole at once: a document refused near its end is refused before any of it is used.
        Detail::RecordText written;
        {
            Detail::RecordParser parser(m_strInstallationFolder.empty());
            Detail::ResourceGate gate(m_strInstallationFolder,
                                      validate ? m_strSchemaLocation : std::string());
            Configure(parser, gate, validate);
            std::unique_ptr<InputSource> source = Source(content);
            m_strRefusal.clear();
            m_nLoggedErrors = 0;
            parser.SetDocumentBytes(content.size());
            parser.parse(*source);
            KeepOutcome(parser);
            parser.setErrorHandler(nullptr);
            written = parser.Take();
        }
        if (m_bError)
            return;
        m_pRecords = std::make_unique<RecordStream>(std::move(written));
        while (!m_pRecords->tree.Root() && ReadOnRecords()) {
        }
        if (!m_pRecords->tree.Root()) {
            CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CXmlDOM::StreamRecords Could not get the root");
            m_bError = true;
            m_pRecords.reset();
        }
    } catch (...) {
        m_bError = true;
        m_pRecords.reset();
    }
}

const XmlRecord* CXmlDOM::GetRootRecord() const {
    return m_pRecords ? m_pRecords->tree.Root() : nullptr;
}

bool CXmlDOM::ReadOnRecords() {
    if (!m_pRecords)
        return false;
    try {
        return m_pRecords->tree.ReadOn();
    } catch (...) {
        // Out of memory: the walk ends here, as a parse that failed would.
        m_bError = true;
        return false;
    }
}

const XmlRecord* CXmlDOM::FirstChildElement(const XmlRecord* record) {
    if (!record)
        return nullptr;
    while (!record->FirstChild() && record->IsOpen() && ReadOnRecords()) {
    }
    return record->FirstChild();
}

const XmlRecord* CXmlDOM::NextSiblingElement(const XmlRecord* record) {
    if (!record)
        return nullptr;
    const XmlRecord* parent = record->Parent();
    // The walk is past the record: what it did not read of it is never made, and the record
    // leaves the tree, so that a long list is held one element at a time.
    if (parent && m_pRecords && record->IsOpen())
        SkipRecords(record);
    while (!record->NextSibling() && parent && parent->IsOpen() && ReadOnRecords()) {
    }
    const XmlRecord* next = record->NextSibling();
    if (m_pRecords)
        m_pRecords->tree.Drop(record);
    return next;
}

void CXmlDOM::SkipRecords(const XmlRecord* record) {
    try {
        m_pRecords->tree.SkipContent(record);
    } catch (...) {
        m_bError = true;
    }
}

std::size_t CXmlDOM::RecordsHeld() const {
    return m_pRecords ? m_pRecords->tree.Held() : 0;
}

void CXmlDOM::Complete(const XmlRecord* record) {
    while (record && record->IsOpen() && ReadOnRecords()) {
    }
}

void CXmlDOM::Discard(const XmlRecord* record) {
    if (!record || record->IsOpen() || !m_pRecords)
        return;
    m_pRecords->tree.DropContent(record);
}

} // namespace TSLY::Services::XMLManager
