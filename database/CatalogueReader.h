#pragma once
// The validating SAX2 reader of the catalogue's own files (index, tables, menu): schema processing,
// validation errors fatal, and grammars read only from the installation folder.
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <memory>

namespace TSLY::Services::Database {

std::unique_ptr<xercesc::SAX2XMLReaderImpl> CreateCatalogueReader(xercesc::DefaultHandler* handler,
                                                                  xercesc::XMLEntityResolver* resolver);

// Logs a problem the reader reported, with its line and column.
void LogParseProblem(int level, const xercesc::SAXParseException& e);

} // namespace TSLY::Services::Database
