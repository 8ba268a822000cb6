#include "database/CTKey.h"

#include "database/CTXmlBase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <algorithm>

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
    return static_cast<int>(m_bUnique ? m_unique.size() : m_multi.size());
}

bool CTKey::HoldsRow(const CTXmlBase* row) const {
    auto isRow = [row](const auto& entry) { return entry.second == row; };
    return m_bUnique ? std::any_of(m_unique.begin(), m_unique.end(), isRow)
                     : std::any_of(m_multi.begin(), m_multi.end(), isRow);
}

bool CTKey::Insert(CTXmlBase* row, std::string text) {
    if (m_bUnique)
        return m_unique.emplace(std::move(text), row).second;
    m_multi.emplace(std::move(text), row);
    return true;
}

bool CTKey::RemoveUnder(const CTXmlBase* row, const std::string& text) {
    if (m_bUnique) {
        auto it = m_unique.find(text);
        if (it == m_unique.end() || it->second != row)
            return false;
        m_unique.erase(it);
        return true;
    }
    auto [it, end] = m_multi.equal_range(text);
    for (; it != end; ++it) {
        if (it->second == row) {
            m_multi.erase(it);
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
    auto take = [&](auto& map) {
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->second == row) {
                if (text)
                    *text = it->first;
                map.erase(it);
                return true;
            }
        }
        return false;
    };
    return m_bUnique ? take(m_unique) : take(m_multi);
}

bool CTKey::Add(CTXmlBase* row, const std::string& field, bool known) {
    if (!row)
        return false;
    std::string text = Trim(row->GetValue(field));
    if (!known)
        return Insert(row, std::move(text));
    std::string previous;
    const bool held = Remove(row, field, &previous);
    if (Insert(row, std::move(text)))
        return true;
    if (held)
        Insert(row, std::move(previous));
    return false;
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
    m_unique.clear();
    m_multi.clear();
}

int CTKey::FindAppend(const std::string& value, CTRowList* rows) const {
    if (!rows)
        return 0;
    int found = 0;
    if (m_bUnique) {
        auto it = m_unique.find(value);
        if (it != m_unique.end()) {
            rows->push_back(it->second);
            ++found;
        }
        return found;
    }
    // From the first entry equal byte by byte, every following entry equal in any case.
    auto it = m_multi.lower_bound(value);
    if (it == m_multi.end() || it->first != value)
        return 0;
    for (; it != m_multi.end() && EqualsNoCase(it->first, value); ++it) {
        rows->push_back(it->second);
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
    if (m_bUnique)
        for (const auto& [text, row] : m_unique)
            rows->push_back(row);
    else
        for (const auto& [text, row] : m_multi)
            rows->push_back(row);
    return static_cast<int>(rows->size());
}

CTXmlBase* CTKey::FindFirst(const std::string& value) const {
    if (m_bUnique) {
        auto it = m_unique.find(value);
        return it == m_unique.end() ? nullptr : it->second;
    }
    auto it = m_multi.lower_bound(value);
    return (it != m_multi.end() && it->first == value) ? it->second : nullptr;
}

namespace {
template <class Map>
int CollectRange(const Map& map, const std::string& value, CTRowList* rows, int comparison) {
    CBriselLog* log = CBriselLog::GetInstance();
    auto take = [&](const std::string& text, CTXmlBase* row) {
        rows->push_back(row);
        log->LogPrintf(LEVEL_INFO, "%s", text.c_str());
    };
    switch (comparison) {
    case 2:   // key <= value, descending
    case 3: { // key < value, descending
        log->LogPrintf(LEVEL_INFO, comparison == 2 ? "Key <= %s" : "Key < %s", value.c_str());
        auto end = comparison == 2 ? map.upper_bound(value) : map.lower_bound(value);
        for (auto it = std::make_reverse_iterator(end); it != map.rend(); ++it)
            take(it->first, it->second);
        break;
    }
    case 4:   // key >= value, ascending
    case 5: { // key > value, ascending
        log->LogPrintf(LEVEL_INFO, comparison == 4 ? "Key >= %s" : "Key > %s", value.c_str());
        auto begin = comparison == 4 ? map.lower_bound(value) : map.upper_bound(value);
        for (auto it = begin; it != map.end(); ++it)
            take(it->first, it->second);
        break;
    }
    default:
        break;
    }
    return static_cast<int>(rows->size());
}
} // namespace

int CTKey::FindRange(const std::string& value, CTRowList* rows, int comparison) const {
    if (!rows)
        return 0;
    rows->clear();
    return m_bUnique ? CollectRange(m_unique, value, rows, comparison)
                     : CollectRange(m_multi, value, rows, comparison);
}

} // namespace TSLY::Services::Database
