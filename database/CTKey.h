#pragma once
// One index of a table: an ordered map from the text of one field of each row to the row.
// The global index of all tables is a CTKey too, the only one with a lock.
#include "database/CTRowList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace TSLY::Services::Database {

class CTDdl;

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
    // Takes the entries of these rows out, in one pass over the key.
    void RemoveRowsLocked(const std::unordered_set<const CTXmlBase*>& rows);
    bool HoldsRow(const CTXmlBase* row) const;

    // A table that loads collects its rows instead of entering each: AddNewRow and
    // AddNewRowLocked keep the row with its text (they refuse nothing then), and the rows are
    // sorted once at the end. Nothing collected is found before FinishCollecting.
    void StartCollecting();
    bool IsCollecting() const { return m_bCollecting; }
    // The first collected row, in the order they came, that entering them one by one would
    // have refused (its text already held by an earlier row of a unique key); npos: none.
    std::size_t FirstRefused();
    // Enters the collected rows that came before limit (all with npos) and ends collecting.
    void FinishCollecting(std::size_t limit);
    // Gives back the room a key that took many tables' rows keeps for the next ones.
    void ShrinkToFit();

    int Find(const std::string& value, CTRowList* rows) const;
    int FindAppend(const std::string& value, CTRowList* rows) const;
    int FindAll(const CTStringList& values, CTRowList* rows) const;
    int GetAllRows(CTRowList* rows) const;
    CTXmlBase* FindFirst(const std::string& value) const;
    int FindRange(const std::string& value, CTRowList* rows, int comparison) const;

private:
    bool Add(CTXmlBase* row, const std::string& field, bool known);
    bool Insert(CTXmlBase* row, std::string_view text);
    // Takes the row's entry out; its old text, when asked for, goes to *text.
    bool Remove(const CTXmlBase* row, const std::string& field, std::string* text);
    bool RemoveUnder(const CTXmlBase* row, std::string_view text);
    // The row's trimmed text of the field; while collecting, read through the value position of
    // the field in the row's definition, which the key keeps from one row to the next.
    std::string_view RowText(const CTXmlBase* row, const std::string& field, std::string& scratch);

    // The texts lie back to back in one block (m_texts); an entry names its text by place.
    // A key of many short texts so costs sixteen bytes and its text per row, and sorting or
    // merging moves small plain records.
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        CTXmlBase* row;
    };
    struct Collected {
        std::uint32_t offset;
        std::uint32_t length;
        CTXmlBase* row;
        std::uint32_t order; // the place among the rows collected
        // The text's first four bytes, big-endian, zeros past its end: most comparisons of a
        // sort end here, without reading the texts.
        std::uint32_t prefix;
    };
    std::string_view Text(const Entry& e) const { return {m_texts.data() + e.offset, e.length}; }
    std::string_view Text(const Collected& c) const { return {m_texts.data() + c.offset, c.length}; }
    // Puts a text into the block; false when the block cannot take it.
    bool Store(std::string_view text, std::uint32_t& offset);
    // A text no entry names any more; the block is rebuilt when such texts outweigh the rest.
    void Forget(std::uint32_t length);
    void RebuildTexts();
    std::vector<Entry>::iterator LowerBound(std::string_view text);
    std::vector<Entry>::const_iterator LowerBound(std::string_view text) const;
    std::vector<Entry>::const_iterator UpperBound(std::string_view text) const;
    void SortCollected();
    // A stretch [begin, end) of the collected rows.
    struct Stretch {
        std::size_t begin;
        std::size_t end;
    };
    // The collected rows as stretches that, taken in turn, ascend by text with equal texts in
    // the order they came. A key whose texts repeat much is ordered by its stretches of one
    // text, without moving a row; any other is sorted and is one stretch.
    std::vector<Stretch> OrderCollected();
    // lower_bound in [first, last) for a text expected near first; upper_bound for one
    // expected near last.
    std::vector<Entry>::iterator GallopLower(std::vector<Entry>::iterator first,
                                             std::vector<Entry>::iterator last, std::string_view text);
    std::vector<Entry>::iterator GallopUpper(std::vector<Entry>::iterator first,
                                             std::vector<Entry>::iterator last, std::string_view text);

    bool m_bUnique = true;
    bool m_bCollecting = false;
    bool m_bCollectedSorted = true;
    bool m_bPrimary = false;
    std::string m_strKeyField;
    std::string m_strName;
    std::unique_ptr<std::mutex> m_pLock;
    // Sorted by text; rows with equal texts (a key that is not unique) in the order they came.
    std::vector<Entry> m_entries;
    std::vector<Collected> m_collected;
    // Collected rows whose text differs from the one before; a text equal to the one before
    // is not stored again but named where it lies.
    std::size_t m_nCollectedChanges = 0;
    std::vector<char> m_texts;
    std::size_t m_nForgotten = 0;
    const CTDdl* m_pPositionDdl = nullptr;
    std::string m_strPositionField;
    int m_nPosition = -1;
};

} // namespace TSLY::Services::Database
