#pragma once
// A generic catalogue row: the texts of its fields addressed by short name, data fields for
// its "list" fields, an optional parent row whose values it inherits, a tag list and the
// rows that foreign keys found for it.
#include "database/CDField.h"
#include "database/CTRowList.h"
#include "database/RowTexts.h"
#include "database/SharedList.h"
#include "database/TemplateNumberFields.h"
#include "foundation/CClassicMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TSLY::Services::Database {

class CDatabase;
class CTDdl;
class CTXmlDb;

class CTXmlBase {
public:
    // Small maps: a row has a few list fields and foreign lists at most.
    using DataFieldMap = TSLY::CClassicSmallMap<std::unique_ptr<CDField>>;
    // Rows that name the same foreign rows hold one list in common.
    using SharedRows = SharedList<CTRowList>;
    using SharedTags = SharedList<CTStringList>;
    using ForeignRowMap = TSLY::CClassicSmallMap<SharedRows>;
    using ValueMap = TSLY::CClassicMap<std::string>;

    CTXmlBase();
    virtual ~CTXmlBase();
    CTXmlBase(const CTXmlBase&) = delete;
    CTXmlBase& operator=(const CTXmlBase&) = delete;

    virtual void AddListValue(const std::string& text, bool atHead);
    virtual void LinkAssociations(CDatabase* database, CTXmlDb* table);
    virtual void InitDevice(CDatabase* database, CTXmlDb* table);
    virtual void LoadSpaces();
    virtual bool ContainsAnyListValue(const CTStringList& values) const;
    virtual bool ContainsListValue(const char* text) const;
    virtual bool ContainsListValue(const std::string& text) const;
    // The class of the row; each row class names its own.
    virtual int GetType() const { return 1; }
    virtual const CTStringList& GetTagList() const;
    virtual CTRowList* GetListField(const std::string& name) const;
    // GetListField for a name already in lower case: no lower-case copy of it is made.
    const CTRowList* FindListField(const std::string& lowerName) const {
        const SharedRows* rows = m_pExtras ? m_pExtras->foreign.Lookup(lowerName) : nullptr;
        return rows ? &rows->Get() : nullptr;
    }

    // Storing.
    bool AddValue(const std::string& name, const std::string& text) { return SetValue(name, text); }
    bool SetValue(const std::string& name, const std::string& text);
    // The same by the definition's value position of the name (GetOrAddFieldPosition).
    void SetValueAt(int position, std::string_view text);
    bool SetField(const std::string& name, std::unique_ptr<CDField> field);
    bool AddForeignRows(const std::string& name, const CTRowList& rows);
    // The same with a list other rows may hold too: a row that has none by the name holds it in
    // common with them.
    bool AddForeignRows(const std::string& name, const SharedRows& rows);
    bool AddFamilyKeys(const CTRowList* rows);
    // The family keys of the rows (their "famk" texts, empty where they have none), as
    // AddFamilyKeys adds them.
    static CTStringList FamilyKeysOf(const CTRowList& rows);
    // Adds family keys made by FamilyKeysOf; a row with no tags yet holds them in common.
    void AddFamilyKeys(const SharedTags& keys);
    void SetParentFlag(const std::string& rowType);
    void MarkParent(bool parent) {
        m_parentLink = (m_parentLink & ~kParentFlag) | (parent ? kParentFlag : 0);
    }

    // Reading.
    bool HasField(const std::string& name) const;
    // HasField with the value position of the name already looked up (-1: none).
    bool HasFieldAt(int position, const std::string& name) const;
    std::string GetValue(const std::string& name) const { return LookupValue(name, false); }
    std::string GetValue(const char* name) const { return LookupValue(name ? name : "", false); }
    std::string LookupValue(const std::string& name, bool raise) const;
    // What GetValue gives, without a copy where the row or a parent holds the text (the view
    // stays valid until that row's values change); a text made for a dotted name lies in scratch.
    std::string_view ValueView(const std::string& name, std::string& scratch) const;
    // The same with the value position of the name in this row's definition already looked up
    // (-1: none).
    std::string_view ValueViewAt(int position, const std::string& name, std::string& scratch) const;
    int GetIntValue(const std::string& name) const;
    int GetLongValue(const std::string& name) const;
    double GetDoubleValue(const std::string& name) const;
    float GetFloatValue(const std::string& name) const;
    bool IsNumericValue(const std::string& name) const;
    int GetFieldType(const std::string& name) const;
    std::string GetFieldProperty(const std::string& path, int code) const;
    std::string GetFieldPropertyByName(const std::string& longName, int code) const;
    bool HasFieldByName(const std::string& longName) const;
    std::string GetValueByName(const std::string& longName) const;
    std::string GetFieldAttribute(const std::string& field, const std::string& attribute, bool raise) const;
    std::string GetFieldAttributeByName(const std::string& longField, const std::string& longAttribute,
                                        bool raise) const;
    CDField* FindFieldValue(const std::string& name) const;
    // What GetValue gives for a plain name (no dot), none where HasField is false: the first
    // data field or text up the parent rows. The position is the name's in this row's
    // definition (-1: none); the view stays valid until that row's values change.
    std::optional<std::string_view> FindValueAt(int position, const std::string& name) const;
    bool GetListValues(const std::string& path, CTStringList& values, bool clear) const;
    // A path of GetListValues read from many rows: split once, and the value position of a
    // plain name looked up once per definition.
    class ListPath {
    public:
        explicit ListPath(const std::string& path);
        bool IsPlain() const { return !m_bHasRest; }

    private:
        friend class CTXmlBase;
        std::string m_strFirst;
        std::string m_strRest;
        bool m_bHasRest = false;
        const CTDdl* m_pDdl = nullptr;
        int m_nPosition = -1;
    };
    // GetListValues(path, values, true); the strings already in the list lend their room.
    bool GetListValues(ListPath& path, CTStringList& values) const;
    bool GetAllValues(ValueMap& values) const;

    bool Merge(const CTXmlBase& other);

    // The texts this row holds itself (not inherited), by the names they were stored under.
    bool StoresText(const std::string& name) const;
    bool StoresTextInChain(const std::string& name) const;
    // The view stays valid until the row's texts change.
    std::optional<std::string_view> OwnText(const std::string& name) const;
    // Takes the row's own text for a name away again (used to undo a refused change).
    void ClearValue(const std::string& name);

    CTDdl* GetDdl() const { return m_pDdl; }
    void SetDdl(CTDdl* ddl) { m_pDdl = ddl; }
    CTXmlBase* GetParent() const { return reinterpret_cast<CTXmlBase*>(m_parentLink & ~kParentFlag); }
    void SetParent(CTXmlBase* parent) {
        m_parentLink = reinterpret_cast<std::uintptr_t>(parent) | (m_parentLink & kParentFlag);
    }
    bool IsParent() const { return (m_parentLink & kParentFlag) != 0; }
    // Room for the plain texts a row of the table is expected to hold.
    void ReserveValues(std::size_t count, std::size_t bytes) { m_texts.Reserve(count, bytes); }
    // Gives back the room the texts and the data fields do not use (once the row is read whole).
    void CompactValues();
    // While a table is read, the room for a row's texts passes from row to row (see RowTexts).
    void ReserveValues(std::size_t count, std::size_t bytes, RowTexts& spare) {
        m_texts.Reserve(count, bytes, spare);
    }
    void CompactValues(RowTexts& spare);
    // The same with the texts' exact block taken from the table's arena.
    void CompactValues(RowTexts& spare, RowTextArena& arena);
    std::size_t GetValueCount() const { return m_texts.Count(); }
    std::size_t GetValueBytes() const { return m_texts.Bytes(); }
    const DataFieldMap* GetIndexMap() const {
        return m_pExtras && !m_pExtras->fields.empty() ? &m_pExtras->fields : nullptr;
    }

protected:
    // The typed rows read their numbers through their kind's table of number fields
    // (NumberFields), which the catalogue load checks.
    int Int(IntName field) const { return GetIntValue(field.text); }
    float Float(FloatName field) const { return GetFloatValue(field.text); }

private:
    // A row is allocated by the hundred thousand: what most rows hold lies here, packed, and
    // what few hold (tags, data fields, foreign rows) in one block of its own when it comes.
    // The row's class needs no field (GetType), and the parent-row flag takes the lowest bit
    // of the link to the row it inherits from (rows lie at even addresses).
    static constexpr std::uintptr_t kParentFlag = 1;

    struct Extras {
        SharedTags tags;
        DataFieldMap fields;
        ForeignRowMap foreign;
    };
    Extras& TakeExtras();
    void CompactFields();
    const DataFieldMap* DataFields() const { return m_pExtras ? &m_pExtras->fields : nullptr; }

    // The row's own text at a value position; none when it holds none there.
    std::optional<std::string_view> TextAt(int position) const;
    void StoreAt(int position, std::string_view text);
    // The trimmed text of a field declared with one of two type codes, none where the row has no
    // such field; else the typed read fails.
    std::optional<std::string_view> TypedText(const std::string& name, int typeA, int typeB,
                                              const char* logFormat, const char* error,
                                              std::string& scratch) const;

    // The texts of the plain fields the row holds, by the definition's value positions:
    // absent fields take no room.
    RowTexts m_texts;
    CTDdl* m_pDdl = nullptr;
    std::uintptr_t m_parentLink = 0;
    std::unique_ptr<Extras> m_pExtras;
};

} // namespace TSLY::Services::Database
