#pragma once
// The parse a streamed document is read through, piece by piece, as the document is walked.
#include "foundation/CXmlDOM.h"
#include "foundation/XmlResourceGate.h"
#include "platform/GuardedDOMParser.h"

#include <xercesc/framework/XMLPScanToken.hpp>

#include <memory>
#include <string>

namespace TSLY::Services::XMLManager {

// Keeps of each element only the attributes the text gives, as a document read whole does. With
// discarding on, an element gives its content back as soon as it ends: the document is then only
// checked, in the memory of its deepest path.
class StreamParser : public TSLY::Platform::GuardedDOMParser {
public:
    explicit StreamParser(bool outside) : GuardedDOMParser(outside) {}

    void SetDiscarding(bool discarding) { m_bDiscarding = discarding; }
    // The element being read; the document once the root has ended.
    const xercesc::DOMNode* OpenParent() const { return fCurrentParent; }

    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const elemPrefix) override;

private:
    bool m_bDiscarding = false;
};

struct CXmlDOM::Stream {
    Stream(bool outside, const std::string& installationFolder, const std::string& schema)
        : parser(outside), gate(installationFolder, schema) {}

    StreamParser parser;
    Detail::ResourceGate gate;
    std::unique_ptr<xercesc::InputSource> source;
    xercesc::XMLPScanToken token;
    bool ended = false; // nothing more to read: the end of the document or an error
};

} // namespace TSLY::Services::XMLManager
