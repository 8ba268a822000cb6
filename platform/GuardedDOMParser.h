#pragma once
// The DOM parser that every XML document we read goes through, with the limits that keep a
// hostile document harmless (platform/DocumentLimits.h).
#include "platform/DocumentLimits.h"

#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace TSLY::Platform {

// Whether the parser can decode a document in the encoding of that name; never for a text that is
// no encoding name (IsEncodingName), which the library's converters are not asked about.
bool CanDecode(const std::string& encoding);
// "it is written in the encoding "X", which Tessaly cannot read"
std::string EncodingNotRead(const std::string& encoding);

// Entities are expanded into plain text and elements (no entity reference nodes), so a copy
// of the tree never depends on a DTD that the copy does not carry. Namespaces are processed.
// A refusal goes to the error handler as a fatal error and ends the parse.
//
// A document from outside the installation is held to the limits as the parser decodes it, in
// whatever encoding it declares: it may declare no document type (what a DTD adds, defaulted
// attributes or entities, is nothing our documents use), and each text, value and name, the
// attributes of each element and the pieces of memory the parse holds are counted as they are
// read, so that nothing past a limit is ever held whole. So are the elements, attributes, texts
// and names of the whole document, against budgets that grow with its size (ParseBudget), and
// the first error of its grammar ends the parse.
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
    // The next parses are held to the budget of a parse that makes a tree, whether they make one
    // or only check the document before one is made.
    void SetTreeBudget(bool tree) { m_bTreeBudget = tree; }

    // What the first error of the last parse was: one of the grammar (the text itself is
    // well-formed as far as it was read), and its text, cut short; empty when there was none.
    bool FailedGrammar() const { return m_bFailedGrammar; }
    const std::string& FirstError() const { return m_strFirstError; }
    // The name of the root element as the text gives it, once its start tag was read; empty before.
    const std::string& RootName() const { return m_strRootName; }

    void error(const unsigned int errCode, const XMLCh* const msgDomain,
               const xercesc::XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
               const XMLCh* const systemId, const XMLCh* const publicId, const XMLFileLoc lineNum,
               const XMLFileLoc colNum) override;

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
    // One more piece of the document against its budget.
    void Count(std::size_t& count, std::size_t budget, std::string (*beyond)(std::size_t));
    // The names of the element and of its attributes against their budgets.
    void CountNames(const xercesc::XMLElementDecl& elemDecl,
                    const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList, XMLSize_t attrCount);

    xercesc::SecurityManager m_security;
    bool m_bOutside;
    bool m_bRefused = false;
    std::string m_strRefusal;
    bool m_bCheckOnly = false;
    unsigned m_nDepth = 0;
    std::uint64_t m_nDocumentBytes = 0;
    std::size_t m_nText = 0; // characters of the text read since the last markup
    bool m_bTreeBudget = false;
    ParseBudget m_budget{};
    std::size_t m_nElements = 0;
    std::size_t m_nAttributes = 0;
    std::size_t m_nTexts = 0;
    std::size_t m_nAttributeNames = 0;
    // Each kind of element met, with the names of the attributes met on it.
    std::unordered_map<std::u16string, std::unordered_set<std::u16string>> m_kinds;
    bool m_bFailedGrammar = false;
    std::string m_strFirstError;
    std::string m_strRootName;
};

} // namespace TSLY::Platform
