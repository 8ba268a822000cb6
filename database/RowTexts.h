#pragma once
// The plain texts of one row, by value position, in a single heap block: a small header, the
// sorted list of where each text lies, then the texts back to back, its numbers sixteen bits
// wide where they fit. A row that is read once and rarely changed costs one allocation of the
// size it needs (see Compact), or room in its table's arena with its list packed in bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace TSLY::Services::Database {

// Room that the rows of one table take their texts from as they are read, in large pieces: no
// allocation of its own per row, and no allocator's overhead per row. What it lends is given
// back only with the arena, which must outlive every row that borrows from it.
class RowTextArena {
public:
    // Room of at least this many bytes, aligned for a block of texts.
    void* Take(std::size_t bytes);
    // The bytes of the pieces taken from the system.
    std::size_t Reserved() const { return m_nReserved; }

private:
    std::vector<std::unique_ptr<char[]>> m_pieces;
    char* m_pNext = nullptr;
    std::size_t m_nLeft = 0;
    std::size_t m_nReserved = 0;
};

class RowTexts {
public:
    RowTexts() = default;
    ~RowTexts();
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;

    // The text at a value position; none when there is none. The view stays valid until the
    // texts change.
    std::optional<std::string_view> Find(std::uint32_t position) const;
    // The text may be a view of one of these texts.
    void Store(std::uint32_t position, std::string_view text);
    void Erase(std::uint32_t position);
    // Room for so many texts of so many bytes in all, so that storing them allocates nothing more.
    void Reserve(std::size_t count, std::size_t bytes);
    // Gives back the room no text uses (spare room and replaced texts): one exact block.
    void Compact();
    // The same with room that is lent from one row to the next while rows are read, so that a
    // row costs one allocation: Reserve takes the spare's room when it is enough, Compact hands
    // the room it leaves back to the spare, emptied.
    void Reserve(std::size_t count, std::size_t bytes, RowTexts& spare);
    void Compact(RowTexts& spare);
    // The same, with the exact block of texts taken from the arena.
    void Compact(RowTexts& spare, RowTextArena& arena);

    std::size_t Count() const;
    // The bytes the texts take (replaced texts not yet compacted away included).
    std::size_t Bytes() const;

private:
    // Calls f with the block's header of the width it was made with (see RowTexts.cpp).
    template <class F> decltype(auto) Visit(F&& f) const;
    // A block of the narrowest width these fit in, as m_block holds it.
    static std::uintptr_t AllocateBlock(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition,
                                        RowTextArena* arena);
    // Appends the live texts to the empty block given as m_block holds it.
    void CopyInto(std::uintptr_t target) const;
    // Moves the texts into a block with at least this much room, dropping replaced texts.
    void Rebuild(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition);
    std::size_t LiveBytes() const;
    std::size_t LastPosition() const;

    // A packed block (see RowTexts.cpp) is read in place; a change moves its texts first.
    bool IsPacked() const;
    void Unpack();

    // Gives a block back to the heap, unless it was borrowed from an arena.
    static void Free(std::uintptr_t block);
    void CompactInto(RowTexts& spare, RowTextArena* arena);

    // The block's address; its three lowest bits (never set in an address) tell a narrow block,
    // one borrowed from an arena and a packed one.
    std::uintptr_t m_block = 0;
};

} // namespace TSLY::Services::Database
