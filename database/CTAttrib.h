/*
 * Holds an attribute's definition, filled through setters that take every property as text and
 * read back through plain getters. No setter depends on another, so they can be called in any
 * order; a property never set reads as empty text, zero or false.
 */
#pragma once
// One attribute of a field of a table definition.
#include <string>

namespace TSLY::Services::Database {

class CTAttrib {
public:
    void SetName(const std::string& v) { m_strName = v; }
    void SetShortName(const std::string& v) { m_strShortName = v; }
    void SetDescription(const std::string& v) { m_strDescription = v; }
    void SetType(const std::string& v);
    // An empty default still raises the flag, so HasDefault tells a default of empty text from no
    // default, where GetDefault returns the same for both.
    void SetDefault(const std::string& v) {
        m_strDefault = v;
        m_bHasDefault = true;
    }
    void SetEncryption(const std::string& v) { m_strEncryption = v; }
    void SetSize(const std::string& v);
    void SetTrim(const std::string& v) { m_strTrim = v; }
    // Only "true", in any letter case, makes it optional; "yes" or "1" does not.
    void SetOptional(const std::string& v);

    const std::string& GetName() const { return m_strName; }
    const std::string& GetShortName() const { return m_strShortName; }
    const std::string& GetDescription() const { return m_strDescription; }
    const std::string& GetType() const { return m_strType; }
    int GetTypeCode() const { return m_nTypeCode; } // FieldTypeCode of the type
    const std::string& GetDefault() const { return m_strDefault; }
    const std::string& GetEncryption() const { return m_strEncryption; }
    const std::string& GetTrim() const { return m_strTrim; }
    bool HasDefault() const { return m_bHasDefault; }
    bool IsOptional() const { return m_bOptional; }
    int GetSize() const { return m_nSize; }

private:
    bool m_bHasDefault = false;
    bool m_bOptional = false;
    int m_nSize = 0;
    int m_nTypeCode = 0;
    std::string m_strName;
    std::string m_strShortName;
    std::string m_strDescription;
    std::string m_strType;
    std::string m_strDefault;
    std::string m_strTrim;
    std::string m_strEncryption;
};

} // namespace TSLY::Services::Database
