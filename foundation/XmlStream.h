#pragma once
// The parse a streamed document is read through, piece by piece, as the document is walked.
#include "foundation/CXmlDOM.h"
#include "foundation/XmlResourceGate.h"
#include "platform/GuardedDOMParser.h"

#include <xercesc/framework/XMLPScanToken.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocumentImpl;
XERCES_CPP_NAMESPACE_END

namespace TSLY::Services::XMLManager {

// Keeps of each element only the attributes the text gives, as a document read whole does.
//
// A document of the library keeps every node's memory until the whole document goes, even the
// nodes taken out of it. So the elements below the root are made in small batch documents of
// their own (their attributes and text with them), and a batch goes as soon as none of its
// elements is left in the tree. Text always lives in its parent's document, so that a node is
// never given back to a document that does not own its memory.
class StreamParser : public TSLY::Platform::GuardedDOMParser {
public:
    explicit StreamParser(bool outside) : GuardedDOMParser(outside) {}
    ~StreamParser() override;
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    // The element being read; the document once the root has ended.
    const xercesc::DOMNode* OpenParent() const { return fCurrentParent; }
    // Takes the node, or every child of the node, out of the tree and gives its memory back.
    void Drop(xercesc::DOMNode* node);
    void DropContent(xercesc::DOMNode* node);

    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;

protected:
    xercesc::DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                         const XMLCh* localName, const XMLCh* qName) override;
    xercesc::DOMAttr* createAttrNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix, const XMLCh* localName,
                                   const XMLCh* qName) override;
    xercesc::DOMText* createText(const XMLCh* text, XMLSize_t length) override;
    xercesc::DOMCDATASection* createCDATASection(const XMLCh* text, XMLSize_t length) override;

private:
    // Elements made in one batch before the next batch starts.
    static constexpr std::size_t BATCH_ELEMENTS = 512;

    struct Batch {
        xercesc::DOMDocumentImpl* document;
        std::size_t live = 0; // its elements still in the tree
        std::size_t made = 0;
    };
    xercesc::DOMDocumentImpl* NextElementDocument();
    // The document that owns the node's memory, where the node's text goes too.
    xercesc::DOMDocumentImpl* OwnerOf(const xercesc::DOMNode* node) const;
    // Counts out every element of the subtree; RetireEmpty then lets go of emptied batches.
    void Forget(const xercesc::DOMNode* top);
    void RetireEmpty();
    // Runs the library's own maker with the given document in place of the parser's.
    template <typename Make> auto MakeIn(xercesc::DOMDocumentImpl* document, Make make);

    // The element being made has default or ID attributes, which the library keeps in the
    // parser's own document: it is made there too.
    bool m_bInParserDocument = false;
    xercesc::DOMDocumentImpl* m_pElementDocument = nullptr;
    std::vector<Batch> m_batches; // the newest last
};

struct CXmlDOM::Stream {
    Stream(bool outside, const std::string& installationFolder, const std::string& schema)
        : parser(outside), gate(installationFolder, schema) {}

    StreamParser parser;
    Detail::ResourceGate gate;
    std::unique_ptr<xercesc::InputSource> source;
    xercesc::XMLPScanToken token;
    bool ended = false; // nothing more to read: the end of the document or an error
    // The element given back last: once the walk moves past it, it leaves the tree.
    xercesc::DOMElement* discarded = nullptr;
};

} // namespace TSLY::Services::XMLManager
