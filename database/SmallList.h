/*
 * Stores a short sequence in one object whose room is either the array inside it or a heap block.
 * The capacity alone says which: N means in place, anything larger means heap, and Data() makes
 * that choice for the public methods. Adding values first makes room through Grow, the one place
 * that allocates; Release and TakeFrom bring a list back to its empty, in-place state. Growing
 * moves the values, so pointers, references and iterators taken earlier do not survive it.
 */
#pragma once
// A list of plain values that keeps its first N in place and goes to the heap only beyond
// them: a connection match holds a few connectors and at most three steps, and the catalogue
// load makes many thousands of matches, so one heap block per list would cost more than the
// values themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>

namespace TSLY::Services::Database {

template <class T, std::size_t N> class SmallList {
    // Values are copied in bulk and dropped without clean-up, and the union below switches between
    // values and an address without destroying either.
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "SmallList holds plain values only");
    // push_back doubles the capacity, and 0 doubled stays 0: such a list would never gain room.
    static_assert(N > 0, "SmallList needs room in place");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    SmallList() = default;
    SmallList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    template <class It> SmallList(It first, It last) { assign(first, last); }
    SmallList(const SmallList& other) { assign(other.begin(), other.end()); }
    // Can be noexcept because TakeFrom allocates nothing: it copies at most N values or one
    // address.
    SmallList(SmallList&& other) noexcept { TakeFrom(other); }
    SmallList& operator=(const SmallList& other) {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept {
        if (this != &other) {
            // The old block goes first, since TakeFrom overwrites its address and would leak it.
            // That is also why a self-move is skipped: it would empty the list.
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~SmallList() { Release(); }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }
    T* data() { return Data(); }
    const T* data() const { return Data(); }
    iterator begin() { return Data(); }
    iterator end() { return Data() + m_size; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    T& operator[](size_type i) { return Data()[i]; }
    const T& operator[](size_type i) const { return Data()[i]; }
    T& front() { return Data()[0]; }
    const T& front() const { return Data()[0]; }
    T& back() { return Data()[m_size - 1]; }
    const T& back() const { return Data()[m_size - 1]; }

    // Keeps the capacity and any heap block, so refilling up to the old size allocates nothing.
    void clear() { m_size = 0; }
    void reserve(size_type count) {
        if (count > m_capacity)
            Grow(count);
    }
    template <class It> void assign(It first, It last) {
        const auto count = static_cast<size_type>(std::distance(first, last));
        // With the size at 0, a Grow inside reserve copies none of the values about to be
        // replaced. The range must lie outside this list, as Grow frees the old block before the
        // copy, and it is walked twice, once to count and once to copy.
        m_size = 0;
        reserve(count);
        std::copy(first, last, Data());
        m_size = static_cast<std::uint32_t>(count);
    }
    void push_back(const T& value) {
        const T copy = value; // the value may lie in this list
        if (m_size == m_capacity)
            Grow(size_type{m_capacity} * 2);
        Data()[m_size++] = copy;
    }
    void push_front(const T& value) { insert(begin(), value); }
    // The list must not be empty: the size is unsigned and would wrap.
    void pop_back() { --m_size; }
    iterator insert(const_iterator pos, const T& value) { return insert(pos, &value, &value + 1); }
    template <class It> iterator insert(const_iterator pos, It first, It last) {
        // Kept as an index because Grow may free the storage that pos points into.
        const auto at = static_cast<size_type>(pos - Data());
        const auto count = static_cast<size_type>(std::distance(first, last));
        if (count == 0)
            return Data() + at;
        // The values may lie in this list: copy them out before anything moves.
        SmallList values;
        values.reserve(count);
        for (; first != last; ++first)
            values.Data()[values.m_size++] = *first;
        // Doubles, or goes straight to the needed size if that is larger: with 3 of 3 used, adding
        // 2 gives room for 6, adding 5 gives room for 8.
        if (m_size + count > m_capacity)
            Grow(std::max(size_type{m_size} + count, size_type{m_capacity} * 2));
        T* base = Data();
        // Moves the tail from its end, since the ranges may overlap. Inserting 9 at index 1 of 1 2
        // 3 moves 3, then 2, one place right, and 9 fills the gap: 1 9 2 3.
        std::copy_backward(base + at, base + m_size, base + m_size + count);
        std::copy(values.begin(), values.end(), base + at);
        m_size += static_cast<std::uint32_t>(count);
        return base + at;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* base = Data();
        const auto from = static_cast<size_type>(first - base);
        const auto to = static_cast<size_type>(last - base);
        // Closes the gap by moving the tail left: erasing indexes 1 and 2 of 1 2 3 4 puts 4 at
        // index 1 and leaves size 2. The capacity stays, and the result points at the value after
        // the erased ones.
        std::copy(base + to, base + m_size, base + from);
        m_size -= static_cast<std::uint32_t>(to - from);
        return base + from;
    }

    // The four-iterator form also compares the lengths; capacity and place of storage do not
    // count.
    friend bool operator==(const SmallList& a, const SmallList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const SmallList& a, const SmallList& b) { return !(a == b); }

private:
    // Beyond N values the room is the heap block's, whose address takes the place of the values.
    bool OnHeap() const { return m_capacity > N; }
    T* Data() { return OnHeap() ? m_heap : m_inline; }
    const T* Data() const { return OnHeap() ? m_heap : m_inline; }
    // Out of line: rarely taken, and the compiler's bounds warnings misjudge it when inlined.
    [[gnu::noinline]] void Grow(size_type capacity) {
        // Allocated before anything changes, so a failed allocation leaves the list as it was.
        // Callers ask for more than the present capacity, hence more than N, which is what marks
        // the list as on the heap.
        T* heap = new T[capacity];
        std::copy(begin(), end(), heap);
        if (OnHeap())
            delete[] m_heap;
        // Only after the copy: this address overlays the in-place values. The capacity follows
        // last because OnHeap() reads it to decide whether an old block must be freed.
        m_heap = heap;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    void Release() {
        if (OnHeap())
            delete[] m_heap;
        m_size = 0;
        m_capacity = N;
    }
    void TakeFrom(SmallList& other) {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.OnHeap())
            m_heap = other.m_heap;
        else
            std::copy(other.m_inline, other.m_inline + other.m_size, m_inline);
        // The source must count as in place again, or both destructors would delete the same
        // block.
        other.m_size = 0;
        other.m_capacity = N;
    }

    // The capacity tells which member holds; the two must change together.
    union {
        T m_inline[N]{};
        T* m_heap;
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
};

} // namespace TSLY::Services::Database
