#pragma once
// The plain texts of one row, by value position, in a single heap block: a small header, the
// sorted list of where each text lies, then the texts back to back, its numbers sixteen bits
// wide where they fit. A row that is read once and rarely changed costs one allocation of the
// size it needs (see Compact).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace TSLY::Services::Database {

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

    std::size_t Count() const;
    // The bytes the texts take (replaced texts not yet compacted away included).
    std::size_t Bytes() const;

private:
    // Calls f with the block's header of the width it was made with (see RowTexts.cpp).
    template <class F> decltype(auto) Visit(F&& f) const;
    // A block of the narrowest width these fit in, as m_block holds it.
    static std::uintptr_t AllocateBlock(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition);
    // Appends the live texts to the empty block given as m_block holds it.
    void CopyInto(std::uintptr_t target) const;
    // Moves the texts into a block with at least this much room, dropping replaced texts.
    void Rebuild(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition);
    std::size_t LiveBytes() const;
    std::size_t LastPosition() const;

    // The block's address; its lowest bit (never set in an address) tells a narrow block.
    std::uintptr_t m_block = 0;
};

} // namespace TSLY::Services::Database
