/*
 * Stores and finds the field values of a catalogue row. A row keeps plain texts by their position
 * in its table's definition, while tags, data fields and foreign rows sit in a block made on first
 * need. A read starts at the row and climbs its parent rows; at each one a data field comes before
 * a text of the same name, and the first hit ends the search. A dotted name goes to an attribute
 * of the data field named before the dot. The typed readers also check the field type in the
 * definition before they parse.
 */
#include "database/CTXmlBase.h"

#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <algorithm>

namespace TSLY::Services::Database {

namespace {
// Cuts at the first dot: "a.b.c" gives "a" and "b.c". hasRest is needed besides rest, because "a."
// also leaves rest empty but is still a dotted path.
void SplitAtDot(const std::string& path, std::string& first, std::string& rest, bool& hasRest) {
    const auto dot = path.find('.');
    hasRest = dot != std::string::npos;
    first = hasRest ? path.substr(0, dot) : path;
    rest = hasRest ? path.substr(dot + 1) : std::string();
}
} // namespace

CTXmlBase::CTXmlBase() = default;
CTXmlBase::~CTXmlBase() = default;

// For writers only. Readers test the pointer instead, so that looking at a row without extras does
// not create the block.
CTXmlBase::Extras& CTXmlBase::TakeExtras() {
    if (!m_pExtras)
        m_pExtras = std::make_unique<Extras>();
    return *m_pExtras;
}

const CTStringList& CTXmlBase::GetTagList() const {
    // Shared by the rows without extras, so the returned reference stays valid when there is
    // nothing to refer to.
    static const CTStringList none;
    return m_pExtras ? m_pExtras->tags.Get() : none;
}

void CTXmlBase::CompactValues() {
    m_texts.Compact();
    CompactFields();
}

void CTXmlBase::CompactValues(RowTexts& spare) {
    m_texts.Compact(spare);
    CompactFields();
}

void CTXmlBase::CompactValues(RowTexts& spare, RowTextArena& arena) {
    m_texts.Compact(spare, arena);
    CompactFields();
}

void CTXmlBase::CompactFields() {
    if (!m_pExtras)
        return;
    m_pExtras->fields.ShrinkToFit();
}

void CTXmlBase::AddListValue(const std::string& text, bool atHead) {
    CTStringList& tags = TakeExtras().tags.Mutable();
    if (atHead)
        tags.insert(tags.begin(), text);
    else
        tags.push_back(text);
}

void CTXmlBase::LinkAssociations(CDatabase*, CTXmlDb*) {}
void CTXmlBase::InitDevice(CDatabase*, CTXmlDb*) {}
void CTXmlBase::LoadSpaces() {}

bool CTXmlBase::ContainsAnyListValue(const CTStringList& values) const {
    for (const auto& v : values)
        if (ContainsListValue(v))
            return true;
    return false;
}

bool CTXmlBase::ContainsListValue(const char* text) const {
    // Null is searched for as an empty text and so matches an empty tag.
    return ContainsListValue(std::string(text ? text : ""));
}

bool CTXmlBase::ContainsListValue(const std::string& text) const {
    // The qualified call reads the tags held here, even if a derived class supplies its own
    // GetTagList.
    for (const auto& tag : CTXmlBase::GetTagList())
        if (tag == text)
            return true;
    return false;
}

CTRowList* CTXmlBase::GetListField(const std::string& name) const {
    // Its readers only read it; the row changes it only through AddForeignRows.
    return const_cast<CTRowList*>(FindListField(ToLower(name)));
}

std::optional<std::string_view> CTXmlBase::TextAt(int position) const {
    // A negative position means the definition does not know the field. The test must come before
    // the cast, which would turn -1 into 4294967295.
    if (position < 0)
        return std::nullopt;
    return m_texts.Find(static_cast<std::uint32_t>(position));
}

// Does no range check: callers must pass a position that is not negative. SetValueAt tests for it,
// and SetValue takes a position found or added by name.
void CTXmlBase::StoreAt(int position, std::string_view text) {
    m_texts.Store(static_cast<std::uint32_t>(position), text);
}

bool CTXmlBase::SetValue(const std::string& name, const std::string& text) {
    if (!m_pDdl)
        return false;
    // A name the definition lacks is added to it. As the rows of a table share the definition, the
    // new position then exists for them too.
    StoreAt(m_pDdl->GetOrAddFieldPosition(name), text);
    return true;
}

void CTXmlBase::SetValueAt(int position, std::string_view text) {
    if (!m_pDdl || position < 0)
        return;
    StoreAt(position, text);
}

void CTXmlBase::ClearValue(const std::string& name) {
    if (!m_pDdl)
        return;
    // Unlike SetValue, this lookup adds nothing to the definition. Only the row's own text goes,
    // so a later read may find the value of a parent row instead.
    const int position = m_pDdl->GetFieldPosition(name);
    if (position < 0)
        return;
    m_texts.Erase(static_cast<std::uint32_t>(position));
}

bool CTXmlBase::SetField(const std::string& name, std::unique_ptr<CDField> field) {
    // From now on the data field hides a text of the same name in this row, since the readers look
    // at data fields first.
    TakeExtras().fields.SetAt(name, std::move(field));
    return true;
}

// Rows added under a name already in use go behind those held there, and duplicates are kept.
bool CTXmlBase::AddForeignRows(const std::string& name, const CTRowList& rows) {
    ForeignRowMap& foreign = TakeExtras().foreign;
    if (SharedRows* held = foreign.Lookup(name)) {
        CTRowList& list = held->Mutable();
        list.insert(list.end(), rows.begin(), rows.end());
    } else {
        foreign.SetAt(name, SharedRows(CTRowList(rows.begin(), rows.end())));
    }
    return true;
}

bool CTXmlBase::AddForeignRows(const std::string& name, const SharedRows& rows) {
    ForeignRowMap& foreign = TakeExtras().foreign;
    if (SharedRows* held = foreign.Lookup(name)) {
        CTRowList& list = held->Mutable();
        list.insert(list.end(), rows.Get().begin(), rows.Get().end());
    } else {
        // The first list under a name is taken over as the shared object; the rows are walked only
        // when they must be appended to an existing list.
        foreign.SetAt(name, rows);
    }
    return true;
}

// Null means there was no list and gives false; an empty list is a success that adds nothing.
bool CTXmlBase::AddFamilyKeys(const CTRowList* rows) {
    if (!rows)
        return false;
    if (rows->empty())
        return true;
    AddFamilyKeys(SharedTags(FamilyKeysOf(*rows)));
    return true;
}

CTStringList CTXmlBase::FamilyKeysOf(const CTRowList& rows) {
    static const std::string familyKey = "famk";
    CTStringList keys;
    keys.reserve(rows.size());
    // The family rows of one table share a definition: the key's position is looked up once.
    const CTDdl* ddl = nullptr;
    int position = -1;
    for (const CTXmlBase* row : rows) {
        if (!row)
            continue;
        // The cached position holds only for the definition it was looked up in, so a row of
        // another table forces a new lookup.
        if (row->m_pDdl != ddl) {
            ddl = row->m_pDdl;
            position = ddl ? ddl->GetFieldPosition(familyKey) : -1;
        }
        // A row without the key still adds an empty string. Only null rows are skipped, so the
        // result can be shorter than the input but keeps its order.
        keys.emplace_back(row->FindValueAt(position, familyKey).value_or(std::string_view()));
    }
    return keys;
}

void CTXmlBase::AddFamilyKeys(const SharedTags& keys) {
    SharedTags& tags = TakeExtras().tags;
    if (keys.empty())
        return;
    // With no tags yet, the shared list is taken whole; otherwise the keys are appended behind the
    // tags already there.
    if (tags.empty()) {
        tags = keys;
        return;
    }
    CTStringList& own = tags.Mutable();
    own.insert(own.end(), keys.Get().begin(), keys.Get().end());
}

void CTXmlBase::SetParentFlag(const std::string& rowType) {
    MarkParent(EqualsNoCase(rowType, "parent"));
}

// Looks at this row's stored text alone, neither at its data fields nor at its parents. The loops
// over the parent rows build on it.
std::optional<std::string_view> CTXmlBase::OwnText(const std::string& name) const {
    if (!m_pDdl)
        return std::nullopt;
    return TextAt(m_pDdl->GetFieldPosition(name));
}

bool CTXmlBase::StoresText(const std::string& name) const {
    return OwnText(name).has_value();
}

bool CTXmlBase::StoresTextInChain(const std::string& name) const {
    for (const CTXmlBase* row = this; row; row = row->GetParent())
        if (row->StoresText(name))
            return true;
    return false;
}

bool CTXmlBase::HasField(const std::string& name) const {
    for (const CTXmlBase* row = this; row; row = row->GetParent()) {
        if (const DataFieldMap* fields = row->DataFields(); fields && fields->Contains(name))
            return true;
        if (row->StoresText(name))
            return true;
    }
    return false;
}

// Gives the same answer as HasField, but spares the name lookup where it can. The position counts
// in this row's definition; in a parent of another table the same number may belong to a different
// field, so there the name decides.
bool CTXmlBase::HasFieldAt(int position, const std::string& name) const {
    for (const CTXmlBase* row = this; row; row = row->GetParent()) {
        if (const DataFieldMap* fields = row->DataFields(); fields && fields->Contains(name))
            return true;
        // Rows of one table share the definition and so the positions.
        if (row->m_pDdl == m_pDdl ? row->TextAt(position).has_value() : row->StoresText(name))
            return true;
    }
    return false;
}

// A found text ends the search even when it is empty, so an empty value in a row hides a filled
// one in its parent. When nothing is found, raise chooses between an exception and an empty
// string.
std::string CTXmlBase::LookupValue(const std::string& name, bool raise) const {
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        return GetFieldAttribute(name.substr(0, dot), name.substr(dot + 1), raise);
    // Up the parent rows in a loop: a chain of parent rows may be long.
    for (const CTXmlBase* row = this; row; row = row->GetParent()) {
        if (const DataFieldMap* fields = row->DataFields())
            if (const auto* field = fields->Lookup(name))
                return std::string((*field)->GetValue());
        if (const auto text = row->OwnText(name))
            return std::string(*text);
    }
    if (raise)
        throw CTXmlException(FormatText("Field [%s] not found in row", name.c_str()));
    return {};
}

std::string_view CTXmlBase::ValueView(const std::string& name, std::string& scratch) const {
    // Position -1 does not end the search: data fields and parent rows of other tables can still
    // answer by name.
    return ValueViewAt(m_pDdl ? m_pDdl->GetFieldPosition(name) : -1, name, scratch);
}

// For a dotted name the position is ignored and the view points into scratch, so it lasts only
// until scratch changes or dies. For a plain name scratch stays untouched.
std::string_view CTXmlBase::ValueViewAt(int position, const std::string& name, std::string& scratch) const {
    if (name.find('.') != std::string::npos) {
        scratch = LookupValue(name, false);
        return scratch;
    }
    return FindValueAt(position, name).value_or(std::string_view());
}

CDField* CTXmlBase::FindFieldValue(const std::string& name) const {
    for (const CTXmlBase* row = this; row; row = row->GetParent())
        if (const DataFieldMap* fields = row->DataFields())
            if (const auto* field = fields->Lookup(name))
                return field->get();
    return nullptr;
}

std::string CTXmlBase::GetFieldAttribute(const std::string& field, const std::string& attribute,
                                         bool raise) const {
    if (CDField* data = FindFieldValue(field))
        return data->GetAttributeValue(attribute, raise);
    if (raise)
        throw CTXmlException(FormatText("Field [%s] not found in row", field.c_str()));
    return {};
}

std::string CTXmlBase::GetFieldAttributeByName(const std::string& longField, const std::string& longAttribute,
                                               bool raise) const {
    // Only the field name is translated here; the data field resolves the long attribute name
    // itself. Without a definition the long name is used as it stands.
    const std::string field = m_pDdl ? m_pDdl->GetShortName(longField) : longField;
    if (CDField* data = FindFieldValue(field))
        return data->GetAttributeValueByName(longAttribute, raise);
    if (raise)
        throw CTXmlException(FormatText("Field [%s] not found in row", field.c_str()));
    return {};
}

// The type comes from this row's definition, even when the value itself was found in a parent row.
// An unknown plain field gives 0, which none of the typed readers accept.
int CTXmlBase::GetFieldType(const std::string& name) const {
    // A plain field keeps its type as a number: no property text is made and parsed per read.
    if (m_pDdl && name.find('.') == std::string::npos) {
        const CTField* field = m_pDdl->GetField(name);
        return field ? field->GetTypeCode() : 0;
    }
    return FieldTypeCode(GetFieldProperty(name, 3));
}

std::string CTXmlBase::GetFieldProperty(const std::string& path, int code) const {
    if (!m_pDdl)
        return {};
    std::string first, rest;
    bool hasRest = false;
    SplitAtDot(path, first, rest, hasRest);
    CTField* field = m_pDdl->GetField(ToLower(first));
    if (!field)
        return {};
    // For "a.b.c" the definition's field "a" is asked for the property of "b.c"; for plain "a" it
    // answers for itself.
    return hasRest ? field->GetPathProperty(rest, code) : field->GetProperty(code);
}

std::string CTXmlBase::GetFieldPropertyByName(const std::string& longName, int code) const {
    if (!m_pDdl)
        return {};
    return GetFieldProperty(m_pDdl->GetShortName(longName), code);
}

bool CTXmlBase::HasFieldByName(const std::string& longName) const {
    return HasField(m_pDdl ? m_pDdl->GetShortName(longName) : longName);
}

std::string CTXmlBase::GetValueByName(const std::string& longName) const {
    const auto dot = longName.find('.');
    if (dot != std::string::npos)
        return GetFieldAttributeByName(longName.substr(0, dot), longName.substr(dot + 1), false);
    const std::string shortName = m_pDdl ? m_pDdl->GetShortName(longName) : longName;
    if (shortName.empty())
        return {};
    return LookupValue(shortName, false);
}

// Presence is tested before type: a missing field gives no text, which the callers turn into 0,
// while a field that is present with a type other than the two allowed is logged and raises an
// exception. The result may point into scratch, so the caller must keep that alive until it has
// parsed the text.
std::optional<std::string_view> CTXmlBase::TypedText(const std::string& name, int typeA, int typeB,
                                                     const char* logFormat, const char* error,
                                                     std::string& scratch) const {
    std::string_view text;
    if (name.find('.') == std::string::npos) {
        // A plain name is found once, through its value position (reads of every row's numbers
        // at the end of a load pass here), and read where the row keeps it.
        const auto found = FindValueAt(m_pDdl ? m_pDdl->GetFieldPosition(name) : -1, name);
        if (!found)
            return std::nullopt;
        text = TrimView(*found);
    } else {
        if (!HasField(name))
            return std::nullopt;
        scratch = Trim(LookupValue(name, true));
        text = scratch;
    }
    const int type = GetFieldType(name);
    if (type != typeA && type != typeB) {
        // The log text names the table, so it needs a definition; the exception is thrown either
        // way.
        if (m_pDdl)
            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, logFormat, name, m_pDdl->GetName());
        throw CTXmlException(FormatText(error, name.c_str()));
    }
    return text;
}

int CTXmlBase::GetIntValue(const std::string& name) const {
    std::string scratch;
    const auto text =
        TypedText(name, 1, 2, "CTXmlBase::GetIntValue() %s field is not of INT type in table %s",
                  "Field [%s] is not of type int", scratch);
    return text ? static_cast<int>(ParseLongC(*text)) : 0;
}

int CTXmlBase::GetLongValue(const std::string& name) const {
    std::string scratch;
    const auto text =
        TypedText(name, 1, 2, "CTXmlBase::GetLongValue() %s field is not of LONG type in table %s",
                  "Field [%s] is not of type long", scratch);
    return text ? static_cast<int>(ParseLongC(*text)) : 0;
}

double CTXmlBase::GetDoubleValue(const std::string& name) const {
    std::string scratch;
    const auto text =
        TypedText(name, 3, 4, "CTXmlBase::GetDoubleValue() %s field is not of double type in table %s",
                  "Field [%s] is not of type double", scratch);
    return text ? ParseDoubleC(*text) : 0.0;
}

float CTXmlBase::GetFloatValue(const std::string& name) const {
    // Reading through the double getter brings the same type check, the same exception and 0 for a
    // missing field.
    return NarrowToFloat(GetDoubleValue(name));
}

// A missing field counts as numeric, in line with the getters that read it as 0. The text is
// checked by its characters and not parsed: "-1.5" passes, "1e5" does not, and an empty text does.
bool CTXmlBase::IsNumericValue(const std::string& name) const {
    if (!HasField(name))
        return true;
    const std::string text = LookupValue(name, true);
    const int type = GetFieldType(name);
    if (type < 1 || type > 4)
        return false;
    for (char c : Trim(text))
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            return false;
    return true;
}

// With clear false the values are appended, so several paths can be gathered into one list. A
// plain name yields one value, while a dotted one may yield whatever the data field holds under
// the rest of the path.
bool CTXmlBase::GetListValues(const std::string& path, CTStringList& values, bool clear) const {
    if (clear)
        values.clear();
    std::string first, rest;
    bool hasRest = false;
    SplitAtDot(path, first, rest, hasRest);
    if (!hasRest && StoresTextInChain(first)) {
        values.push_back(GetValue(first));
        return true;
    }
    CDField* data = FindFieldValue(first);
    if (!data)
        return false;
    if (!hasRest) {
        values.emplace_back(data->GetValue());
        return true;
    }
    return data->GetValues(rest, values);
}

// The common search behind the plain reads. The position fits only rows with this row's
// definition: with position 7 here, a parent of the same table is read at 7, while a parent of
// another table is searched by name.
std::optional<std::string_view> CTXmlBase::FindValueAt(int position, const std::string& name) const {
    for (const CTXmlBase* row = this; row; row = row->GetParent()) {
        if (const DataFieldMap* fields = row->DataFields())
            if (const auto* field = fields->Lookup(name))
                return (*field)->GetValue();
        // Rows of one table share the definition and so the positions.
        if (const auto text = row->m_pDdl == m_pDdl ? row->TextAt(position) : row->OwnText(name))
            return text;
    }
    return std::nullopt;
}

// Splits the path once, so that one object can serve the same path over many rows.
CTXmlBase::ListPath::ListPath(const std::string& path) {
    SplitAtDot(path, m_strFirst, m_strRest, m_bHasRest);
}

bool CTXmlBase::GetListValues(ListPath& path, CTStringList& values) const {
    if (path.m_bHasRest) {
        values.clear();
        CDField* data = FindFieldValue(path.m_strFirst);
        return data && data->GetValues(path.m_strRest, values);
    }
    // A name the definition has no position for yet is looked up again: a later row may add it.
    if (path.m_pDdl != m_pDdl || path.m_nPosition < 0) {
        path.m_pDdl = m_pDdl;
        path.m_nPosition = m_pDdl ? m_pDdl->GetFieldPosition(path.m_strFirst) : -1;
    }
    // The first text or data field up the parent rows, as GetValue reads it.
    const auto value = FindValueAt(path.m_nPosition, path.m_strFirst);
    if (!value) {
        values.clear();
        return false;
    }
    // Keeping one element and assigning to it lets the string's memory be reused from call to
    // call. Unlike the overload with a clear flag, this one always replaces the old content.
    values.resize(1);
    values.front().assign(*value);
    return true;
}

bool CTXmlBase::GetAllValues(ValueMap& values) const {
    if (!m_pDdl)
        return false;
    // The names come from this row's definition, but the values may be inherited. A field known
    // only to a parent's table is left out, and the map is not emptied first.
    m_pDdl->GetFieldMap().ForEach([&](const std::string& key, const std::unique_ptr<CTField>&) {
        if (HasField(key))
            values.SetAt(key, GetValue(key));
    });
    return true;
}

// Takes over the values of the other row, field by field of its definition. A text there wins over
// the one here: "A" here and "B" there ends as "B". A field the other row has no value for stays
// as it was.
bool CTXmlBase::Merge(const CTXmlBase& other) {
    if (!other.m_pDdl)
        return true;
    other.m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        const std::string n = field->GetShortName();
        // Data fields are copied only when neither row chain stores a text under the name. The
        // copy is a new object because each row owns its fields.
        if (!StoresTextInChain(n) && !other.StoresTextInChain(n)) {
            if (const CDField* source = other.FindFieldValue(n)) {
                auto copy = std::make_unique<CDField>();
                copy->CopyFrom(*source);
                // The copy must describe itself with this table's definition.
                copy->BindDefinition(m_pDdl ? m_pDdl->GetField(n) : nullptr);
                SetField(n, std::move(copy));
            }
        } else if (const auto own = other.OwnText(n)) {
            SetValue(n, std::string(*own));
        } else if (const CTXmlBase* parent = other.GetParent(); parent && parent->StoresTextInChain(n)) {
            // An inherited text is stored in this row itself, so it no longer depends on the other
            // row's parents.
            SetValue(n, parent->GetValue(n));
        }
    });
    return true;
}

} // namespace TSLY::Services::Database
