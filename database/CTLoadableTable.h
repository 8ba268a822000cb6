#pragma once
// One "Table" entry of the database index: the table file's name, its link and
// global-index fields, and the flags of its type word.
#include <string>

namespace TSLY::Services::Database {

class CTLoadableTable {
public:
    void SetType(const std::string& type);

    bool IsSubIntr() const { return m_bSubIntr; }
    bool IsFamily() const { return m_bFamily; }
    bool IsNls() const { return m_bNls; }
    bool IsSub() const { return m_bSub; }
    bool IsNlsOnly() const { return m_bNlsOnly; }

    void SetGlobalIndexField(const std::string& v) { m_strGlobalIndexField = v; }
    const std::string& GetGlobalIndexField() const { return m_strGlobalIndexField; }
    void SetLinkField(const std::string& v) { m_strLinkField = v; }
    const std::string& GetLinkField() const { return m_strLinkField; }
    void SetName(const std::string& v) { m_strName = v; }
    const std::string& GetName() const { return m_strName; }

private:
    bool m_bSubIntr = false;
    bool m_bFamily = false;
    bool m_bNls = false;
    bool m_bSub = false;
    bool m_bNlsOnly = false;
    std::string m_strGlobalIndexField;
    std::string m_strLinkField;
    std::string m_strName;
};

} // namespace TSLY::Services::Database
