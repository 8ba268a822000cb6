#pragma once
// The DOM parser that every XML document we read goes through, with the limits that keep a
// hostile document harmless (platform/DocumentLimits.h).
#include "platform/DocumentLimits.h"

#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <cstdint>
#include <string>

namespace TSLY::Platform {

// Entities are expanded into plain text and elements (no entity reference nodes), so a copy
// of the tree never depends on a DTD that the copy does not carry. Namespaces are processed.
// A refusal goes to the error handler as a fatal error and ends the parse.
//
// A document from outside the installation is held to the limits as the parser decodes it, in
// whatever encoding it declares: it may declare no document type (what a DTD adds, defaulted
// attributes or entities, is nothing our documents use), and each text, value and name, the
// attributes of each element and the pieces of memory the parse holds are counted as they are
// read, so that nothing past a limit is ever held whole.
class GuardedDOMParser : public xercesc::XercesDOMParser, private xercesc::XMLBufferFullHandler {
public:
    // outside: the input does not come from the installation.
    explicit GuardedDOMParser(bool outside);

    // The size of the documents the next parses read: the memory a parse may hold grows with it.
    void SetDocumentBytes(std::uint64_t bytes) { m_nDocumentBytes = bytes; }
    // Parses the source; a refusal ends it as a fatal error, never by an exception.
    void parse(const xercesc::InputSource& source);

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
    void doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset, const bool hasExtSubset) override;
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void startEntityReference(const xercesc::XMLEntityDecl& entDecl) override;
    void endEntityReference(const xercesc::XMLEntityDecl& entDecl) override;

private:
    [[noreturn]] void Refuse(const std::string& reason);
    // Tells the error handler; the parse ends by the caller's means.
    void Report(const std::string& reason);
    // A buffer of the scanner reached the longest text: it is refused before it grows on.
    bool bufferFull(xercesc::XMLBuffer& buffer) override;
    // A text handed on in pieces counts as one until markup ends it.
    void CountText(XMLSize_t length);

    xercesc::SecurityManager m_security;
    bool m_bOutside;
    bool m_bRefused = false;
    std::string m_strRefusal;
    bool m_bCheckOnly = false;
    unsigned m_nDepth = 0;
    std::uint64_t m_nDocumentBytes = 0;
    std::size_t m_nText = 0; // characters of the text read since the last markup
};

} // namespace TSLY::Platform
