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
    if (ErrorHandler* handler = getErrorHandler()) {
        const SAXParseException problem(XStr(reason).get(), *getScanner()->getLocator());
        handler->fatalError(problem);
    }
    // What the scanner throws itself on a fatal error: it ends the parse there.
    throw XMLErrs::ExpectedEndOfTagX;
}

void GuardedDOMParser::startDocument() {
    m_bRefused = false;
    m_nDepth = 0;
    XercesDOMParser::startDocument();
}

void GuardedDOMParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                    const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                    const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    if (++m_nDepth > XML_NESTING_LIMIT)
        Refuse("refused: elements nested deeper than " + std::to_string(XML_NESTING_LIMIT) + " levels");
    // For an empty element the base ends it at once, through endElement below.
    XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}

void GuardedDOMParser::endElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                                  const XMLCh* const elemPrefix) {
    --m_nDepth;
    XercesDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
}

void GuardedDOMParser::entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl,
                                  const bool isIgnored) {
    if (m_bOutside)
        Refuse("refused: the document declares the entity " + ToUtf8(entityDecl.getName()) +
               "; documents from outside the installation may declare none");
    XercesDOMParser::entityDecl(entityDecl, isPEDecl, isIgnored);
}

} // namespace TSLY::Platform
