#pragma once
// A list that rows hold in common until one of them changes its own. The rows of a table that
// name the same foreign rows find the same list, and so do their family keys: thousands of rows
// would otherwise each hold a copy. One block per distinct list, shared by a count (rows are
// linked by one thread, while the catalogue loads).
#include <cstddef>
#include <utility>

namespace TSLY::Services::Database {

template <class L> class SharedList {
public:
    SharedList() = default;
    explicit SharedList(L list) : m_block(new Block{1, std::move(list)}) {}
    SharedList(const SharedList& other) noexcept : m_block(other.m_block) {
        if (m_block)
            ++m_block->holders;
    }
    SharedList(SharedList&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    SharedList& operator=(const SharedList& other) noexcept {
        if (this != &other) {
            SharedList copy(other);
            std::swap(m_block, copy.m_block);
        }
        return *this;
    }
    SharedList& operator=(SharedList&& other) noexcept {
        SharedList taken(std::move(other));
        std::swap(m_block, taken.m_block);
        return *this;
    }
    ~SharedList() {
        if (m_block && --m_block->holders == 0)
            delete m_block;
    }

    bool empty() const { return !m_block || m_block->list.empty(); }
    // The list; an empty one when none is held. It stays while this holds it unchanged.
    const L& Get() const {
        static const L none;
        return m_block ? m_block->list : none;
    }
    // The list to change: one held in common is copied first, so that the others keep theirs.
    L& Mutable() {
        if (!m_block) {
            m_block = new Block{1, L()};
        } else if (m_block->holders > 1) {
            Block* own = new Block{1, m_block->list};
            --m_block->holders;
            m_block = own;
        }
        return m_block->list;
    }

private:
    struct Block {
        std::size_t holders;
        L list;
    };
    Block* m_block = nullptr;
};

} // namespace TSLY::Services::Database
