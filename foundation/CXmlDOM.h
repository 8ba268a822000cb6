#pragma once
// The XML document wrapper over the Xerces DOM.
#include "foundation/IXmlDOM.h"

#include <xercesc/sax/ErrorHandler.hpp>

#include <xercesc/sax/InputSource.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace TSLY::Platform {
class GuardedDOMParser;
enum class TextPlace;
} // namespace TSLY::Platform

namespace TSLY::Services::XMLManager {
class XmlRecord;
namespace Detail {
class ResourceGate;
}

class CXmlDOM : public xercesc::ErrorHandler, public IXmlDOM {
public:
    // A new wrapper without a document; null when memory ran out.
    static std::unique_ptr<IXmlDOM> Create();
    // Starts the parser library once for the program; false when that failed.
    static bool InitializePlatform();
    // Releases what InitializePlatform started, after the last document is gone.
    static void TerminatePlatform();

    ~CXmlDOM() override;

    // ErrorHandler
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override {}

    // IXmlDOM
    bool CreateDocument(const std::string& fileName, const std::string& feature,
                        const std::string& rootName) override;
    xercesc::DOMDocument* GetDocument() override;
    void Load(const std::string& fileName, const std::string& rootName, bool validate) override;
    bool Parse(bool validate) override;
    void LoadContent(const std::string& fileName, const std::string& content, const std::string& rootName,
                     bool validate) override;
    xercesc::DOMElement* GetRoot() override;
    void Close() override;
    xercesc::DOMElement* GetNode(xercesc::DOMElement* parent, const std::string& tagName) override;
    xercesc::DOMNode* GetNextChild(xercesc::DOMNode* parent, int& index, int& nodeType,
                                   std::string& nodeName) override;
    xercesc::DOMElement* GetNode(const std::string& tagName) override;
    xercesc::DOMNodeList* GetNodes(xercesc::DOMElement* parent, const std::string& tagName) override;
    xercesc::DOMNodeList* GetNodes(const std::string& tagName) override;
    std::string GetText(xercesc::DOMNode* node) override;
    std::string GetNodeValue(const std::string& tagName) override;
    std::string GetAttribute(xercesc::DOMElement* element, const std::string& name) override;
    xercesc::DOMElement* AddElementWithAttribute(const std::string& tagName, const std::string& attrName,
                                                 const std::string& attrValue,
                                                 xercesc::DOMNode* parent) override;
    xercesc::DOMElement* AddElement(const std::string& tagName, xercesc::DOMNode* parent) override;
    void RemoveChildren(xercesc::DOMNode* node) override;
    bool Save(bool prettyPrint) override;
    std::string GetSaveError() const override { return m_strSaveError; }
    xercesc::DOMElement* GetNodeByPath(const std::vector<std::string>& path) override;
    xercesc::DOMElement* GetNodeByPath(const std::string& path) override;
    void SetSchemaLocation(const std::string& schemaFile) override;
    void SetInstallationFolder(const std::string& folder) override;
    bool HasAttribute(xercesc::DOMElement* element, const std::string& name) override;
    std::string ToString(xercesc::DOMNode* node) override;
    xercesc::DOMElement* ImportElementFromBuffer(const std::string& buffer) override;
    void SetAttribute(xercesc::DOMElement* element, const std::string& name,
                      const std::string& value) override;
    void AppendChild(xercesc::DOMNode* child, xercesc::DOMNode* parent) override;
    bool HasError() override;
    std::string GetRefusal() const override { return m_strRefusal; }
    void AppendText(xercesc::DOMElement* element, const std::string& text) override;

    // Why a document written to the file could not be read again as outside documents are read
    // (their bounds, well-formed, and valid against the grammar when one is named); empty when it
    // could. What every writer checks its new copy with before the copy replaces a file; the file
    // is parsed as it is read, never held whole.
    static std::string WhyUnreadable(const std::string& fileName, const std::string& schema = {});

    // A wrapper that reads a document as records; null when memory ran out.
    static std::unique_ptr<CXmlDOM> CreateRecordReader();
    // A large document that is only read, handed out as records (XmlRecord) in place of DOM
    // nodes: far lighter to make and to give back. The whole content is checked first (HasError
    // tells). It is parsed once, here, and need not outlive the call: what the records need of it
    // is kept in a compact form, far smaller than the text. The root's record is GetRootRecord,
    // none when the content was refused. Walk it with FirstChildElement and NextSiblingElement,
    // which make records as far as they need; a record the walk moves past is given back with
    // all below it, and what was not read of it is never made. Complete reads a record to its
    // end, and Discard gives back what a complete record holds. The records go with Close or
    // the next read.
    void StreamRecords(const std::string& fileName, const std::string& content, bool validate);
    const XmlRecord* GetRootRecord() const;
    const XmlRecord* FirstChildElement(const XmlRecord* record);
    const XmlRecord* NextSiblingElement(const XmlRecord* record);
    void Complete(const XmlRecord* record);
    void Discard(const XmlRecord* record);
    // The records made and not yet given back.
    std::size_t RecordsHeld() const;

    // What ended the last parse that failed, as that parse found it: an error of the grammar
    // (the text well-formed as far as it was read) or of the text, the first error's text, cut
    // short, and the root element's name when its start tag was read.
    bool FailedGrammar() const { return m_bFailedGrammar; }
    const std::string& FirstError() const { return m_strFirstError; }
    const std::string& RootName() const { return m_strRootName; }

private:
    CXmlDOM() = default;
    void Report(int level, const xercesc::SAXParseException& e);
    // Parses the text as the file's content (the file's name stays its system id).
    bool ParseContent(const std::string& content, bool validate);
    void Configure(TSLY::Platform::GuardedDOMParser& parser, Detail::ResourceGate& gate, bool validate);
    // Keeps what the parse found, when it is done.
    void KeepOutcome(const TSLY::Platform::GuardedDOMParser& parser);
    // The content under the file's name, which relative grammar names resolve beside.
    std::unique_ptr<xercesc::InputSource> Source(const std::string& content) const;
    // One more piece of a document read as records.
    bool ReadOnRecords();
    // Reads on to the end of an open record without making records of its content.
    void SkipRecords(const XmlRecord* record);
    // The text as it is written; empty, with the refusal kept, when it is too long to be read.
    bool Carry(const std::string& text, TSLY::Platform::TextPlace place, const XMLCh* where,
               std::string& carried);

    struct RecordStream;

    bool m_bError = false;
    int m_nParseErrors = 0;  // errors and fatal errors reported by the parser so far
    int m_nLoggedErrors = 0; // of the parse running, those logged
    bool m_bFailedGrammar = false;
    std::string m_strFirstError;
    std::string m_strRootName;
    std::string m_strSchemaLocation;
    std::string m_strInstallationFolder;
    xercesc::DOMDocument* m_pDocument = nullptr;
    xercesc::DOMElement* m_pRoot = nullptr;
    bool m_bParsed = false; // the document is the parser's, not one built here
    std::string m_strFileName;
    std::string m_strSaveError;
    std::string m_strRefusal;
    std::string m_strTooLong;                 // the first text set that no reader would take, for the user
    std::unique_ptr<RecordStream> m_pRecords; // a document read as records, made as they are walked
};

} // namespace TSLY::Services::XMLManager
