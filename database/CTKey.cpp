#include "database/CTKey.h"

#include "database/CTDdl.h"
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

std::string_view CTKey::RowText(const CTXmlBase* row, const std::string& field, std::string& scratch) {
    // Only while a table loads: its definition lives as long, and no other takes its place.
    const CTDdl* ddl = m_bCollecting ? row->GetDdl() : nullptr;
    if (!ddl)
        return TrimView(row->ValueView(field, scratch));
    if (ddl != m_pPositionDdl || field != m_strPositionField) {
        // A position once given to a name stays; a name without one yet is looked up again.
        const int position = ddl->GetFieldPosition(field);
        if (position < 0)
            return TrimView(row->ValueView(field, scratch));
        m_pPositionDdl = ddl;
        m_strPositionField = field;
        m_nPosition = position;
    }
    return TrimView(row->ValueViewAt(m_nPosition, field, scratch));
}

bool CTKey::Store(std::string_view text, std::uint32_t& offset) {
    constexpr std::size_t limit = UINT32_MAX;
    if (m_texts.size() + text.size() > limit && m_nForgotten > 0)
        RebuildTexts();
    if (m_texts.size() + text.size() > limit)
        return false;
    offset = static_cast<std::uint32_t>(m_texts.size());
    m_texts.insert(m_texts.end(), text.begin(), text.end());
    return true;
}

void CTKey::Forget(std::uint32_t length) {
    m_nForgotten += length;
    if (m_nForgotten > 4096 && m_nForgotten * 2 > m_texts.size())
        RebuildTexts();
}

void CTKey::RebuildTexts() {
    std::vector<char> texts;
    texts.reserve(m_texts.size() - std::min(m_nForgotten, m_texts.size()));
    // Entries that named one text before name one text after: equal texts lie next to each other.
    std::uint32_t lastOld = 0;
    std::uint32_t lastLength = 0;
    std::uint32_t lastNew = 0;
    bool any = false;
    auto move = [&](auto& e) {
        if (any && e.offset == lastOld && e.length == lastLength) {
            e.offset = lastNew;
            return;
        }
        any = true;
        lastOld = e.offset;
        lastLength = e.length;
        lastNew = static_cast<std::uint32_t>(texts.size());
        texts.insert(texts.end(), m_texts.begin() + e.offset, m_texts.begin() + e.offset + e.length);
        e.offset = lastNew;
    };
    for (auto& e : m_entries)
        move(e);
    for (auto& c : m_collected)
        move(c);
    m_texts = std::move(texts);
    m_nForgotten = 0;
}

std::vector<CTKey::Entry>::iterator CTKey::LowerBound(std::string_view text) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), text,
                            [this](const Entry& e, std::string_view t) { return Text(e) < t; });
}

std::vector<CTKey::Entry>::const_iterator CTKey::LowerBound(std::string_view text) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), text,
                            [this](const Entry& e, std::string_view t) { return Text(e) < t; });
}

std::vector<CTKey::Entry>::const_iterator CTKey::UpperBound(std::string_view text) const {
    return std::upper_bound(m_entries.begin(), m_entries.end(), text,
                            [this](std::string_view t, const Entry& e) { return t < Text(e); });
}

bool CTKey::Insert(CTXmlBase* row, std::string_view text) {
    std::size_t at = 0;
    if (m_bUnique) {
        auto it = LowerBound(text);
        if (it != m_entries.end() && Text(*it) == text)
            return false;
        at = static_cast<std::size_t>(it - m_entries.begin());
    } else {
        // After the entries with the same text: equal texts keep the order they came in.
        at = static_cast<std::size_t>(UpperBound(text) - m_entries.cbegin());
    }
    std::uint32_t offset = 0;
    if (!Store(text, offset))
        return false;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at),
                     Entry{offset, static_cast<std::uint32_t>(text.size()), row});
    return true;
}

bool CTKey::RemoveUnder(const CTXmlBase* row, std::string_view text) {
    for (auto it = LowerBound(text); it != m_entries.end() && Text(*it) == text; ++it) {
        if (it->row == row) {
            const std::uint32_t length = it->length;
            m_entries.erase(it);
            Forget(length);
            return true;
        }
    }
    return false;
}

bool CTKey::Remove(const CTXmlBase* row, const std::string& field, std::string* text) {
    if (!row)
        return false;
    std::string scratch;
    const std::string_view current = RowText(row, field, scratch);
    if (RemoveUnder(row, current)) {
        if (text)
            *text = std::string(current);
        return true;
    }
    // The row's text changed after it was entered: its entry is wherever it is.
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [row](const Entry& e) { return e.row == row; });
    if (it == m_entries.end())
        return false;
    if (text)
        *text = std::string(Text(*it));
    const std::uint32_t length = it->length;
    m_entries.erase(it);
    Forget(length);
    return true;
}

void CTKey::RemoveRowsLocked(const std::unordered_set<const CTXmlBase*>& rows) {
    if (rows.empty())
        return;
    std::unique_lock<std::mutex> guard;
    if (m_pLock)
        guard = std::unique_lock<std::mutex>(*m_pLock);
    std::size_t forgotten = 0;
    auto leaves = [&rows, &forgotten](const auto& e) {
        if (rows.count(e.row) == 0)
            return false;
        forgotten += e.length;
        return true;
    };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), leaves), m_entries.end());
    m_collected.erase(std::remove_if(m_collected.begin(), m_collected.end(), leaves), m_collected.end());
    m_nForgotten += forgotten;
    Forget(0);
}

bool CTKey::Add(CTXmlBase* row, const std::string& field, bool known) {
    if (!row)
        return false;
    std::string scratch;
    const std::string_view text = RowText(row, field, scratch);
    if (!known) {
        if (m_bCollecting) {
            // A text equal to the one before (a table's rows often come grouped) is named again
            // rather than stored again.
            const Collected* same = nullptr;
            if (!m_collected.empty()) {
                const Collected& last = m_collected.back();
                const int order = text.compare(Text(last));
                if (order < 0)
                    m_bCollectedSorted = false;
                if (order == 0)
                    same = &last;
            }
            std::uint32_t offset = same ? same->offset : 0;
            if (m_collected.size() >= UINT32_MAX || (!same && !Store(text, offset)))
                return false;
            std::uint32_t prefix = 0;
            if (same) {
                prefix = same->prefix;
            } else {
                for (std::size_t i = 0; i < 4; ++i)
                    prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
                if (!m_collected.empty())
                    ++m_nCollectedChanges;
            }
            m_collected.push_back(Collected{offset, static_cast<std::uint32_t>(text.size()), row,
                                            static_cast<std::uint32_t>(m_collected.size()), prefix});
            return true;
        }
        return Insert(row, text);
    }
    // The row's text may change while it leaves the key: keep a copy.
    const std::string wanted(text);
    std::string previous;
    const bool held = Remove(row, field, &previous);
    if (Insert(row, wanted))
        return true;
    if (held)
        Insert(row, previous);
    return false;
}

void CTKey::StartCollecting() {
    m_bCollecting = true;
    m_pPositionDdl = nullptr;
    m_bCollectedSorted = m_collected.empty();
    if (m_collected.empty())
        m_nCollectedChanges = 0;
}

void CTKey::SortCollected() {
    if (m_bCollectedSorted)
        return;
    // Stable: rows with equal texts stay in the order they came. (A key's texts repeat much,
    // and a merge sort gains from the runs that the rows' order leaves.)
    std::stable_sort(m_collected.begin(), m_collected.end(), [this](const Collected& a, const Collected& b) {
        // Zeros past the end order a text before any longer one it begins: prefixes that differ
        // order the texts as they do.
        return a.prefix != b.prefix ? a.prefix < b.prefix : Text(a) < Text(b);
    });
    m_bCollectedSorted = true;
}

std::vector<CTKey::Stretch> CTKey::OrderCollected() {
    const std::size_t count = m_collected.size();
    // Stretches of one text pay when they are few for the rows; they are read by the place of
    // their text (equal places, equal texts) without reading a text.
    if (!m_bCollectedSorted && (m_nCollectedChanges + 1) * 8 <= count) {
        std::vector<Stretch> stretches;
        stretches.reserve(m_nCollectedChanges + 1);
        for (std::size_t i = 0; i < count;) {
            std::size_t end = i + 1;
            while (end < count && m_collected[end].offset == m_collected[i].offset &&
                   m_collected[end].length == m_collected[i].length)
                ++end;
            stretches.push_back({i, end});
            i = end;
        }
        // Stable: of two stretches of one text, the one that came first stays first.
        std::stable_sort(stretches.begin(), stretches.end(), [this](const Stretch& a, const Stretch& b) {
            const Collected& x = m_collected[a.begin];
            const Collected& y = m_collected[b.begin];
            return x.prefix != y.prefix ? x.prefix < y.prefix : Text(x) < Text(y);
        });
        return stretches;
    }
    SortCollected();
    return {Stretch{0, count}};
}

std::vector<CTKey::Entry>::iterator CTKey::GallopLower(std::vector<Entry>::iterator first,
                                                       std::vector<Entry>::iterator last,
                                                       std::string_view text) {
    // Steps that double from first, then a search within the last step: a text that lies near
    // first is found in a few comparisons, any other in twice a search's.
    std::ptrdiff_t step = 1;
    while (last - first > step && Text(first[step - 1]) < text) {
        first += step;
        step *= 2;
    }
    const auto end = last - first > step ? first + step : last;
    return std::lower_bound(first, end, text,
                            [this](const Entry& e, std::string_view t) { return Text(e) < t; });
}

std::vector<CTKey::Entry>::iterator CTKey::GallopUpper(std::vector<Entry>::iterator first,
                                                       std::vector<Entry>::iterator last,
                                                       std::string_view text) {
    // The same from last backwards.
    std::ptrdiff_t step = 1;
    while (last - first > step && text < Text(last[-step])) {
        last -= step;
        step *= 2;
    }
    const auto begin = last - first > step ? last - step + 1 : first;
    return std::upper_bound(begin, last, text,
                            [this](std::string_view t, const Entry& e) { return t < Text(e); });
}

std::size_t CTKey::FirstRefused() {
    if (!m_bUnique)
        return std::string::npos;
    SortCollected();
    std::size_t first = std::string::npos;
    // The collected texts ascend, so each search starts where the last one ended.
    auto from = m_entries.begin();
    for (std::size_t i = 0; i < m_collected.size();) {
        const std::string_view text = Text(m_collected[i]);
        std::size_t end = i + 1;
        while (end < m_collected.size() && Text(m_collected[end]) == text)
            ++end;
        // A text the key held already refuses the first row that brings it; else the second.
        auto held = GallopLower(from, m_entries.end(), text);
        from = held;
        if (held != m_entries.end() && Text(*held) == text)
            first = std::min<std::size_t>(first, m_collected[i].order);
        else if (end - i > 1)
            first = std::min<std::size_t>(first, m_collected[i + 1].order);
        i = end;
    }
    return first;
}

void CTKey::FinishCollecting(std::size_t limit) {
    std::unique_lock<std::mutex> guard;
    if (m_pLock)
        guard = std::unique_lock<std::mutex>(*m_pLock);
    m_bCollecting = false;
    m_pPositionDdl = nullptr;
    const std::vector<Stretch> stretches = OrderCollected();
    std::size_t kept = 0;
    for (const auto& c : m_collected)
        kept += c.order < limit ? 1 : 0;
    // Merged from the back into room made once: the entries held before come first among
    // equal texts, as they came first.
    const std::size_t held = m_entries.size();
    // A key that takes the rows of table after table (the global index) grows by steps, not
    // by a copy of itself per table; ShrinkToFit gives the room left back at the end.
    if (held + kept > m_entries.capacity())
        m_entries.reserve(std::max(held + kept, held == 0 ? 0 : m_entries.capacity() * 3 / 2));
    m_entries.resize(held + kept);
    auto out = m_entries.end();
    auto old = m_entries.begin() + static_cast<std::ptrdiff_t>(held);
    const Collected* searched = nullptr;
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch) {
        for (std::size_t i = stretch->end; i-- > stretch->begin;) {
            const Collected& c = m_collected[i];
            if (c.order >= limit) {
                m_nForgotten += c.length;
                continue;
            }
            // The held entries after this text move behind it in one block, found by steps back
            // from the last one moved rather than a walk: a large key takes a small table's rows
            // in a few steps, and rows that fall close together in few comparisons. After a
            // row of the same text, none is left to move.
            if (!searched || searched->offset != c.offset || searched->length != c.length) {
                const auto after = GallopUpper(m_entries.begin(), old, Text(c));
                out = std::move_backward(after, old, out);
                old = after;
                searched = &c;
            }
            *--out = Entry{c.offset, c.length, c.row};
        }
    }
    m_collected.clear();
    m_collected.shrink_to_fit();
    m_nCollectedChanges = 0;
    m_bCollectedSorted = true;
    if (m_nForgotten > 0)
        Forget(0);
    if (held == 0)
        ShrinkToFit();
}

void CTKey::ShrinkToFit() {
    if (m_entries.capacity() - m_entries.size() > m_entries.size() / 8)
        m_entries.shrink_to_fit();
    if (m_texts.capacity() - m_texts.size() > m_texts.size() / 8)
        m_texts.shrink_to_fit();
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
    m_nCollectedChanges = 0;
    m_texts.clear();
    m_nForgotten = 0;
}

int CTKey::FindAppend(const std::string& value, CTRowList* rows) const {
    if (!rows)
        return 0;
    auto it = LowerBound(value);
    if (it == m_entries.end() || Text(*it) != value)
        return 0;
    if (m_bUnique) {
        rows->push_back(it->row);
        return 1;
    }
    // From the first entry equal byte by byte, every following entry equal in any case.
    int found = 0;
    for (; it != m_entries.end() && EqualsNoCase(Text(*it), value); ++it) {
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
    return (it != m_entries.end() && Text(*it) == value) ? it->row : nullptr;
}

int CTKey::FindRange(const std::string& value, CTRowList* rows, int comparison) const {
    if (!rows)
        return 0;
    rows->clear();
    CBriselLog* log = CBriselLog::GetInstance();
    auto take = [&](const Entry& e) {
        rows->push_back(e.row);
        log->LogPrintf(LEVEL_INFO, "%s", std::string(Text(e)).c_str());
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
