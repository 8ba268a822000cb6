#include "database/RowTexts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace TSLY::Services::Database {

RowTexts::~RowTexts() {
    ::operator delete(m_block);
}

RowTexts::Header* RowTexts::Allocate(std::size_t valueRoom, std::size_t textRoom) {
    void* memory = ::operator new(sizeof(Header) + valueRoom * sizeof(Value) + textRoom);
    auto* block = static_cast<Header*>(memory);
    block->count = 0;
    block->valueRoom = static_cast<std::uint32_t>(valueRoom);
    block->textSize = 0;
    block->textRoom = static_cast<std::uint32_t>(textRoom);
    return block;
}

std::size_t RowTexts::LiveBytes() const {
    std::size_t bytes = 0;
    if (m_block)
        for (std::uint32_t i = 0; i < m_block->count; ++i)
            bytes += Values(m_block)[i].length;
    return bytes;
}

void RowTexts::CopyTexts(const Header* from, Header* to) {
    const Value* values = Values(from);
    Value* copies = Values(to);
    std::size_t live = 0;
    for (std::uint32_t i = 0; i < from->count; ++i)
        live += values[i].length;
    // With no replaced text among them (a row as it was read), the texts move as one piece
    // and keep their offsets.
    if (to->textSize == 0 && live == from->textSize) {
        std::memcpy(copies, values, from->count * sizeof(Value));
        std::memcpy(Texts(to), Texts(from), live);
        to->textSize = static_cast<std::uint32_t>(live);
        to->count = from->count;
        return;
    }
    for (std::uint32_t i = 0; i < from->count; ++i) {
        copies[i] = Value{values[i].position, to->textSize, values[i].length};
        std::memcpy(Texts(to) + to->textSize, Texts(from) + values[i].offset, values[i].length);
        to->textSize += values[i].length;
    }
    to->count = from->count;
}

void RowTexts::Rebuild(std::size_t valueRoom, std::size_t textRoom) {
    Header* block = Allocate(valueRoom, textRoom);
    if (m_block) {
        CopyTexts(m_block, block);
        ::operator delete(m_block);
    }
    m_block = block;
}

std::optional<std::string_view> RowTexts::Find(std::uint32_t position) const {
    if (!m_block)
        return std::nullopt;
    const Value* begin = Values(m_block);
    const Value* end = begin + m_block->count;
    const Value* it = std::lower_bound(begin, end, position,
                                       [](const Value& v, std::uint32_t p) { return v.position < p; });
    if (it == end || it->position != position)
        return std::nullopt;
    return std::string_view(Texts(m_block) + it->offset, it->length);
}

void RowTexts::Store(std::uint32_t position, std::string_view text) {
    auto locate = [&]() {
        Value* begin = Values(m_block);
        Value* end = begin + m_block->count;
        // A row is read field by field in the order of its positions, mostly: a new last
        // position needs no search.
        if (begin == end || end[-1].position < position)
            return end;
        return std::lower_bound(begin, end, position,
                                [](const Value& v, std::uint32_t p) { return v.position < p; });
    };
    bool held = false;
    if (m_block) {
        Value* it = locate();
        held = it != Values(m_block) + m_block->count && it->position == position;
        // A text no longer than the one it replaces takes its place.
        if (held && text.size() <= it->length) {
            std::memmove(Texts(m_block) + it->offset, text.data(), text.size());
            it->length = static_cast<std::uint32_t>(text.size());
            return;
        }
    }
    const std::size_t count = Count();
    const std::size_t needed = held ? count : count + 1;
    const bool fits = m_block && needed <= m_block->valueRoom && Bytes() + text.size() <= m_block->textRoom;
    std::string kept;
    if (!fits) {
        // The text may lie in the block that is about to move.
        if (m_block && text.data() >= Texts(m_block) && text.data() < Texts(m_block) + m_block->textRoom) {
            kept.assign(text);
            text = kept;
        }
        const std::size_t valueRoom = m_block ? m_block->valueRoom : 0;
        const std::size_t textRoom = m_block ? m_block->textRoom : 0;
        Rebuild(std::max({needed, valueRoom + valueRoom / 2, std::size_t{4}}),
                std::max({LiveBytes() + text.size(), textRoom + textRoom / 2, std::size_t{32}}));
    }
    Value* it = locate();
    Value* end = Values(m_block) + m_block->count;
    if (it == end || it->position != position) {
        std::memmove(it + 1, it, static_cast<std::size_t>(end - it) * sizeof(Value));
        it->position = position;
        ++m_block->count;
    }
    // Appended after every text: a view of an older text stays readable while it is copied.
    std::memmove(Texts(m_block) + m_block->textSize, text.data(), text.size());
    it->offset = m_block->textSize;
    it->length = static_cast<std::uint32_t>(text.size());
    m_block->textSize += static_cast<std::uint32_t>(text.size());
}

void RowTexts::Erase(std::uint32_t position) {
    if (!m_block)
        return;
    Value* begin = Values(m_block);
    Value* end = begin + m_block->count;
    Value* it = std::lower_bound(begin, end, position,
                                 [](const Value& v, std::uint32_t p) { return v.position < p; });
    if (it == end || it->position != position)
        return;
    std::memmove(it, it + 1, static_cast<std::size_t>(end - it - 1) * sizeof(Value));
    --m_block->count;
}

void RowTexts::Reserve(std::size_t count, std::size_t bytes) {
    if (m_block && m_block->valueRoom >= count && m_block->textRoom >= bytes)
        return;
    Rebuild(std::max(count, Count()), std::max(bytes, LiveBytes()));
}

void RowTexts::Compact() {
    if (!m_block)
        return;
    if (m_block->count == 0) {
        ::operator delete(m_block);
        m_block = nullptr;
        return;
    }
    const std::size_t live = LiveBytes();
    if (m_block->valueRoom == m_block->count && m_block->textRoom == live && m_block->textSize == live)
        return;
    Rebuild(m_block->count, live);
}

void RowTexts::Reserve(std::size_t count, std::size_t bytes, RowTexts& spare) {
    if (!m_block && spare.m_block && spare.m_block->valueRoom >= count && spare.m_block->textRoom >= bytes) {
        m_block = spare.m_block;
        spare.m_block = nullptr;
        return;
    }
    Reserve(count, bytes);
}

void RowTexts::Compact(RowTexts& spare) {
    if (!m_block)
        return;
    const std::size_t live = LiveBytes();
    if (m_block->count == 0 ||
        (m_block->valueRoom == m_block->count && m_block->textRoom == live && m_block->textSize == live)) {
        Compact();
        return;
    }
    Header* room = m_block;
    m_block = Allocate(room->count, live);
    CopyTexts(room, m_block);
    room->count = 0;
    room->textSize = 0;
    // The larger room is kept.
    if (spare.m_block &&
        (spare.m_block->valueRoom >= room->valueRoom && spare.m_block->textRoom >= room->textRoom)) {
        ::operator delete(room);
        return;
    }
    ::operator delete(spare.m_block);
    spare.m_block = room;
}

} // namespace TSLY::Services::Database
