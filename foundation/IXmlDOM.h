#pragma once
// One in-memory XML document of the parser, behind a small interface.
#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

namespace TSLY::Services::XMLManager {

class IXmlDOM {
public:
    virtual ~IXmlDOM() = default;

    virtual bool CreateDocument(const std::string& fileName, const std::string& feature,
                                const std::string& rootName) = 0;
    virtual xercesc::DOMDocument* GetDocument() = 0;
    virtual void Load(const std::string& fileName, const std::string& rootName, bool validate) = 0;
    virtual bool Parse(bool validate) = 0;
    // As Load, from the file's content read already.
    virtual void LoadContent(const std::string& fileName, const std::string& content,
                             const std::string& rootName, bool validate) = 0;
    virtual xercesc::DOMElement* GetRoot() = 0;
    virtual void Close() = 0;
    virtual xercesc::DOMElement* GetNode(xercesc::DOMElement* parent, const std::string& tagName) = 0;
    virtual xercesc::DOMNode* GetNextChild(xercesc::DOMNode* parent, int& index, int& nodeType,
                                           std::string& nodeName) = 0;
    virtual xercesc::DOMElement* GetNode(const std::string& tagName) = 0;
    virtual xercesc::DOMNodeList* GetNodes(xercesc::DOMElement* parent, const std::string& tagName) = 0;
    virtual xercesc::DOMNodeList* GetNodes(const std::string& tagName) = 0;
    virtual std::string GetText(xercesc::DOMNode* node) = 0;
    virtual std::string GetNodeValue(const std::string& tagName) = 0;
    virtual std::string GetAttribute(xercesc::DOMElement* element, const std::string& name) = 0;
    virtual xercesc::DOMElement* AddElementWithAttribute(const std::string& tagName,
                                                         const std::string& attrName,
                                                         const std::string& attrValue,
                                                         xercesc::DOMNode* parent) = 0;
    virtual xercesc::DOMElement* AddElement(const std::string& tagName, xercesc::DOMNode* parent) = 0;
    virtual void RemoveChildren(xercesc::DOMNode* node) = 0;
    virtual bool Save(bool prettyPrint) = 0;
    // Why the last Save wrote nothing (the file on disk is then as it was); empty after a good one.
    virtual std::string GetSaveError() const = 0;
    virtual xercesc::DOMElement* GetNodeByPath(const std::vector<std::string>& path) = 0;
    virtual xercesc::DOMElement* GetNodeByPath(const std::string& path) = 0;
    virtual void SetSchemaLocation(const std::string& schemaFile) = 0;
    // Marks the next parses as reading a file of the installation: its DTD, schemas and
    // external entities then resolve, but only from files under this folder. Without it the
    // input counts as coming from outside: no external DTD, no external entity, no remote
    // grammar; only the schema named by SetSchemaLocation (and its folder) is read.
    virtual void SetInstallationFolder(const std::string& folder) = 0;
    virtual bool HasAttribute(xercesc::DOMElement* element, const std::string& name) = 0;
    virtual std::string ToString(xercesc::DOMNode* node) = 0;
    virtual xercesc::DOMElement* ImportElementFromBuffer(const std::string& buffer) = 0;
    // The value is set as XML 1.0 carries it (platform/XmlText.h). One too long for any reader
    // is not set: Save and ToString then write nothing, and GetSaveError names the text.
    virtual void SetAttribute(xercesc::DOMElement* element, const std::string& name,
                              const std::string& value) = 0;
    virtual void AppendChild(xercesc::DOMNode* child, xercesc::DOMNode* parent) = 0;
    virtual bool HasError() = 0;
    // The limit of the reader that the last parse broke ("elements nested deeper than ...");
    // empty when none did (a parse may still have failed on malformed text).
    virtual std::string GetRefusal() const = 0;
    // Appends a text to the element's content, carried and bounded as SetAttribute's values.
    virtual void AppendText(xercesc::DOMElement* element, const std::string& text) = 0;
};

} // namespace TSLY::Services::XMLManager
