#pragma once
// The content of a "list" field of a row: its own text, its attributes and its child data
// fields grouped by name, a tree read from the table file.
#include "database/CTRowList.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TSLY::Services::Database {

class CTField;

class CDField {
public:
    class ChildMap;

    // The children of one name. They lie side by side in their parent's block; walking the list
    // gives each child's address.
    class ChildList {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = CDField*;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = CDField*;
            Iterator() = default;
            explicit Iterator(CDField* at) : m_pAt(at) {}
            CDField* operator*() const { return m_pAt; }
            Iterator& operator++() {
                ++m_pAt;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++m_pAt;
                return before;
            }
            bool operator==(const Iterator& other) const { return m_pAt == other.m_pAt; }

        private:
            CDField* m_pAt = nullptr;
        };

        std::size_t size() const { return m_nCount; }
        bool empty() const { return m_nCount == 0; }
        CDField* operator[](std::size_t i) const { return First() + i; }
        CDField* front() const { return First(); }
        CDField* back() const { return First() + (m_nCount - 1); }
        Iterator begin() const { return Iterator(First()); }
        Iterator end() const { return Iterator(First() + m_nCount); }

    private:
        friend class CDField;
        friend class ChildMap;
        CDField* First() const {
            return reinterpret_cast<CDField*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                              m_nOffset);
        }
        const std::string* m_pKey = nullptr; // lower case, kept once for the process
        std::uint32_t m_nCount = 0;
        std::uint32_t m_nOffset = 0; // bytes from the list to its first child
    };

    // A field's attributes and children lie in one block, sized once: this header, then the
    // attributes, the lists and the children. From outside it is the field's map of children by
    // lower-case name, walked in the order of CClassicSmallMap (the order written files keep).
    class ChildMap {
    public:
        std::size_t size() const { return m_nLists; }
        bool empty() const { return m_nLists == 0; }
        const ChildList* Lookup(const std::string& key) const;
        bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }
        template <class F> void ForEach(F&& visit) const {
            for (const ChildList& list : Lists())
                visit(*list.m_pKey, list);
        }
        std::vector<std::string> Keys() const;

    private:
        friend class CDField;
        struct Attribute {
            const std::string* key; // lower case, kept once for the process
            std::string text;
        };
        std::span<Attribute> Attributes() const {
            return {reinterpret_cast<Attribute*>(const_cast<ChildMap*>(this) + 1), m_nAttributes};
        }
        std::span<ChildList> Lists() const {
            return {reinterpret_cast<ChildList*>(Attributes().data() + m_nAttributes), m_nLists};
        }
        std::uint32_t m_nAttributes = 0;
        std::uint32_t m_nLists = 0;
    };

    // The field's attributes by lower-case name, in the walk order of CClassicSmallMap.
    class AttributeMap {
    public:
        std::size_t size() const { return m_pBlock ? m_pBlock->m_nAttributes : 0; }
        bool empty() const { return size() == 0; }
        const std::string* Lookup(const std::string& key) const;
        bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }
        template <class F> void ForEach(F&& visit) const {
            if (m_pBlock)
                for (const auto& attribute : m_pBlock->Attributes())
                    visit(*attribute.key, static_cast<const std::string&>(attribute.text));
        }
        std::vector<std::string> Keys() const;

    private:
        friend class CDField;
        ChildMap* m_pBlock = nullptr; // owned by the field
    };

    // What a field is made of while a table is read: names as Key gives them.
    using NewAttribute = std::pair<const std::string*, std::string>;
    using NewChild = std::pair<const std::string*, CDField>;

    CDField() = default;
    ~CDField() { Release(); }
    CDField(const CDField&) = delete;
    CDField& operator=(const CDField&) = delete;
    CDField(CDField&& other) noexcept
        : m_pDefinition(std::exchange(other.m_pDefinition, nullptr)), m_value(std::move(other.m_value)) {
        m_contents.m_pBlock = std::exchange(other.m_contents.m_pBlock, nullptr);
    }
    CDField& operator=(CDField&& other) noexcept;

    // A lower-case name as the blocks keep it (once for the process).
    static const std::string* Key(const std::string& lowerName);

    void SetValue(std::string_view text) { m_value.Assign(text); }
    // Valid until the value changes.
    std::string_view GetValue() const { return m_value.View(); }
    void SetDefinition(CTField* definition) { m_pDefinition = definition; }
    CTField* GetDefinition() const { return m_pDefinition; }

    // What the attributes and children give out stays valid until one is added (the block is
    // made anew then).
    bool SetAttribute(const std::string& name, const std::string& text);
    std::string GetAttributeValue(const std::string& name, bool raise = false) const;
    std::string GetAttributeValueByName(const std::string& longName, bool raise = false) const;
    const AttributeMap& GetAttributes() const { return m_contents; }

    bool AddChild(const std::string& name, std::unique_ptr<CDField> child);
    // Adds attributes and children as SetAttribute and AddChild one by one in that order would,
    // making the block once (the children are moved from).
    void Add(std::span<const NewAttribute> attributes, std::span<NewChild> children);
    const ChildList* GetChildren(const std::string& name) const;
    bool HasChildren(const std::string& name) const;
    // None until a child comes.
    const ChildMap* GetChildMap() const {
        return m_contents.m_pBlock && m_contents.m_pBlock->m_nLists ? m_contents.m_pBlock : nullptr;
    }

    bool GetValues(const std::string& path, CTStringList& values) const;
    std::string GetAttributeProperty(const std::string& name, int code) const;
    int GetAttributeType(const std::string& name) const;

    long GetLongValue(const std::string& attribute) const;
    int GetIntValue(const std::string& attribute) const;
    double GetDoubleValue(const std::string& attribute) const;
    float GetFloatValue(const std::string& attribute) const;

    bool CopyFrom(const CDField& other);
    // Points this data field and its children at another definition of the same field
    // (a copy taken from another table must not keep that table's definition).
    void BindDefinition(CTField* definition);

private:
    // The field's own text: up to 15 bytes in place, longer on the heap. A catalogue holds a
    // data field for each element of its list fields, most of them with a short text or none,
    // and half the room of a std::string keeps a field small.
    class Text {
    public:
        Text() = default;
        ~Text() { Release(); }
        Text(const Text&) = delete;
        Text& operator=(const Text&) = delete;
        Text(Text&& other) noexcept;
        Text& operator=(Text&& other) noexcept;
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

    // Gives the block back, ending the attributes and children in it.
    void Release();
    // The present attributes and children, as Add would make them again, moved out of the block.
    void TakeContents(std::vector<NewAttribute>& attributes, std::vector<NewChild>& children);

    CTField* m_pDefinition = nullptr;
    Text m_value;
    AttributeMap m_contents;
};

} // namespace TSLY::Services::Database
