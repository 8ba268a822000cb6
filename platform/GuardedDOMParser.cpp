#include "platform/GuardedDOMParser.h"

#include "platform/XercesScope.h"

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLBufferMgr.hpp>
#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Platform {
namespace {

// The pieces of memory the parse on this thread holds, while one is counted.
struct PieceBudget {
    bool counting = false;
    bool spent = false;
    std::size_t held = 0;
    std::size_t limit = 0;
};
thread_local PieceBudget t_pieces;

// The parser library's memory, counted in pieces against the budget of the parse running on the
// thread. A piece given back outside the parse that took it is simply not counted. It is never
// destroyed: a tree adopted from a parser gives its memory back long after the parser is gone.
class PieceCounter final : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        if (t_pieces.counting && ++t_pieces.held > t_pieces.limit) {
            // Nothing more is counted while the parse unwinds.
            t_pieces.counting = false;
            t_pieces.spent = true;
            throw OutOfMemoryException();
        }
        try {
            return ::operator new(size);
        } catch (const std::bad_alloc&) {
            throw OutOfMemoryException();
        }
    }
    void deallocate(void* p) override {
        if (p && t_pieces.counting && t_pieces.held > 0)
            --t_pieces.held;
        ::operator delete(p);
    }
};

MemoryManager* Pieces() {
    static PieceCounter* const counter = new PieceCounter;
    return counter;
}

// Counts the pieces of one parse; the parse of another document within it keeps its own count.
class PieceScope {
public:
    explicit PieceScope(std::size_t limit) : m_outer(t_pieces) { t_pieces = {true, false, 0, limit}; }
    ~PieceScope() { t_pieces = m_outer; }
    PieceScope(const PieceScope&) = delete;
    PieceScope& operator=(const PieceScope&) = delete;
    bool Spent() const { return t_pieces.spent; }

private:
    PieceBudget m_outer;
};

// The scanner's own buffers of names, values and markup, which grow as far as the document asks.
struct ScannerBuffers : XMLScanner {
    static constexpr XMLBuffer XMLScanner::*OWN[] = {
        &ScannerBuffers::fAttNameBuf, &ScannerBuffers::fAttValueBuf, &ScannerBuffers::fQNameBuf,
        &ScannerBuffers::fPrefixBuf,  &ScannerBuffers::fURIBuf,      &ScannerBuffers::fWSNormalizeBuf};
    static constexpr XMLBufferMgr XMLScanner::*POOL = &ScannerBuffers::fBufMgr;
    // The name of the start tag being read.
    static constexpr XMLBuffer XMLScanner::*QNAME = &ScannerBuffers::fQNameBuf;
};

// An error as the log and the user see it: long enough to place it, never a whole long name.
constexpr std::size_t ERROR_TEXT_CHARS = 200;

std::string Cut(const XMLCh* text) {
    const std::size_t length = text ? XMLString::stringLen(text) : 0;
    std::size_t keep = std::min(length, ERROR_TEXT_CHARS);
    // Never half a surrogate pair.
    if (keep < length && keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] < 0xDC00)
        --keep;
    return ToUtf8(text, keep) + (keep < length ? " (cut short)" : "");
}

// Buffers of the pool the scanner draws on at once for comments, instructions and CDATA sections.
constexpr int POOLED_BUFFERS = 8;

} // namespace

bool CanDecode(const std::string& encoding) {
    if (!IsEncodingName(encoding))
        return false;
    XMLTransService::Codes code = XMLTransService::Ok;
    std::unique_ptr<XMLTranscoder> transcoder(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(XStr(encoding).get(), code, 1024));
    return transcoder && code == XMLTransService::Ok;
}

std::string EncodingNotRead(const std::string& encoding) {
    // A name past any real one's length is not shown whole.
    return "it is written in the encoding \"" + encoding.substr(0, 64) + "\", which Tessaly cannot read";
}

GuardedDOMParser::GuardedDOMParser(bool outside) : XercesDOMParser(nullptr, Pieces()), m_bOutside(outside) {
    m_security.setEntityExpansionLimit(XML_ENTITY_EXPANSION_LIMIT);
    setSecurityManager(&m_security);
    setCreateEntityReferenceNodes(false);
    setDoNamespaces(true);
    // Nothing is fetched by the library on its own; a resolver, when set, decides.
    setDisableDefaultEntityResolution(true);
    if (!outside)
        return;
    setLoadExternalDTD(false);
    // A document the grammar refuses is refused at its first error: the rest is never read.
    setValidationConstraintFatal(true);
    // Texts are handed on in pieces (the scanner's own bound) and counted there; everything else
    // it reads whole into buffers of its own, which stop at the longest text.
    XMLScanner& scanner = *getScanner();
    for (XMLBuffer XMLScanner::*buffer : ScannerBuffers::OWN)
        (scanner.*buffer).setFullHandler(this, MAX_TEXT_BYTES);
    XMLBufferMgr& pool = scanner.*ScannerBuffers::POOL;
    XMLBuffer* pooled[POOLED_BUFFERS];
    for (XMLBuffer*& buffer : pooled) {
        buffer = &pool.bidOnBuffer();
        buffer->setFullHandler(this, MAX_TEXT_BYTES);
    }
    for (XMLBuffer* buffer : pooled)
        pool.releaseBuffer(*buffer);
}

void GuardedDOMParser::parse(const InputSource& source) {
    PieceScope pieces(m_bOutside ? MaxParsePieces(m_nDocumentBytes)
                                 : std::numeric_limits<std::size_t>::max());
    m_budget = BudgetFor(m_nDocumentBytes, m_bTreeBudget || !m_bCheckOnly);
    m_bFailedGrammar = false;
    m_strFirstError.clear();
    m_strRootName.clear();
    try {
        XercesDOMParser::parse(source);
    } catch (const OutOfMemoryException&) {
        if (!pieces.Spent())
            throw;
        // Nothing but the attributes of one start tag holds that many pieces: texts and names
        // stop at their bound, and a document type is refused.
        Report(AttributesBeyondLimits());
    }
}

void GuardedDOMParser::error(const unsigned int errCode, const XMLCh* const msgDomain,
                             const XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
                             const XMLCh* const systemId, const XMLCh* const publicId,
                             const XMLFileLoc lineNum, const XMLFileLoc colNum) {
    if (errType != XMLErrorReporter::ErrType_Warning && m_strFirstError.empty()) {
        m_bFailedGrammar = errType == XMLErrorReporter::ErrType_Error &&
                           XMLString::equals(msgDomain, XMLUni::fgValidityDomain);
        m_strFirstError = Cut(errorText);
        if (m_strFirstError.empty())
            m_strFirstError = "an error without a text";
        // The root the grammar refuses is never handed on: its name is the start tag's.
        if (m_bFailedGrammar && m_strRootName.empty() && m_nDepth == 0)
            m_strRootName = ToUtf8((getScanner()->*ScannerBuffers::QNAME).getRawBuffer());
    }
    XercesDOMParser::error(errCode, msgDomain, errType, errorText, systemId, publicId, lineNum, colNum);
}

void GuardedDOMParser::Report(const std::string& reason) {
    m_bRefused = true;
    m_strRefusal = reason;
    if (ErrorHandler* handler = getErrorHandler()) {
        const SAXParseException problem(XStr("refused: " + reason).get(), *getScanner()->getLocator());
        handler->fatalError(problem);
    }
}

void GuardedDOMParser::Refuse(const std::string& reason) {
    Report(reason);
    // What the scanner throws itself on a fatal error: it ends the parse there.
    throw XMLErrs::ExpectedEndOfTagX;
}

bool GuardedDOMParser::bufferFull(XMLBuffer&) {
    Refuse(TextBeyondLimits());
}

void GuardedDOMParser::Count(std::size_t& count, std::size_t budget, std::string (*beyond)(std::size_t)) {
    if (++count > budget)
        Refuse(beyond(budget));
}

void GuardedDOMParser::CountNames(const XMLElementDecl& elemDecl, const RefVectorOf<XMLAttr>& attrList,
                                  XMLSize_t attrCount) {
    const XMLCh* name = elemDecl.getFullName();
    auto kind = m_kinds.find(name);
    if (kind == m_kinds.end()) {
        if (m_kinds.size() >= m_budget.elementNames)
            Refuse(ElementNamesBeyondBudget(m_budget.elementNames));
        kind = m_kinds.emplace(name, std::unordered_set<std::u16string>()).first;
    }
    for (XMLSize_t i = 0; i < attrCount; ++i) {
        const XMLAttr* attribute = attrList.elementAt(i);
        // A default of a grammar is a name the grammar declared, not one the text brings.
        if (!attribute->getSpecified() || kind->second.count(attribute->getQName()))
            continue;
        if (kind->second.size() >= m_budget.attributeNamesKind)
            Refuse(AttributeNamesOfAKindBeyondBudget(m_budget.attributeNamesKind));
        Count(m_nAttributeNames, m_budget.attributeNames, AttributeNamesBeyondBudget);
        kind->second.emplace(attribute->getQName());
    }
}

void GuardedDOMParser::CountText(XMLSize_t length) {
    if (m_nText == 0)
        Count(m_nTexts, m_budget.texts, TextsBeyondBudget);
    m_nText += length;
    if (m_nText > MAX_TEXT_BYTES)
        Refuse(TextBeyondLimits());
}

void GuardedDOMParser::startDocument() {
    m_bRefused = false;
    m_strRefusal.clear();
    m_nDepth = 0;
    m_nText = 0;
    m_nElements = 0;
    m_nAttributes = 0;
    m_nTexts = 0;
    m_nAttributeNames = 0;
    m_kinds.clear();
    m_bFailedGrammar = false;
    m_strFirstError.clear();
    m_strRootName.clear();
    XercesDOMParser::startDocument();
}

void GuardedDOMParser::doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                                   const XMLCh* const systemId, const bool hasIntSubset,
                                   const bool hasExtSubset) {
    // Refused before anything it declares is read.
    if (m_bOutside)
        Refuse(REFUSED_DOCUMENT_TYPE);
    XercesDOMParser::doctypeDecl(elemDecl, publicId, systemId, hasIntSubset, hasExtSubset);
}

void GuardedDOMParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                    const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                    const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    if (++m_nDepth > XML_NESTING_LIMIT)
        Refuse("elements nested deeper than " + std::to_string(XML_NESTING_LIMIT) + " levels");
    if (isRoot)
        m_strRootName = ToUtf8(elemDecl.getFullName());
    if (m_bOutside) {
        if (attrCount > MAX_ATTRIBUTES)
            Refuse(AttributesBeyondLimits());
        Count(m_nElements, m_budget.elements, ElementsBeyondBudget);
        if ((m_nAttributes += attrCount) > m_budget.attributes)
            Refuse(AttributesBeyondBudget(m_budget.attributes));
        CountNames(elemDecl, attrList, attrCount);
    }
    m_nText = 0;
    if (m_bCheckOnly) {
        if (isEmpty)
            --m_nDepth;
        return;
    }
    // For an empty element the base ends it at once, through endElement below.
    XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}

void GuardedDOMParser::endElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                                  const XMLCh* const elemPrefix) {
    --m_nDepth;
    m_nText = 0;
    if (!m_bCheckOnly)
        XercesDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
}

void GuardedDOMParser::docCharacters(const XMLCh* const chars, const XMLSize_t length,
                                     const bool cdataSection) {
    if (m_bOutside)
        CountText(length);
    if (!m_bCheckOnly)
        XercesDOMParser::docCharacters(chars, length, cdataSection);
}

void GuardedDOMParser::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                                           const bool cdataSection) {
    if (m_bOutside)
        CountText(length);
    if (!m_bCheckOnly)
        XercesDOMParser::ignorableWhitespace(chars, length, cdataSection);
}

void GuardedDOMParser::docComment(const XMLCh* const comment) {
    m_nText = 0;
    if (m_bOutside)
        Count(m_nTexts, m_budget.texts, TextsBeyondBudget);
    if (!m_bCheckOnly)
        XercesDOMParser::docComment(comment);
}

void GuardedDOMParser::docPI(const XMLCh* const target, const XMLCh* const data) {
    m_nText = 0;
    if (m_bOutside)
        Count(m_nTexts, m_budget.texts, TextsBeyondBudget);
    if (!m_bCheckOnly)
        XercesDOMParser::docPI(target, data);
}

void GuardedDOMParser::startEntityReference(const XMLEntityDecl& entDecl) {
    if (!m_bCheckOnly)
        XercesDOMParser::startEntityReference(entDecl);
}

void GuardedDOMParser::endEntityReference(const XMLEntityDecl& entDecl) {
    if (!m_bCheckOnly)
        XercesDOMParser::endEntityReference(entDecl);
}

} // namespace TSLY::Platform
