#pragma once
// One field (or subfield) of a table definition; a "list" field holds subfields and
// attributes of its own.
#include "database/CTAttrib.h"
#include "foundation/CClassicMap.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

// The code of a field type word: 0 "varchar" (and any unknown word), 1 "int", 2 "long",
// 3 "float", 4 "double", 5 "list"; letter case is ignored.
int FieldTypeCode(const std::string& type);
// The code FieldTypeCode gives the type "list".
constexpr int kListTypeCode = 5;

class CTField {
public:
    CTField();
    CTField(const CTField& other); // deep: attributes and subfields too
    CTField& operator=(const CTField&) = delete;
    ~CTField();

    void SetName(const std::string& v) { m_strName = v; }
    void SetShortName(const std::string& v) { m_strShortName = v; }
    void SetDescription(const std::string& v) { m_strDescription = v; }
    void SetType(const std::string& v);
    void SetDefault(const std::string& v) {
        m_strDefault = v;
        m_bHasDefault = true;
    }
    void SetEncryption(const std::string& v) { m_strEncryption = v; }
    void SetSize(const std::string& v);
    void SetTrim(const std::string& v);
    void SetSyn(const std::string& v) { m_strSyn = v; }
    void SetOptional(const std::string& v);

    const std::string& GetName() const { return m_strName; }
    const std::string& GetShortName() const { return m_strShortName; }
    const std::string& GetDescription() const { return m_strDescription; }
    const std::string& GetType() const { return m_strType; }
    int GetTypeCode() const { return m_nTypeCode; } // FieldTypeCode of the type
    const std::string& GetDefault() const { return m_strDefault; }
    const std::string& GetEncryption() const { return m_strEncryption; }
    const std::string& GetSyn() const { return m_strSyn; }
    int GetTrim() const { return m_nTrim; }
    bool HasDefault() const { return m_bHasDefault; }
    bool IsOptional() const { return m_bOptional; }
    int GetSize() const { return m_nSize; }

    bool IsList() const { return m_nTypeCode == kListTypeCode; }
    bool HasSyn() const { return !m_strSyn.empty(); }
    bool HasSubfieldsOrAttributes() const { return !m_attributes.empty() || !m_subfields.empty(); }

    CTField* GetField(const std::string& shortName) const;
    CTField* FindField(const std::string& shortName) const; // GetField without the log line
    CTAttrib* GetAttrib(const std::string& shortName) const;
    bool HasAttrib(const std::string& shortName) const;
    std::string GetShortName(const std::string& longName) const;
    bool HasPath(const std::string& path) const;
    std::string GetProperty(int code) const;
    std::string GetPathProperty(const std::string& path, int code) const;

    // Take ownership; a refused object is deleted.
    bool AddField(std::unique_ptr<CTField> field);
    bool AddAttribute(std::unique_ptr<CTAttrib> attribute);

    const std::vector<std::unique_ptr<CTAttrib>>& GetAttributes() const { return m_attributes; }
    const std::vector<std::unique_ptr<CTField>>& GetSubfields() const { return m_subfields; }
    // The subfields in the walk order of their map (by lower-case short name).
    const TSLY::CClassicMap<CTField*>& GetSubfieldMap() const { return m_subfieldMap; }

private:
    bool m_bHasDefault = false;
    bool m_bOptional = false;
    int m_nSize = 0;
    int m_nTrim = 0;
    int m_nTypeCode = 0;
    std::string m_strName;
    std::string m_strShortName;
    std::string m_strDescription;
    std::string m_strType;
    std::string m_strDefault;
    std::string m_strTrim;
    std::string m_strEncryption;
    std::vector<std::unique_ptr<CTAttrib>> m_attributes;
    TSLY::CClassicMap<CTAttrib*> m_attributeMap{11};
    std::vector<std::unique_ptr<CTField>> m_subfields;
    TSLY::CClassicMap<CTField*> m_subfieldMap{11};
    TSLY::CClassicMap<std::string> m_longToShort{11};
    std::string m_strSyn;
};

} // namespace TSLY::Services::Database
