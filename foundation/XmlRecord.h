#pragma once
// An element of a document read as records: its name, its attributes and its child elements,
// without text, comments or the parser's nodes. Far lighter to make and to give back than a DOM
// element, for documents that are only read once, from the start to the end.
#include <string>
#include <string_view>
#include <vector>

namespace TSLY::Services::XMLManager {

namespace Detail {
class RecordTree;
}

class XmlRecord {
public:
    XmlRecord(const XmlRecord&) = delete;
    XmlRecord& operator=(const XmlRecord&) = delete;

    // The qualified name as the text gives it, as a DOM element's tag name.
    const std::string& Name() const { return *m_pName; }
    // The attribute's text in UTF-8; empty when the element has no attribute of the name.
    const std::string& Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    // The child elements read so far, in the order of the text.
    const XmlRecord* FirstChild() const { return m_pFirst; }
    const XmlRecord* NextSibling() const { return m_pNext; }
    const XmlRecord* Parent() const { return m_pParent; }
    // Whether the element's end is still to be read.
    bool IsOpen() const { return m_bOpen; }

private:
    friend class Detail::RecordTree;
    explicit XmlRecord(const std::string* name) : m_pName(name) {}
    ~XmlRecord() = default;

    struct Attr {
        const std::string* name;
        std::string value;
    };
    const std::string* m_pName;
    std::vector<Attr> m_attributes;
    XmlRecord* m_pParent = nullptr;
    XmlRecord* m_pFirst = nullptr;
    XmlRecord* m_pLast = nullptr;
    XmlRecord* m_pNext = nullptr;
    XmlRecord* m_pPrevious = nullptr;
    bool m_bOpen = true;
};

} // namespace TSLY::Services::XMLManager
