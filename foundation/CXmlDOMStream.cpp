// Reading a large document as it is walked, so that only its open path and what the walk has not
// given back yet are held.
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "foundation/XmlStream.h"

#include <xercesc/sax/SAXParseException.hpp>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Services::XMLManager {
namespace {

void DropContent(DOMNode* node) {
    while (DOMNode* child = node->getLastChild())
        node->removeChild(child)->release();
}

} // namespace

void StreamParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    GuardedDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
    // The element just made, also when it was empty and has ended already.
    auto* element = static_cast<DOMElement*>(getCurrentNode());
    if (!element || element->getNodeType() != DOMNode::ELEMENT_NODE)
        return;
    DOMNamedNodeMap* attributes = element->getAttributes();
    for (XMLSize_t i = attributes ? attributes->getLength() : 0; i-- > 0;) {
        auto* attribute = static_cast<DOMAttr*>(attributes->item(i));
        if (!attribute->getSpecified())
            element->removeAttributeNode(attribute)->release();
    }
}

void StreamParser::endElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                              const XMLCh* const elemPrefix) {
    GuardedDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
    // The element that ended; the parse never goes back into it.
    DOMNode* ended = getCurrentNode();
    if (!m_bDiscarding || !ended)
        return;
    DropContent(ended);
    // What came before it in its parent has ended too.
    if (DOMNode* parent = ended->getParentNode())
        while (DOMNode* before = ended->getPreviousSibling())
            parent->removeChild(before)->release();
}

void CXmlDOM::StreamContent(const std::string& fileName, const std::string& content,
                            const std::string& rootName, bool validate) {
    if (!CreateDocument(fileName, "Core", rootName)) {
        m_bError = true;
        return;
    }
    const std::string schema = validate ? m_strSchemaLocation : std::string();
    try {
        // Checked whole first: a document refused near its end is refused before any of it is used.
        {
            Stream check(m_strInstallationFolder.empty(), m_strInstallationFolder, schema);
            Configure(check.parser, check.gate, validate);
            check.parser.SetDiscarding(true);
            std::unique_ptr<InputSource> source = Source(content);
            check.parser.parse(*source);
            check.parser.setErrorHandler(nullptr);
        }
        if (m_bError)
            return;
        auto stream =
            std::make_unique<Stream>(m_strInstallationFolder.empty(), m_strInstallationFolder, schema);
        Configure(stream->parser, stream->gate, validate);
        stream->source = Source(content);
        if (!stream->parser.parseFirst(*stream->source, stream->token)) {
            m_bError = true;
            return;
        }
        m_pStream = std::move(stream);
        DOMDocument* document = m_pStream->parser.getDocument();
        while (!m_bError && (!document || !document->getDocumentElement()) && ReadOn())
            document = m_pStream->parser.getDocument();
        if (m_bError || !document || !document->getDocumentElement()) {
            CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CXmlDOM::StreamContent Could not get the root");
            m_bError = true;
            m_pStream.reset();
            return;
        }
        m_pDocument->release();
        m_pDocument = document;
        m_pRoot = document->getDocumentElement();
        m_bParsed = true;
    } catch (...) {
        m_bError = true;
        m_pStream.reset();
    }
}

bool CXmlDOM::ReadOn() {
    if (!m_pStream || m_pStream->ended)
        return false;
    try {
        if (!m_pStream->parser.parseNext(m_pStream->token) || m_bError)
            m_pStream->ended = true;
    } catch (...) {
        m_bError = true;
        m_pStream->ended = true;
    }
    if (m_pStream->ended)
        m_pStream->parser.setErrorHandler(nullptr);
    return !m_pStream->ended;
}

bool CXmlDOM::IsOpen(const DOMNode* node) const {
    if (!m_pStream || m_pStream->ended || !node)
        return false;
    for (const DOMNode* open = m_pStream->parser.OpenParent(); open; open = open->getParentNode())
        if (open == node)
            return true;
    return false;
}

DOMElement* CXmlDOM::FirstChildElement(DOMElement* element) {
    if (!element)
        return nullptr;
    while (!element->getFirstElementChild() && IsOpen(element) && ReadOn()) {
    }
    return element->getFirstElementChild();
}

DOMElement* CXmlDOM::NextSiblingElement(DOMElement* element) {
    if (!element)
        return nullptr;
    const DOMNode* parent = element->getParentNode();
    while (!element->getNextElementSibling() && IsOpen(parent) && ReadOn()) {
    }
    return element->getNextElementSibling();
}

void CXmlDOM::Complete(DOMElement* element) {
    while (IsOpen(element) && ReadOn()) {
    }
}

void CXmlDOM::Discard(DOMElement* element) {
    if (element && !IsOpen(element))
        DropContent(element);
}

} // namespace TSLY::Services::XMLManager
