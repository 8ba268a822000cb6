#pragma once
// One index of a table: an ordered map from the text of one field of each row to the row.
// The global index of all tables is a CTKey too, the only one with a lock.
#include "database/CTRowList.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace TSLY::Services::Database {

class CTKey {
public:
    CTKey();
    ~CTKey();
    CTKey(const CTKey&) = delete;
    CTKey& operator=(const CTKey&) = delete;

    void SetAttribute(const std::string& name, const std::string& value);
    void SetName(const std::string& name) { m_strName = name; }
    void SetKeyField(const std::string& field) { m_strKeyField = field; }
    void SetUnique(bool unique) { m_bUnique = unique; }
    void SetPrimary(bool primary) { m_bPrimary = primary; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetKeyField() const { return m_strKeyField; }
    bool IsUnique() const { return m_bUnique; }
    bool IsPrimary() const { return m_bPrimary; }

    bool CreateLock();
    int GetCount() const;

    // A row is held at most once: adding a row that the key already holds first takes
    // its old entry out (and puts it back when the new text is refused).
    bool AddRow(CTXmlBase* row);
    bool AddRowLocked(CTXmlBase* row, const std::string& field);
    // For a row the key does not hold (a row just read, or one that has left the key): no
    // search for an old entry.
    bool AddNewRow(CTXmlBase* row);
    bool AddNewRowLocked(CTXmlBase* row, const std::string& field);
    // Removes the row's own entry, so that other rows with the same or a similar text keep
    // theirs. It is found quickest under the row's current text: a row whose value changes
    // should leave its keys before the change (else the whole key is searched).
    bool RemoveRow(CTXmlBase* row);
    bool RemoveRowLocked(CTXmlBase* row, const std::string& field);
    void RemoveAll();
    bool HoldsRow(const CTXmlBase* row) const;

    int Find(const std::string& value, CTRowList* rows) const;
    int FindAppend(const std::string& value, CTRowList* rows) const;
    int FindAll(const CTStringList& values, CTRowList* rows) const;
    int GetAllRows(CTRowList* rows) const;
    CTXmlBase* FindFirst(const std::string& value) const;
    int FindRange(const std::string& value, CTRowList* rows, int comparison) const;

private:
    bool Add(CTXmlBase* row, const std::string& field, bool known);
    bool Insert(CTXmlBase* row, std::string text);
    // Takes the row's entry out; its old text, when asked for, goes to *text.
    bool Remove(const CTXmlBase* row, const std::string& field, std::string* text);
    bool RemoveUnder(const CTXmlBase* row, const std::string& text);

    bool m_bUnique = true;
    bool m_bPrimary = false;
    std::string m_strKeyField;
    std::string m_strName;
    std::unique_ptr<std::mutex> m_pLock;
    std::multimap<std::string, CTXmlBase*> m_multi;
    std::map<std::string, CTXmlBase*> m_unique;
};

} // namespace TSLY::Services::Database
