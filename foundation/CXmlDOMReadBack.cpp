// Save's read-back: the new copy of a document, parsed from its file with the bounds and grammar
// a load applies, before it replaces the earlier file.
#include "foundation/CXmlDOM.h"
#include "foundation/XmlResourceGate.h"
#include "platform/DocumentFileSource.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"

#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Services::XMLManager {

using TSLY::Platform::GuardedDOMParser;
using TSLY::Platform::XStr;

std::string CXmlDOM::WhyUnreadable(const std::string& fileName, const std::string& schema) {
    // Parsed from the file as it is read, as the load parses it: the copy is never held whole.
    TSLY::Platform::DocumentFileSource source(fileName);
    if (!source.Opened())
        return source.Refusal();
    // The parse of an outside document, only checking: no node is made.
    class Count : public HandlerBase {
    public:
        void error(const SAXParseException&) override { ++errors; }
        void fatalError(const SAXParseException&) override { ++errors; }
        int errors = 0;
    } count;
    try {
        GuardedDOMParser parser(true);
        parser.SetCheckOnly(true);
        Detail::ResourceGate gate({}, schema);
        if (schema.empty()) {
            parser.setValidationScheme(XercesDOMParser::Val_Never);
        } else {
            parser.setValidationScheme(XercesDOMParser::Val_Auto);
            parser.setDoSchema(true);
            parser.setExternalNoNamespaceSchemaLocation(XStr(schema).get());
        }
        parser.setErrorHandler(&count);
        parser.setXMLEntityResolver(&gate);
        parser.SetDocumentBytes(source.Bytes());
        parser.parse(source);
        parser.setErrorHandler(nullptr);
        if (!source.Refusal().empty())
            return source.Refusal();
        if (parser.Refused())
            return parser.Refusal();
        if (count.errors > 0)
            return schema.empty() ? "it is not well-formed XML" : "it does not follow its grammar";
    } catch (...) {
        return "it could not be read";
    }
    return {};
}

} // namespace TSLY::Services::XMLManager
