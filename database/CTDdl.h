#pragma once
// The definition of one table (its "DDL" element): fields, keys, foreign keys, the value
// positions of its rows and its parent rows.
#include "database/CTFKey.h"
#include "database/CTField.h"
#include "database/CTKey.h"
#include "database/CTRowList.h"
#include "database/RowTexts.h"
#include "foundation/CClassicMap.h"

#include <xercesc/sax2/Attributes.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Services::Database {

class CTXmlBase;

class CTDdl {
public:
    using FieldMap = TSLY::CClassicMap<std::unique_ptr<CTField>>;
    using KeyMap = TSLY::CClassicMap<std::unique_ptr<CTKey>>;
    using ForeignKeyList = std::vector<std::unique_ptr<CTFKey>>;

    CTDdl();
    ~CTDdl();
    CTDdl(const CTDdl&) = delete;
    CTDdl& operator=(const CTDdl&) = delete;

    bool startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes);
    bool endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName);

    // Take ownership; a refused object is deleted.
    bool AddField(std::unique_ptr<CTField> field);
    bool AddKey(std::unique_ptr<CTKey> key);
    bool AddFKey(std::unique_ptr<CTFKey> foreignKey);
    bool VerifyDdl();

    CTField* GetField(const std::string& shortName) const;
    CTKey* GetKey(const std::string& name) const;
    CTKey* GetPrimaryKey() const { return m_pPrimaryKey; }
    bool HasPrimaryKey() const { return m_bHasPrimaryKey; }
    std::string GetShortName(const std::string& longName) const;
    int GetFields(std::vector<CTField*>& fields) const;
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldMap& GetFieldMap() const { return m_fields; }
    const KeyMap& GetKeyMap() const { return m_keys; }
    const ForeignKeyList& GetForeignKeys() const { return m_foreignKeys; }
    bool HasForeignKeys() const { return !m_foreignKeys.empty(); }
    bool GetEncrypted() const { return m_bEncrypted; }
    const std::string& GetType() const { return m_strType; }

    void AddParentRow(std::unique_ptr<CTXmlBase> row);
    const CTOwnedRows& GetParentRows() const { return m_parentRows; }
    // Where the rows read for this definition keep their texts: it lives as long as the
    // definition, which outlives the table's rows and holds its parent rows.
    RowTextArena& GetTextArena() { return m_textArena; }

    void SetTemplate(const std::string& t) { m_strTemplate = t; }
    const std::string& GetTemplate() const { return m_strTemplate; }
    void SetName(const std::string& n) { m_strName = n; }
    const std::string& GetName() const { return m_strName; }

    int GetOrAddFieldPosition(const std::string& name, bool* added = nullptr);
    int GetFieldPosition(const std::string& name) const;
    const std::map<std::string, int>& GetPositions() const { return m_positions; }

private:
    bool Fail();

    std::string m_strTemplate;
    bool m_bHasNested = false;
    bool m_bHasPrimaryKey = false;
    bool m_bError = false;
    bool m_bSecondaryKeys = false;
    bool m_bForeignKeys = false;
    bool m_bEncrypted = false;
    int m_nNextPosition = 0;
    std::string m_strType;
    std::vector<CTField*> m_openFields;
    FieldMap m_fields{101};
    CTKey* m_pPrimaryKey = nullptr;
    KeyMap m_keys{17};
    ForeignKeyList m_foreignKeys;
    TSLY::CClassicMap<std::string> m_longToShort{17};
    std::map<std::string, int> m_positions;
    std::unordered_map<std::string, int> m_positionIndex; // the same, for lookups
    RowTextArena m_textArena;                             // before the parent rows, which borrow from it
    CTOwnedRows m_parentRows;
    std::string m_strName;
};

} // namespace TSLY::Services::Database
