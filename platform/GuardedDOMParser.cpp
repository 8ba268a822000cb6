#include "platform/GuardedDOMParser.h"

#include "platform/XercesScope.h"

#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Platform {

GuardedDOMParser::GuardedDOMParser(bool outside) : m_bOutside(outside) {
    m_security.setEntityExpansionLimit(XML_ENTITY_EXPANSION_LIMIT);
    setSecurityManager(&m_security);
    setCreateEntityReferenceNodes(false);
    setDoNamespaces(true);
    // Nothing is fetched by the library on its own; a resolver, when set, decides.
    setDisableDefaultEntityResolution(true);
    if (outside)
        setLoadExternalDTD(false);
}

void GuardedDOMParser::Refuse(const std::string& reason) {
    m_bRefused = true;
    m_strRefusal = reason;
    if (ErrorHandler* handler = getErrorHandler()) {
        const SAXParseException problem(XStr("refused: " + reason).get(), *getScanner()->getLocator());
        handler->fatalError(problem);
    }
    // What the scanner throws itself on a fatal error: it ends the parse there.
    throw XMLErrs::ExpectedEndOfTagX;
}

void GuardedDOMParser::startDocument() {
    m_bRefused = false;
    m_strRefusal.clear();
    m_nDepth = 0;
    XercesDOMParser::startDocument();
}

void GuardedDOMParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                    const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                    const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    if (++m_nDepth > XML_NESTING_LIMIT)
        Refuse("elements nested deeper than " + std::to_string(XML_NESTING_LIMIT) + " levels");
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
    if (!m_bCheckOnly)
        XercesDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
}

void GuardedDOMParser::docCharacters(const XMLCh* const chars, const XMLSize_t length,
                                     const bool cdataSection) {
    if (!m_bCheckOnly)
        XercesDOMParser::docCharacters(chars, length, cdataSection);
}

void GuardedDOMParser::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                                           const bool cdataSection) {
    if (!m_bCheckOnly)
        XercesDOMParser::ignorableWhitespace(chars, length, cdataSection);
}

void GuardedDOMParser::docComment(const XMLCh* const comment) {
    if (!m_bCheckOnly)
        XercesDOMParser::docComment(comment);
}

void GuardedDOMParser::docPI(const XMLCh* const target, const XMLCh* const data) {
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

void GuardedDOMParser::entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl,
                                  const bool isIgnored) {
    if (m_bOutside)
        Refuse("the document declares the entity " + ToUtf8(entityDecl.getName()) +
               "; documents from outside the installation may declare none");
    XercesDOMParser::entityDecl(entityDecl, isPEDecl, isIgnored);
}

} // namespace TSLY::Platform
