/*
 * Keeps the attributes and children of a data field in one heap block, and answers lookups, path
 * queries and typed reads from it. Changing the text of an attribute that exists happens in place;
 * anything new goes through Add, which moves the old contents out with TakeContents, merges them
 * with the new ones and builds another block. BlockNames works out where each name must lie so
 * that walking the block gives the order of CClassicSmallMap. Names are interned by Key, so
 * building compares their addresses, while lookups compare the lower-case text.
 */
#include "database/CDField.h"

#include "database/CTField.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CClassicMap.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>

namespace TSLY::Services::Database {

namespace {
std::string Format(const char* format, const std::string& a) {
    return FormatText(format, a.c_str());
}
} // namespace

// Leaves the text empty with a length byte of 0, so a second call frees nothing.
void CDField::Text::Release() {
    if (static_cast<unsigned char>(m_room[kInPlace]) == kOnHeap) {
        char* heap = nullptr;
        std::memcpy(&heap, m_room, sizeof heap);
        delete[] heap;
    }
    m_room[kInPlace] = 0;
}

void CDField::Text::Assign(std::string_view text) {
    // The text may be a view of this one: it is copied before the room is given back.
    if (text.size() <= kInPlace) {
        // A text of exactly 15 bytes still fits, as its length has a byte of its own. That byte is
        // then 0 to 15 and cannot be taken for kOnHeap.
        char copy[kInPlace];
        std::memcpy(copy, text.data(), text.size());
        Release();
        std::memcpy(m_room, copy, text.size());
        m_room[kInPlace] = static_cast<char>(text.size());
        return;
    }
    if (text.size() > UINT32_MAX)
        throw std::length_error("a data field's text is too long");
    // Allocating before Release means that a failed allocation leaves the old text as it was.
    char* heap = new char[text.size()];
    std::memcpy(heap, text.data(), text.size());
    Release();
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(m_room, &heap, sizeof heap);
    std::memcpy(m_room + sizeof heap, &size, sizeof size);
    m_room[kInPlace] = static_cast<char>(kOnHeap);
}

std::string_view CDField::Text::View() const {
    const auto tag = static_cast<unsigned char>(m_room[kInPlace]);
    if (tag != kOnHeap)
        return {m_room, tag};
    const char* heap = nullptr;
    std::uint32_t size = 0;
    std::memcpy(&heap, m_room, sizeof heap);
    std::memcpy(&size, m_room + sizeof heap, sizeof size);
    return {heap, size};
}

// A heap address travels with the bytes; clearing the other's last byte leaves one owner for it.
CDField::Text::Text(Text&& other) noexcept {
    std::memcpy(m_room, other.m_room, sizeof m_room);
    other.m_room[kInPlace] = 0;
}

CDField::Text& CDField::Text::operator=(Text&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(m_room, other.m_room, sizeof m_room);
        other.m_room[kInPlace] = 0;
    }
    return *this;
}

namespace {

// Must stay the map's own hash and bucket count, or the walk of the block would no longer match
// the map's.
std::size_t BucketOf(const std::string& key) {
    return TSLY::CClassicMap<int>::Hash(key) % TSLY::CClassicSmallMap<int>::kHashSize;
}

// The names of a block in the order they first come, with where each lies in the block's walk:
// a new name goes to the head of its bucket, so that its place is the number of names in lower
// buckets and of later names in its own. A field has a few names: they are kept in place.
class BlockNames {
public:
    struct Name {
        const std::string* key;
        std::size_t bucket;
        std::uint32_t count; // the entries that give the name
        std::uint32_t place;
        std::uint32_t filled; // the children placed so far
        std::size_t last;     // the entry that gives its attribute text (the last one)
    };

    // Names are matched by address, so they must come from Key. The returned reference may go
    // stale at the next Add, when m_more grows.
    Name& Add(const std::string* key, std::size_t entry) {
        for (std::size_t i = 0; i < m_nSize; ++i) {
            Name& name = At(i);
            if (name.key == key) {
                ++name.count;
                name.last = entry;
                return name;
            }
        }
        Name fresh{key, BucketOf(*key), 1, 0, 0, entry};
        if (m_nSize < kLocal)
            m_local[m_nSize] = fresh;
        else
            m_more.push_back(fresh);
        ++m_nSize;
        return At(m_nSize - 1);
    }
    // There is no end test: the key must have been added before.
    Name& Find(const std::string* key) {
        for (std::size_t i = 0;; ++i)
            if (At(i).key == key)
                return At(i);
    }
    std::size_t size() const { return m_nSize; }
    Name& At(std::size_t i) { return i < kLocal ? m_local[i] : m_more[i - kLocal]; }
    // Needs all names added first. For a, b and c added in that order with buckets 2, 0 and 2, b
    // gets place 0, c gets 1 and a gets 2, because b is in a lower bucket and c came later in a's
    // own.
    void Place() {
        for (std::size_t i = 0; i < m_nSize; ++i) {
            std::uint32_t place = 0;
            for (std::size_t j = 0; j < m_nSize; ++j)
                if (At(j).bucket < At(i).bucket || (At(j).bucket == At(i).bucket && j > i))
                    ++place;
            At(i).place = place;
        }
    }

private:
    static constexpr std::size_t kLocal = 8;
    Name m_local[kLocal];
    std::vector<Name> m_more;
    std::size_t m_nSize = 0;
};

} // namespace

const std::string* CDField::Key(const std::string& lowerName) {
    return &TSLY::InternSmallMapKey(lowerName);
}

CDField& CDField::operator=(CDField&& other) noexcept {
    if (this != &other) {
        Release();
        m_pDefinition = std::exchange(other.m_pDefinition, nullptr);
        m_value = std::move(other.m_value);
        m_contents.m_pBlock = std::exchange(other.m_contents.m_pBlock, nullptr);
    }
    return *this;
}

// Ends only the contents; the value and the definition stay. The attributes and children were
// built in place in raw memory, so each is destroyed by hand before the block goes back in one
// piece. A child's destructor releases the child's own block in turn.
void CDField::Release() {
    ChildMap* block = std::exchange(m_contents.m_pBlock, nullptr);
    if (!block)
        return;
    for (auto& attribute : block->Attributes())
        attribute.~Attribute();
    for (const ChildList& list : block->Lists())
        for (CDField* child : list)
            child->~CDField();
    ::operator delete(block);
}

// Appends to the two vectors and leaves the field without a block, which Add relies on to build a
// fresh one.
void CDField::TakeContents(std::vector<NewAttribute>& attributes, std::vector<NewChild>& children) {
    ChildMap* block = m_contents.m_pBlock;
    if (!block)
        return;
    // Given again in the reverse of the walk, each name goes back to where it was.
    const auto held = block->Attributes();
    // Within a bucket the walk gives the latest name first. With a and c sharing a bucket above
    // b's, a walk of b, c, a is handed out as a, c, b, and Place then puts them at b, c, a again.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        attributes.emplace_back(it->key, std::move(it->text));
    const auto lists = block->Lists();
    // Only the names are reversed. Children of one name keep their order, since Add fills a list
    // from front to back.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        for (CDField* child : *it)
            children.emplace_back(it->m_pKey, std::move(*child));
    Release();
}

void CDField::Add(std::span<const NewAttribute> attributes, std::span<NewChild> children) {
    if (attributes.empty() && children.empty())
        return;
    if (m_contents.m_pBlock) {
        std::vector<NewAttribute> allAttributes;
        std::vector<NewChild> allChildren;
        TakeContents(allAttributes, allChildren);
        // The old entries come first, so a new text for the same attribute wins and new children
        // follow the old ones of their name.
        allAttributes.insert(allAttributes.end(), attributes.begin(), attributes.end());
        for (auto& child : children)
            allChildren.emplace_back(child.first, std::move(child.second));
        // The block is gone by now, so this call goes straight on to building and does not come
        // back here.
        Add(allAttributes, allChildren);
        return;
    }
    BlockNames attributeNames;
    for (std::size_t i = 0; i < attributes.size(); ++i)
        attributeNames.Add(attributes[i].first, i);
    BlockNames listNames;
    for (std::size_t i = 0; i < children.size(); ++i)
        listNames.Add(children[i].first, i);
    attributeNames.Place();
    listNames.Place();

    const std::size_t attributeCount = attributeNames.size();
    const std::size_t listCount = listNames.size();
    // The pieces lie without gaps in the order in which Attributes, Lists and First work out their
    // addresses, so a change here must be made there too. Two attributes and the children x, y, x
    // take the header, 2 attributes, 2 lists and 3 fields.
    const std::size_t bytes = sizeof(ChildMap) + attributeCount * sizeof(ChildMap::Attribute) +
                              listCount * sizeof(ChildList) + children.size() * sizeof(CDField);
    // This limit also keeps the 32-bit counts and the offset of each list within range.
    if (bytes > UINT32_MAX)
        throw std::length_error("a data field holds too much");
    auto* block = new (::operator new(bytes)) ChildMap();
    block->m_nAttributes = static_cast<std::uint32_t>(attributeCount);
    block->m_nLists = static_cast<std::uint32_t>(listCount);
    const auto blockAttributes = block->Attributes();
    for (std::size_t i = 0; i < attributeCount; ++i) {
        const auto& name = attributeNames.At(i);
        // The last text given for a name is the one kept, as if the attribute had been set again.
        new (&blockAttributes[name.place]) ChildMap::Attribute{name.key, attributes[name.last].second};
    }
    // The lists in their walk order, each list's children side by side after them in the same order.
    const auto lists = block->Lists();
    for (std::size_t i = 0; i < listCount; ++i) {
        const auto& name = listNames.At(i);
        new (&lists[name.place]) ChildList();
        lists[name.place].m_pKey = name.key;
        lists[name.place].m_nCount = name.count;
    }
    char* const firstChild = reinterpret_cast<char*>(lists.data() + listCount);
    std::size_t before = 0;
    for (ChildList& list : lists) {
        // The offset counts from the list itself, not from the start of the block. With lists of 2
        // and 1 children, the second list's first child lies 2 fields behind firstChild.
        list.m_nOffset = static_cast<std::uint32_t>(firstChild + before * sizeof(CDField) -
                                                    reinterpret_cast<char*>(&list));
        before += list.m_nCount;
    }
    for (auto& [key, child] : children) {
        auto& name = listNames.Find(key);
        // The count of filled places goes up in the order given, so children of one name keep that
        // order even when other names come between them.
        new (lists[name.place].First() + name.filled) CDField(std::move(child));
        ++name.filled;
    }
    m_contents.m_pBlock = block;
}

bool CDField::SetAttribute(const std::string& name, const std::string& text) {
    const std::string* key = Key(ToLower(name));
    if (m_contents.m_pBlock) {
        for (auto& attribute : m_contents.m_pBlock->Attributes()) {
            if (attribute.key == key) {
                // Replacing the text in place keeps the block, so pointers to the children and to
                // the other attributes stay valid.
                attribute.text = text;
                return true;
            }
        }
    }
    const NewAttribute attribute(key, text);
    Add({&attribute, 1}, {});
    return true;
}

// The key must already be lower case. It is compared as text, so it need not come from Key.
const std::string* CDField::AttributeMap::Lookup(const std::string& key) const {
    if (m_pBlock)
        for (const auto& attribute : m_pBlock->Attributes())
            if (*attribute.key == key)
                return &attribute.text;
    return nullptr;
}

std::vector<std::string> CDField::AttributeMap::Keys() const {
    std::vector<std::string> keys;
    ForEach([&](const std::string& key, const std::string&) { keys.push_back(key); });
    return keys;
}

const CDField::ChildList* CDField::ChildMap::Lookup(const std::string& key) const {
    for (const ChildList& list : Lists())
        if (*list.m_pKey == key)
            return &list;
    return nullptr;
}

std::vector<std::string> CDField::ChildMap::Keys() const {
    std::vector<std::string> keys;
    ForEach([&](const std::string& key, const ChildList&) { keys.push_back(key); });
    return keys;
}

// Unless raise is set, a missing attribute and one with an empty text look the same to the caller.
std::string CDField::GetAttributeValue(const std::string& name, bool raise) const {
    const std::string key = ToLower(name);
    if (const std::string* v = m_contents.Lookup(key))
        return *v;
    if (raise)
        throw CTXmlException(Format("Attribute [%s] not found in Data Field", key));
    return {};
}

// Without a definition the short name is empty, and the lookup goes on with that.
std::string CDField::GetAttributeValueByName(const std::string& longName, bool raise) const {
    const std::string shortName = m_pDefinition ? m_pDefinition->GetShortName(longName) : std::string();
    return GetAttributeValue(shortName, raise);
}

// The child must not be null. Its contents move into the block and the passed object is freed, so
// an address kept from before is no longer the child's; GetChildren gives the new one. Each call
// makes the block anew, so many children are better given to Add together.
bool CDField::AddChild(const std::string& name, std::unique_ptr<CDField> child) {
    NewChild added(Key(ToLower(name)), std::move(*child));
    Add({}, {&added, 1});
    return true;
}

const CDField::ChildList* CDField::GetChildren(const std::string& name) const {
    const ChildMap* children = GetChildMap();
    return children ? children->Lookup(ToLower(name)) : nullptr;
}

bool CDField::HasChildren(const std::string& name) const {
    return GetChildren(name) != nullptr;
}

// Appends to values and returns true even when nothing matches. For "Item.pn" the first part is
// "item" and the rest "pn", so each child named item adds its own pn.
bool CDField::GetValues(const std::string& path, CTStringList& values) const {
    const auto dot = path.find('.');
    const std::string first = ToLower(dot == std::string::npos ? path : path.substr(0, dot));
    const std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    // An attribute ends the search here, ahead of children of the same name and whatever is left
    // of the path.
    if (const std::string* v = m_contents.Lookup(first)) {
        values.push_back(*v);
        return true;
    }
    if (const ChildList* children = GetChildren(first)) {
        for (const auto& child : *children) {
            if (rest.empty())
                values.emplace_back(child->GetValue());
            else
                child->GetValues(rest, values);
        }
    }
    return true;
}

std::string CDField::GetAttributeProperty(const std::string& name, int code) const {
    return m_pDefinition ? m_pDefinition->GetPathProperty(name, code) : std::string();
}

int CDField::GetAttributeType(const std::string& name) const {
    return FieldTypeCode(GetAttributeProperty(name, 3));
}

long CDField::GetLongValue(const std::string& attribute) const {
    // Asked to raise, so a missing attribute throws before its type is looked at.
    const std::string text = GetAttributeValue(attribute, true);
    const int type = GetAttributeType(attribute);
    if (type != 1 && type != 2) {
        // The log text needs a property of the definition, so without one only the exception tells
        // of the wrong type.
        if (m_pDefinition)
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CDField::GetLongValue() %s field is not of long type in field %s", attribute,
                m_pDefinition->GetProperty(2));
        throw CTXmlException(Format("Field [%s] is not of type long", attribute));
    }
    return ParseLongC(Trim(text));
}

int CDField::GetIntValue(const std::string& attribute) const {
    return static_cast<int>(GetLongValue(attribute));
}

double CDField::GetDoubleValue(const std::string& attribute) const {
    const std::string text = GetAttributeValue(attribute, true);
    const int type = GetAttributeType(attribute);
    // Type numbers 3 and 4 are read here, 1 and 2 by GetLongValue; neither method converts the
    // other's types.
    if (type != 3 && type != 4) {
        if (m_pDefinition)
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CDField::GetDoubleValue() %s field is not of double type in field %s",
                attribute, m_pDefinition->GetProperty(2));
        throw CTXmlException(Format("Field [%s] is not of type double", attribute));
    }
    return ParseDoubleC(Trim(text));
}

float CDField::GetFloatValue(const std::string& attribute) const {
    return NarrowToFloat(GetDoubleValue(attribute));
}

// A child whose name the definition does not know gets null, and so does everything below it.
// Passing null therefore clears the definitions of the whole tree.
void CDField::BindDefinition(CTField* definition) {
    m_pDefinition = definition;
    if (const ChildMap* children = GetChildMap())
        children->ForEach([definition](const std::string& name, const ChildList& list) {
            CTField* sub = definition ? definition->FindField(name) : nullptr;
            for (CDField* child : list)
                child->BindDefinition(sub);
        });
}

// Merges instead of replacing: the value and the definition are overwritten, but this field's
// attributes and children stay. For equal names the other's attribute text wins, and its children
// go behind the ones already here.
bool CDField::CopyFrom(const CDField& other) {
    m_value.Assign(other.m_value.View());
    m_pDefinition = other.m_pDefinition;
    // The other's attributes and children as adding them one by one in its walk order gives them.
    std::vector<NewAttribute> attributes;
    std::vector<NewChild> children;
    TakeContents(attributes, children);
    // The visited names are the interned strings themselves, so their addresses serve as keys.
    // Adding in forward order turns round names that share a bucket and are new here: a walk of c,
    // a is added as c, a and then walks as a, c.
    other.m_contents.ForEach(
        [&](const std::string& name, const std::string& text) { attributes.emplace_back(&name, text); });
    if (const ChildMap* lists = other.GetChildMap())
        lists->ForEach([&](const std::string& name, const ChildList& list) {
            for (const CDField* child : list) {
                children.emplace_back(&name, CDField());
                // The target is a fresh empty field, so nothing is merged at this level and the
                // whole subtree is copied, definitions included.
                children.back().second.CopyFrom(*child);
            }
        });
    Add(attributes, children);
    return true;
}

} // namespace TSLY::Services::Database
