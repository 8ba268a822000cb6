#pragma once
// A string-keyed hash map that walks its entries in one fixed order, which the files and
// dumps made from it keep: bucket by bucket in ascending index, newest first within a bucket, the
// bucket being h mod size with h = h * 33 + (signed) byte over the key, from 0, 32-bit.
// Used only where that order shows in output (definition field order, dumps, written rows).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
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

// The keys of the small maps are a few names (of fields, attributes, tables) met again and
// again: each is kept once for the process, and an entry holds a pointer to it.
inline const std::string& InternSmallMapKey(const std::string& key) {
    thread_local const std::string* last = nullptr;
    if (last && *last == key)
        return *last;
    static std::mutex lock;
    static std::unordered_set<std::string> keys;
    std::lock_guard<std::mutex> guard(lock);
    last = &*keys.insert(key).first;
    return *last;
}

// The same walk order over a table of 17 buckets, for the many small maps of catalogue rows:
// the map is one pointer, and its entries lie in one block (a count, then the entries) with
// nothing beside them (no bucket, no block of their own, no copy of the key). They are found by comparing
// keys, which for a handful of short keys is quicker than hashing. Unlike CClassicMap, what Lookup and SetAt
// hand out stays valid only until the next key is added or removed.
template <class V> class CClassicSmallMap {
public:
    static constexpr std::size_t kHashSize = 17;

    CClassicSmallMap() = default;
    CClassicSmallMap(const CClassicSmallMap&) = delete;
    CClassicSmallMap& operator=(const CClassicSmallMap&) = delete;
    CClassicSmallMap(CClassicSmallMap&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    CClassicSmallMap& operator=(CClassicSmallMap&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    ~CClassicSmallMap() { RemoveAll(); }

    std::size_t size() const { return m_block ? m_block->size : 0; }
    bool empty() const { return size() == 0; }
    std::size_t HashSize() const { return kHashSize; }

    // Replaces the value of a key already held (its place in the walk stays); a new key
    // goes to the head of its bucket.
    V& SetAt(const std::string& key, V value) {
        if (V* held = Lookup(key)) {
            *held = std::move(value);
            return *held;
        }
        Entry fresh{&InternSmallMapKey(key), std::move(value)};
        const std::size_t bucket = Bucket(key);
        const std::size_t n = size();
        Entry* entries = Begin();
        std::size_t at = 0;
        while (at < n && Bucket(*entries[at].key) < bucket)
            ++at;
        if (!m_block || n == m_block->capacity) {
            // A few entries grow one by one, so that a small map holds no spare room.
            Block* grown = Allocate(n < 4 ? n + 1 : n + n / 2);
            Entry* to = Entries(grown);
            for (std::size_t i = 0; i < at; ++i)
                new (to + i) Entry(std::move(entries[i]));
            new (to + at) Entry(std::move(fresh));
            for (std::size_t i = at; i < n; ++i)
                new (to + i + 1) Entry(std::move(entries[i]));
            grown->size = static_cast<std::uint32_t>(n + 1);
            Release();
            m_block = grown;
            return to[at].value;
        }
        if (at == n) {
            new (entries + n) Entry(std::move(fresh));
        } else {
            new (entries + n) Entry(std::move(entries[n - 1]));
            for (std::size_t i = n - 1; i > at; --i)
                entries[i] = std::move(entries[i - 1]);
            entries[at] = std::move(fresh);
        }
        m_block->size = static_cast<std::uint32_t>(n + 1);
        return entries[at].value;
    }

    V* Lookup(const std::string& key) {
        Entry* entries = Begin();
        for (std::size_t i = 0, n = size(); i < n; ++i)
            if (*entries[i].key == key)
                return &entries[i].value;
        return nullptr;
    }
    const V* Lookup(const std::string& key) const { return const_cast<CClassicSmallMap*>(this)->Lookup(key); }
    bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }

    bool RemoveKey(const std::string& key) {
        Entry* entries = Begin();
        const std::size_t n = size();
        for (std::size_t i = 0; i < n; ++i) {
            if (*entries[i].key != key)
                continue;
            for (std::size_t j = i; j + 1 < n; ++j)
                entries[j] = std::move(entries[j + 1]);
            entries[n - 1].~Entry();
            m_block->size = static_cast<std::uint32_t>(n - 1);
            return true;
        }
        return false;
    }

    void RemoveAll() {
        Release();
        m_block = nullptr;
    }
    // Gives back the room no entry uses.
    void ShrinkToFit() {
        const std::size_t n = size();
        if (!m_block || m_block->capacity == n)
            return;
        if (n == 0) {
            RemoveAll();
            return;
        }
        Block* exact = Allocate(n);
        Entry* from = Begin();
        for (std::size_t i = 0; i < n; ++i)
            new (Entries(exact) + i) Entry(std::move(from[i]));
        exact->size = static_cast<std::uint32_t>(n);
        Release();
        m_block = exact;
    }

    // Visits (key, value) in the walk order. The visitor must not add or remove keys.
    template <class F> void ForEach(F&& visit) {
        Entry* entries = Begin();
        for (std::size_t i = 0, n = size(); i < n; ++i)
            visit(*entries[i].key, entries[i].value);
    }
    template <class F> void ForEach(F&& visit) const {
        const Entry* entries = const_cast<CClassicSmallMap*>(this)->Begin();
        for (std::size_t i = 0, n = size(); i < n; ++i)
            visit(*entries[i].key, static_cast<const V&>(entries[i].value));
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(size());
        ForEach([&](const std::string& k, const V&) { keys.push_back(k); });
        return keys;
    }

private:
    struct Entry {
        const std::string* key;
        V value;
    };
    struct Block {
        std::uint32_t size;
        std::uint32_t capacity;
    };
    static_assert(alignof(Entry) <= alignof(std::max_align_t) && sizeof(Block) % alignof(Entry) == 0);

    static Entry* Entries(Block* block) { return reinterpret_cast<Entry*>(block + 1); }
    Entry* Begin() { return m_block ? Entries(m_block) : nullptr; }
    static Block* Allocate(std::size_t capacity) {
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + capacity * sizeof(Entry)));
        block->size = 0;
        block->capacity = static_cast<std::uint32_t>(capacity);
        return block;
    }
    // Ends the entries and frees the block; m_block is left dangling for the caller to set.
    void Release() {
        if (!m_block)
            return;
        Entry* entries = Entries(m_block);
        for (std::size_t i = 0; i < m_block->size; ++i)
            entries[i].~Entry();
        ::operator delete(m_block);
    }
    static std::size_t Bucket(const std::string& key) { return CClassicMap<int>::Hash(key) % kHashSize; }

    Block* m_block = nullptr;
};

} // namespace TSLY
