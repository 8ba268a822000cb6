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

#include <string>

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
    GuardedReader(xercesc::DefaultHandler* handler, xercesc::XMLEntityResolver* resolver) : m_guard(handler) {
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

CatalogueParse ParseCatalogueFile(const std::string& path, xercesc::DefaultHandler* handler,
                                  const bool& stopped, const CatalogueParseTexts& texts) {
    CBriselLog* log = CBriselLog::GetInstance();
    try {
        TableGrammarResolver resolver(TSLY::Platform::GetAppPath());
        auto reader = CreateCatalogueReader(handler, &resolver);
        xercesc::XMLPScanToken token;
        xercesc::LocalFileInputSource source(XStr(path).get());
        if (!reader->parseFirst(source, token)) {
            log->LogFormat(LEVEL_ERROR, texts.firstFailed, path);
            return CatalogueParse::FirstFailed;
        }
        bool more = true;
        while (more && !stopped && reader->getErrorCount() == 0)
            more = reader->parseNext(token);
        if (more)
            reader->parseReset(token);
        return reader->getErrorCount() == 0 ? CatalogueParse::Done : CatalogueParse::Failed;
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
    return CatalogueParse::Failed;
}

void LogParseProblem(int level, const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->Log(level, ToUtf8(e.getMessage()) +
                                              ", line=" + std::to_string(e.getLineNumber()) +
                                              ", column=" + std::to_string(e.getColumnNumber()));
}

} // namespace TSLY::Services::Database
