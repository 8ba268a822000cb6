#pragma once
// One foreign key of a table: which field of its rows refers to which key of which table.
#include <string>

namespace TSLY::Services::Database {

class CTFKey {
public:
    void SetAttribute(const std::string& name, const std::string& value);

    const std::string& GetKeyField() const { return m_strKeyField; }
    void SetKeyField(const std::string& field) { m_strKeyField = field; }
    const std::string& GetForeignFile() const { return m_strForeignFile; }
    const std::string& GetForeignKey() const { return m_strForeignKey; }
    const std::string& GetName() const { return m_strName; }
    int GetSize() const { return m_nSize; }
    bool IsFamily() const { return m_bFamily; }
    void SetFamily(bool family) { m_bFamily = family; }
    const std::string& GetTableName() const { return m_bNamed ? m_strName : m_strForeignFile; }

private:
    bool m_bFamily = false;
    bool m_bNamed = false;
    int m_nSize = 0;
    std::string m_strKeyField;
    std::string m_strForeignFile;
    std::string m_strName;
    std::string m_strForeignKey;
};

} // namespace TSLY::Services::Database
