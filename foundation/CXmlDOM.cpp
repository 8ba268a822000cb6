#include "foundation/CXmlDOM.h"

#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/FileAddress.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <cctype>
#include <filesystem>
#include <memory>
#include <new>

XERCES_CPP_NAMESPACE_USE
namespace fs = std::filesystem;
using TSLY::Platform::CanonicalPath;
using TSLY::Platform::FileAddressToPath;
using TSLY::Platform::IsInsideFolder;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace TSLY::Services::XMLManager {
namespace {

struct Releaser {
    template <typename T> void operator()(T* p) const {
        if (p)
            p->release();
    }
};

// Decides which DTDs, schemas and external entities a parse may read. Everything else is
// answered with empty content, so nothing outside the allowed files is ever opened.
class ResourceGate : public XMLEntityResolver {
public:
    ResourceGate(const std::string& installationFolder, const std::string& schemaFile) {
        if (!installationFolder.empty())
            m_installation = CanonicalPath(installationFolder);
        if (!schemaFile.empty()) {
            m_schema = CanonicalPath(schemaFile);
            m_schemaFolder = m_schema.parent_path();
        }
    }

    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        const std::string system = ToUtf8(id->getSystemId());
        bool remote = false;
        std::string path = FileAddressToPath(system, remote);
        if (!remote && !path.empty()) {
            fs::path p(path);
            if (p.is_relative()) {
                bool baseRemote = false;
                std::string base = FileAddressToPath(ToUtf8(id->getBaseURI()), baseRemote);
                if (!baseRemote && !base.empty())
                    p = fs::path(base).parent_path() / p;
            }
            fs::path file = CanonicalPath(p.string());
            const bool grammar = id->getResourceIdentifierType() != XMLResourceIdentifier::ExternalEntity &&
                                 id->getResourceIdentifierType() != XMLResourceIdentifier::UnKnown;
            if (!file.empty() &&
                (IsInsideFolder(file, m_installation) || (!m_schema.empty() && file == m_schema) ||
                 (grammar && IsInsideFolder(file, m_schemaFolder))))
                return new LocalFileInputSource(XStr(file.string()).get());
        }
        CBriselLog::GetInstance()->LogFormat(3, "CXmlDOM refused to read the external resource %s", system);
        static const XMLByte nothing[1] = {0};
        return new MemBufInputSource(nothing, 0, id->getSystemId() ? id->getSystemId() : XStr("").get(),
                                     false);
    }

private:
    fs::path m_installation;
    fs::path m_schema;
    fs::path m_schemaFolder;
};

// The indentation of a loaded file: white-space text beside child elements. The pretty printer
// indents on its own, so this text would otherwise pile up with every save.
void DropIndentation(DOMNode* node) {
    bool elementContent = false;
    for (DOMNode* child = node->getFirstChild(); child && !elementContent; child = child->getNextSibling())
        elementContent = child->getNodeType() == DOMNode::ELEMENT_NODE;
    for (DOMNode* child = node->getFirstChild(); child;) {
        DOMNode* next = child->getNextSibling();
        if (elementContent && child->getNodeType() == DOMNode::TEXT_NODE &&
            XMLChar1_0::isAllSpaces(child->getNodeValue(), XMLString::stringLen(child->getNodeValue())))
            node->removeChild(child)->release();
        else if (child->getNodeType() == DOMNode::ELEMENT_NODE)
            DropIndentation(child);
        child = next;
    }
}

void Guard(XercesDOMParser& parser, ResourceGate& gate, bool outside) {
    parser.setXMLEntityResolver(&gate);
    parser.setDisableDefaultEntityResolution(true);
    if (outside)
        parser.setLoadExternalDTD(false);
}

} // namespace

IXmlDOM* CXmlDOM::Create() {
    return new (std::nothrow) CXmlDOM();
}

bool CXmlDOM::InitializePlatform() {
    try {
        XMLPlatformUtils::Initialize();
        return true;
    } catch (...) {
        return false;
    }
}

void CXmlDOM::TerminatePlatform() {
    try {
        XMLPlatformUtils::Terminate();
    } catch (...) {
    }
}

CXmlDOM::~CXmlDOM() {
    Close();
}

void CXmlDOM::Report(int level, const SAXParseException& e) {
    CBriselLog::GetInstance()->Log(level, "CXmlDOM " + ToUtf8(e.getMessage()) +
                                              ", line=" + std::to_string(e.getLineNumber()) +
                                              ", column=" + std::to_string(e.getColumnNumber()));
}

void CXmlDOM::warning(const SAXParseException& e) {
    Report(3, e);
}

void CXmlDOM::error(const SAXParseException& e) {
    Report(4, e);
    m_bError = true;
    ++m_nParseErrors;
}

void CXmlDOM::fatalError(const SAXParseException& e) {
    Report(5, e);
    m_bError = true;
    ++m_nParseErrors;
}

bool CXmlDOM::CreateDocument(const std::string& fileName, const std::string& feature,
                             const std::string& rootName) {
    Close();
    m_strFileName = fileName;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr(feature).get());
        if (!impl)
            return false;
        m_pDocument = impl->createDocument(nullptr, XStr(rootName).get(), nullptr);
        m_pRoot = m_pDocument->getDocumentElement();
        return true;
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(4, "CXmlDOM::CreateDocument cannot create document with root %s",
                                             rootName);
        Close();
        return false;
    }
}

DOMDocument* CXmlDOM::GetDocument() {
    return m_pDocument;
}

void CXmlDOM::Load(const std::string& fileName, const std::string& rootName, bool validate) {
    if (!CreateDocument(fileName, "Core", rootName)) {
        m_bError = true;
        return;
    }
    Parse(validate);
}

bool CXmlDOM::Parse(bool validate) {
    if (!m_pDocument)
        return false;
    try {
        XercesDOMParser parser;
        ResourceGate gate(m_strInstallationFolder, validate ? m_strSchemaLocation : std::string());
        if (validate) {
            parser.setValidationScheme(XercesDOMParser::Val_Auto);
            parser.setDoSchema(true);
            if (!m_strSchemaLocation.empty())
                parser.setExternalNoNamespaceSchemaLocation(XStr(m_strSchemaLocation).get());
        } else {
            parser.setValidationScheme(XercesDOMParser::Val_Never);
        }
        parser.setDoNamespaces(true);
        parser.setErrorHandler(this);
        Guard(parser, gate, m_strInstallationFolder.empty());

        LocalFileInputSource source(XStr(m_strFileName).get());
        parser.parse(source);

        if (!m_bError) {
            DOMDocument* parsed = parser.getDocument();
            DOMElement* root = parsed ? parsed->getDocumentElement() : nullptr;
            if (!parsed) {
                CBriselLog::GetInstance()->Log(4, "CXmlDOM::Parse Could not get document");
                m_bError = true;
            } else if (!root) {
                CBriselLog::GetInstance()->Log(4, "CXmlDOM::Parse Could not get root from ini document");
                m_bError = true;
            } else {
                DOMNode* copy = m_pDocument->importNode(root, true);
                DOMNode* old = m_pDocument->replaceChild(copy, m_pDocument->getDocumentElement());
                if (old)
                    old->release();
                m_pRoot = static_cast<DOMElement*>(copy);
            }
        }
        parser.setErrorHandler(nullptr);
    } catch (...) {
        m_bError = true;
        return false;
    }
    return !m_bError;
}

DOMElement* CXmlDOM::GetRoot() {
    return m_pDocument ? m_pDocument->getDocumentElement() : nullptr;
}

void CXmlDOM::Close() {
    if (m_pDocument)
        m_pDocument->release();
    m_pDocument = nullptr;
    m_pRoot = nullptr;
}

DOMElement* CXmlDOM::GetNode(DOMElement* parent, const std::string& tagName) {
    if (!parent)
        return nullptr;
    DOMNodeList* list = parent->getElementsByTagName(XStr(tagName).get());
    return list && list->getLength() > 0 ? static_cast<DOMElement*>(list->item(0)) : nullptr;
}

DOMNode* CXmlDOM::GetNextChild(DOMNode* parent, int& index, int& nodeType, std::string& nodeName) {
    DOMNodeList* children = parent ? parent->getChildNodes() : nullptr;
    const XMLSize_t count = children ? children->getLength() : 0;
    if (!children || index < 0 || static_cast<XMLSize_t>(index) >= count) {
        index = -1;
        nodeType = 0;
        nodeName.clear();
        return nullptr;
    }
    DOMNode* node = children->item(static_cast<XMLSize_t>(index));
    nodeType = node->getNodeType();
    nodeName = ToUtf8(node->getNodeName());
    index = static_cast<XMLSize_t>(index) + 1 < count ? index + 1 : -1;
    return node;
}

DOMElement* CXmlDOM::GetNode(const std::string& tagName) {
    if (!m_pDocument || m_bError) {
        CBriselLog::GetInstance()->LogFormat(3, "CXmlDOM::GetNode cannot get node = %s", tagName);
        return nullptr;
    }
    if (!m_pRoot) {
        CBriselLog::GetInstance()->LogFormat(3, "CXmlDOM::GetNode cannot get root for node = %s", tagName);
        return nullptr;
    }
    return GetNode(m_pRoot, tagName);
}

DOMNodeList* CXmlDOM::GetNodes(DOMElement* parent, const std::string& tagName) {
    if (!parent)
        return nullptr;
    if (tagName.empty())
        return parent->getChildNodes();
    return parent->getElementsByTagName(XStr(tagName).get());
}

DOMNodeList* CXmlDOM::GetNodes(const std::string& tagName) {
    if (!m_pDocument || m_bError) {
        CBriselLog::GetInstance()->LogFormat(3, "CXmlDOM::GetNodes cannot get nodes = %s", tagName);
        return nullptr;
    }
    if (!m_pRoot) {
        CBriselLog::GetInstance()->LogFormat(3, "CXmlDOM::GetNodes cannot get root for nodes = %s", tagName);
        return nullptr;
    }
    return GetNodes(m_pRoot, tagName);
}

std::string CXmlDOM::GetText(DOMNode* node) {
    if (!node)
        return {};
    for (DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE)
            return ToUtf8(child->getNodeValue());
    }
    return {};
}

std::string CXmlDOM::GetNodeValue(const std::string& tagName) {
    DOMElement* element = GetNode(tagName);
    return element ? ToUtf8(element->getNodeValue()) : std::string();
}

std::string CXmlDOM::GetAttribute(DOMElement* element, const std::string& name) {
    if (!element)
        return {};
    return ToUtf8(element->getAttribute(XStr(name).get()));
}

DOMElement* CXmlDOM::AddElementWithAttribute(const std::string& tagName, const std::string& attrName,
                                             const std::string& attrValue, DOMNode* parent) {
    DOMElement* element = AddElement(tagName, parent);
    SetAttribute(element, attrName, attrValue);
    return element;
}

DOMElement* CXmlDOM::AddElement(const std::string& tagName, DOMNode* parent) {
    if (!m_pDocument || !parent)
        return nullptr;
    try {
        DOMElement* element = m_pDocument->createElement(XStr(tagName).get());
        parent->appendChild(element);
        return element;
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(4, "CXmlDOM::AddElement cannot add element %s", tagName);
        return nullptr;
    }
}

void CXmlDOM::RemoveChildren(DOMNode* node) {
    if (!node)
        return;
    while (DOMNode* child = node->getFirstChild())
        node->removeChild(child)->release();
}

bool CXmlDOM::Save(bool prettyPrint) {
    if (!m_pRoot || m_bError || !m_pDocument)
        return false;
    const std::string temp = m_strFileName + ".tmp";
    bool written = false;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("Core").get());
        std::unique_ptr<DOMLSSerializer, Releaser> writer(impl->createLSSerializer());
        std::unique_ptr<DOMDocument, Releaser> fresh(
            impl->createDocument(nullptr, XStr("root").get(), nullptr));
        DOMNode* copy = fresh->importNode(m_pRoot, true);
        fresh->replaceChild(copy, fresh->getDocumentElement())->release();

        DOMConfiguration* config = writer->getDomConfig();
        if (prettyPrint && config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true)) {
            DropIndentation(copy);
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
            if (config->canSetParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false))
                config->setParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false);
        }
        writer->setNewLine(XStr("\r\n").get());

        std::unique_ptr<DOMLSOutput, Releaser> output(impl->createLSOutput());
        LocalFileFormatTarget target(XStr(temp).get());
        output->setByteStream(&target);
        written = writer->write(fresh.get(), output.get());
        target.flush();
    } catch (...) {
        written = false;
    }
    // The file is replaced only by a complete new copy.
    std::error_code ec;
    if (written)
        fs::rename(temp, m_strFileName, ec);
    if (!written || ec) {
        fs::remove(temp, ec);
        CBriselLog::GetInstance()->LogFormat(4, "CXmlDOM::Save cannot write %s", m_strFileName);
        return false;
    }
    return true;
}

DOMElement* CXmlDOM::GetNodeByPath(const std::vector<std::string>& path) {
    // Each step names a child element of the element reached so far, starting below the root.
    DOMElement* current = m_bError ? nullptr : m_pRoot;
    for (const std::string& step : path) {
        if (!current)
            return nullptr;
        DOMElement* next = nullptr;
        for (DOMElement* child = current->getFirstElementChild(); child && !next;
             child = child->getNextElementSibling()) {
            if (ToUtf8(child->getTagName()) == step)
                next = child;
        }
        current = next;
    }
    return current;
}

DOMElement* CXmlDOM::GetNodeByPath(const std::string& path) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        steps.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return GetNodeByPath(steps);
}

void CXmlDOM::SetSchemaLocation(const std::string& schemaFile) {
    m_strSchemaLocation = schemaFile;
}

void CXmlDOM::SetInstallationFolder(const std::string& folder) {
    m_strInstallationFolder = folder;
}

bool CXmlDOM::HasAttribute(DOMElement* element, const std::string& name) {
    return element && element->hasAttributes() && element->hasAttribute(XStr(name).get());
}

std::string CXmlDOM::ToString(DOMNode* node) {
    if (!node)
        return {};
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("Core").get());
        std::unique_ptr<DOMLSSerializer, Releaser> writer(impl->createLSSerializer());
        XMLCh* text = writer->writeToString(node);
        std::string result = ToUtf8(text);
        XMLString::release(&text);
        return result;
    } catch (...) {
        return {};
    }
}

DOMElement* CXmlDOM::ImportElementFromBuffer(const std::string& buffer) {
    if (buffer.empty() || m_bError)
        return nullptr;
    auto fail = [this]() -> DOMElement* {
        CBriselLog::GetInstance()->Log(
            5, "IXMLPersistent::ImportElementFromBuffer. Couldn't parse element buffered");
        m_bError = true;
        return nullptr;
    };
    if (!m_pDocument)
        return fail();
    try {
        XercesDOMParser parser;
        ResourceGate gate({}, {});
        parser.setValidationScheme(XercesDOMParser::Val_Never);
        parser.setDoSchema(false);
        parser.setDoNamespaces(false);
        parser.setErrorHandler(this);
        Guard(parser, gate, true);

        MemBufInputSource source(reinterpret_cast<const XMLByte*>(buffer.data()), buffer.size(), "bufferData",
                                 false);
        source.setEncoding(XStr("ISO8859-1").get());
        const int errorsBefore = m_nParseErrors;
        parser.parse(source);
        parser.setErrorHandler(nullptr);

        DOMDocument* parsed = parser.getDocument();
        DOMElement* root = parsed ? parsed->getDocumentElement() : nullptr;
        // An element from a buffer that did not parse cleanly is never handed on, whole or in part.
        if (!root || m_nParseErrors != errorsBefore)
            return fail();
        return static_cast<DOMElement*>(m_pDocument->importNode(root, true));
    } catch (...) {
        return fail();
    }
}

void CXmlDOM::SetAttribute(DOMElement* element, const std::string& name, const std::string& value) {
    if (!element)
        return;
    try {
        element->setAttribute(XStr(name).get(), XStr(value).get());
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(4, "CXmlDOM::SetAttribute cannot set attribute %s", name);
    }
}

void CXmlDOM::AppendChild(DOMNode* child, DOMNode* parent) {
    if (!child || !parent)
        return;
    try {
        parent->appendChild(child);
    } catch (...) {
        CBriselLog::GetInstance()->Log(4, "CXmlDOM::AppendChild cannot append the node");
    }
}

bool CXmlDOM::HasError() {
    return m_bError;
}

} // namespace TSLY::Services::XMLManager
