/*
 * Builds an XML document as text in one buffer and hands it to a sink in pieces, keeping only the
 * path of open elements. A start tag is held back until the element gets a child or is closed,
 * because only then is it known whether it ends in ">" or "/>"; its attributes collect in the
 * meantime. Begin comes first, then AddElement and SetAttribute in document order, then Finish.
 * The first failure is kept in m_strError, and later calls then add nothing.
 */
#include "foundation/CXmlStreamWriter.h"

#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "platform/XmlText.h"

#include <xercesc/framework/XMLFormatter.hpp>

#include <algorithm>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Services::XMLManager {
namespace {

// Pieces of about this size go to the sink.
constexpr std::size_t PIECE_BYTES = 64 * 1024;
// Deeper levels are written with the indentation of this one, as a saved document is.
constexpr std::size_t INDENT_LEVELS = 64;
constexpr char LINE_END[] = "\r\n";

// Appends the formatter's output to the buffer that also takes the plain text, so both stay in
// order.
class BufferTarget : public XMLFormatTarget {
public:
    explicit BufferTarget(std::string& buffer) : m_buffer(buffer) {}
    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) override {
        m_buffer.append(reinterpret_cast<const char*>(toWrite), count);
    }
    void flush() override {}

private:
    std::string& m_buffer;
};

// Text that needs no escape and no transcoding: printable ASCII other than markup and quotes.
bool IsPlain(const std::string& text) {
    // Bytes of multi-byte UTF-8 fail here whether char is signed (below 0x20) or unsigned (above
    // 0x7e). Tabs and line breaks fail too, so they go through the formatter.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c <= 0x7e && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
}

} // namespace

// The parser library's own escaping of attribute values, so that any text comes out as a
// saved document writes it.
struct CXmlStreamWriter::Escaper {
    explicit Escaper(std::string& buffer)
        : target(buffer),
          formatter("UTF-8", "1.0", &target, XMLFormatter::AttrEscapes, XMLFormatter::UnRep_CharRef) {}
    // The formatter holds a pointer to the target, so the target is declared first and destroyed
    // last.
    BufferTarget target;
    XMLFormatter formatter;
};

CXmlStreamWriter::CXmlStreamWriter(TSLY::Platform::ContentSink sink) : m_sink(std::move(sink)) {
    // A piece goes out once it reaches PIECE_BYTES; the extra room takes what the last tag adds
    // beyond that.
    if (m_sink)
        m_buffer.reserve(PIECE_BYTES + 4096);
}

// Defined here because unique_ptr needs the complete Escaper to delete it.
CXmlStreamWriter::~CXmlStreamWriter() = default;

void CXmlStreamWriter::Fail(const std::string& reason) {
    if (m_strError.empty())
        m_strError = reason;
}

CXmlStreamWriter::Element CXmlStreamWriter::Begin(const std::string& rootName) {
    if (!m_sink || !m_strError.empty())
        return NO_ELEMENT;
    // m_nNext never goes back to NO_ELEMENT, so a second root is refused even after the first was
    // closed.
    if (m_nNext != NO_ELEMENT) {
        Fail("the document has a root already");
        return NO_ELEMENT;
    }
    m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    m_buffer += LINE_END;
    if (m_open.empty())
        m_open.emplace_back();
    Open& root = m_open[0];
    root.tag = rootName;
    root.id = ++m_nNext;
    root.started = false;
    root.attributes.clear();
    m_nDepth = 1;
    return root.id;
}

CXmlStreamWriter::Element CXmlStreamWriter::AddElement(const std::string& tagName, Element parent) {
    if (!m_sink || !m_strError.empty())
        return NO_ELEMENT;
    // With 1, 2 and 3 open, a child for 1 closes 3 and then 2. Ids are not reused, so a parent
    // closed earlier matches nothing and the whole path is closed before the failure below.
    while (m_nDepth > 0 && m_open[m_nDepth - 1].id != parent)
        CloseTop();
    if (m_nDepth == 0) {
        Fail("an element was added to one that was written whole already");
        return NO_ELEMENT;
    }
    // What could not be read back is not written.
    if (m_nDepth >= TSLY::Platform::XML_NESTING_LIMIT) {
        Fail("elements nested deeper than " + std::to_string(TSLY::Platform::XML_NESTING_LIMIT) + " levels");
        return NO_ELEMENT;
    }
    Open& top = m_open[m_nDepth - 1];
    // Must come before emplace_back, which may move the entries and leave top dangling.
    if (!top.started)
        WriteStart(top, true);
    if (m_open.size() == m_nDepth)
        m_open.emplace_back();
    // The entry may have served an earlier element, so each of its fields is set anew.
    Open& added = m_open[m_nDepth++];
    added.tag = tagName;
    added.id = ++m_nNext;
    added.started = false;
    added.attributes.clear();
    return added.id;
}

CXmlStreamWriter::Element CXmlStreamWriter::AddElementWithAttribute(const std::string& tagName,
                                                                    const std::string& attrName,
                                                                    const std::string& attrValue,
                                                                    Element parent) {
    const Element element = AddElement(tagName, parent);
    // When AddElement gave NO_ELEMENT there is no sink or an error is set, so this call returns at
    // once.
    SetAttribute(element, attrName, attrValue);
    return element;
}

void CXmlStreamWriter::SetAttribute(Element element, const std::string& name, const std::string& value) {
    if (!m_sink || !m_strError.empty())
        return;
    if (m_nDepth == 0 || m_open[m_nDepth - 1].id != element || m_open[m_nDepth - 1].started) {
        Fail("an attribute came after its element was written");
        return;
    }
    // Every value as XML carries it; one no reader would take stops the writing, naming it.
    std::string carried = IsPlain(value) ? value : TSLY::Platform::XmlCarriedText(value);
    using TSLY::Platform::TextPlace;
    if (!TSLY::Platform::FitsTextBound(TSLY::Platform::ReadCharacters(carried, TextPlace::Value),
                                       TextPlace::Value)) {
        const std::string& tag = m_open[m_nDepth - 1].tag;
        const std::string field = m_namer ? m_namer(tag, name) : std::string();
        // No error was set on entry, so this reason is the one Error gives and m_bTooLong
        // describes it.
        Fail(TSLY::Platform::TooLongText(carried, field.empty() ? tag : field));
        m_bTooLong = true;
        return;
    }
    auto& attributes = m_open[m_nDepth - 1].attributes;
    // A name may stand only once in a tag, so setting it again replaces the value.
    for (auto& attribute : attributes)
        if (attribute.first == name) {
            attribute.second = std::move(carried);
            return;
        }
    attributes.emplace_back(name, std::move(carried));
}

void CXmlStreamWriter::Indent(std::size_t level) {
    // Two blanks a level: level 3 gives 6, level 70 gives 128, as level 64 does.
    m_buffer.append(2 * std::min(level, INDENT_LEVELS), ' ');
}

void CXmlStreamWriter::AppendValue(const std::string& value) {
    if (IsPlain(value)) {
        m_buffer += value;
        return;
    }
    // Made at the first value that needs it and then kept. It refers to m_buffer itself, so plain
    // and escaped text must keep going to that same string.
    if (!m_pEscaper)
        m_pEscaper = std::make_unique<Escaper>(m_buffer);
    m_pEscaper->formatter << TSLY::Platform::XStr(value).get();
}

void CXmlStreamWriter::WriteStart(Open& open, bool hasChildren) {
    // Attributes in the order of their names, as the document model keeps them.
    std::sort(open.attributes.begin(), open.attributes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The element must be the top of the path: m_nDepth still counts it, so the root, at depth 1,
    // gets no indentation.
    Indent(m_nDepth - 1);
    m_buffer += '<';
    m_buffer += open.tag;
    for (const auto& [name, value] : open.attributes) {
        m_buffer += ' ';
        m_buffer += name;
        m_buffer += "=\"";
        AppendValue(value);
        m_buffer += '"';
    }
    m_buffer += hasChildren ? ">" : "/>";
    m_buffer += LINE_END;
    // From here on SetAttribute refuses the element, and CloseTop writes an end tag for it.
    open.started = true;
    Flush(false);
}

void CXmlStreamWriter::CloseTop() {
    Open& top = m_open[m_nDepth - 1];
    // Never started means no child came, so "/>" ends the element and no end tag follows.
    if (!top.started) {
        WriteStart(top, false);
    } else {
        Indent(m_nDepth - 1);
        m_buffer += "</";
        m_buffer += top.tag;
        m_buffer += '>';
        m_buffer += LINE_END;
        Flush(false);
    }
    // Comes last, since both branches take their indentation from the depth that includes this
    // element.
    --m_nDepth;
}

void CXmlStreamWriter::Flush(bool all) {
    // After a failure nothing more reaches the sink, not even from Finish.
    if (!m_strError.empty() || (!all && m_buffer.size() < PIECE_BYTES))
        return;
    if (!m_sink(m_buffer))
        Fail("the file could not be written");
    m_buffer.clear();
}

bool CXmlStreamWriter::Finish() {
    if (!m_sink)
        return true;
    if (m_strError.empty() && m_nNext == NO_ELEMENT)
        Fail("there is no document to write");
    // A sink that fails during the closing sets the error, which ends the loop with elements still
    // open.
    while (m_strError.empty() && m_nDepth > 0)
        CloseTop();
    Flush(true);
    return m_strError.empty();
}

} // namespace TSLY::Services::XMLManager
