#pragma once
// The content of a "list" field of a row: its own text, its attributes and its child data
// fields grouped by name, a tree read from the table file.
#include "database/CTRowList.h"
#include "foundation/CClassicMap.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TSLY::Services::Database {

class CTField;

class CDField {
public:
    using ChildList = std::vector<std::unique_ptr<CDField>>;
    // Small maps: a data field has a few attributes and kinds of children, and there is
    // one data field or more to a row.
    using ChildMap = TSLY::CClassicSmallMap<ChildList>;
    using AttributeMap = TSLY::CClassicSmallMap<std::string>;

    CDField();
    ~CDField();
    CDField(const CDField&) = delete;
    CDField& operator=(const CDField&) = delete;

    void SetValue(std::string_view text) { m_value.Assign(text); }
    // Valid until the value changes.
    std::string_view GetValue() const { return m_value.View(); }
    void SetDefinition(CTField* definition) { m_pDefinition = definition; }
    CTField* GetDefinition() const { return m_pDefinition; }

    bool SetAttribute(const std::string& name, const std::string& text);
    std::string GetAttributeValue(const std::string& name, bool raise = false) const;
    std::string GetAttributeValueByName(const std::string& longName, bool raise = false) const;
    const AttributeMap& GetAttributes() const { return m_attributes; }

    bool AddChild(const std::string& name, std::unique_ptr<CDField> child);
    // Adds children of one name at once (after those the name holds already).
    bool AddChildren(const std::string& name, ChildList children);
    const ChildList* GetChildren(const std::string& name) const;
    bool HasChildren(const std::string& name) const;
    // None until a child comes.
    const ChildMap* GetChildMap() const { return m_children.empty() ? nullptr : &m_children; }

    bool GetValues(const std::string& path, CTStringList& values) const;
    std::string GetAttributeProperty(const std::string& name, int code) const;
    int GetAttributeType(const std::string& name) const;

    long GetLongValue(const std::string& attribute) const;
    int GetIntValue(const std::string& attribute) const;
    double GetDoubleValue(const std::string& attribute) const;
    float GetFloatValue(const std::string& attribute) const;

    bool CopyFrom(const CDField& other);
    // Gives back the room the lists of this field and its children do not use (once read).
    void Compact();
    // Points this data field and its children at another definition of the same field
    // (a copy taken from another table must not keep that table's definition).
    void BindDefinition(CTField* definition);

private:
    // The field's own text: up to 15 bytes in place, longer on the heap. A catalogue holds a
    // data field for each element of its list fields, most of them with a short text or none,
    // and half the room of a std::string makes the field fit a smaller heap block.
    class Text {
    public:
        Text() = default;
        ~Text() { Release(); }
        Text(const Text&) = delete;
        Text& operator=(const Text&) = delete;
        void Assign(std::string_view text);
        std::string_view View() const;

    private:
        // Bytes 0-14 hold a short text, byte 15 its length; a long text's address and length
        // lie in bytes 0-7 and 8-11, and byte 15 holds kOnHeap.
        static constexpr unsigned char kOnHeap = 0xFF;
        static constexpr std::size_t kInPlace = 15;
        void Release();
        alignas(8) char m_room[16] = {};
    };

    CTField* m_pDefinition = nullptr;
    Text m_value;
    AttributeMap m_attributes;
    ChildMap m_children;
};

} // namespace TSLY::Services::Database
