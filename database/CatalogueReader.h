#pragma once
// The validating SAX2 reader of the catalogue's own files (index, tables, menu): schema processing,
// validation errors fatal, and grammars read only from the installation folder. The reader also
// refuses what no catalogue file needs and a hostile one could use to exhaust the program: entity
// declarations, more than a few entity expansions, and elements nested deeper than any walk of
// what they describe can safely follow.
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <map>
#include <memory>
#include <string>

namespace TSLY::Services::Database {

// The deepest element nesting a catalogue file may have, its root counting as level 1. Real
// catalogues nest a few levels; the definitions, data fields, parent rows and menu folders that
// nesting builds are copied and walked recursively, which this keeps far within the stack.
constexpr int kMaxCatalogueNesting = 1000;

// Entity expansions a catalogue file may make in all (it declares none; this bounds the parser
// should one reach it anyway).
constexpr unsigned kCatalogueEntityExpansionLimit = 100;

std::unique_ptr<xercesc::SAX2XMLReaderImpl> CreateCatalogueReader(xercesc::DefaultHandler* handler,
                                                                  xercesc::XMLEntityResolver* resolver);

// What a loader logs when the parse of its file fails, in its own words.
struct CatalogueParseTexts {
    const char* firstFailed;  // the first step read nothing; %s: the file
    const char* parseProblem; // a located problem; %s: the message, %d: the line, %d: the column
    const char* saxProblem;   // another SAX problem; %s: the message
    const char* xmlProblem;   // a problem of the parser itself; %s: the message
    const char* otherProblem; // anything else (nothing to add)
};

enum class CatalogueParse {
    Done,        // read to the end (or until stopped), without an error the reader reported
    FirstFailed, // the first step read nothing
    Failed,      // the reader reported errors, or the parse ended with an exception
};

// Reads a catalogue file with the progressive interface, a step at a time, until its end, an
// error the reader reports, or the handler's own failure flag `stopped` (read between the
// steps) is set. Problems are logged with the caller's texts; nothing is thrown.
CatalogueParse ParseCatalogueFile(const std::string& path, xercesc::DefaultHandler* handler,
                                  const bool& stopped, const CatalogueParseTexts& texts);

// While one lives, the catalogue files this thread parses read each grammar file once: a file whose
// root names its grammar file plainly (xsi:noNamespaceSchemaLocation, no document type, no other
// schema location) is parsed by a reader kept for that grammar file, which validates it against
// the grammar it read the first time. Files naming different grammar files never share a reader,
// since the parser keys every grammar without a target namespace under one name. Anything else
// is parsed by a fresh reader as before. A reader whose parse failed is dropped, so that the next
// file reads its grammar again and meets the same problems. Lives within a XercesScope.
class CatalogueGrammarCache {
public:
    CatalogueGrammarCache();
    ~CatalogueGrammarCache();
    CatalogueGrammarCache(const CatalogueGrammarCache&) = delete;
    CatalogueGrammarCache& operator=(const CatalogueGrammarCache&) = delete;

    struct Entry;

private:
    friend CatalogueParse ParseCatalogueFile(const std::string&, xercesc::DefaultHandler*, const bool&,
                                             const CatalogueParseTexts&);
    std::map<std::string, std::unique_ptr<Entry>> m_entries; // by the grammar file's canonical path
    CatalogueGrammarCache* m_outer;
};

// The grammar file a catalogue file's root names with xsi:noNamespaceSchemaLocation, exactly as
// written; empty when the file's start is anything but plain (a document type, a schema
// location, an entity reference in the value, no such attribute).
std::string NamedNoNamespaceSchema(const std::string& path);

// Logs a problem the reader reported, with its line and column.
void LogParseProblem(int level, const xercesc::SAXParseException& e);

} // namespace TSLY::Services::Database
