#include "database/CTKey.h"

#include "database/CTXmlBase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <algorithm>
#include <iterator>

namespace TSLY::Services::Database {

CTKey::CTKey() = default;
CTKey::~CTKey() = default;

void CTKey::SetAttribute(const std::string& name, const std::string& value) {
    if (EqualsNoCase(name, "name"))
        m_strName = value;
    else if (EqualsNoCase(name, "keyField"))
        m_strKeyField = value;
    else if (EqualsNoCase(name, "type"))
        m_bUnique = EqualsNoCase(value, "unique");
    else if (EqualsNoCase(name, "priority"))
        m_bPrimary = EqualsNoCase(value, "primary");
}

bool CTKey::CreateLock() {
    try {
        if (!m_pLock)
            m_pLock = std::make_unique<std::mutex>();
        return true;
    } catch (...) {
        return false;
    }
}

int CTKey::GetCount() const {
    return static_cast<int>(m_entries.size() + m_collected.size());
}

bool CTKey::HoldsRow(const CTXmlBase* row) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [row](const Entry& e) { return e.row == row; }) ||
           std::any_of(m_collected.begin(), m_collected.end(),
                       [row](const Collected& c) { return c.row == row; });
}

std::vector<CTKey::Entry>::iterator CTKey::LowerBound(const std::string& text) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), text,
                            [](const Entry& e, const std::string& t) { return e.text < t; });
}

std::vector<CTKey::Entry>::const_iterator CTKey::LowerBound(const std::string& text) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), text,
                            [](const Entry& e, const std::string& t) { return e.text < t; });
}

std::vector<CTKey::Entry>::const_iterator CTKey::UpperBound(const std::string& text) const {
    return std::upper_bound(m_entries.begin(), m_entries.end(), text,
                            [](const std::string& t, const Entry& e) { return t < e.text; });
}

bool CTKey::Insert(CTXmlBase* row, std::string text) {
    if (m_bUnique) {
        auto it = LowerBound(text);
        if (it != m_entries.end() && it->text == text)
            return false;
        m_entries.insert(it, Entry{std::move(text), row});
        return true;
    }
    // After the entries with the same text: equal texts keep the order they came in.
    auto at = UpperBound(text);
    m_entries.insert(m_entries.begin() + (at - m_entries.cbegin()), Entry{std::move(text), row});
    return true;
}

bool CTKey::RemoveUnder(const CTXmlBase* row, const std::string& text) {
    for (auto it = LowerBound(text); it != m_entries.end() && it->text == text; ++it) {
        if (it->row == row) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

bool CTKey::Remove(const CTXmlBase* row, const std::string& field, std::string* text) {
    if (!row)
        return false;
    std::string current = Trim(row->GetValue(field));
    if (RemoveUnder(row, current)) {
        if (text)
            *text = std::move(current);
        return true;
    }
    // The row's text changed after it was entered: its entry is wherever it is.
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [row](const Entry& e) { return e.row == row; });
    if (it == m_entries.end())
        return false;
    if (text)
        *text = it->text;
    m_entries.erase(it);
    return true;
}

void CTKey::RemoveRowsLocked(const std::unordered_set<const CTXmlBase*>& rows) {
    if (rows.empty())
        return;
    std::unique_lock<std::mutex> guard;
    if (m_pLock)
        guard = std::unique_lock<std::mutex>(*m_pLock);
    auto leaves = [&rows](const auto& e) { return rows.count(e.row) > 0; };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), leaves), m_entries.end());
    m_collected.erase(std::remove_if(m_collected.begin(), m_collected.end(), leaves), m_collected.end());
}

bool CTKey::Add(CTXmlBase* row, const std::string& field, bool known) {
    if (!row)
        return false;
    std::string text = Trim(row->GetValue(field));
    if (!known) {
        if (m_bCollecting) {
            if (!m_collected.empty() && text < m_collected.back().text)
                m_bCollectedSorted = false;
            m_collected.push_back(Collected{std::move(text), row, m_collected.size()});
            return true;
        }
        return Insert(row, std::move(text));
    }
    std::string previous;
    const bool held = Remove(row, field, &previous);
    if (Insert(row, std::move(text)))
        return true;
    if (held)
        Insert(row, std::move(previous));
    return false;
}

void CTKey::StartCollecting() {
    m_bCollecting = true;
    m_bCollectedSorted = m_collected.empty();
}

void CTKey::SortCollected() {
    if (m_bCollectedSorted)
        return;
    // Stable: rows with equal texts stay in the order they came.
    std::stable_sort(m_collected.begin(), m_collected.end(),
                     [](const Collected& a, const Collected& b) { return a.text < b.text; });
    m_bCollectedSorted = true;
}

std::size_t CTKey::FirstRefused() {
    if (!m_bUnique)
        return std::string::npos;
    SortCollected();
    std::size_t first = std::string::npos;
    for (std::size_t i = 0; i < m_collected.size();) {
        std::size_t end = i + 1;
        while (end < m_collected.size() && m_collected[end].text == m_collected[i].text)
            ++end;
        // A text the key held already refuses the first row that brings it; else the second.
        auto held = LowerBound(m_collected[i].text);
        if (held != m_entries.end() && held->text == m_collected[i].text)
            first = std::min(first, m_collected[i].order);
        else if (end - i > 1)
            first = std::min(first, m_collected[i + 1].order);
        i = end;
    }
    return first;
}

void CTKey::FinishCollecting(std::size_t limit) {
    std::unique_lock<std::mutex> guard;
    if (m_pLock)
        guard = std::unique_lock<std::mutex>(*m_pLock);
    m_bCollecting = false;
    SortCollected();
    std::vector<Entry> added;
    added.reserve(m_collected.size());
    for (auto& c : m_collected)
        if (c.order < limit)
            added.push_back(Entry{std::move(c.text), c.row});
    m_collected.clear();
    m_collected.shrink_to_fit();
    m_bCollectedSorted = true;
    auto less = [](const Entry& a, const Entry& b) { return a.text < b.text; };
    if (m_entries.empty()) {
        m_entries = std::move(added);
        return;
    }
    // The entries held before come first among equal texts, as they came first.
    std::vector<Entry> merged;
    merged.reserve(m_entries.size() + added.size());
    std::merge(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), less);
    m_entries = std::move(merged);
}

bool CTKey::AddRow(CTXmlBase* row) {
    return Add(row, m_strKeyField, true);
}

bool CTKey::AddNewRow(CTXmlBase* row) {
    return Add(row, m_strKeyField, false);
}

bool CTKey::AddRowLocked(CTXmlBase* row, const std::string& field) {
    if (!m_pLock)
        return false;
    try {
        std::lock_guard<std::mutex> guard(*m_pLock);
        return Add(row, field, true);
    } catch (...) {
        return false;
    }
}

bool CTKey::AddNewRowLocked(CTXmlBase* row, const std::string& field) {
    if (!m_pLock)
        return false;
    try {
        std::lock_guard<std::mutex> guard(*m_pLock);
        return Add(row, field, false);
    } catch (...) {
        return false;
    }
}

bool CTKey::RemoveRow(CTXmlBase* row) {
    return Remove(row, m_strKeyField, nullptr);
}

bool CTKey::RemoveRowLocked(CTXmlBase* row, const std::string& field) {
    if (!m_pLock)
        return false;
    std::lock_guard<std::mutex> guard(*m_pLock);
    return Remove(row, field, nullptr);
}

void CTKey::RemoveAll() {
    if (!m_pLock)
        return;
    std::lock_guard<std::mutex> guard(*m_pLock);
    m_entries.clear();
    m_collected.clear();
}

int CTKey::FindAppend(const std::string& value, CTRowList* rows) const {
    if (!rows)
        return 0;
    auto it = LowerBound(value);
    if (it == m_entries.end() || it->text != value)
        return 0;
    if (m_bUnique) {
        rows->push_back(it->row);
        return 1;
    }
    // From the first entry equal byte by byte, every following entry equal in any case.
    int found = 0;
    for (; it != m_entries.end() && EqualsNoCase(it->text, value); ++it) {
        rows->push_back(it->row);
        ++found;
    }
    return found;
}

int CTKey::Find(const std::string& value, CTRowList* rows) const {
    if (!rows)
        return 0;
    rows->clear();
    return FindAppend(value, rows);
}

int CTKey::FindAll(const CTStringList& values, CTRowList* rows) const {
    if (!rows)
        return 0;
    rows->clear();
    int total = 0;
    for (const auto& value : values)
        total += FindAppend(value, rows);
    return total;
}

int CTKey::GetAllRows(CTRowList* rows) const {
    if (!rows)
        return 0;
    rows->clear();
    for (const Entry& e : m_entries)
        rows->push_back(e.row);
    return static_cast<int>(rows->size());
}

CTXmlBase* CTKey::FindFirst(const std::string& value) const {
    auto it = LowerBound(value);
    return (it != m_entries.end() && it->text == value) ? it->row : nullptr;
}

int CTKey::FindRange(const std::string& value, CTRowList* rows, int comparison) const {
    if (!rows)
        return 0;
    rows->clear();
    CBriselLog* log = CBriselLog::GetInstance();
    auto take = [&](const Entry& e) {
        rows->push_back(e.row);
        log->LogPrintf(LEVEL_INFO, "%s", e.text.c_str());
    };
    switch (comparison) {
    case 2:   // key <= value, descending
    case 3: { // key < value, descending
        log->LogPrintf(LEVEL_INFO, comparison == 2 ? "Key <= %s" : "Key < %s", value.c_str());
        auto end = comparison == 2 ? UpperBound(value) : LowerBound(value);
        for (auto it = std::make_reverse_iterator(end); it != m_entries.crend(); ++it)
            take(*it);
        break;
    }
    case 4:   // key >= value, ascending
    case 5: { // key > value, ascending
        log->LogPrintf(LEVEL_INFO, comparison == 4 ? "Key >= %s" : "Key > %s", value.c_str());
        for (auto it = comparison == 4 ? LowerBound(value) : UpperBound(value); it != m_entries.cend(); ++it)
            take(*it);
        break;
    }
    default:
        break;
    }
    return static_cast<int>(rows->size());
}

} // namespace TSLY::Services::Database
