/*
 * Builds one table's definition from SAX events. startElement reads the DDL element's own
 * settings, then hangs each FIELD, ATTRIBUTE, KEY and FOREIGNKEY on the definition, while
 * m_openFields holds the chain of fields whose end tag is still to come, so nested elements find
 * their parent. Keys are checked against the fields already stored, so a field must precede the
 * keys that name it. A failure is logged, sets m_bError and returns false to the caller. After
 * loading, the class answers lookups by name and hands out value positions for the rows.
 */
#include "database/CTDdl.h"

#include "database/CTXmlBase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "platform/XercesScope.h"

namespace TSLY::Services::Database {

using TSLY::Platform::ToUtf8;

namespace {
// The attribute's value, or none when the element does not carry it. The names are the
// parser's UTF-16 literals: a field reads ten of them, and every catalogue table has its fields.
bool ReadAttribute(const xercesc::Attributes& attributes, const XMLCh* name, std::string& value) {
    // A null pointer means the attribute is missing. An attribute present but empty still counts
    // as read, so the caller can tell size="" from no size at all.
    const XMLCh* v = attributes.getValue(name);
    if (!v)
        return false;
    value = ToUtf8(v);
    return true;
}
// Missing and empty look the same here, so this suits attributes whose absence needs no special
// handling.
std::string AttributeOrEmpty(const xercesc::Attributes& attributes, const XMLCh* name) {
    std::string value;
    ReadAttribute(attributes, name, value);
    return value;
}
} // namespace

CTDdl::CTDdl() = default;

CTDdl::~CTDdl() {
    // Rows go before the fields and keys they point at.
    m_parentRows.clear();
}

// Returns false so that callers can write "return Fail()". No method here clears the flag again,
// and endElement reads it to hold back a follow-up message.
bool CTDdl::Fail() {
    m_bError = true;
    return false;
}

// The type is compared without regard to case, so "NLS" passes. A missing type attribute arrives
// as empty text and gets its own message.
bool CTDdl::VerifyDdl() {
    CBriselLog* log = CBriselLog::GetInstance();
    if (m_strType.empty()) {
        log->Log(LEVEL_FATAL, "CTDdl::VerifyDdl. Type is required.");
        return false;
    }
    if (!EqualsNoCase(m_strType, "base") && !EqualsNoCase(m_strType, "nls")) {
        log->Log(LEVEL_FATAL, "CTDdl::VerifyDdl. Type must be nls or base.");
        return false;
    }
    return true;
}

bool CTDdl::startElement(const XMLCh* /*uri*/, const XMLCh* localName, const XMLCh* /*qName*/,
                         const xercesc::Attributes& attributes) {
    CBriselLog* log = CBriselLog::GetInstance();
    const std::string element = ToUtf8(localName);

    if (EqualsNoCase(element, "DDL")) {
        m_strType = AttributeOrEmpty(attributes, u"type");
        // For these three switches only "true", in any case, turns them on; a missing attribute,
        // "1" or "yes" gives false.
        m_bEncrypted = EqualsNoCase(AttributeOrEmpty(attributes, u"encrypted"), "true");
        m_bForeignKeys = EqualsNoCase(AttributeOrEmpty(attributes, u"foreignKeys"), "true");
        m_bSecondaryKeys = EqualsNoCase(AttributeOrEmpty(attributes, u"secondaryKeys"), "true");
        return VerifyDdl() ? true : Fail();
    }

    if (EqualsNoCase(element, "FIELD")) {
        auto field = std::make_unique<CTField>();
        field->SetName(AttributeOrEmpty(attributes, u"name"));
        field->SetShortName(AttributeOrEmpty(attributes, u"shortName"));
        field->SetDescription(AttributeOrEmpty(attributes, u"description"));
        field->SetType(AttributeOrEmpty(attributes, u"type"));
        std::string value;
        // The optional setters run only when the attribute is present, so a missing one leaves the
        // value CTField was created with. ReadAttribute does not touch value on a miss, so value
        // may still hold an earlier attribute's text outside these ifs.
        if (ReadAttribute(attributes, u"encryption", value))
            field->SetEncryption(value);
        if (ReadAttribute(attributes, u"size", value))
            field->SetSize(value);
        if (ReadAttribute(attributes, u"default", value))
            field->SetDefault(value);
        if (ReadAttribute(attributes, u"syn", value))
            field->SetSyn(value);
        if (ReadAttribute(attributes, u"trim", value))
            field->SetTrim(value);
        if (ReadAttribute(attributes, u"optional", value))
            field->SetOptional(value);

        // Taken before the move, because ownership passes to the parent field or to m_fields. It
        // goes on the stack only after the field was accepted; a refused field is already
        // destroyed by then.
        CTField* raw = field.get();
        // A nested field belongs to the innermost open field and not to m_fields, so GetField,
        // GetFields and GetFieldCount do not see it.
        if (!m_openFields.empty()) {
            CTField* open = m_openFields.back();
            if (!open->IsList()) {
                log->LogFormat(LEVEL_FATAL, "CTDdl::startElement %s is not list and has subfields.",
                               open->GetShortName());
                return Fail();
            }
            if (!open->AddField(std::move(field)))
                return Fail();
            m_bHasNested = true;
        } else if (!AddField(std::move(field))) {
            return Fail();
        }
        // From here to the matching end tag, nested elements attach to this field. With FIELD a,
        // FIELD b, end of b, ATTRIBUTE x, the stack goes a, then a b, then a, so x lands on a.
        m_openFields.push_back(raw);
        return true;
    }

    if (EqualsNoCase(element, "ATTRIBUTE")) {
        // An attribute is valid only between the start and end of a field, since it is stored in
        // the innermost open one.
        if (m_openFields.empty()) {
            log->LogFormat(LEVEL_FATAL, "CTDdl::startElement. Attribute [%s] without field.",
                           AttributeOrEmpty(attributes, u"shortName"));
            return Fail();
        }
        auto attrib = std::make_unique<CTAttrib>();
        attrib->SetName(AttributeOrEmpty(attributes, u"name"));
        attrib->SetShortName(AttributeOrEmpty(attributes, u"shortName"));
        attrib->SetDescription(AttributeOrEmpty(attributes, u"description"));
        attrib->SetType(AttributeOrEmpty(attributes, u"type"));
        std::string value;
        if (ReadAttribute(attributes, u"encryption", value))
            attrib->SetEncryption(value);
        if (ReadAttribute(attributes, u"size", value))
            attrib->SetSize(value);
        if (ReadAttribute(attributes, u"default", value))
            attrib->SetDefault(value);
        if (ReadAttribute(attributes, u"optional", value))
            attrib->SetOptional(value);
        // Unlike the four optional values above, trim is always passed on, as empty text when it
        // is missing.
        attrib->SetTrim(AttributeOrEmpty(attributes, u"trim"));
        if (!m_openFields.back()->AddAttribute(std::move(attrib)))
            return Fail();
        m_bHasNested = true;
        return true;
    }

    if (EqualsNoCase(element, "KEY") || EqualsNoCase(element, "FOREIGNKEY")) {
        const bool foreign = EqualsNoCase(element, "FOREIGNKEY");
        auto key = std::make_unique<CTKey>();
        auto fkey = std::make_unique<CTFKey>();
        // All attributes are handed over by name, so CTKey and CTFKey decide which they know. Only
        // the object that fits the element is filled and moved on; the other is dropped at the end
        // of the block.
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            const std::string name = ToUtf8(attributes.getLocalName(i));
            const std::string value = ToUtf8(attributes.getValue(i));
            if (foreign)
                fkey->SetAttribute(name, value);
            else
                key->SetAttribute(name, value);
        }
        // Both calls look the field up in m_fields, which is why a key placed before its field
        // fails.
        const bool added = foreign ? AddFKey(std::move(fkey)) : AddKey(std::move(key));
        return added ? true : Fail();
    }

    // Elements of other names are accepted and ignored, so they do not stop the load.
    return true;
}

// Only FIELD puts anything on the stack, so other end tags have nothing to undo.
bool CTDdl::endElement(const XMLCh* /*uri*/, const XMLCh* localName, const XMLCh* /*qName*/) {
    if (!EqualsNoCase(ToUtf8(localName), "FIELD"))
        return true;
    if (m_openFields.empty()) {
        // A refused top-level field was never pushed, so its end tag can meet an empty stack. Its
        // failure is already logged, so a second message would only mislead.
        if (!m_bError)
            CBriselLog::GetInstance()->Log(LEVEL_FATAL, "CTDdl::endElement End_Field found without Field.");
        return Fail();
    }
    m_openFields.pop_back();
    return true;
}

// Fields are stored under the lower-case short name, so "Pn" and "PN" collide. On such a collision
// the first field stays and the new one is destroyed on return.
bool CTDdl::AddField(std::unique_ptr<CTField> field) {
    CBriselLog* log = CBriselLog::GetInstance();
    if (!field || field->GetShortName().empty()) {
        log->Log(LEVEL_FATAL, "CTDdl::AddField. Field is null or invalid");
        return false;
    }
    const std::string key = ToLower(field->GetShortName());
    // Both names are copied because the field may be moved into the map before they are used.
    const std::string longName = field->GetName();
    const std::string shortName = field->GetShortName();
    bool result = true;
    if (m_fields.Contains(key)) {
        log->LogFormat(LEVEL_FATAL, "CTDdl::AddField. Field[%s] is duplicated", key);
        result = false;
    } else {
        m_fields.SetAt(key, std::move(field));
    }
    // Long names are compared exactly as written. A repeated one is logged but does not change the
    // result.
    if (m_longToShort.Contains(longName))
        log->LogFormat(LEVEL_FATAL, "CTDdl::AddField. FieldLongName[%s] is duplicated.", longName);
    m_longToShort.SetAt(longName, shortName);
    return result;
}

// Name and key field are lowered first, to match the lower-case keys of m_fields and the lowered
// lookup in GetKey. The checks come before any member is changed, so a refused key leaves the
// definition as it was.
bool CTDdl::AddKey(std::unique_ptr<CTKey> key) {
    CBriselLog* log = CBriselLog::GetInstance();
    if (!key) {
        log->Log(LEVEL_FATAL, "CTDdl::AddKey. Key is null or invalid.");
        return false;
    }
    key->SetKeyField(ToLower(key->GetKeyField()));
    key->SetName(ToLower(key->GetName()));
    if (m_keys.Contains(key->GetName())) {
        log->LogFormat(LEVEL_FATAL, "CTDdl::AddKey Keys duplicated.%s", key->GetName());
        return false;
    }
    const std::string& keyField = key->GetKeyField();
    // The part before the first dot is the field, the rest its attribute: "ports.id" looks up
    // "ports" and then asks it for "id". Without a dot the whole text is the field.
    const auto dot = keyField.find('.');
    const std::string fieldName = dot == std::string::npos ? keyField : keyField.substr(0, dot);
    const auto* field = m_fields.Lookup(fieldName);
    if (!field) {
        log->LogFormat(LEVEL_FATAL, "CTDdl::AddKey Key field [%s] does not exist.", fieldName);
        return false;
    }
    if (dot != std::string::npos) {
        const std::string attribute = keyField.substr(dot + 1);
        if (!(*field)->HasAttrib(attribute)) {
            log->LogFormat(LEVEL_FATAL, "CTDdl::AddKey Key field [%s] does not exist.", attribute);
            return false;
        }
    }
    if (key->IsPrimary()) {
        if (m_bHasPrimaryKey) {
            log->Log(LEVEL_FATAL, "CTDdl::AddKey there are more than one primary keys.");
            return false;
        }
        m_bHasPrimaryKey = true;
        // The pointer stays valid after the move below, since only ownership passes to m_keys, not
        // the object's address.
        m_pPrimaryKey = key.get();
    }
    // Copied first, because the key is moved in the same call that needs its name.
    const std::string name = key->GetName();
    m_keys.SetAt(name, std::move(key));
    return true;
}

// Unlike AddKey, this keeps a plain list with no check for duplicates, and the part after the dot
// may be a path that HasPath resolves within the field. Only the key's own field is checked, not
// what it refers to.
bool CTDdl::AddFKey(std::unique_ptr<CTFKey> foreignKey) {
    CBriselLog* log = CBriselLog::GetInstance();
    if (!foreignKey) {
        log->Log(LEVEL_FATAL, "CTDdl::AddFKey. FKey is null or invalid.");
        return false;
    }
    foreignKey->SetKeyField(ToLower(foreignKey->GetKeyField()));
    const std::string& keyField = foreignKey->GetKeyField();
    const auto dot = keyField.find('.');
    if (dot == std::string::npos) {
        if (!m_fields.Contains(keyField)) {
            log->LogFormat(LEVEL_FATAL, "CTDdl::AddFKey Key field does not exist.%s", keyField);
            return false;
        }
    } else {
        const std::string fieldName = keyField.substr(0, dot);
        const std::string rest = keyField.substr(dot + 1);
        const auto* field = m_fields.Lookup(fieldName);
        if (!field) {
            log->LogFormat(LEVEL_FATAL, "CTDdl::AddFKey Key field [%s] does not exist.", fieldName);
            return false;
        }
        if (!(*field)->HasPath(rest)) {
            log->LogFormat(LEVEL_FATAL, "CTDdl::AddFKey Key field [%s] does not exist.", rest);
            return false;
        }
    }
    m_foreignKeys.push_back(std::move(foreignKey));
    return true;
}

// Finds top-level fields in any case. The definition keeps ownership, and an unknown name gives
// null and a debug message.
CTField* CTDdl::GetField(const std::string& shortName) const {
    if (const auto* f = m_fields.Lookup(ToLower(shortName)))
        return f->get();
    CBriselLog::GetInstance()->LogFormat(LEVEL_DEBUG, "CTDdl:GetField. Field [%s] was not found in %s.",
                                         shortName, m_strName);
    return nullptr;
}

CTKey* CTDdl::GetKey(const std::string& name) const {
    const auto* k = m_keys.Lookup(ToLower(name));
    return k ? k->get() : nullptr;
}

// The long name must match in case, as AddField stored it; an unknown one gives empty text.
std::string CTDdl::GetShortName(const std::string& longName) const {
    const std::string* s = m_longToShort.Lookup(longName);
    return s ? *s : std::string();
}

// Appends without clearing the vector, and returns how many were added rather than its final size.
int CTDdl::GetFields(std::vector<CTField*>& fields) const {
    int n = 0;
    m_fields.ForEach([&](const std::string&, const std::unique_ptr<CTField>& f) {
        fields.push_back(f.get());
        ++n;
    });
    return n;
}

void CTDdl::AddParentRow(std::unique_ptr<CTXmlBase> row) {
    m_parentRows.push_back(std::move(row));
}

// Positions count up from 0 and are never reused. If "gid" and then "pn" are new they get 0 and 1,
// and asking for "gid" again returns 0 with added set to false. Names are case-sensitive.
int CTDdl::GetOrAddFieldPosition(const std::string& name, bool* added) {
    // Most names are known: emplace would make (and drop) a node each time.
    if (const auto known = m_positionIndex.find(name); known != m_positionIndex.end()) {
        if (added)
            *added = false;
        return known->second;
    }
    auto [it, inserted] = m_positionIndex.emplace(name, m_nNextPosition);
    if (inserted) {
        // Both maps must receive the same pair: this one gives GetPositions its sorted view, the
        // other serves the lookups.
        m_positions.emplace(name, m_nNextPosition);
        ++m_nNextPosition;
    }
    if (added)
        *added = inserted;
    return it->second;
}

// Unlike GetOrAddFieldPosition this never assigns a position; -1 means the name has none.
int CTDdl::GetFieldPosition(const std::string& name) const {
    auto it = m_positionIndex.find(name);
    return it == m_positionIndex.end() ? -1 : it->second;
}

} // namespace TSLY::Services::Database
