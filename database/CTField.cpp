/*
 * Keeps a field definition as a tree in which each level owns its attributes and subfields. The
 * vectors hold the objects, and the maps beside them point to the same objects under their
 * lower-case short names, so both must change together, as AddField and AddAttribute do. A third
 * map leads from long names to short ones and is shared by attributes and subfields. Dotted paths
 * are followed one level per call, each subfield resolving the rest itself.
 */
#include "database/CTField.h"

#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

namespace TSLY::Services::Database {

// The code is the word's index plus one: "double" at index 3 gives 4, and "list" at index 4 gives
// 5, which is kListTypeCode. The order of the words and that constant therefore belong together.
int FieldTypeCode(const std::string& type) {
    static const char* const words[kListTypeCode] = {"int", "long", "float", "double", "list"};
    for (int i = 0; i < kListTypeCode; ++i)
        if (EqualsNoCase(type, words[i]))
            return i + 1;
    return 0;
}

namespace {
// Cuts at the first dot only: "a.b.c" gives "a" and "b.c". hasRest tells "a." (a rest that is
// empty) from "a" (no rest).
void SplitPath(const std::string& path, std::string& first, std::string& rest, bool& hasRest) {
    auto dot = path.find('.');
    hasRest = dot != std::string::npos;
    first = hasRest ? path.substr(0, dot) : path;
    rest = hasRest ? path.substr(dot + 1) : std::string();
}
} // namespace

CTField::CTField() = default;
CTField::~CTField() = default;

// The two pointer maps cannot be copied as they are, because they would point to the objects of
// the source and dangle once it is gone. They are filled anew from the copies, and copying a
// subfield runs this constructor again for its own level.
CTField::CTField(const CTField& other)
    : m_bHasDefault(other.m_bHasDefault), m_bOptional(other.m_bOptional), m_nSize(other.m_nSize),
      m_nTrim(other.m_nTrim), m_nTypeCode(other.m_nTypeCode), m_strName(other.m_strName),
      m_strShortName(other.m_strShortName), m_strDescription(other.m_strDescription),
      m_strType(other.m_strType), m_strDefault(other.m_strDefault), m_strTrim(other.m_strTrim),
      m_strEncryption(other.m_strEncryption), m_strSyn(other.m_strSyn) {
    // Rebuilt quietly: the source was checked when it was read.
    for (const auto& a : other.m_attributes) {
        m_attributes.push_back(std::make_unique<CTAttrib>(*a));
        m_attributeMap.SetAt(ToLower(a->GetShortName()), m_attributes.back().get());
    }
    for (const auto& f : other.m_subfields) {
        m_subfields.push_back(std::make_unique<CTField>(*f));
        m_subfieldMap.SetAt(ToLower(f->m_strShortName), m_subfields.back().get());
    }
    other.m_longToShort.ForEach(
        [this](const std::string& k, const std::string& v) { m_longToShort.SetAt(k, v); });
}

void CTField::SetType(const std::string& v) {
    m_strType = v;
    m_nTypeCode = FieldTypeCode(v);
}

void CTField::SetSize(const std::string& v) {
    m_nSize = static_cast<int>(ParseLongC(v));
}

// Keeps the word for GetProperty beside its code; an unknown or empty word gives 0.
void CTField::SetTrim(const std::string& v) {
    m_strTrim = v;
    if (EqualsNoCase(v, "right"))
        m_nTrim = 1;
    else if (EqualsNoCase(v, "left"))
        m_nTrim = 2;
    else if (EqualsNoCase(v, "full"))
        m_nTrim = 3;
    else
        m_nTrim = 0;
}

// Any value but "true", in any letter case, makes the field required, the empty one included.
void CTField::SetOptional(const std::string& v) {
    m_bOptional = EqualsNoCase(v, "true");
}

CTField* CTField::GetField(const std::string& shortName) const {
    if (auto* f = m_subfieldMap.Lookup(ToLower(shortName)))
        return *f;
    CBriselLog::GetInstance()->LogFormat(LEVEL_DEBUG, "CTField::GetField. Field [%s] was not found in %s.",
                                         shortName, m_strShortName);
    return nullptr;
}

CTField* CTField::FindField(const std::string& shortName) const {
    auto* f = m_subfieldMap.Lookup(ToLower(shortName));
    return f ? *f : nullptr;
}

CTAttrib* CTField::GetAttrib(const std::string& shortName) const {
    if (auto* a = m_attributeMap.Lookup(ToLower(shortName)))
        return *a;
    CBriselLog::GetInstance()->LogFormat(LEVEL_DEBUG, "CTField::GetAttrib. Attrrib [%s] was not found in %s.",
                                         shortName, m_strShortName);
    return nullptr;
}

bool CTField::HasAttrib(const std::string& shortName) const {
    return m_attributeMap.Contains(shortName);
}

// An empty result means that the long name is unknown: no member is added with an empty short
// name.
std::string CTField::GetShortName(const std::string& longName) const {
    const std::string* s = m_longToShort.Lookup(longName);
    return s ? *s : std::string();
}

// Only the last part of a path may name an attribute; the parts before it must be subfields. For
// "a.b", "a" has to be a subfield here and "b" an attribute or subfield of it.
bool CTField::HasPath(const std::string& path) const {
    std::string first, rest;
    bool hasRest = false;
    SplitPath(path, first, rest, hasRest);
    if (!hasRest)
        return m_attributeMap.Contains(first) || m_subfieldMap.Contains(first);
    const auto* sub = m_subfieldMap.Lookup(first);
    return sub && (*sub)->HasPath(rest);
}

// Code 3 has no case of its own and gets the type from the default branch, as does any unknown
// code. Code 5 gives an empty text.
std::string CTField::GetProperty(int code) const {
    switch (code) {
    case 0:
        return m_strName;
    case 1:
        return m_strShortName;
    case 2:
        return m_strDescription;
    case 4:
        return m_strDefault;
    case 5:
        return {};
    case 6:
        return m_strTrim;
    case 7:
        return m_strSyn;
    case 8:
        return m_strEncryption;
    default:
        return m_strType;
    }
}

std::string CTField::GetPathProperty(const std::string& path, int code) const {
    std::string first, rest;
    bool hasRest = false;
    SplitPath(path, first, rest, hasRest);
    // Only this part is lowered; the rest is lowered by the level that resolves it.
    first = ToLower(first);
    if (!hasRest) {
        // An attribute hides a subfield with the same short name, whatever the code asked for.
        if (const auto* a = m_attributeMap.Lookup(first)) {
            const CTAttrib& attrib = **a;
            switch (code) {
            case 0:
                return attrib.GetName();
            case 1:
                return attrib.GetShortName();
            case 2:
                return attrib.GetDescription();
            case 3:
                return attrib.GetType();
            case 4:
                return attrib.GetDefault();
            case 6:
                return attrib.GetTrim();
            case 8:
                return attrib.GetEncryption();
            // Unlike GetProperty, an unknown code gives an empty text here rather than the type,
            // and so do codes 5 and 7.
            default:
                return {};
            }
        }
        if (const auto* f = m_subfieldMap.Lookup(first))
            return (*f)->GetProperty(code);
        return {};
    }
    if (const auto* f = m_subfieldMap.Lookup(first))
        return (*f)->GetPathProperty(rest, code);
    return {};
}

bool CTField::AddField(std::unique_ptr<CTField> field) {
    CBriselLog* log = CBriselLog::GetInstance();
    if (!field || field->m_strShortName.empty()) {
        log->Log(LEVEL_FATAL, "CTField::AddField. Field is null or invalid");
        return false;
    }
    // Copies, because the field is moved into the vector below while its names are still needed
    // after that.
    const std::string key = ToLower(field->m_strShortName);
    const std::string longName = field->m_strName;
    const std::string shortName = field->m_strShortName;
    bool result = true;
    if (m_subfieldMap.Contains(key)) {
        log->LogFormat(LEVEL_FATAL, "CTField::AddField. Field[%s] is duplicated", key);
        // The field added first stays. The refused one is still owned by the parameter and is
        // deleted with it.
        result = false;
    } else {
        // The pointer must be taken before the move empties the parameter. It stays valid when the
        // vector grows, since only the owning pointers move, not the fields.
        m_subfieldMap.SetAt(key, field.get());
        m_subfields.push_back(std::move(field));
    }
    // A repeated long name is logged but does not change the result: true only says that the short
    // name was new.
    if (m_longToShort.Contains(longName))
        log->LogFormat(LEVEL_FATAL, "CTField::AddField. FieldLongName[%s] is duplicated.", longName);
    m_longToShort.SetAt(longName, shortName);
    return result;
}

bool CTField::AddAttribute(std::unique_ptr<CTAttrib> attribute) {
    CBriselLog* log = CBriselLog::GetInstance();
    if (!attribute || attribute->GetShortName().empty()) {
        log->Log(LEVEL_FATAL, "CTField::AddAttribute. Attribute is null or invalid");
        return false;
    }
    const std::string key = ToLower(attribute->GetShortName());
    const std::string longName = attribute->GetName();
    const std::string shortName = attribute->GetShortName();
    bool result = true;
    // Checked against the attributes alone, so an attribute and a subfield may share a short name.
    if (m_attributeMap.Contains(key)) {
        log->LogFormat(LEVEL_FATAL, "CTField::AddAttribute. Attribute[%s] is duplicated", key);
        result = false;
    } else {
        m_attributeMap.SetAt(key, attribute.get());
        m_attributes.push_back(std::move(attribute));
    }
    // Long names are shared with the subfields, so one already used by a subfield is reported here
    // as well.
    if (m_longToShort.Contains(longName))
        log->LogFormat(LEVEL_FATAL, "CTField::AddAttrib. AttribLongName[%s] is duplicated.", longName);
    m_longToShort.SetAt(longName, shortName);
    return result;
}

} // namespace TSLY::Services::Database
