#include "database/CDField.h"

#include "database/CTField.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace TSLY::Services::Database {

namespace {
std::string Format(const char* format, const std::string& a) {
    return FormatText(format, a.c_str());
}
} // namespace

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
        char copy[kInPlace];
        std::memcpy(copy, text.data(), text.size());
        Release();
        std::memcpy(m_room, copy, text.size());
        m_room[kInPlace] = static_cast<char>(text.size());
        return;
    }
    if (text.size() > UINT32_MAX)
        throw std::length_error("a data field's text is too long");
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

CDField::CDField() = default;

CDField::~CDField() = default;

bool CDField::SetAttribute(const std::string& name, const std::string& text) {
    m_attributes.SetAt(ToLower(name), text);
    return true;
}

std::string CDField::GetAttributeValue(const std::string& name, bool raise) const {
    const std::string key = ToLower(name);
    if (const std::string* v = m_attributes.Lookup(key))
        return *v;
    if (raise)
        throw CTXmlException(Format("Attribute [%s] not found in Data Field", key));
    return {};
}

std::string CDField::GetAttributeValueByName(const std::string& longName, bool raise) const {
    const std::string shortName = m_pDefinition ? m_pDefinition->GetShortName(longName) : std::string();
    return GetAttributeValue(shortName, raise);
}

bool CDField::AddChild(const std::string& name, std::unique_ptr<CDField> child) {
    const std::string key = ToLower(name);
    ChildList* list = m_children.Lookup(key);
    if (!list)
        list = &m_children.SetAt(key, ChildList());
    list->push_back(std::move(child));
    return true;
}

bool CDField::AddChildren(const std::string& name, ChildList children) {
    const std::string key = ToLower(name);
    if (ChildList* list = m_children.Lookup(key)) {
        list->insert(list->end(), std::make_move_iterator(children.begin()),
                     std::make_move_iterator(children.end()));
        return true;
    }
    m_children.SetAt(key, std::move(children));
    return true;
}

const CDField::ChildList* CDField::GetChildren(const std::string& name) const {
    return m_children.Lookup(ToLower(name));
}

bool CDField::HasChildren(const std::string& name) const {
    return GetChildren(name) != nullptr;
}

bool CDField::GetValues(const std::string& path, CTStringList& values) const {
    const auto dot = path.find('.');
    const std::string first = ToLower(dot == std::string::npos ? path : path.substr(0, dot));
    const std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (const std::string* v = m_attributes.Lookup(first)) {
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
    const std::string text = GetAttributeValue(attribute, true);
    const int type = GetAttributeType(attribute);
    if (type != 1 && type != 2) {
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

void CDField::BindDefinition(CTField* definition) {
    m_pDefinition = definition;
    m_children.ForEach([definition](const std::string& name, ChildList& children) {
        CTField* sub = definition ? definition->FindField(name) : nullptr;
        for (auto& child : children)
            child->BindDefinition(sub);
    });
}

void CDField::Compact() {
    m_attributes.ShrinkToFit();
    m_children.ShrinkToFit();
    m_children.ForEach([](const std::string&, ChildList& children) {
        children.shrink_to_fit();
        for (auto& child : children)
            child->Compact();
    });
}

bool CDField::CopyFrom(const CDField& other) {
    m_value.Assign(other.m_value.View());
    m_pDefinition = other.m_pDefinition;
    other.m_attributes.ForEach(
        [this](const std::string& name, const std::string& text) { SetAttribute(name, text); });
    other.m_children.ForEach([this](const std::string& name, const ChildList& children) {
        for (const auto& child : children) {
            auto copy = std::make_unique<CDField>();
            copy->CopyFrom(*child);
            AddChild(name, std::move(copy));
        }
    });
    return true;
}

} // namespace TSLY::Services::Database
