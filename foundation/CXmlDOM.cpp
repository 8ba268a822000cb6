/*
 * Keeps one Xerces DOM document in memory and reads, searches, edits and saves it. Load and
 * LoadContent first have CreateDocument build an empty document, and ParseContent swaps the parsed
 * one in when no error was reported. Parser errors come back through the handler methods, which
 * set m_bError; Close does not reset it, and while it is set, lookups by name, Save and imports
 * refuse. SetAttribute and AppendText refuse text that is too long and note it in m_strTooLong,
 * which blocks Save and ToString until Close. Elements handed out belong to the document and die
 * when it is released or replaced.
 */
#include "foundation/CXmlDOM.h"

#include "foundation/XmlRecordStream.h"
#include "foundation/XmlResourceGate.h"

#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/FileAccess.h"
#include "platform/FileAddress.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "platform/XmlText.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <new>
#include <utility>

XERCES_CPP_NAMESPACE_USE
namespace fs = std::filesystem;
using TSLY::Platform::CanonicalPath;
using TSLY::Platform::FileAddressToPath;
using TSLY::Platform::GuardedDOMParser;
using TSLY::Platform::IsInsideFolder;
using TSLY::Platform::ReadRegularFile;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XML_NESTING_LIMIT;
using TSLY::Platform::XStr;

namespace TSLY::Services::XMLManager {
namespace {

// Deleter for std::unique_ptr over Xerces DOM objects, which are given back with release() and not
// with delete.
struct Releaser {
    template <typename T> void operator()(T* p) const {
        if (p)
            p->release();
    }
};

// The indentation of a loaded file: white-space text beside child elements. The pretty printer
// indents on its own, so this text would otherwise pile up with every save.
void DropIndentation(DOMNode* top) {
    // The nodes still to visit sit on a heap vector, so a deeply nested document does not use up
    // the call stack.
    std::vector<DOMNode*> pending{top};
    while (!pending.empty()) {
        DOMNode* node = pending.back();
        pending.pop_back();
        bool elementContent = false;
        // White space counts as indentation only beside a child element, so this has to be known
        // before anything is removed. In <a>  </a> the two spaces are content and stay; in <a>
        // <b/></a> they go.
        for (DOMNode* child = node->getFirstChild(); child && !elementContent;
             child = child->getNextSibling())
            elementContent = child->getNodeType() == DOMNode::ELEMENT_NODE;
        for (DOMNode* child = node->getFirstChild(); child;) {
            // Fetched before the child may be released, since a released node has no sibling to
            // ask for.
            DOMNode* next = child->getNextSibling();
            if (elementContent && child->getNodeType() == DOMNode::TEXT_NODE &&
                XMLChar1_0::isAllSpaces(child->getNodeValue(), XMLString::stringLen(child->getNodeValue())))
                node->removeChild(child)->release();
            else if (child->getNodeType() == DOMNode::ELEMENT_NODE)
                pending.push_back(child);
            child = next;
        }
    }
}

// Copies a subtree into a document one node at a time: the library's deep import recurses once
// per level.
DOMNode* ImportTree(DOMDocument* into, const DOMNode* source) {
    // A shallow import of an element still brings its specified attributes, so only the children
    // are left to copy by hand.
    DOMNode* top = into->importNode(source, false);
    std::vector<std::pair<const DOMNode*, DOMNode*>> pending{{source, top}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        // Children are appended in document order as they are met. The stack only decides which
        // subtree is filled first, so taking from its back does not reorder the result.
        for (const DOMNode* child = from->getFirstChild(); child; child = child->getNextSibling()) {
            DOMNode* copy = into->importNode(child, false);
            to->appendChild(copy);
            // An entity reference takes its content from the document it is in, as a deep import does.
            if (child->hasChildNodes() && child->getNodeType() != DOMNode::ENTITY_REFERENCE_NODE)
                pending.emplace_back(child, copy);
        }
    }
    return top;
}

// A parsed document kept as it is holds what a copy of its root into a new document would:
// the root alone (no document type, comments or instructions beside it), and only the
// attributes the text gives (no defaults of a grammar).
void KeepWhatACopyKeeps(DOMDocument* document) {
    for (DOMNode* child = document->getFirstChild(); child;) {
        // Taken first, because the removal below would cut the link to the next sibling.
        DOMNode* next = child->getNextSibling();
        if (child->getNodeType() != DOMNode::ELEMENT_NODE)
            document->removeChild(child)->release();
        child = next;
    }
    // The document may have no root element; the null then pushed here is skipped in the loop.
    std::vector<DOMElement*> pending{document->getDocumentElement()};
    while (!pending.empty()) {
        DOMElement* element = pending.back();
        pending.pop_back();
        if (!element)
            continue;
        DOMNamedNodeMap* attributes = element->getAttributes();
        // Counts down because each removal shifts the later entries: with three attributes it
        // visits 2, 1, 0 and skips none. The test before the decrement lets the unsigned counter
        // end cleanly at zero.
        for (XMLSize_t i = attributes ? attributes->getLength() : 0; i-- > 0;) {
            auto* attribute = static_cast<DOMAttr*>(attributes->item(i));
            if (!attribute->getSpecified())
                element->removeAttributeNode(attribute)->release();
        }
        for (DOMElement* child = element->getFirstElementChild(); child;
             child = child->getNextElementSibling())
            pending.push_back(child);
    }
}

// True when elements with element content carry white-space text, which a pretty print drops.
bool HasIndentation(const DOMNode* top) {
    // Save relies on this search finding what DropIndentation would remove, and writes the live
    // document without a copy when it returns false. The two must keep the same idea of
    // indentation, or a save would change the document in memory.
    std::vector<const DOMNode*> pending{top};
    while (!pending.empty()) {
        const DOMNode* node = pending.back();
        pending.pop_back();
        bool elementContent = false;
        bool blankText = false;
        for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
            if (child->getNodeType() == DOMNode::ELEMENT_NODE) {
                elementContent = true;
                pending.push_back(child);
            } else if (child->getNodeType() == DOMNode::TEXT_NODE &&
                       XMLChar1_0::isAllSpaces(child->getNodeValue(),
                                               XMLString::stringLen(child->getNodeValue()))) {
                blankText = true;
            }
        }
        // Tested after all children were seen, as the white space may stand before or after the
        // first child element.
        if (elementContent && blankText)
            return true;
    }
    return false;
}

// How deep elements nest below and including the element top; counting stops past the limit.
unsigned ElementDepth(const DOMNode* top) {
    auto isElement = [](const DOMNode* n) { return n->getNodeType() == DOMNode::ELEMENT_NODE; };
    // The number of elements open on the path from top to the current node, top included. For
    // <a><b><c/></b></a> it goes 1, 2, 3. The walk uses only parent and sibling links, so it needs
    // neither recursion nor a stack.
    unsigned depth = 1;
    unsigned deepest = 1;
    const DOMNode* node = top;
    // Past the limit the exact depth no longer matters, so the result is at most one more than
    // XML_NESTING_LIMIT, which is enough for the comparison in Save.
    while (deepest <= XML_NESTING_LIMIT) {
        if (const DOMNode* child = node->getFirstChild()) {
            node = child;
        } else {
            // Climbs from a finished branch to the nearest node with a next sibling, taking one
            // level off for each element left. Reaching top means the whole tree was walked.
            while (node != top && !node->getNextSibling()) {
                if (isElement(node))
                    --depth;
                node = node->getParentNode();
            }
            if (node == top)
                break;
            // Moving sideways leaves this element, and the step below adds the level back if the
            // sibling is an element too. A text sibling therefore leaves the depth at that of its
            // parent.
            if (isElement(node))
                --depth;
            node = node->getNextSibling();
        }
        if (isElement(node))
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// Collects what the writer produces. With capIndentation, the indentation that the pretty
// printer puts after each of its line ends (CR LF: a line end inside text is written as a
// bare LF, a CR in text as a character reference) is cut to INDENT_LEVELS levels, so that a
// deeply nested document is not written with a square number of spaces.
class Output : public XMLFormatTarget {
public:
    // At two spaces a level the cap is 128 spaces: an element at level 100 gets 128 and not 200.
    static constexpr std::size_t INDENT_LEVELS = 64;

    Output(std::string& bytes, bool capIndentation) : m_bytes(bytes), m_bCap(capIndentation) {}

    // The serializer hands over its bytes in pieces of any length, so a line end or a run of
    // spaces may be split between two calls. The members m_bInIndent, m_nSpaces and m_bLastWasCR
    // carry the state across.
    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) override {
        const char* p = reinterpret_cast<const char*>(toWrite);
        const char* end = p + count;
        if (!m_bCap) {
            m_bytes.append(p, end);
            return;
        }
        while (p < end) {
            // Spaces of an indentation are counted and held back; the first other byte ends the
            // run and writes them, up to the cap.
            if (m_bInIndent) {
                if (*p == ' ') {
                    ++m_nSpaces;
                    ++p;
                    continue;
                }
                EndIndent();
            }
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = lf ? lf + 1 : end;
            m_bytes.append(p, stop);
            // The CR may be the byte before the LF in this piece or the last byte of the piece
            // before. With "a\r" and then "\n    <b>", the second call finds the LF at its start
            // with m_bLastWasCR set, counts four spaces and writes them when it meets "<".
            if (lf && ((lf > p && lf[-1] == '\r') || (lf == p && m_bLastWasCR))) {
                m_bInIndent = true;
                m_nSpaces = 0;
            }
            m_bLastWasCR = stop > p && stop[-1] == '\r';
            p = stop;
        }
    }

    void flush() override {}

    // Has to be called after the last write: spaces at the very end of the output are still only
    // counted and would be missing otherwise.
    void Finish() {
        if (m_bInIndent)
            EndIndent();
    }

private:
    void EndIndent() {
        m_bytes.append(std::min(m_nSpaces, 2 * INDENT_LEVELS), ' ');
        m_bInIndent = false;
        m_bLastWasCR = false;
    }

    // Belongs to the caller and must outlive this object; Save declares its string before the
    // target for that reason.
    std::string& m_bytes;
    bool m_bCap;
    bool m_bInIndent = false;
    bool m_bLastWasCR = false;
    std::size_t m_nSpaces = 0;
};

} // namespace

// The constructor is private, so std::make_unique cannot be used here; the nothrow form turns a
// failed allocation into a null pointer.
std::unique_ptr<IXmlDOM> CXmlDOM::Create() {
    return std::unique_ptr<IXmlDOM>(new (std::nothrow) CXmlDOM());
}

std::unique_ptr<CXmlDOM> CXmlDOM::CreateRecordReader() {
    return std::unique_ptr<CXmlDOM>(new (std::nothrow) CXmlDOM());
}

// Xerces needs this before any of its objects is made. Whatever it throws becomes false, so a
// caller needs no Xerces exception types to handle a failed start.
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

// Called by the three handler methods. Warnings use up the same small allowance as errors, and
// each new parse or import sets the count back to zero.
void CXmlDOM::Report(int level, const SAXParseException& e) {
    // A document of countless faults, or of one with a huge name in it, adds a few short lines.
    constexpr int LOGGED_ERRORS = 3;
    constexpr std::size_t LOGGED_CHARS = 300;
    // The count stops at 4: reports one to three are logged, the fourth writes the closing notice,
    // and later ones return here.
    if (m_nLoggedErrors > LOGGED_ERRORS)
        return;
    if (++m_nLoggedErrors > LOGGED_ERRORS) {
        CBriselLog::GetInstance()->Log(level, "CXmlDOM further errors of this document are not logged");
        return;
    }
    std::string message = ToUtf8(e.getMessage());
    if (message.size() > LOGGED_CHARS) {
        // Steps back to the start of a UTF-8 character so that none is cut in half. If a two-byte
        // character takes up bytes 299 and 300, byte 300 is a continuation byte, so keep becomes
        // 299 and the whole character is dropped.
        std::size_t keep = LOGGED_CHARS;
        while (keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80)
            --keep;
        message.resize(keep);
        message += " (cut short)";
    }
    CBriselLog::GetInstance()->Log(level, "CXmlDOM " + message +
                                              ", line=" + std::to_string(e.getLineNumber()) +
                                              ", column=" + std::to_string(e.getColumnNumber()));
}

// The parser is a local object of the method that parses, so what it found has to be copied before
// it goes.
void CXmlDOM::KeepOutcome(const GuardedDOMParser& parser) {
    m_strRefusal = parser.Refusal();
    m_bFailedGrammar = parser.FailedGrammar();
    m_strFirstError = parser.FirstError();
    m_strRootName = parser.RootName();
}

// Only logged: a warning leaves m_bError and the error count alone, so the document is still
// accepted.
void CXmlDOM::warning(const SAXParseException& e) {
    Report(LEVEL_WARNING, e);
}

// Does not throw, so control returns to the parser. ParseContent later looks at m_bError, while an
// import compares m_nParseErrors before and after its parse.
void CXmlDOM::error(const SAXParseException& e) {
    Report(LEVEL_ERROR, e);
    m_bError = true;
    ++m_nParseErrors;
}

void CXmlDOM::fatalError(const SAXParseException& e) {
    Report(LEVEL_FATAL, e);
    m_bError = true;
    ++m_nParseErrors;
}

bool CXmlDOM::CreateDocument(const std::string& fileName, const std::string& feature,
                             const std::string& rootName) {
    // The former document goes first, so its nodes are invalid even when this call fails.
    Close();
    // Kept for later: Parse reads from this name, Source uses it as the system id, and Save writes
    // to it.
    m_strFileName = fileName;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr(feature).get());
        if (!impl)
            return false;
        // Throws when the root name is not a valid XML name, which ends in the catch below with no
        // document left.
        m_pDocument = impl->createDocument(nullptr, XStr(rootName).get(), nullptr);
        m_pRoot = m_pDocument->getDocumentElement();
        return true;
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CXmlDOM::CreateDocument cannot create document with root %s", rootName);
        Close();
        return false;
    }
}

DOMDocument* CXmlDOM::GetDocument() {
    return m_pDocument;
}

// The document made first has an empty root of the given name. It stays in place when the parse
// fails, so a caller has to ask HasError and not whether there is a root. The name is not compared
// with the root found in the file.
void CXmlDOM::Load(const std::string& fileName, const std::string& rootName, bool validate) {
    if (!CreateDocument(fileName, "Core", rootName)) {
        m_bError = true;
        return;
    }
    Parse(validate);
}

// Needs CreateDocument to have run, since that sets the file name and the document that a good
// parse replaces.
bool CXmlDOM::Parse(bool validate) {
    if (!m_pDocument)
        return false;
    // Read before the parser sees it: only a regular file, and never a wait on a FIFO.
    std::string content;
    std::string reason;
    if (!ReadRegularFile(m_strFileName, content, reason)) {
        // Goes through the same handler as a parser error, so an unreadable file is logged and
        // sets m_bError too. Line and column are 0 because no text was read.
        fatalError(SAXParseException(XStr("cannot read the file " + m_strFileName + ": " + reason).get(),
                                     nullptr, XStr(m_strFileName).get(), 0, 0));
        return false;
    }
    return ParseContent(content, validate);
}

// Works like Load with the text already in memory. The file itself is not read here; its name
// serves to resolve relative grammar names and as the target of a later Save.
void CXmlDOM::LoadContent(const std::string& fileName, const std::string& content,
                          const std::string& rootName, bool validate) {
    if (!CreateDocument(fileName, "Core", rootName)) {
        m_bError = true;
        return;
    }
    ParseContent(content, validate);
}

void CXmlDOM::Configure(GuardedDOMParser& parser, Detail::ResourceGate& gate, bool validate) {
    if (validate) {
        // With Val_Auto Xerces validates only when a grammar is given, so a document without one
        // is checked just for being well-formed.
        parser.setValidationScheme(XercesDOMParser::Val_Auto);
        parser.setDoSchema(true);
        if (!m_strSchemaLocation.empty())
            parser.setExternalNoNamespaceSchemaLocation(XStr(m_strSchemaLocation).get());
    } else {
        parser.setValidationScheme(XercesDOMParser::Val_Never);
    }
    parser.setDoNamespaces(true);
    // The parser does not take ownership of this handler or of the gate set below, so both have to
    // stay alive until the parse is over.
    parser.setErrorHandler(this);
    parser.setXMLEntityResolver(&gate);
}

std::unique_ptr<InputSource> CXmlDOM::Source(const std::string& content) const {
    // The file's own name stays its system id: relative grammar names resolve beside it.
    std::error_code ec;
    // When no absolute path can be made, the name is used as it was given.
    const fs::path absolute = fs::absolute(m_strFileName, ec);
    auto source =
        std::make_unique<MemBufInputSource>(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                            XStr(ec ? m_strFileName : absolute.string()).get(), false);
    // The content outlives the parse: the parser reads it in place, without a copy of its own.
    source->setCopyBufToStream(false);
    return source;
}

// The caller must have created a document, because it is released without a null check once the
// new one is ready. On failure that earlier document stays in place.
bool CXmlDOM::ParseContent(const std::string& content, bool validate) {
    try {
        GuardedDOMParser parser(m_strInstallationFolder.empty());
        Detail::ResourceGate gate(m_strInstallationFolder, validate ? m_strSchemaLocation : std::string());
        Configure(parser, gate, validate);
        std::unique_ptr<InputSource> source = Source(content);
        m_strRefusal.clear();
        m_nLoggedErrors = 0;
        parser.SetDocumentBytes(content.size());
        parser.parse(*source);
        KeepOutcome(parser);

        // The error handlers ran inside parse() and set this flag, so it already tells here
        // whether the parser complained.
        if (!m_bError) {
            DOMDocument* parsed = parser.getDocument();
            DOMElement* root = parsed ? parsed->getDocumentElement() : nullptr;
            if (!parsed) {
                CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CXmlDOM::Parse Could not get document");
                m_bError = true;
            } else if (!root) {
                CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                               "CXmlDOM::Parse Could not get root from ini document");
                m_bError = true;
            } else {
                // The parsed document becomes ours, without a second copy of a large tree.
                std::unique_ptr<DOMDocument, Releaser> adopted(parser.adoptDocument());
                // Done while the smart pointer still owns the new document: if this throws, the
                // new one is released and the old one is untouched.
                KeepWhatACopyKeeps(adopted.get());
                // From here on, elements taken from the former document are dead, and m_pRoot has
                // to be fetched anew.
                m_pDocument->release();
                m_pDocument = adopted.release();
                m_pRoot = m_pDocument->getDocumentElement();
                m_bParsed = true;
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

// Leaves m_bError, the file name, the schema and the folder as they are. Releasing the document
// also frees its detached nodes, such as an imported element not yet appended.
void CXmlDOM::Close() {
    m_pRecords.reset();
    m_strTooLong.clear();
    if (m_pDocument)
        m_pDocument->release();
    m_pDocument = nullptr;
    m_pRoot = nullptr;
    m_bParsed = false;
}

DOMElement* CXmlDOM::GetNode(DOMElement* parent, const std::string& tagName) {
    if (!parent)
        return nullptr;
    // Searches all levels below the parent in document order, not just its children. In
    // <r><a><x/></a><x/></r> a search for x from r finds the inner one; GetNodeByPath is the way
    // to a particular level.
    DOMNodeList* list = parent->getElementsByTagName(XStr(tagName).get());
    return list && list->getLength() > 0 ? static_cast<DOMElement*>(list->item(0)) : nullptr;
}

// A cursor over children of every kind, text and comments included. Start with index 0 and pass it
// back each time. With two children the calls give the first and index 1, then the second and
// index -1. The last child thus comes together with -1, so use the node before testing the index.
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
    // After a failed parse the empty document from CreateDocument is still there, so the error
    // flag has to be tested as well.
    if (!m_pDocument || m_bError) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CXmlDOM::GetNode cannot get node = %s", tagName);
        return nullptr;
    }
    if (!m_pRoot) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CXmlDOM::GetNode cannot get root for node = %s",
                                             tagName);
        return nullptr;
    }
    return GetNode(m_pRoot, tagName);
}

DOMNodeList* CXmlDOM::GetNodes(DOMElement* parent, const std::string& tagName) {
    if (!parent)
        return nullptr;
    // An empty name gives the direct children of every node type, while a name gives matching
    // elements at any depth. Both lists are live: removing a node while walking one shifts the
    // entries after it.
    if (tagName.empty())
        return parent->getChildNodes();
    return parent->getElementsByTagName(XStr(tagName).get());
}

DOMNodeList* CXmlDOM::GetNodes(const std::string& tagName) {
    if (!m_pDocument || m_bError) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CXmlDOM::GetNodes cannot get nodes = %s",
                                             tagName);
        return nullptr;
    }
    if (!m_pRoot) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CXmlDOM::GetNodes cannot get root for nodes = %s", tagName);
        return nullptr;
    }
    return GetNodes(m_pRoot, tagName);
}

// Gives the first text node directly below the node, not all of its text: <a>one<b/>two</a> yields
// "one". An element without direct text yields an empty string, as does null.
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

// A missing attribute and an empty one both give an empty string; HasAttribute tells them apart.
std::string CXmlDOM::GetAttribute(DOMElement* element, const std::string& name) {
    if (!element)
        return {};
    return ToUtf8(element->getAttribute(XStr(name).get()));
}

// When the element could not be added, SetAttribute ignores the null. When the value is refused as
// too long, the element is still returned without the attribute, and Save will fail.
DOMElement* CXmlDOM::AddElementWithAttribute(const std::string& tagName, const std::string& attrName,
                                             const std::string& attrValue, DOMNode* parent) {
    DOMElement* element = AddElement(tagName, parent);
    SetAttribute(element, attrName, attrValue);
    return element;
}

// The parent must belong to this document. A foreign parent or an invalid tag name makes the
// library throw, which is logged and returned as null.
DOMElement* CXmlDOM::AddElement(const std::string& tagName, DOMNode* parent) {
    if (!m_pDocument || !parent)
        return nullptr;
    try {
        DOMElement* element = m_pDocument->createElement(XStr(tagName).get());
        parent->appendChild(element);
        return element;
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CXmlDOM::AddElement cannot add element %s",
                                             tagName);
        return nullptr;
    }
}

// Removed nodes are freed, not just detached, so pointers to anything below this node are invalid
// afterwards.
void CXmlDOM::RemoveChildren(DOMNode* node) {
    if (!node)
        return;
    while (DOMNode* child = node->getFirstChild())
        node->removeChild(child)->release();
}

bool CXmlDOM::Save(bool prettyPrint) {
    // Each failure ends here, so the reason reaches both the log and GetSaveError.
    auto fail = [this](const std::string& reason) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CXmlDOM::Save cannot write %s: %s", m_strFileName,
                                             reason);
        m_strSaveError = reason;
        return false;
    };
    m_strSaveError.clear();
    if (!m_pRoot || m_bError || !m_pDocument)
        return fail("there is no document to write");
    // A text refused earlier is missing from the tree, so writing it would silently lose that
    // value in the file.
    if (!m_strTooLong.empty())
        return fail(m_strTooLong);
    // What could not be read back is not written; it would also overflow the writer's recursion.
    if (ElementDepth(m_pRoot) > XML_NESTING_LIMIT)
        return fail("elements nested deeper than " + std::to_string(XML_NESTING_LIMIT) + " levels");

    std::string bytes;
    bool written = false;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("Core").get());
        std::unique_ptr<DOMLSSerializer, Releaser> writer(impl->createLSSerializer());
        DOMConfiguration* config = writer->getDomConfig();
        const bool pretty = prettyPrint && config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        // A document built here holds its root alone and is written as it is; a parsed one, or one
        // whose indentation the pretty print drops, is written from a copy and stays untouched.
        std::unique_ptr<DOMDocument, Releaser> fresh;
        DOMDocument* out = m_pDocument;
        if (m_bParsed || m_pDocument->getFirstChild() != m_pRoot || m_pRoot->getNextSibling() ||
            (pretty && HasIndentation(m_pRoot))) {
            // The new document needs some root element to begin with; this one is replaced by the
            // copy and released two steps later.
            fresh.reset(impl->createDocument(nullptr, XStr("root").get(), nullptr));
            DOMNode* copy = ImportTree(fresh.get(), m_pRoot);
            fresh->replaceChild(copy, fresh->getDocumentElement())->release();
            out = fresh.get();
        }
        if (pretty) {
            // If the document in memory is written directly, HasIndentation found nothing to drop,
            // so this call does not change it.
            DropIndentation(out->getDocumentElement());
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
            // Asked first because setting a parameter the serializer does not support throws, and
            // that would fail the whole save.
            if (config->canSetParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false))
                config->setParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false);
        }
        // Output recognises the printer's own line ends by the CR before the LF. With a bare LF
        // here, no indentation would be capped.
        writer->setNewLine(XStr("\r\n").get());

        std::unique_ptr<DOMLSOutput, Releaser> output(impl->createLSOutput());
        Output target(bytes, pretty);
        output->setByteStream(&target);
        written = writer->write(out, output.get());
        target.Finish();
    } catch (...) {
        written = false;
    }
    if (!written)
        return fail("the document could not be written out");
    // The file is replaced only by a complete new copy that reads back.
    std::string reason;
    if (!TSLY::Platform::ReplaceFileContent(m_strFileName, bytes, reason,
                                            [](const std::string& copy) { return WhyUnreadable(copy); }))
        return fail(reason);
    return true;
}

// Takes the first matching child at each step and does not go back to try another. In
// <r><a/><a><b/></a></r> the path a, b gives null, as the first a has no b. An empty path gives
// the root.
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

// "a.b" becomes the steps "a" and "b". An empty string becomes one empty step, which matches no
// element, so it gives null and not the root. An element with a dot in its name can be reached
// only through the overload that takes a vector.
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

// Read when a parse is set up, so it must be set before Load, LoadContent or Parse, and it matters
// only when validating.
void CXmlDOM::SetSchemaLocation(const std::string& schemaFile) {
    m_strSchemaLocation = schemaFile;
}

// Like the schema, this is used by the next parse and does not affect a document already loaded.
void CXmlDOM::SetInstallationFolder(const std::string& folder) {
    m_strInstallationFolder = folder;
}

bool CXmlDOM::HasAttribute(DOMElement* element, const std::string& name) {
    return element && element->hasAttributes() && element->hasAttribute(XStr(name).get());
}

// Gives an empty string on failure and once a text was refused as too long, so an incomplete
// element is not passed on.
std::string CXmlDOM::ToString(DOMNode* node) {
    if (!node || !m_strTooLong.empty())
        return {};
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("Core").get());
        std::unique_ptr<DOMLSSerializer, Releaser> writer(impl->createLSSerializer());
        XMLCh* text = writer->writeToString(node);
        std::string result = ToUtf8(text);
        // The serializer allocates this text for the caller, and it has to go back through the
        // library's own release.
        XMLString::release(&text);
        return result;
    } catch (...) {
        return {};
    }
}

// Returns an element that belongs to this document but hangs nowhere yet; the caller places it
// with AppendChild. Importing into a still empty document replaces that document, so fetch the
// root again afterwards. An empty buffer gives null without an error, while one that does not
// parse sets m_bError and so blocks later lookups and Save.
DOMElement* CXmlDOM::ImportElementFromBuffer(const std::string& buffer) {
    if (buffer.empty() || m_bError)
        return nullptr;
    auto fail = [this]() -> DOMElement* {
        CBriselLog::GetInstance()->Log(
            LEVEL_FATAL, "IXMLPersistent::ImportElementFromBuffer. Couldn't parse element buffered");
        m_bError = true;
        return nullptr;
    };
    if (!m_pDocument)
        return fail();
    try {
        m_strRefusal.clear();
        m_nLoggedErrors = 0;
        // Taken once, before both passes, so an error in either one fails the import.
        const int errorsBefore = m_nParseErrors;
        // The same reading as an outside file's, so that what is imported can be saved and read
        // again. The buffer is read in place, and first only checked, against the budget of the
        // tree it makes: a payload of countless small pieces is refused before a node is made.
        auto parse = [&](GuardedDOMParser& parser) {
            Detail::ResourceGate gate({}, {});
            parser.setValidationScheme(XercesDOMParser::Val_Never);
            parser.setDoSchema(false);
            parser.setErrorHandler(this);
            parser.setXMLEntityResolver(&gate);
            MemBufInputSource source(reinterpret_cast<const XMLByte*>(buffer.data()), buffer.size(),
                                     "bufferData", false);
            source.setCopyBufToStream(false);
            // Payloads are written as UTF-8 (ToString); any other reading changes their text.
            source.setEncoding(XStr("UTF-8").get());
            parser.SetDocumentBytes(buffer.size());
            parser.parse(source);
            KeepOutcome(parser);
            // The gate is local to this call while the parser lives on in the caller, so the
            // parser must not keep pointers from here.
            parser.setErrorHandler(nullptr);
            parser.setXMLEntityResolver(nullptr);
            return m_nParseErrors == errorsBefore;
        };
        {
            GuardedDOMParser check(true);
            check.SetCheckOnly(true);
            check.SetTreeBudget(true);
            if (!parse(check))
                return fail();
        }
        GuardedDOMParser parser(true);
        const bool parsed = parse(parser);
        DOMDocument* document = parser.getDocument();
        DOMElement* root = document ? document->getDocumentElement() : nullptr;
        // An element from a buffer that did not parse cleanly is never handed on, whole or in part.
        if (!root || !parsed)
            return fail();
        // True for a document built here that holds just an empty root without attributes; then
        // nothing is lost by replacing it.
        const bool fresh = !m_bParsed && m_pRoot && m_pDocument->getFirstChild() == m_pRoot &&
                           !m_pRoot->getNextSibling() && !m_pRoot->hasChildNodes() &&
                           !m_pRoot->hasAttributes();
        if (!fresh)
            return static_cast<DOMElement*>(ImportTree(m_pDocument, root));
        // Nothing is in this document yet: the parsed one takes its place, under a root of the same
        // name, without a second copy of the payload's tree.
        std::unique_ptr<DOMDocument, Releaser> adopted(parser.adoptDocument());
        // Has to come before the root is taken out, because it finds the payload's elements
        // through the document element.
        KeepWhatACopyKeeps(adopted.get());
        // Detaching does not free the element: it still belongs to the adopted document, which
        // becomes this wrapper's own, so it stays valid for the caller.
        adopted->removeChild(root);
        // Reads the name from the old root, so it must happen before the old document is released.
        // There are no attributes to carry over, as the test above made sure.
        DOMElement* ownRoot = adopted->createElement(m_pRoot->getTagName());
        adopted->appendChild(ownRoot);
        m_pDocument->release();
        m_pDocument = adopted.release();
        m_pRoot = ownRoot;
        // A second import now fails the test for an empty document and is copied in, so elements
        // from the first one stay valid.
        m_bParsed = true;
        return root;
    } catch (...) {
        return fail();
    }
}

bool CXmlDOM::Carry(const std::string& text, TSLY::Platform::TextPlace place, const XMLCh* where,
                    std::string& carried) {
    carried = TSLY::Platform::XmlCarriedText(text);
    // Measures the text as a reader would count it, not by its size in bytes, since the bound is
    // the one applied when the file is read again.
    if (TSLY::Platform::FitsTextBound(TSLY::Platform::ReadCharacters(carried, place), place))
        return true;
    // The first refusal is kept, and later ones do not overwrite it, so the user is told of the
    // earliest text to shorten.
    if (m_strTooLong.empty())
        m_strTooLong = TSLY::Platform::TooLongText(carried, ToUtf8(where));
    CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CXmlDOM cannot write %s: %s", m_strFileName,
                                         m_strTooLong);
    carried.clear();
    return false;
}

void CXmlDOM::SetAttribute(DOMElement* element, const std::string& name, const std::string& value) {
    if (!element)
        return;
    try {
        std::string carried;
        // When the value is refused, an earlier value of the attribute stays as it was.
        if (Carry(value, TSLY::Platform::TextPlace::Value, element->getTagName(), carried))
            element->setAttribute(XStr(name).get(), XStr(carried).get());
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CXmlDOM::SetAttribute cannot set attribute %s",
                                             name);
    }
}

// Adds behind the existing children and does not replace text already there. After two calls the
// element has two text nodes, of which GetText returns the first. Empty text adds no node.
void CXmlDOM::AppendText(DOMElement* element, const std::string& text) {
    if (!element || !m_pDocument)
        return;
    try {
        std::string carried;
        if (Carry(text, TSLY::Platform::TextPlace::Content, element->getTagName(), carried) &&
            !carried.empty())
            element->appendChild(m_pDocument->createTextNode(XStr(carried).get()));
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CXmlDOM::AppendText cannot add the text");
    }
}

// A child that already has a parent is moved, not copied. A node of another document, or one that
// contains the parent, makes the library throw; that is only logged, and the tree stays as it was.
void CXmlDOM::AppendChild(DOMNode* child, DOMNode* parent) {
    if (!child || !parent)
        return;
    try {
        parent->appendChild(child);
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CXmlDOM::AppendChild cannot append the node");
    }
}

bool CXmlDOM::HasError() {
    return m_bError;
}

} // namespace TSLY::Services::XMLManager
