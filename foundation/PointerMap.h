#pragma once
// A map from pointers to small values in one block: open addressing, no allocation per entry, so
// that a fill looking up thousands of objects by address reads one compact table.
#include "foundation/PointerSet.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace TSLY {

template <typename Value> class PointerMap {
public:
    void reserve(std::size_t count) {
        if (const std::size_t capacity = PointerTableCapacity(count, m_entries.size());
            capacity > m_entries.size())
            Rehash(capacity);
    }
    // The value of a pointer, value-initialised when the pointer is new, and whether it is. The
    // reference holds until the next new pointer.
    std::pair<Value&, bool> try_emplace(const void* key) {
        if (!key) {
            const bool added = !m_hasNull;
            m_hasNull = true;
            return {m_null, added};
        }
        if ((m_nSize + 1) * 2 > m_entries.size())
            Rehash(m_entries.empty() ? 64 : m_entries.size() * 2);
        const std::size_t mask = m_entries.size() - 1;
        for (std::size_t i = PointerSlot(key, mask);; i = (i + 1) & mask) {
            Entry& entry = m_entries[i];
            if (entry.key == key)
                return {entry.value, false};
            if (!entry.key) {
                entry.key = key;
                ++m_nSize;
                return {entry.value, true};
            }
        }
    }

    // The value of a pointer; null when the map does not hold it.
    const Value* find(const void* key) const {
        if (!key)
            return m_hasNull ? &m_null : nullptr;
        if (m_entries.empty())
            return nullptr;
        const std::size_t mask = m_entries.size() - 1;
        for (std::size_t i = PointerSlot(key, mask);; i = (i + 1) & mask) {
            if (m_entries[i].key == key)
                return &m_entries[i].value;
            if (!m_entries[i].key)
                return nullptr;
        }
    }

private:
    struct Entry {
        const void* key = nullptr;
        Value value{};
    };
    void Rehash(std::size_t capacity) {
        std::vector<Entry> old(capacity);
        old.swap(m_entries);
        const std::size_t mask = capacity - 1;
        for (Entry& entry : old) {
            if (!entry.key)
                continue;
            std::size_t i = PointerSlot(entry.key, mask);
            while (m_entries[i].key)
                i = (i + 1) & mask;
            m_entries[i] = std::move(entry);
        }
    }

    std::vector<Entry> m_entries;
    std::size_t m_nSize = 0;
    Value m_null{};
    bool m_hasNull = false;
};

} // namespace TSLY
