#pragma once
// A string-keyed hash map that walks its entries in one fixed order, which the files and
// dumps made from it keep: bucket by bucket in ascending index, newest first within a bucket, the
// bucket being h mod size with h = h * 33 + (signed) byte over the key, from 0, 32-bit.
// Used only where that order shows in output (definition field order, dumps, written rows).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TSLY {

template <class V> class CClassicMap {
public:
    // Entries are kept in one vector in the walk order (the order of a table of hashSize
    // buckets), so that a small map costs its entries and nothing more; each entry keeps its
    // place in memory, so that what Lookup and SetAt hand out stays valid while others come.
    explicit CClassicMap(std::size_t hashSize = 17) : m_nHashSize(hashSize ? hashSize : 1) {}
    CClassicMap(const CClassicMap&) = delete;
    CClassicMap& operator=(const CClassicMap&) = delete;
    CClassicMap(CClassicMap&&) noexcept = default;
    CClassicMap& operator=(CClassicMap&&) noexcept = default;

    static std::uint32_t Hash(const std::string& key) {
        std::uint32_t h = 0;
        for (char c : key)
            h = h * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        return h;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t HashSize() const { return m_nHashSize; }

    // Replaces the value of a key already held (its place in the walk stays); a new key
    // goes to the head of its bucket.
    V& SetAt(const std::string& key, V value) {
        const std::size_t bucket = Bucket(key);
        const auto first = FirstOfBucket(bucket);
        for (auto it = first; it != m_entries.end() && (*it)->bucket == bucket; ++it) {
            if ((*it)->key == key) {
                (*it)->value = std::move(value);
                return (*it)->value;
            }
        }
        auto entry = std::make_unique<Entry>(Entry{bucket, key, std::move(value)});
        Entry* raw = entry.get();
        m_entries.insert(first, std::move(entry));
        return raw->value;
    }

    V* Lookup(const std::string& key) {
        Entry* e = FindEntry(key);
        return e ? &e->value : nullptr;
    }
    const V* Lookup(const std::string& key) const {
        const Entry* e = const_cast<CClassicMap*>(this)->FindEntry(key);
        return e ? &e->value : nullptr;
    }
    bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }

    bool RemoveKey(const std::string& key) {
        const std::size_t bucket = Bucket(key);
        for (auto it = FirstOfBucket(bucket); it != m_entries.end() && (*it)->bucket == bucket; ++it) {
            if ((*it)->key == key) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() { m_entries.clear(); }

    ~CClassicMap() = default;

    // Visits (key, value) in the walk order.
    // By index: a visitor that adds to the map leaves the walk valid.
    template <class F> void ForEach(F&& visit) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = *m_entries[i];
            visit(static_cast<const std::string&>(e.key), e.value);
        }
    }
    template <class F> void ForEach(F&& visit) const {
        for (const auto& e : m_entries)
            visit(static_cast<const std::string&>(e->key), static_cast<const V&>(e->value));
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(m_entries.size());
        ForEach([&](const std::string& k, const V&) { keys.push_back(k); });
        return keys;
    }

private:
    struct Entry {
        std::size_t bucket;
        std::string key;
        V value;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    std::size_t Bucket(const std::string& key) const { return Hash(key) % m_nHashSize; }
    typename Entries::iterator FirstOfBucket(std::size_t bucket) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), bucket,
                                [](const std::unique_ptr<Entry>& e, std::size_t b) { return e->bucket < b; });
    }
    Entry* FindEntry(const std::string& key) {
        if (m_entries.empty())
            return nullptr;
        const std::size_t bucket = Bucket(key);
        for (auto it = FirstOfBucket(bucket); it != m_entries.end() && (*it)->bucket == bucket; ++it)
            if ((*it)->key == key)
                return it->get();
        return nullptr;
    }

    std::size_t m_nHashSize;
    Entries m_entries;
};

// The same walk order over a table of 17 buckets, for the many small maps of catalogue rows:
// the entries lie in one vector with nothing beside them (no bucket, no block of their own),
// and are found by comparing keys, which for a handful of short keys is quicker than hashing.
// Unlike CClassicMap, what Lookup and SetAt hand out stays valid only until the next key is
// added or removed.
template <class V> class CClassicSmallMap {
public:
    static constexpr std::size_t kHashSize = 17;

    CClassicSmallMap() = default;
    CClassicSmallMap(const CClassicSmallMap&) = delete;
    CClassicSmallMap& operator=(const CClassicSmallMap&) = delete;
    CClassicSmallMap(CClassicSmallMap&&) noexcept = default;
    CClassicSmallMap& operator=(CClassicSmallMap&&) noexcept = default;
    ~CClassicSmallMap() = default;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t HashSize() const { return kHashSize; }

    // Replaces the value of a key already held (its place in the walk stays); a new key
    // goes to the head of its bucket.
    V& SetAt(const std::string& key, V value) {
        if (V* held = Lookup(key)) {
            *held = std::move(value);
            return *held;
        }
        const std::size_t bucket = Bucket(key);
        auto at = std::find_if(m_entries.begin(), m_entries.end(),
                               [bucket](const Entry& e) { return Bucket(e.key) >= bucket; });
        return m_entries.insert(at, Entry{key, std::move(value)})->value;
    }

    V* Lookup(const std::string& key) {
        for (auto& e : m_entries)
            if (e.key == key)
                return &e.value;
        return nullptr;
    }
    const V* Lookup(const std::string& key) const {
        for (const auto& e : m_entries)
            if (e.key == key)
                return &e.value;
        return nullptr;
    }
    bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }

    bool RemoveKey(const std::string& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() { m_entries.clear(); }
    // Gives back the room no entry uses.
    void ShrinkToFit() { m_entries.shrink_to_fit(); }

    // Visits (key, value) in the walk order. The visitor must not add or remove keys.
    template <class F> void ForEach(F&& visit) {
        for (auto& e : m_entries)
            visit(static_cast<const std::string&>(e.key), e.value);
    }
    template <class F> void ForEach(F&& visit) const {
        for (const auto& e : m_entries)
            visit(static_cast<const std::string&>(e.key), static_cast<const V&>(e.value));
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(m_entries.size());
        for (const auto& e : m_entries)
            keys.push_back(e.key);
        return keys;
    }

private:
    struct Entry {
        std::string key;
        V value;
    };
    static std::size_t Bucket(const std::string& key) { return CClassicMap<int>::Hash(key) % kHashSize; }

    std::vector<Entry> m_entries;
};

} // namespace TSLY
