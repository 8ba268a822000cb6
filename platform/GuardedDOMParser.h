#pragma once
// The DOM parser that every XML document we read goes through, with the limits that keep a
// hostile document harmless (platform/DocumentLimits.h).
#include "platform/DocumentLimits.h"

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <string>

namespace TSLY::Platform {

// Entities are expanded into plain text and elements (no entity reference nodes), so a copy
// of the tree never depends on a DTD that the copy does not carry. Namespaces are processed.
// A refusal goes to the error handler as a fatal error and ends the parse.
class GuardedDOMParser : public xercesc::XercesDOMParser {
public:
    // outside: the input does not come from the installation. It may then declare no entities
    // (nothing it carries needs one), and its external DTD is not read.
    explicit GuardedDOMParser(bool outside);

    // Whether the last parse was ended by one of the refusals of the limits, and which.
    bool Refused() const { return m_bRefused; }
    const std::string& Refusal() const { return m_strRefusal; }
    // The next parses only check the document, against the same limits and grammar: no node
    // below the document is made.
    void SetCheckOnly(bool checkOnly) { m_bCheckOnly = checkOnly; }

    void startDocument() override;
    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const elemPrefix) override;
    void entityDecl(const xercesc::DTDEntityDecl& entityDecl, const bool isPEDecl,
                    const bool isIgnored) override;
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void startEntityReference(const xercesc::XMLEntityDecl& entDecl) override;
    void endEntityReference(const xercesc::XMLEntityDecl& entDecl) override;

private:
    [[noreturn]] void Refuse(const std::string& reason);

    xercesc::SecurityManager m_security;
    bool m_bOutside;
    bool m_bRefused = false;
    std::string m_strRefusal;
    bool m_bCheckOnly = false;
    unsigned m_nDepth = 0;
};

} // namespace TSLY::Platform
