// A table's rows once read: the list that owns them, the indexes that find them, and the
// checks that end a load.
#include "database/CTData.h"

#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "foundation/CBriselLog.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Services::Database {

// Only the list takes the row; no index learns of it here, so AddRowToIndex has to be called for
// it separately.
void CTData::AppendRow(std::unique_ptr<CTXmlBase> row) {
    m_rows.push_back(std::move(row));
}

// Compares addresses only and never reads through the pointer, so it can also be asked about a row
// that may already be gone. It searches the whole list.
bool CTData::HoldsRow(const CTXmlBase* row) const {
    return std::any_of(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
}

// The global index is tried first, then the definition's keys in the order of their map. A null
// row is refused without a log entry.
bool CTData::AddRowToIndex(CTXmlBase* row) {
    if (!row)
        return false;
    if (m_bGlobalIndex) {
        if (!m_pGlobalIndex->AddNewRowLocked(row, m_strGlobalIndexField)) {
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_ERROR,
                "CTData::AddRowToIndex Error global index duplicated Table=%s, Index=%s , value=%s",
                TableName().c_str(), m_pGlobalIndex->GetName().c_str(),
                row->GetValue(m_strGlobalIndexField).c_str());
            return false;
        }
    }
    const CTKey* refused = nullptr;
    // The walk has no early exit, so the first refusal is remembered in refused and the remaining
    // keys return at once without seeing the row.
    m_pDdl->GetKeyMap().ForEach([&](const std::string&, const std::unique_ptr<CTKey>& key) {
        if (refused || key->AddNewRow(row))
            return;
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_ERROR, "CTData::AddRowToIndex Error index duplicated Table=%s, Index=%s row=%d, value=%s",
            TableName().c_str(), key->GetName().c_str(), key->GetCount() + 1,
            row->GetValue(key->GetKeyField()).c_str());
        refused = key.get();
    });
    if (!refused)
        return true;
    // The row entered the indexes before the one that refused it (in the same walk).
    bool before = true;
    // This relies on both walks going through the keys in the same order. With keys A, B and C and
    // a refusal by B, the row is taken out of A; at B the flag drops, so neither B nor C is
    // touched.
    m_pDdl->GetKeyMap().ForEach([&](const std::string&, const std::unique_ptr<CTKey>& key) {
        if (key.get() == refused)
            before = false;
        if (before)
            key->RemoveRow(row);
    });
    // The global index was entered before the keys, so once a key has refused, the row is
    // certainly in the global index.
    if (m_bGlobalIndex)
        m_pGlobalIndex->RemoveRowLocked(row, m_strGlobalIndexField);
    return false;
}

// An index that lacks the row is logged and makes the result false, but the walk goes on, so the
// other indexes still lose the row. A null row counts as done.
bool CTData::DeleteRowFromIndex(CTXmlBase* row, bool remove) {
    if (!row)
        return true;
    bool result = true;
    if (m_bGlobalIndex && !m_pGlobalIndex->RemoveRowLocked(row, m_strGlobalIndexField)) {
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_ERROR,
            "CTData::DeleteRowFromGlobalIndex Error global index not found Table=%s, Index=%s , value=%s",
            TableName().c_str(), m_pGlobalIndex->GetName().c_str(),
            row->GetValue(m_strGlobalIndexField).c_str());
        result = false;
    }
    if (m_pDdl) {
        m_pDdl->GetKeyMap().ForEach([&](const std::string&, const std::unique_ptr<CTKey>& key) {
            if (key->RemoveRow(row))
                return;
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_ERROR,
                "CTData::DeleteRowFromIndex Error index not found Table=%s, Index=%s row=%d, value=%s",
                TableName().c_str(), key->GetName().c_str(), key->GetCount() + 1,
                row->GetValue(key->GetKeyField()).c_str());
            result = false;
        });
    }
    // Runs last because the messages above still read the row. Once the row has left the table the
    // result is true, even if an index did not have it; if the table does not hold the row, the
    // earlier result stands. The caller must not use the pointer after a successful removal.
    if (remove && EraseRow(row))
        result = true;
    return result;
}

bool CTData::EraseRow(CTXmlBase* row) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
    if (it == m_rows.end())
        return false;
    // Ownership is held here until the method returns, so the row still exists while the remaining
    // rows are checked for it as their parent. It is deleted on return unless the definition takes
    // it over.
    std::unique_ptr<CTXmlBase> owned = std::move(*it);
    m_rows.erase(it);
    const bool inherited =
        std::any_of(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r->GetParent() == row; });
    if (inherited && m_pDdl)
        m_pDdl->AddParentRow(std::move(owned));
    return true;
}

// The indexes come first, since erasing may delete the row they are asked to find. The result
// tells whether the table held the row.
bool CTData::DiscardRow(CTXmlBase* row) {
    LeaveIndexes(row);
    return EraseRow(row);
}

void CTData::LeaveIndexes(CTXmlBase* row) {
    if (m_bGlobalIndex)
        m_pGlobalIndex->RemoveRowLocked(row, m_strGlobalIndexField);
    if (m_pDdl)
        m_pDdl->GetKeyMap().ForEach(
            [row](const std::string&, const std::unique_ptr<CTKey>& key) { key->RemoveRow(row); });
}

bool CTData::ReindexRow(CTXmlBase* row) {
    if (!row)
        return false;
    // Leaving first meets AddRowToIndex's condition that the row is in no index yet; otherwise its
    // own old entry could count as a duplicate. If the new values are refused, the row is in no
    // index but still in the table, and the caller must deal with it.
    LeaveIndexes(row);
    return AddRowToIndex(row);
}

void CTData::LeaveGlobalIndex() {
    if (!m_bGlobalIndex)
        return;
    // Gathering the addresses lets the global index drop all the table's rows in one call instead
    // of one call per row.
    std::unordered_set<const CTXmlBase*> rows;
    rows.reserve(m_rows.size());
    for (const auto& row : m_rows)
        rows.insert(row.get());
    m_pGlobalIndex->RemoveRowsLocked(rows);
}

void CTData::StartCollecting() {
    if (m_bGlobalIndex)
        m_pGlobalIndex->StartCollecting();
    if (m_pDdl)
        m_pDdl->GetKeyMap().ForEach(
            [](const std::string&, const std::unique_ptr<CTKey>& key) { key->StartCollecting(); });
}

bool CTData::FinishCollecting() {
    // The indexes in the order a row enters them; each was given the rows in the table's order.
    std::vector<CTKey*> keys;
    // Only indexes that are still collecting take part, so a second call finds none and returns
    // true.
    if (m_bGlobalIndex && m_pGlobalIndex->IsCollecting())
        keys.push_back(m_pGlobalIndex);
    if (m_pDdl)
        m_pDdl->GetKeyMap().ForEach([&](const std::string&, const std::unique_ptr<CTKey>& key) {
            if (key->IsCollecting())
                keys.push_back(key.get());
        });
    // The largest value stands for no refusal, so it loses every comparison. If three indexes
    // report none, 7 and 3, refused becomes 3, and the duplicate at 7 is not reported because that
    // row is dropped anyway.
    std::size_t refused = std::string::npos;
    std::vector<std::size_t> firsts;
    for (CTKey* key : keys) {
        firsts.push_back(key->FirstRefused());
        refused = std::min(refused, firsts.back());
    }
    if (refused != std::string::npos && refused < m_rows.size()) {
        CTXmlBase* row = m_rows[refused].get();
        // Only the first index that refused this very row is logged, as when a single row is
        // entered.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (firsts[i] != refused)
                continue;
            // For the other keys the row number is worked back from the count. If a key counts 10
            // collected rows and position 6 was refused, 10 - (10 - 6) + 1 gives 7, the number the
            // row would have had if entered singly.
            if (keys[i] == m_pGlobalIndex && m_bGlobalIndex)
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_ERROR,
                    "CTData::AddRowToIndex Error global index duplicated Table=%s, Index=%s , value=%s",
                    TableName().c_str(), m_pGlobalIndex->GetName().c_str(),
                    row->GetValue(m_strGlobalIndexField).c_str());
            else
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_ERROR,
                    "CTData::AddRowToIndex Error index duplicated Table=%s, Index=%s row=%d, value=%s",
                    TableName().c_str(), keys[i]->GetName().c_str(),
                    static_cast<int>(keys[i]->GetCount() - (m_rows.size() - refused)) + 1,
                    row->GetValue(keys[i]->GetKeyField()).c_str());
            break;
        }
    }
    // Every index gets the same cut, including those that refused nothing or refused a later row,
    // so all end up with the same rows. This happens before any row is deleted below.
    for (CTKey* key : keys)
        key->FinishCollecting(refused);
    if (refused == std::string::npos || refused >= m_rows.size())
        return true;
    // The rows after the refused one were never read as far as the table is concerned; one
    // that a kept row inherits from stays with the definition's parent rows.
    std::unordered_set<const CTXmlBase*> inherited;
    // The refused row stays in the table, so its parents count too. The whole chain is followed,
    // because a grandparent must outlive the parent that points at it.
    for (std::size_t i = 0; i <= refused; ++i)
        for (const CTXmlBase* p = m_rows[i]->GetParent(); p; p = p->GetParent())
            inherited.insert(p);
    // With 10 rows and position 6 refused, positions 9, 8 and 7 go and 7 rows remain. A row not
    // handed to the definition is deleted at the end of its turn. The refused row stays last in
    // the list, in none of these indexes.
    while (m_rows.size() > refused + 1) {
        std::unique_ptr<CTXmlBase> row = std::move(m_rows.back());
        m_rows.pop_back();
        if (inherited.count(row.get()) && m_pDdl)
            m_pDdl->AddParentRow(std::move(row));
    }
    return false;
}

void CTData::LogDataField(const std::string& name, const CDField& field) const {
    CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "  Begin->[%s]=%s", name.c_str(),
                                         std::string(field.GetValue()).c_str());
    field.GetAttributes().ForEach([&](const std::string& attribute, const std::string& value) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "   %s.[%s]=%s", name.c_str(), attribute.c_str(),
                                             value.c_str());
    });
    if (const CDField::ChildMap* children = field.GetChildMap()) {
        children->ForEach([&](const std::string& child, const CDField::ChildList& list) {
            CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "  List of fields %s", child.c_str());
            // Calls itself for each child, so nested fields appear between their parent's Begin
            // and End lines.
            for (const auto& c : list)
                LogDataField(child, *c);
        });
    }
    CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "  End->[%s]", name.c_str());
}

void CTData::LogData() const {
    CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "Loggin data for %s", TableName().c_str());
    CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, "Number of rows=%d, Number of elements in list=%d",
                                         m_nRow, static_cast<int>(m_rows.size()));
    int n = 0;
    for (const auto& row : m_rows) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, " Row[%d] List of simple elements", ++n);
        if (m_pDdl) {
            for (const auto& [name, position] : m_pDdl->GetPositions()) {
                (void)position;
                // A field for which the row has no text of its own is left out. Data fields, with
                // their attributes and children, follow from the row's other store.
                if (const auto text = row->OwnText(name))
                    CBriselLog::GetInstance()->LogPrintf(LEVEL_DEBUG, " [%s]=%s", name.c_str(),
                                                         std::string(*text).c_str());
            }
        }
        if (const auto* fields = row->GetIndexMap())
            fields->ForEach([&](const std::string& name, const std::unique_ptr<CDField>& field) {
                LogDataField(name, *field);
            });
    }
}

} // namespace TSLY::Services::Database
