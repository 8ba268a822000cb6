#include "database/CatalogueReader.h"

#include "database/TableGrammarResolver.h"
#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/util/XMLException.hpp>

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/DeclHandler.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace {

// Stands between the parser and the catalogue's handler: counts the nesting of elements and
// refuses entity declarations, by an exception that ends the parse where the file went wrong
// (the handler's loader logs it with the line and column).
class CatalogueGuard : public xercesc::ContentHandler, public xercesc::DeclHandler {
public:
    explicit CatalogueGuard(xercesc::ContentHandler* target) : m_target(target) {}
    void SetTarget(xercesc::ContentHandler* target) { m_target = target; }

    void setDocumentLocator(const xercesc::Locator* const locator) override {
        m_locator = locator;
        m_target->setDocumentLocator(locator);
    }
    void startDocument() override {
        m_depth = 0;
        m_target->startDocument();
    }
    void endDocument() override { m_target->endDocument(); }
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const xercesc::Attributes& attributes) override {
        if (++m_depth > kMaxCatalogueNesting)
            RefuseNesting(qName);
        m_target->startElement(uri, localName, qName, attributes);
    }
    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName) override {
        m_target->endElement(uri, localName, qName);
        --m_depth;
    }
    void characters(const XMLCh* const text, const XMLSize_t length) override {
        m_target->characters(text, length);
    }
    void ignorableWhitespace(const XMLCh* const text, const XMLSize_t length) override {
        m_target->ignorableWhitespace(text, length);
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
        m_target->processingInstruction(target, data);
    }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
        m_target->startPrefixMapping(prefix, uri);
    }
    void endPrefixMapping(const XMLCh* const prefix) override { m_target->endPrefixMapping(prefix); }
    void skippedEntity(const XMLCh* const name) override { m_target->skippedEntity(name); }

    // A file may name a DTD as its grammar; it may not declare entities.
    void elementDecl(const XMLCh* const, const XMLCh* const) override {}
    void attributeDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const,
                       const XMLCh* const) override {}
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const) override { RefuseEntity(name); }
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const) override {
        RefuseEntity(name);
    }

private:
    // Out of line: the way of every element stays short.
    [[noreturn, gnu::noinline]] void RefuseNesting(const XMLCh* qName) {
        Refuse("element [" + ToUtf8(qName) + "] is nested deeper than " +
               std::to_string(kMaxCatalogueNesting) + " levels; the file is refused");
    }
    void RefuseEntity(const XMLCh* name) {
        Refuse("entity declaration [" + ToUtf8(name) +
               "] refused: catalogue files declare no entities; the file is refused");
    }

public:
    // Refused before anything it declares is read: a file may name a DTD, never carry one.
    [[noreturn]] void RefuseInternalSubset(const XMLCh* root) {
        Refuse(
            "document type [" + ToUtf8(root) +
            "] with declarations of its own refused: catalogue files declare nothing; the file is refused");
    }

private:
    [[noreturn]] void Refuse(const std::string& reason) {
        const XStr message(reason);
        if (m_locator)
            throw xercesc::SAXParseException(message.get(), *m_locator);
        throw xercesc::SAXException(message.get());
    }

    xercesc::ContentHandler* m_target;
    const xercesc::Locator* m_locator = nullptr;
    int m_depth = 0;
};

// The reader with its guard, which lives exactly as long as the reader that calls it.
class GuardedReader : public xercesc::SAX2XMLReaderImpl {
public:
    // A reader that keeps grammars validates every later file against the grammars it read first.
    GuardedReader(xercesc::DefaultHandler* handler, xercesc::XMLEntityResolver* resolver,
                  bool keepGrammars = false)
        : m_guard(handler) {
        setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
        setFeature(xercesc::XMLUni::fgXercesSchema, true);
        setFeature(xercesc::XMLUni::fgXercesSchemaFullChecking, false);
        setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
        setFeature(xercesc::XMLUni::fgSAX2CoreValidation, true);
        setFeature(xercesc::XMLUni::fgXercesDynamic, false);
        setFeature(xercesc::XMLUni::fgXercesValidationErrorAsFatal, true);
        setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        setProperty(xercesc::XMLUni::fgXercesSecurityManager, SecurityLimits());
        setXMLEntityResolver(resolver);
        setContentHandler(&m_guard);
        setDeclarationHandler(&m_guard);
        setErrorHandler(handler);
        if (keepGrammars)
            setFeature(xercesc::XMLUni::fgXercesCacheGrammarFromParse, true);
    }

    void Retarget(xercesc::DefaultHandler* handler) {
        m_guard.SetTarget(handler);
        setErrorHandler(handler);
    }

    void doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset, const bool hasExtSubset) override {
        if (hasIntSubset)
            m_guard.RefuseInternalSubset(elemDecl.getFullName());
        SAX2XMLReaderImpl::doctypeDecl(elemDecl, publicId, systemId, hasIntSubset, hasExtSubset);
    }

private:
    static xercesc::SecurityManager* SecurityLimits() {
        static xercesc::SecurityManager* const limits = [] {
            static xercesc::SecurityManager manager;
            manager.setEntityExpansionLimit(kCatalogueEntityExpansionLimit);
            return &manager;
        }();
        return limits;
    }

    CatalogueGuard m_guard;
};

} // namespace

std::unique_ptr<xercesc::SAX2XMLReaderImpl> CreateCatalogueReader(xercesc::DefaultHandler* handler,
                                                                  xercesc::XMLEntityResolver* resolver) {
    return std::make_unique<GuardedReader>(handler, resolver);
}

struct CatalogueGrammarCache::Entry {
    explicit Entry(xercesc::DefaultHandler* handler)
        : resolver(TSLY::Platform::GetAppPath()), reader(handler, &resolver, true) {}
    TableGrammarResolver resolver;
    GuardedReader reader;
    bool busy = false; // a parse in a handler of another parse needs its own reader
};

namespace {
thread_local CatalogueGrammarCache* t_grammarCache = nullptr;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

CatalogueGrammarCache::CatalogueGrammarCache() : m_outer(t_grammarCache) {
    t_grammarCache = this;
}

CatalogueGrammarCache::~CatalogueGrammarCache() {
    t_grammarCache = m_outer;
}

std::string NamedNoNamespaceSchema(const std::string& path) {
    // The root's start tag lies within the file's first few kilobytes; a longer prologue is
    // simply read without the cache.
    char buffer[8192];
    std::ifstream in(path, std::ios::binary);
    in.read(buffer, sizeof buffer);
    const std::string head(buffer, static_cast<std::size_t>(in.gcount()));
    std::size_t i = head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (;;) { // the prologue: declaration, comments, processing instructions
        while (i < head.size() && IsSpace(head[i]))
            ++i;
        if (head.compare(i, 4, "<!--") == 0) {
            const std::size_t close = head.find("-->", i + 4);
            if (close == std::string::npos)
                return {};
            i = close + 3;
        } else if (head.compare(i, 2, "<?") == 0) {
            const std::size_t close = head.find("?>", i + 2);
            if (close == std::string::npos)
                return {};
            i = close + 2;
        } else {
            break;
        }
    }
    if (i >= head.size() || head[i] != '<' || head.compare(i, 2, "<!") == 0)
        return {};
    ++i;
    while (i < head.size() && !IsSpace(head[i]) && head[i] != '>' && head[i] != '/')
        ++i;
    std::vector<std::pair<std::string, std::string>> attributes;
    for (;;) {
        while (i < head.size() && IsSpace(head[i]))
            ++i;
        if (i >= head.size())
            return {};
        if (head[i] == '>' || head[i] == '/')
            break;
        const std::size_t nameStart = i;
        while (i < head.size() && !IsSpace(head[i]) && head[i] != '=' && head[i] != '>')
            ++i;
        std::string name = head.substr(nameStart, i - nameStart);
        while (i < head.size() && IsSpace(head[i]))
            ++i;
        if (i >= head.size() || head[i] != '=')
            return {};
        ++i;
        while (i < head.size() && IsSpace(head[i]))
            ++i;
        if (i >= head.size() || (head[i] != '"' && head[i] != '\''))
            return {};
        const std::size_t close = head.find(head[i], i + 1);
        if (close == std::string::npos)
            return {};
        attributes.emplace_back(std::move(name), head.substr(i + 1, close - i - 1));
        i = close + 1;
    }
    static const std::string kInstance = "http://www.w3.org/2001/XMLSchema-instance";
    std::string named;
    int found = 0;
    for (const auto& [name, value] : attributes) {
        if (value.find('&') != std::string::npos || value.find('<') != std::string::npos)
            return {}; // a value the parser would read otherwise than as written
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos || name.compare(0, colon, "xmlns") == 0)
            continue;
        const std::string prefix = "xmlns:" + name.substr(0, colon);
        const bool instance = std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) {
            return a.first == prefix && a.second == kInstance;
        });
        if (!instance)
            continue;
        if (EndsWith(name, ":schemaLocation"))
            return {};
        if (EndsWith(name, ":noNamespaceSchemaLocation")) {
            named = value;
            ++found;
        }
    }
    if (found != 1 || named.empty() || IsSpace(named.front()) || IsSpace(named.back()))
        return {};
    return named;
}

CatalogueParse ParseCatalogueFile(const std::string& path, xercesc::DefaultHandler* handler,
                                  const bool& stopped, const CatalogueParseTexts& texts) {
    CBriselLog* log = CBriselLog::GetInstance();
    CatalogueGrammarCache* const cache = t_grammarCache;
    CatalogueGrammarCache::Entry* kept = nullptr;
    std::string grammarFile;
    CatalogueParse outcome = CatalogueParse::Failed;
    try {
        if (cache) {
            const std::string named = NamedNoNamespaceSchema(path);
            std::error_code ec;
            const std::filesystem::path document = std::filesystem::absolute(path, ec);
            if (!named.empty() && !ec) {
                const std::filesystem::path file =
                    TableGrammarResolver::AddressToPath(named, document.string());
                // A refused grammar is refused (and logged) by every file's own parse.
                if (!file.empty() && TableGrammarResolver(TSLY::Platform::GetAppPath()).IsAllowed(file))
                    grammarFile = file.string();
            }
            if (!grammarFile.empty()) {
                auto& entry = cache->m_entries[grammarFile];
                if (!entry)
                    entry = std::make_unique<CatalogueGrammarCache::Entry>(handler);
                if (!entry->busy) {
                    kept = entry.get();
                    kept->busy = true;
                    kept->reader.Retarget(handler);
                }
            }
        }
        std::unique_ptr<TableGrammarResolver> ownResolver;
        std::unique_ptr<xercesc::SAX2XMLReaderImpl> ownReader;
        xercesc::SAX2XMLReaderImpl* reader = kept ? &kept->reader : nullptr;
        if (!reader) {
            ownResolver = std::make_unique<TableGrammarResolver>(TSLY::Platform::GetAppPath());
            ownReader = CreateCatalogueReader(handler, ownResolver.get());
            reader = ownReader.get();
        }
        xercesc::XMLPScanToken token;
        xercesc::LocalFileInputSource source(XStr(path).get());
        if (!reader->parseFirst(source, token)) {
            log->LogFormat(LEVEL_ERROR, texts.firstFailed, path);
            outcome = CatalogueParse::FirstFailed;
        } else {
            bool more = true;
            while (more && !stopped && reader->getErrorCount() == 0)
                more = reader->parseNext(token);
            if (more)
                reader->parseReset(token);
            outcome = reader->getErrorCount() == 0 ? CatalogueParse::Done : CatalogueParse::Failed;
        }
    } catch (const xercesc::SAXParseException& e) {
        log->LogPrintf(LEVEL_FATAL, texts.parseProblem, ToUtf8(e.getMessage()).c_str(),
                       static_cast<int>(e.getLineNumber()), static_cast<int>(e.getColumnNumber()));
    } catch (const xercesc::SAXException& e) {
        log->LogFormat(LEVEL_FATAL, texts.saxProblem, ToUtf8(e.getMessage()));
    } catch (const xercesc::XMLException& e) {
        log->LogFormat(LEVEL_FATAL, texts.xmlProblem, ToUtf8(e.getMessage()));
    } catch (...) {
        log->Log(LEVEL_FATAL, texts.otherProblem);
    }
    if (kept) {
        kept->busy = false;
        // A stopped parse may not have read its grammar whole: the next file starts afresh.
        if (outcome != CatalogueParse::Done || stopped)
            cache->m_entries.erase(grammarFile);
    }
    return outcome;
}

void LogParseProblem(int level, const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->Log(level, ToUtf8(e.getMessage()) +
                                              ", line=" + std::to_string(e.getLineNumber()) +
                                              ", column=" + std::to_string(e.getColumnNumber()));
}

} // namespace TSLY::Services::Database
