#include "database/RowTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace TSLY::Services::Database {

namespace {

// A block: a small header, the sorted list of where each text lies, then the texts back to back.
// Its numbers are sixteen bits wide (a narrow block) when its positions and its room allow,
// which is nearly every catalogue row: a row's list of texts then takes half the room.
template <class T> struct Header {
    T count;
    T valueRoom;
    T textSize;
    T textRoom;
};
template <class T> struct Value {
    T position;
    T offset;
    T length;
};
using Narrow = std::uint16_t;
using Wide = std::uint32_t;
// In the block's address, which is a multiple of eight.
constexpr std::uintptr_t kNarrowBit = 1;
constexpr std::uintptr_t kBorrowedBit = 2;
constexpr std::uintptr_t kPackedBit = 4;
constexpr std::uintptr_t kTagBits = kNarrowBit | kBorrowedBit | kPackedBit;
constexpr std::size_t kBlockAlignment = 8;

// A packed block, which only an arena holds (a row read whole and not changed since): a byte
// with the count, the positions, the lengths, then the texts in the order of their positions.
// A catalogue row's texts so cost two bytes each besides the text, where a narrow block's list
// costs six; a row whose positions, count or texts pass a byte keeps a narrow or wide block.
// A row that changes moves its texts to a block of its own first.
constexpr std::size_t kPackedMost = 255;
struct Packed {
    const std::uint8_t* bytes;
    std::size_t Count() const { return bytes[0]; }
    const std::uint8_t* Positions() const { return bytes + 1; }
    const std::uint8_t* Lengths() const { return bytes + 1 + Count(); }
    const char* Texts() const { return reinterpret_cast<const char*>(bytes + 1 + 2 * Count()); }
    std::size_t Bytes() const {
        std::size_t total = 0;
        for (std::size_t i = 0; i < Count(); ++i)
            total += Lengths()[i];
        return total;
    }
};
Packed PackedOf(std::uintptr_t block) {
    return Packed{reinterpret_cast<const std::uint8_t*>(block & ~kTagBits)};
}

// Appends the texts of a packed block to an empty block of either width with room for them.
template <class To> void CopyPacked(const Packed& from, Header<To>* to) {
    Value<To>* copies = Values(to);
    std::size_t offset = to->textSize;
    for (std::size_t i = 0; i < from.Count(); ++i) {
        copies[to->count + i] = Value<To>{static_cast<To>(from.Positions()[i]), static_cast<To>(offset),
                                          static_cast<To>(from.Lengths()[i])};
        offset += from.Lengths()[i];
    }
    std::memcpy(Texts(to) + to->textSize, from.Texts(), offset - to->textSize);
    to->textSize = static_cast<To>(offset);
    to->count = static_cast<To>(to->count + from.Count());
}

// Whether the live texts of a block fit a packed one.
template <class T> bool FitsPacked(const Header<T>* block) {
    if (block->count == 0 || block->count > kPackedMost || LastPositionOf(block) > kPackedMost)
        return false;
    const Value<T>* values = Values(block);
    return std::all_of(values, values + block->count,
                       [](const Value<T>& v) { return v.length <= kPackedMost; });
}

// The live texts of a block in a packed block taken from the arena, as m_block holds it.
template <class T> std::uintptr_t PackFrom(const Header<T>* block, std::size_t live, RowTextArena& arena) {
    const std::size_t count = block->count;
    auto* bytes = static_cast<std::uint8_t*>(arena.Take(1 + 2 * count + live));
    bytes[0] = static_cast<std::uint8_t>(count);
    char* text = reinterpret_cast<char*>(bytes + 1 + 2 * count);
    const Value<T>* values = Values(block);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[1 + i] = static_cast<std::uint8_t>(values[i].position);
        bytes[1 + count + i] = static_cast<std::uint8_t>(values[i].length);
        std::memcpy(text, Texts(block) + values[i].offset, values[i].length);
        text += values[i].length;
    }
    return reinterpret_cast<std::uintptr_t>(bytes) | kPackedBit | kBorrowedBit;
}
// The pieces of an arena double from the first to the largest: a small table wastes little at
// the end of its last piece, a large one takes the room of many rows at once, still from the
// heap (not a mapping of its own).
constexpr std::size_t kFirstArenaPiece = 1024 - 32;
constexpr std::size_t kLargestArenaPiece = 64 * 1024 - 64;
constexpr std::size_t kNarrowMost = std::numeric_limits<Narrow>::max();

bool FitsNarrow(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition) {
    return valueRoom <= kNarrowMost && textRoom <= kNarrowMost && lastPosition <= kNarrowMost;
}

template <class T> Value<T>* Values(Header<T>* block) {
    return reinterpret_cast<Value<T>*>(block + 1);
}
template <class T> const Value<T>* Values(const Header<T>* block) {
    return reinterpret_cast<const Value<T>*>(block + 1);
}
template <class T> char* Texts(Header<T>* block) {
    return reinterpret_cast<char*>(Values(block) + block->valueRoom);
}
template <class T> const char* Texts(const Header<T>* block) {
    return reinterpret_cast<const char*>(Values(block) + block->valueRoom);
}

template <class T> std::size_t BlockSize(std::size_t valueRoom, std::size_t textRoom) {
    return sizeof(Header<T>) + valueRoom * sizeof(Value<T>) + textRoom;
}

template <class T> Header<T>* Allocate(std::size_t valueRoom, std::size_t textRoom, RowTextArena* arena) {
    const std::size_t bytes = BlockSize<T>(valueRoom, textRoom);
    void* memory = arena ? arena->Take(bytes) : ::operator new(bytes);
    auto* block = static_cast<Header<T>*>(memory);
    block->count = 0;
    block->valueRoom = static_cast<T>(valueRoom);
    block->textSize = 0;
    block->textRoom = static_cast<T>(textRoom);
    return block;
}

template <class T> const Value<T>* LowerBound(const Header<T>* block, std::uint32_t position) {
    const Value<T>* begin = Values(block);
    return std::lower_bound(begin, begin + block->count, position,
                            [](const Value<T>& v, std::uint32_t p) { return v.position < p; });
}

template <class T> Value<T>* LowerBound(Header<T>* block, std::uint32_t position) {
    return const_cast<Value<T>*>(LowerBound(static_cast<const Header<T>*>(block), position));
}

template <class T> std::size_t LiveBytesOf(const Header<T>* block) {
    std::size_t bytes = 0;
    for (const Value<T>* v = Values(block); v != Values(block) + block->count; ++v)
        bytes += v->length;
    return bytes;
}

template <class T> std::size_t LastPositionOf(const Header<T>* block) {
    return block->count ? Values(block)[block->count - 1].position : 0;
}

// Appends the live texts of one block to another (of either width) with room for them.
template <class From, class To> void CopyTexts(const Header<From>* from, Header<To>* to) {
    const Value<From>* values = Values(from);
    Value<To>* copies = Values(to);
    const std::size_t live = LiveBytesOf(from);
    // With no replaced text among them (a row as it was read), the texts move as one piece
    // and keep their offsets.
    const bool whole = to->textSize == 0 && live == from->textSize;
    if constexpr (std::is_same_v<From, To>) {
        if (whole) {
            std::memcpy(copies, values, from->count * sizeof(Value<To>));
            std::memcpy(Texts(to), Texts(from), live);
            to->textSize = static_cast<To>(live);
            to->count = from->count;
            return;
        }
    }
    for (std::size_t i = 0; i < from->count; ++i) {
        const std::size_t offset = whole ? values[i].offset : to->textSize;
        copies[i] = Value<To>{static_cast<To>(values[i].position), static_cast<To>(offset),
                              static_cast<To>(values[i].length)};
        if (!whole) {
            std::memcpy(Texts(to) + to->textSize, Texts(from) + values[i].offset, values[i].length);
            to->textSize = static_cast<To>(to->textSize + values[i].length);
        }
    }
    if (whole) {
        std::memcpy(Texts(to), Texts(from), live);
        to->textSize = static_cast<To>(live);
    }
    to->count = static_cast<To>(from->count);
}

template <class T> bool IsExact(const Header<T>* block, std::size_t live) {
    return block->valueRoom == block->count && block->textRoom == live && block->textSize == live;
}

} // namespace

void* RowTextArena::Take(std::size_t bytes) {
    bytes = (bytes + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
    if (bytes > m_nLeft) {
        // A block larger than a piece gets a piece of its own; the room left in the current
        // piece stays for the blocks to come.
        const std::size_t piece = std::clamp(m_nReserved, kFirstArenaPiece, kLargestArenaPiece);
        const std::size_t size = std::max(bytes, piece);
        m_pieces.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_nReserved += size;
        if (size > piece)
            return m_pieces.back().get();
        m_pNext = m_pieces.back().get();
        m_nLeft = size;
    }
    void* block = m_pNext;
    m_pNext += bytes;
    m_nLeft -= bytes;
    return block;
}

// Calls f with the block as the header of its width; with none, gives back what f gives for
// a null wide block.
template <class F> decltype(auto) RowTexts::Visit(F&& f) const {
    void* block = reinterpret_cast<void*>(m_block & ~kTagBits);
    if (m_block & kNarrowBit)
        return f(static_cast<Header<Narrow>*>(block));
    return f(static_cast<Header<Wide>*>(block));
}

void RowTexts::Free(std::uintptr_t block) {
    if (!(block & kBorrowedBit))
        ::operator delete(reinterpret_cast<void*>(block & ~kTagBits));
}

RowTexts::~RowTexts() {
    Free(m_block);
}

bool RowTexts::IsPacked() const {
    return (m_block & kPackedBit) != 0;
}

std::size_t RowTexts::Count() const {
    if (IsPacked())
        return PackedOf(m_block).Count();
    return m_block ? Visit([](auto* block) { return static_cast<std::size_t>(block->count); }) : 0;
}

std::size_t RowTexts::Bytes() const {
    if (IsPacked())
        return PackedOf(m_block).Bytes();
    return m_block ? Visit([](auto* block) { return static_cast<std::size_t>(block->textSize); }) : 0;
}

std::size_t RowTexts::LiveBytes() const {
    if (IsPacked())
        return PackedOf(m_block).Bytes();
    return m_block ? Visit([](auto* block) { return LiveBytesOf(block); }) : 0;
}

std::size_t RowTexts::LastPosition() const {
    if (IsPacked()) {
        const Packed packed = PackedOf(m_block);
        return packed.Positions()[packed.Count() - 1];
    }
    return m_block ? Visit([](auto* block) { return LastPositionOf(block); }) : 0;
}

std::uintptr_t RowTexts::AllocateBlock(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition,
                                       RowTextArena* arena) {
    const std::uintptr_t borrowed = arena ? kBorrowedBit : 0;
    if (FitsNarrow(valueRoom, textRoom, lastPosition))
        return reinterpret_cast<std::uintptr_t>(Allocate<Narrow>(valueRoom, textRoom, arena)) | kNarrowBit |
               borrowed;
    return reinterpret_cast<std::uintptr_t>(Allocate<Wide>(valueRoom, textRoom, arena)) | borrowed;
}

void RowTexts::CopyInto(std::uintptr_t target) const {
    void* to = reinterpret_cast<void*>(target & ~kTagBits);
    if (IsPacked()) {
        if (target & kNarrowBit)
            CopyPacked(PackedOf(m_block), static_cast<Header<Narrow>*>(to));
        else
            CopyPacked(PackedOf(m_block), static_cast<Header<Wide>*>(to));
        return;
    }
    Visit([&](auto* from) {
        if (target & kNarrowBit)
            CopyTexts(from, static_cast<Header<Narrow>*>(to));
        else
            CopyTexts(from, static_cast<Header<Wide>*>(to));
    });
}

void RowTexts::Rebuild(std::size_t valueRoom, std::size_t textRoom, std::size_t lastPosition) {
    const std::uintptr_t block = AllocateBlock(valueRoom, textRoom, lastPosition, nullptr);
    if (m_block) {
        CopyInto(block);
        Free(m_block);
    }
    m_block = block;
}

std::optional<std::string_view> RowTexts::Find(std::uint32_t position) const {
    if (!m_block)
        return std::nullopt;
    if (IsPacked()) {
        const Packed packed = PackedOf(m_block);
        std::size_t offset = 0;
        for (std::size_t i = 0; i < packed.Count() && packed.Positions()[i] <= position; ++i) {
            if (packed.Positions()[i] == position)
                return std::string_view(packed.Texts() + offset, packed.Lengths()[i]);
            offset += packed.Lengths()[i];
        }
        return std::nullopt;
    }
    return Visit([position](const auto* block) -> std::optional<std::string_view> {
        const auto* it = LowerBound(block, position);
        if (it == Values(block) + block->count || it->position != position)
            return std::nullopt;
        return std::string_view(Texts(block) + it->offset, it->length);
    });
}

void RowTexts::Unpack() {
    // The packed block stays in its arena: a view of one of its texts stays readable.
    if (IsPacked())
        Rebuild(Count(), LiveBytes(), LastPosition());
}

void RowTexts::Store(std::uint32_t position, std::string_view text) {
    Unpack();
    // A row is read field by field in the order of its positions into room made for it: a new
    // last text that fits is appended without a search.
    if (m_block && Visit([&](auto* block) {
            using T = std::remove_reference_t<decltype(block->count)>;
            const std::size_t count = block->count;
            Value<T>* end = Values(block) + count;
            if ((count != 0 && end[-1].position >= position) || count >= block->valueRoom ||
                block->textSize + text.size() > block->textRoom || position > std::numeric_limits<T>::max())
                return false;
            std::memmove(Texts(block) + block->textSize, text.data(), text.size());
            *end = Value<T>{static_cast<T>(position), block->textSize, static_cast<T>(text.size())};
            block->textSize = static_cast<T>(block->textSize + text.size());
            ++block->count;
            return true;
        }))
        return;
    bool held = false;
    bool done = false;
    if (m_block)
        Visit([&](auto* block) {
            auto* it = LowerBound(block, position);
            held = it != Values(block) + block->count && it->position == position;
            // A text no longer than the one it replaces takes its place.
            if (held && text.size() <= it->length) {
                std::memmove(Texts(block) + it->offset, text.data(), text.size());
                it->length = static_cast<std::remove_reference_t<decltype(it->length)>>(text.size());
                done = true;
            }
        });
    if (done)
        return;
    const std::size_t count = Count();
    const std::size_t needed = held ? count : count + 1;
    const std::size_t last = std::max<std::size_t>(LastPosition(), position);
    const bool fits = m_block && Visit([&](auto* block) {
                          return needed <= block->valueRoom &&
                                 block->textSize + text.size() <= block->textRoom &&
                                 (!(m_block & kNarrowBit) || last <= kNarrowMost);
                      });
    std::string kept;
    if (!fits) {
        std::size_t valueRoom = 0;
        std::size_t textRoom = 0;
        if (m_block) {
            Visit([&](auto* block) {
                // The text may lie in the block that is about to move.
                const char* texts = Texts(block);
                if (text.data() >= texts && text.data() < texts + block->textRoom) {
                    kept.assign(text);
                    text = kept;
                }
                valueRoom = block->valueRoom;
                textRoom = block->textRoom;
            });
        }
        Rebuild(std::max({needed, valueRoom + valueRoom / 2, std::size_t{4}}),
                std::max({LiveBytes() + text.size(), textRoom + textRoom / 2, std::size_t{32}}), last);
    }
    Visit([&](auto* block) {
        using T = std::remove_reference_t<decltype(block->count)>;
        Value<T>* end = Values(block) + block->count;
        // A row is read field by field in the order of its positions, mostly: a new last
        // position needs no search.
        Value<T>* it = (block->count == 0 || end[-1].position < position) ? end : LowerBound(block, position);
        if (it == end || it->position != position) {
            std::memmove(it + 1, it, static_cast<std::size_t>(end - it) * sizeof(Value<T>));
            it->position = static_cast<T>(position);
            ++block->count;
        }
        // Appended after every text: a view of an older text stays readable while it is copied.
        std::memmove(Texts(block) + block->textSize, text.data(), text.size());
        it->offset = block->textSize;
        it->length = static_cast<T>(text.size());
        block->textSize = static_cast<T>(block->textSize + text.size());
    });
}

void RowTexts::Erase(std::uint32_t position) {
    if (!m_block)
        return;
    Unpack();
    Visit([position](auto* block) {
        auto* end = Values(block) + block->count;
        auto* it = LowerBound(block, position);
        if (it == end || it->position != position)
            return;
        std::memmove(it, it + 1, static_cast<std::size_t>(end - it - 1) * sizeof(*it));
        --block->count;
    });
}

void RowTexts::Reserve(std::size_t count, std::size_t bytes) {
    if (m_block && !IsPacked() &&
        Visit([&](auto* block) { return block->valueRoom >= count && block->textRoom >= bytes; }))
        return;
    Rebuild(std::max(count, Count()), std::max(bytes, LiveBytes()), LastPosition());
}

void RowTexts::Compact() {
    if (!m_block || IsPacked())
        return; // a packed block is exact
    const std::size_t count = Count();
    if (count == 0) {
        Free(m_block);
        m_block = 0;
        return;
    }
    const std::size_t live = LiveBytes();
    const std::size_t last = LastPosition();
    const bool exact = Visit([&](auto* block) { return IsExact(block, live); });
    if (exact && ((m_block & kNarrowBit) || !FitsNarrow(count, live, last)))
        return;
    Rebuild(count, live, last);
}

void RowTexts::Reserve(std::size_t count, std::size_t bytes, RowTexts& spare) {
    if (!m_block && spare.m_block && !spare.IsPacked() &&
        spare.Visit([&](auto* block) { return block->valueRoom >= count && block->textRoom >= bytes; })) {
        m_block = spare.m_block;
        spare.m_block = 0;
        return;
    }
    Reserve(count, bytes);
}

void RowTexts::Compact(RowTexts& spare) {
    CompactInto(spare, nullptr);
}

void RowTexts::Compact(RowTexts& spare, RowTextArena& arena) {
    CompactInto(spare, &arena);
}

void RowTexts::CompactInto(RowTexts& spare, RowTextArena* arena) {
    if (!m_block || IsPacked())
        return;
    const std::size_t count = Count();
    const std::size_t live = LiveBytes();
    const std::size_t last = LastPosition();
    const bool packed = arena && Visit([](auto* block) { return FitsPacked(block); });
    if (!packed && (count == 0 || (Visit([&](auto* block) { return IsExact(block, live); }) &&
                                   ((m_block & kNarrowBit) || !FitsNarrow(count, live, last))))) {
        Compact();
        return;
    }
    RowTexts room;
    room.m_block = m_block;
    if (packed) {
        m_block = room.Visit([&](auto* block) { return PackFrom(block, live, *arena); });
    } else {
        m_block = AllocateBlock(count, live, last, arena);
        room.CopyInto(m_block);
    }
    if (room.m_block & kBorrowedBit)
        return; // room that belongs to an arena is no spare room
    room.Visit([](auto* block) {
        block->count = 0;
        block->textSize = 0;
    });
    // The larger room is kept.
    auto roomOf = [](const RowTexts& texts) {
        return texts.Visit([](auto* block) {
            return std::pair<std::size_t, std::size_t>(block->valueRoom, block->textRoom);
        });
    };
    if (spare.m_block) {
        const auto kept = roomOf(spare);
        const auto offered = roomOf(room);
        if (kept.first >= offered.first && kept.second >= offered.second)
            return; // room is freed as it leaves
    }
    std::swap(spare.m_block, room.m_block);
}

} // namespace TSLY::Services::Database
