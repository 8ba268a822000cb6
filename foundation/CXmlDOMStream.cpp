// Reading a large document as it is walked, so that only its open path and what the walk has not
// given back yet are held.
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "foundation/XmlStream.h"

#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Services::XMLManager {
namespace {

// Xerces refuses to release a node that still has a parent, so each child is detached first.
// Discard comes here when there is no stream, and so no batch counts to keep.
void DropContent(DOMNode* node) {
    while (DOMNode* child = node->getLastChild())
        node->removeChild(child)->release();
}

} // namespace

StreamParser::~StreamParser() {
    // The tree still holding batch elements goes with the parser; nothing walks it again.
    for (Batch& batch : m_batches)
        batch.document->release();
}

// The base parser makes its nodes in fDocument, so that is pointed at another document for one
// call and put back whether the call returns or throws. Left swapped, later nodes would land in
// the wrong document.
template <typename Make> auto StreamParser::MakeIn(DOMDocumentImpl* document, Make make) {
    DOMDocumentImpl* own = fDocument;
    fDocument = document;
    try {
        auto made = make();
        fDocument = own;
        return made;
    } catch (...) {
        fDocument = own;
        throw;
    }
}

// Elements are spread over several documents because Xerces gives node memory back to the heap
// only when the owning document is released. The made count only grows and decides when a batch is
// full; live falls again in Forget and decides when the batch can go.
DOMDocumentImpl* StreamParser::NextElementDocument() {
    if (m_batches.empty() || m_batches.back().made >= BATCH_ELEMENTS) {
        // RetireEmpty passes over the newest batch, so a full one with nothing alive is released
        // here instead of waiting for the next drop.
        if (!m_batches.empty() && m_batches.back().live == 0) {
            m_batches.back().document->release();
            m_batches.pop_back();
        }
        DOMDocument* document = DOMImplementation::getImplementation()->createDocument(getMemoryManager());
        m_batches.push_back(Batch{static_cast<DOMDocumentImpl*>(document)});
    }
    Batch& batch = m_batches.back();
    ++batch.made;
    ++batch.live;
    return batch.document;
}

// A document node has no owner document, so it falls back to the parser's own, as a null node
// does.
DOMDocumentImpl* StreamParser::OwnerOf(const DOMNode* node) const {
    DOMDocument* owner = node ? node->getOwnerDocument() : nullptr;
    return owner ? static_cast<DOMDocumentImpl*>(owner) : fDocument;
}

// Elements flagged by startElement also go to the parser's document, and no batch counts them. The
// choice is remembered in m_pElementDocument so that the attributes made next share their
// element's document.
DOMElement* StreamParser::createElementNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                          const XMLCh* localName, const XMLCh* qName) {
    // The root stays in the parser's document, which the reader holds.
    m_pElementDocument =
        m_bInParserDocument || fCurrentParent == fDocument ? fDocument : NextElementDocument();
    return MakeIn(m_pElementDocument, [&] {
        return GuardedDOMParser::createElementNS(namespaceURI, elemPrefix, localName, qName);
    });
}

DOMAttr* StreamParser::createAttrNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                    const XMLCh* localName, const XMLCh* qName) {
    return MakeIn(m_pElementDocument ? m_pElementDocument : fDocument,
                  [&] { return GuardedDOMParser::createAttrNS(namespaceURI, elemPrefix, localName, qName); });
}

DOMText* StreamParser::createText(const XMLCh* text, XMLSize_t length) {
    return MakeIn(OwnerOf(fCurrentParent), [&] { return GuardedDOMParser::createText(text, length); });
}

DOMCDATASection* StreamParser::createCDATASection(const XMLCh* text, XMLSize_t length) {
    return MakeIn(OwnerOf(fCurrentParent),
                  [&] { return GuardedDOMParser::createCDATASection(text, length); });
}

// Takes the elements of a subtree out of the live counts. It must run before the nodes are
// released, since it reads their owners and children. The pending list replaces recursion, so deep
// nesting does not use up the call stack. Text is not counted, because it is made in the document
// of its parent.
void StreamParser::Forget(const DOMNode* top) {
    std::vector<const DOMNode*> pending{top};
    while (!pending.empty()) {
        const DOMNode* node = pending.back();
        pending.pop_back();
        if (node->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const DOMDocumentImpl* owner = OwnerOf(node);
        // An element in the parser's own document matches no batch and changes no count.
        for (auto batch = m_batches.rbegin(); batch != m_batches.rend(); ++batch)
            if (batch->document == owner) {
                --batch->live;
                break;
            }
        for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
            pending.push_back(child);
    }
}

// With live counts of 0, 5 and 0, the first batch is released, the second stays for its five
// elements and the third stays as the newest. The index stands still after an erase because the
// next batch has moved into that place.
void StreamParser::RetireEmpty() {
    // The newest batch is still being filled.
    for (std::size_t i = 0; i + 1 < m_batches.size();) {
        if (m_batches[i].live == 0) {
            m_batches[i].document->release();
            m_batches.erase(m_batches.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// A null node or one without a parent is left alone. RetireEmpty comes last because it may release
// the very document that owns the node.
void StreamParser::Drop(DOMNode* node) {
    if (DOMNode* parent = node ? node->getParentNode() : nullptr) {
        Forget(node);
        parent->removeChild(node)->release();
        RetireEmpty();
    }
}

void StreamParser::DropContent(DOMNode* node) {
    while (DOMNode* child = node->getLastChild()) {
        Forget(child);
        node->removeChild(child)->release();
    }
    RetireEmpty();
}

void StreamParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    // Settled before the base call, which comes back into createElementNS and createAttrNS. A
    // single attribute of type ID is enough to keep the element in the parser's document.
    m_bInParserDocument = elemDecl.hasAttDefs();
    for (XMLSize_t i = 0; i < attrCount && !m_bInParserDocument; ++i)
        m_bInParserDocument = attrList.elementAt(i)->getType() == XMLAttDef::ID;
    // Only an element with declared attributes can have been given defaults to take off again.
    const bool inParserDocument = m_bInParserDocument;
    try {
        GuardedDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
    } catch (...) {
        m_bInParserDocument = false;
        m_pElementDocument = nullptr;
        throw;
    }
    m_bInParserDocument = false;
    m_pElementDocument = nullptr;
    // The element just made, also when it was empty and has ended already.
    DOMNode* node = getCurrentNode();
    if (!inParserDocument || !node || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return;
    auto* element = static_cast<DOMElement*>(node);
    DOMNamedNodeMap* attributes = element->getAttributes();
    // Runs backwards because each removal shortens the map: three attributes are visited as 2, 1,
    // 0. An attribute is not specified when its value came from the grammar and not from the
    // document.
    for (XMLSize_t i = attributes ? attributes->getLength() : 0; i-- > 0;) {
        auto* attribute = static_cast<DOMAttr*>(attributes->item(i));
        if (!attribute->getSpecified())
            element->removeAttributeNode(attribute)->release();
    }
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
            check.parser.SetCheckOnly(true);
            std::unique_ptr<InputSource> source = Source(content);
            check.parser.parse(*source);
            check.parser.setErrorHandler(nullptr);
        }
        if (m_bError)
            return;
        auto stream =
            std::make_unique<Stream>(m_strInstallationFolder.empty(), m_strInstallationFolder, schema);
        Configure(stream->parser, stream->gate, validate);
        // The source is held beside the parser because parsing goes on from ReadOn after this
        // method has returned.
        stream->source = Source(content);
        if (!stream->parser.parseFirst(*stream->source, stream->token)) {
            m_bError = true;
            return;
        }
        // The stream has to be in its member before the loop below, since ReadOn works on
        // m_pStream.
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
        // The document from CreateDocument is given up only now that a root exists to replace it.
        // The new one still belongs to the parser, so m_pDocument and m_pRoot are valid only as
        // long as m_pStream lives.
        m_pDocument->release();
        m_pDocument = document;
        m_pRoot = document->getDocumentElement();
        m_bParsed = true;
    } catch (...) {
        m_bError = true;
        m_pStream.reset();
    }
}

// Parses one step further. The step that ends the parse returns false though it may have changed
// the tree, so callers look at the tree again after their loop. The ended stream is kept, because
// its parser owns the nodes.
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

// A node is open while it lies on the path from the parser's current parent up to the document;
// more children can still arrive only there.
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
    // One step may bring only text, so reading repeats until a child element appears or the
    // element closes. The child returned may itself still be open.
    while (!element->getFirstElementChild() && IsOpen(element) && ReadOn()) {
    }
    return element->getFirstElementChild();
}

// Reading on to the next sibling also builds whatever is still unread inside this element. If the
// element was the last one discarded, it is released here and the caller must not use its pointer
// again.
DOMElement* CXmlDOM::NextSiblingElement(DOMElement* element) {
    if (!element)
        return nullptr;
    const DOMNode* parent = element->getParentNode();
    while (!element->getNextElementSibling() && IsOpen(parent) && ReadOn()) {
    }
    DOMElement* next = element->getNextElementSibling();
    if (m_pStream && element == m_pStream->discarded && parent) {
        // An element given back leaves the tree once the walk is past it, with the text around it
        // that was read already.
        m_pStream->discarded = nullptr;
        StreamParser& parser = m_pStream->parser;
        while (DOMNode* before = element->getPreviousSibling()) {
            if (before->getNodeType() == DOMNode::ELEMENT_NODE)
                break;
            parser.Drop(before);
        }
        // Without a next element, what follows stays in the tree.
        if (next)
            while (element->getNextSibling() != next)
                parser.Drop(element->getNextSibling());
        // The element goes last because both loops above find their nodes through it.
        parser.Drop(element);
    }
    return next;
}

void CXmlDOM::Complete(DOMElement* element) {
    while (IsOpen(element) && ReadOn()) {
    }
}

// An open element is left untouched, as the parser is still adding to it. Otherwise its content
// goes at once, but the emptied element stays in place so that NextSiblingElement can find its way
// on from it.
void CXmlDOM::Discard(DOMElement* element) {
    if (!element || IsOpen(element))
        return;
    if (m_pStream) {
        m_pStream->parser.DropContent(element);
        // Only one element is remembered: discarding another before moving on leaves the first in
        // the tree, empty.
        m_pStream->discarded = element;
    } else {
        DropContent(element);
    }
}

} // namespace TSLY::Services::XMLManager
