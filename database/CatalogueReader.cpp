#include "database/CatalogueReader.h"

#include "foundation/CBriselLog.h"
#include "platform/XercesScope.h"

namespace TSLY::Services::Database {

std::unique_ptr<xercesc::SAX2XMLReaderImpl> CreateCatalogueReader(xercesc::DefaultHandler* handler,
                                                                  xercesc::XMLEntityResolver* resolver) {
    auto reader = std::make_unique<xercesc::SAX2XMLReaderImpl>();
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xercesc::XMLUni::fgXercesSchema, true);
    reader->setFeature(xercesc::XMLUni::fgXercesSchemaFullChecking, false);
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, true);
    reader->setFeature(xercesc::XMLUni::fgXercesDynamic, false);
    reader->setFeature(xercesc::XMLUni::fgXercesValidationErrorAsFatal, true);
    reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setXMLEntityResolver(resolver);
    reader->setContentHandler(handler);
    reader->setErrorHandler(handler);
    return reader;
}

void LogParseProblem(int level, const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->Log(level, TSLY::Platform::ToUtf8(e.getMessage()) +
                                              ", line=" + std::to_string(e.getLineNumber()) +
                                              ", column=" + std::to_string(e.getColumnNumber()));
}

} // namespace TSLY::Services::Database
