#pragma once
// An XML document written out as it is made, element by element, in the same form as a saved
// document (pretty-printed, CR LF line ends): only the path of open elements is held.
#include "platform/FileAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TSLY::Services::XMLManager {

class CXmlStreamWriter {
public:
    // An element being written; NO_ELEMENT for none.
    using Element = std::uint32_t;
    static constexpr Element NO_ELEMENT = 0;

    // Gives the text to the sink in pieces. Without a sink nothing is written and every element
    // is NO_ELEMENT: a dry run of the same calls.
    explicit CXmlStreamWriter(TSLY::Platform::ContentSink sink = nullptr);
    ~CXmlStreamWriter();
    CXmlStreamWriter(const CXmlStreamWriter&) = delete;
    CXmlStreamWriter& operator=(const CXmlStreamWriter&) = delete;

    // The declaration and the root element.
    Element Begin(const std::string& rootName);
    // A child of an open element. Elements are written in document order: a new child ends
    // every element opened below the parent since, and such an element takes no more children.
    Element AddElement(const std::string& tagName, Element parent);
    Element AddElementWithAttribute(const std::string& tagName, const std::string& attrName,
                                    const std::string& attrValue, Element parent);
    // Only on the newest element, before it has a child. The value is written as XML 1.0
    // carries it (platform/XmlText.h); one too long for any reader stops the writing.
    void SetAttribute(Element element, const std::string& name, const std::string& value);
    // What the user knows a value by, for the message that refuses one too long: the field of the
    // window that edits it, given the value's element and attribute; empty for the element's name.
    using FieldNamer = std::function<std::string(const std::string& tag, const std::string& attribute)>;
    void NameFields(FieldNamer namer) { m_namer = std::move(namer); }
    // Ends every open element and hands over the rest of the text; false when the document
    // could not be written whole (Error tells why).
    bool Finish();
    const std::string& Error() const { return m_strError; }
    // Whether the writing stopped at a text too long to be read back (Error names it).
    bool StoppedAtLongText() const { return m_bTooLong; }

private:
    struct Open {
        std::string tag;
        Element id = NO_ELEMENT;
        bool started = false;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    void Fail(const std::string& reason);
    void CloseTop();
    void WriteStart(Open& open, bool hasChildren);
    void Indent(std::size_t level);
    void AppendValue(const std::string& value);
    void Flush(bool all);

    TSLY::Platform::ContentSink m_sink;
    std::string m_buffer;
    std::vector<Open> m_open; // the open path, root first; entries past m_nDepth are kept for reuse
    std::size_t m_nDepth = 0;
    Element m_nNext = NO_ELEMENT;
    std::string m_strError;
    bool m_bTooLong = false;
    FieldNamer m_namer;
    struct Escaper;
    std::unique_ptr<Escaper> m_pEscaper;
};

} // namespace TSLY::Services::XMLManager
