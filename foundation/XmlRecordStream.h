#pragma once
// A document read as records: parsed once, with its limits, grammar and refusals, into a
// compact text of its elements, from which the records are made as the walk asks for them.
#include "foundation/CXmlDOM.h"
#include "foundation/XmlRecord.h"
#include "platform/GuardedDOMParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TSLY::Services::XMLManager {
namespace Detail {

// What a document holds for its records, far smaller than its text: each element as the number
// of its name (counted from 1), the number of its attributes and each attribute as the number
// of its name, the length and the UTF-8 of its value; a 0 ends the innermost element. Numbers
// are written 7 bits to a byte, the lowest first.
struct RecordText {
    std::string text;
    std::vector<std::string> names;
};

// The guarded parse as it checks a document, which writes each element down in place of making
// DOM nodes. An element keeps what a document read whole keeps of it: the name a DOM element
// would have, and its attributes with the grammar's defaults.
class RecordParser : public TSLY::Platform::GuardedDOMParser {
public:
    explicit RecordParser(bool outside);

    // What the last parse wrote; the parser keeps nothing of it.
    RecordText Take();

    void startDocument() override;
    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const elemPrefix) override;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const {
            return std::hash<std::u16string_view>{}(name);
        }
    };
    // The number of the name, made once for each name the document uses.
    std::size_t NameNumber(std::u16string_view name);
    void Put(std::size_t number);

    RecordText m_written;
    std::u16string m_qualified; // scratch for a prefixed name
    std::unordered_map<std::u16string, std::size_t, NameHash, std::equal_to<>> m_numbers;
};

// The records of a written document: made one start or end at a time as the walk asks, and
// given back as the walk leaves them.
class RecordTree {
public:
    explicit RecordTree(RecordText written) : m_written(std::move(written)) {}
    ~RecordTree();
    RecordTree(const RecordTree&) = delete;
    RecordTree& operator=(const RecordTree&) = delete;

    const XmlRecord* Root() const { return m_pRoot; }
    // Makes the next start or end of an element; false once everything is made.
    bool ReadOn();
    // Takes the record out of the tree and gives it back, with everything below it.
    void Drop(const XmlRecord* record);
    // Gives back everything below the record.
    void DropContent(const XmlRecord* record);
    // Reads on to the end of an open record, making no record of what is left in it.
    void SkipContent(const XmlRecord* record);
    // The records made and not yet given back.
    std::size_t Held() const { return m_nHeld; }

private:
    // Gives back the records of a chain of siblings and everything below them, without recursion.
    void Free(XmlRecord* first);
    // Passes over the attributes of an element started at the text's position.
    bool SkipAttributes();
    // The next number of the text; false past its end.
    bool Get(std::size_t& number);

    RecordText m_written;
    std::size_t m_at = 0;
    XmlRecord* m_pRoot = nullptr;
    XmlRecord* m_pOpen = nullptr; // the innermost element whose end is still to be made
    std::size_t m_nHeld = 0;
};

} // namespace Detail

struct CXmlDOM::RecordStream {
    explicit RecordStream(Detail::RecordText written) : tree(std::move(written)) {}

    Detail::RecordTree tree;
};

} // namespace TSLY::Services::XMLManager
