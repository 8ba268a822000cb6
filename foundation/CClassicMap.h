#pragma once
// A string-keyed hash map that walks its entries in one fixed order, which the files and
// dumps made from it keep: bucket by bucket in ascending index, newest first within a bucket, the
// bucket being h mod size with h = h * 33 + (signed) byte over the key, from 0, 32-bit.
// Used only where that order shows in output (definition field order, dumps, written rows).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TSLY {

template <class V> class CClassicMap {
public:
    // The buckets are made with the first entry: most maps of a catalogue row stay empty.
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

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t HashSize() const { return m_nHashSize; }

    // Replaces the value of a key already held (its place in the walk stays); a new key
    // goes to the head of its bucket.
    V& SetAt(const std::string& key, V value) {
        if (Node* n = FindNode(key)) {
            n->value = std::move(value);
            return n->value;
        }
        if (m_buckets.empty())
            m_buckets.resize(m_nHashSize);
        auto& head = m_buckets[Bucket(key)];
        auto node = std::make_unique<Node>(Node{key, std::move(value), std::move(head)});
        head = std::move(node);
        ++m_count;
        return head->value;
    }

    V* Lookup(const std::string& key) {
        Node* n = FindNode(key);
        return n ? &n->value : nullptr;
    }
    const V* Lookup(const std::string& key) const {
        const Node* n = const_cast<CClassicMap*>(this)->FindNode(key);
        return n ? &n->value : nullptr;
    }
    bool Contains(const std::string& key) const { return Lookup(key) != nullptr; }

    bool RemoveKey(const std::string& key) {
        if (m_buckets.empty())
            return false;
        std::unique_ptr<Node>* link = &m_buckets[Bucket(key)];
        while (*link) {
            if ((*link)->key == key) {
                *link = std::move((*link)->next);
                --m_count;
                return true;
            }
            link = &(*link)->next;
        }
        return false;
    }

    void RemoveAll() {
        for (auto& b : m_buckets) {
            // Unlink iteratively so that long chains do not recurse.
            while (b)
                b = std::move(b->next);
        }
        m_count = 0;
    }

    ~CClassicMap() { RemoveAll(); }

    // Visits (key, value) in the walk order.
    template <class F> void ForEach(F&& visit) {
        for (auto& b : m_buckets)
            for (Node* n = b.get(); n; n = n->next.get())
                visit(static_cast<const std::string&>(n->key), n->value);
    }
    template <class F> void ForEach(F&& visit) const {
        for (const auto& b : m_buckets)
            for (const Node* n = b.get(); n; n = n->next.get())
                visit(n->key, static_cast<const V&>(n->value));
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(m_count);
        ForEach([&](const std::string& k, const V&) { keys.push_back(k); });
        return keys;
    }

private:
    struct Node {
        std::string key;
        V value;
        std::unique_ptr<Node> next;
    };

    std::size_t Bucket(const std::string& key) const { return Hash(key) % m_nHashSize; }
    Node* FindNode(const std::string& key) {
        if (m_buckets.empty())
            return nullptr;
        for (Node* n = m_buckets[Bucket(key)].get(); n; n = n->next.get())
            if (n->key == key)
                return n;
        return nullptr;
    }

    std::size_t m_nHashSize;
    std::vector<std::unique_ptr<Node>> m_buckets;
    std::size_t m_count = 0;
};

} // namespace TSLY
