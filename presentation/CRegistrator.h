#pragma once
// Windows that must be found again by kind (toolbars, mode windows, docked panes) register here
// under a group and a kind. The enumeration order of a table is visible to the user: Tab and
// Ctrl+Tab walk it.
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace TSLY::Presentation::Services::Registration {

class CRegistrator;

// Unsigned-keyed table with 17 buckets; key k lives in bucket (k / 16) mod 17 and a new entry goes
// to the front of its bucket. Enumeration: buckets 0 to 16, each front to back.
template <class T> class CBucketTable {
public:
    static constexpr unsigned kBuckets = 17;
    static unsigned BucketOf(unsigned key) { return (key / 16) % kBuckets; }

    void Insert(unsigned key, T value) {
        auto& bucket = m_buckets[BucketOf(key)];
        for (auto& entry : bucket)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        bucket.insert(bucket.begin(), {key, value});
    }
    // Removes the entry of that key only when it holds that value.
    bool Remove(unsigned key, const T& value) {
        auto& bucket = m_buckets[BucketOf(key)];
        for (auto it = bucket.begin(); it != bucket.end(); ++it)
            if (it->first == key && it->second == value) {
                bucket.erase(it);
                return true;
            }
        return false;
    }
    bool Empty() const {
        for (const auto& bucket : m_buckets)
            if (!bucket.empty())
                return false;
        return true;
    }
    // The entries in enumeration order.
    std::vector<std::pair<unsigned, T>> Entries() const {
        std::vector<std::pair<unsigned, T>> out;
        for (const auto& bucket : m_buckets)
            out.insert(out.end(), bucket.begin(), bucket.end());
        return out;
    }

private:
    std::vector<std::pair<unsigned, T>> m_buckets[kBuckets];
};

class CRegistrable {
public:
    CRegistrable() = default;
    explicit CRegistrable(void* resource) : m_pResource(resource) {}
    virtual ~CRegistrable();
    CRegistrable(const CRegistrable&) = delete;
    CRegistrable& operator=(const CRegistrable&) = delete;

    void* GetResource() const { return m_pResource; }
    void SetResource(void* resource) { m_pResource = resource; }
    int GetId() const { return m_nId; }
    int GetGroup() const { return m_nGroup; }
    int GetKind() const { return m_nKind; }
    CRegistrator* GetRegistrator() const { return m_pRegistrator; }
    void SetRegistration(CRegistrator* registrator, int id, int group, int kind) {
        m_pRegistrator = registrator;
        m_nId = id;
        m_nGroup = group;
        m_nKind = kind;
    }

private:
    CRegistrator* m_pRegistrator = nullptr;
    void* m_pResource = nullptr;
    int m_nId = -1;
    int m_nGroup = -1;
    int m_nKind = -1;
};

class CRegistrator {
public:
    using Table = CBucketTable<CRegistrable*>;

    // Kinds of entries.
    static constexpr int KIND_TOOLBAR = 0;
    static constexpr int KIND_FRAME = 1;
    static constexpr int KIND_PANE = 2;
    static constexpr int KIND_TABS = 3;

    CRegistrator() = default;
    ~CRegistrator();
    CRegistrator(const CRegistrator&) = delete;
    CRegistrator& operator=(const CRegistrator&) = delete;

    // Never null: a pair asked for the first time gets an empty table that is kept.
    Table* GetResourceType(int group, int kind);
    void Register(int group, int kind, CRegistrable* registrable);
    void Revoke(int group, int kind, CRegistrable* registrable);

    // The resources of (group, kind) in enumeration order.
    template <class T> std::vector<T*> Resources(int group, int kind) {
        std::vector<T*> out;
        for (const auto& [id, entry] : GetResourceType(group, kind)->Entries())
            out.push_back(static_cast<T*>(entry->GetResource()));
        return out;
    }

private:
    unsigned m_nNextId = 0;
    std::map<int, std::map<int, std::unique_ptr<Table>>> m_groups;
};

} // namespace TSLY::Presentation::Services::Registration
