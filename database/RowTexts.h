#pragma once
// The plain texts of one row, by value position, in a single heap block: a small header, the
// sorted list of where each text lies, then the texts back to back. A row that is read once
// and rarely changed costs one allocation of the size it needs (see Compact).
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

    std::size_t Count() const { return m_block ? m_block->count : 0; }
    // The bytes the texts take (replaced texts not yet compacted away included).
    std::size_t Bytes() const { return m_block ? m_block->textSize : 0; }

private:
    struct Header {
        std::uint32_t count;
        std::uint32_t valueRoom;
        std::uint32_t textSize;
        std::uint32_t textRoom;
    };
    struct Value {
        std::uint32_t position;
        std::uint32_t offset;
        std::uint32_t length;
    };
    static Header* Allocate(std::size_t valueRoom, std::size_t textRoom);
    static Value* Values(Header* block) { return reinterpret_cast<Value*>(block + 1); }
    static const Value* Values(const Header* block) { return reinterpret_cast<const Value*>(block + 1); }
    static char* Texts(Header* block) { return reinterpret_cast<char*>(Values(block) + block->valueRoom); }
    static const char* Texts(const Header* block) {
        return reinterpret_cast<const char*>(Values(block) + block->valueRoom);
    }
    // Appends the live texts of one block to another with room for them.
    static void CopyTexts(const Header* from, Header* to);
    // Moves the texts into a block with at least this much room, dropping replaced texts.
    void Rebuild(std::size_t valueRoom, std::size_t textRoom);
    std::size_t LiveBytes() const;

    Header* m_block = nullptr;
};

} // namespace TSLY::Services::Database
