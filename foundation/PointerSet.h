#pragma once
// A set of pointers for telling whether a long list holds one already: open addressing in one
// block, no allocation per entry.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TSLY {

// The home slot of a pointer in a table of mask + 1 slots, a power of two.
inline std::size_t PointerSlot(const void* pointer, std::size_t mask) {
    // Allocations are aligned: the low bits say little, so the bits are mixed first.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<std::size_t>(bits) & mask;
}

// The slots a table of pointers needs to hold this many at most half full, from its current
// size: one block instead of a doubling for each power of two, each one writing and rehashing all
// that came before.
inline std::size_t PointerTableCapacity(std::size_t count, std::size_t current) {
    std::size_t capacity = current == 0 ? 64 : current;
    while ((count + 1) * 2 > capacity)
        capacity *= 2;
    return capacity;
}

class PointerSet {
public:
    std::size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    void clear() {
        if (m_nSize == 0)
            return;
        m_slots.assign(m_slots.size(), nullptr);
        m_nSize = 0;
    }
    bool contains(const void* pointer) const {
        if (!pointer || m_slots.empty())
            return false;
        for (std::size_t i = Slot(pointer);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == pointer)
                return true;
            if (!m_slots[i])
                return false;
        }
    }
    // Room for this many pointers without growing on the way.
    void reserve(std::size_t count) {
        if (const std::size_t capacity = PointerTableCapacity(count, m_slots.size());
            capacity > m_slots.size())
            Rehash(capacity);
    }
    // True when the pointer was not in the set yet. The null pointer is never held.
    bool insert(const void* pointer) {
        if (!pointer)
            return false;
        if ((m_nSize + 1) * 2 > m_slots.size())
            Grow();
        for (std::size_t i = Slot(pointer);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == pointer)
                return false;
            if (!m_slots[i]) {
                m_slots[i] = pointer;
                ++m_nSize;
                return true;
            }
        }
    }

    // True when the pointer was in the set. The entries after it move back into the gap, so that
    // every search still meets its entry before an empty slot.
    bool erase(const void* pointer) {
        if (!pointer || m_slots.empty())
            return false;
        const std::size_t mask = m_slots.size() - 1;
        std::size_t gap = Slot(pointer);
        while (m_slots[gap] != pointer) {
            if (!m_slots[gap])
                return false;
            gap = (gap + 1) & mask;
        }
        for (std::size_t next = (gap + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
            const std::size_t home = Slot(m_slots[next]);
            // An entry whose home lies after the gap, up to its own slot, stays where it is.
            const bool stays = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
            if (stays)
                continue;
            m_slots[gap] = m_slots[next];
            gap = next;
        }
        m_slots[gap] = nullptr;
        --m_nSize;
        return true;
    }

private:
    std::size_t Slot(const void* pointer) const { return PointerSlot(pointer, m_slots.size() - 1); }
    void Grow() { Rehash(m_slots.empty() ? 64 : m_slots.size() * 2); }
    void Rehash(std::size_t capacity) {
        std::vector<const void*> old(capacity, nullptr);
        old.swap(m_slots);
        m_nSize = 0;
        for (const void* pointer : old)
            if (pointer)
                insert(pointer);
    }

    std::vector<const void*> m_slots;
    std::size_t m_nSize = 0;
};

} // namespace TSLY
