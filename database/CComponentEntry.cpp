/*
 * Holds a part's name, part number and own description as one run of characters behind three
 * 32-bit lengths, without terminators, and hands them out as views into that run. The run lies
 * either right behind an entry built by Make or in an array of its own, and m_bTextsApart tells
 * which. Every change of a text builds a new run through Assign, so views taken before it must not
 * be used afterwards.
 */
#include "database/CComponentEntry.h"

#include "database/CTBase.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace TSLY::Services::Database {

namespace {
constexpr std::size_t kLengths = 3;
constexpr std::size_t kHeader = kLengths * sizeof(std::uint32_t);
} // namespace

CComponentEntry::CComponentEntry(CTBase* row) : m_pTemplate(row) {
    if (row) {
        const std::string name = row->GetName();
        Assign(name, {}, {});
        m_nIconIndex = row->GetIconIndex();
    }
}

CComponentEntry::CComponentEntry(CTBase* row, std::string_view name, int iconIndex) : m_pTemplate(row) {
    Assign(name, {}, {});
    m_nIconIndex = iconIndex;
}

// An empty description beside a non-empty name still counts as the entry's own, so it reads back
// empty and not as the name.
CComponentEntry::CComponentEntry(CTBase* row, std::string_view name, int iconIndex,
                                 std::string_view partNumber, std::string_view description)
    : m_bOwnDescription(description != name), m_pTemplate(row) {
    Assign(name, partNumber, m_bOwnDescription ? description : std::string_view());
    m_nIconIndex = iconIndex;
}

// m_bTextsApart stays false here, which keeps the destructor and Assign from freeing texts that
// are part of the entry's block.
CComponentEntry::CComponentEntry(InBlock, CTBase* row, std::string_view name, int iconIndex,
                                 std::string_view partNumber, std::string_view description) noexcept
    : m_bOwnDescription(description != name), m_pTemplate(row) {
    m_nIconIndex = iconIndex;
    if (!m_bOwnDescription)
        description = {};
    if (BlockSize(name, partNumber, description) == 0)
        return;
    m_pTexts = reinterpret_cast<char*>(this) + sizeof(CComponentEntry);
    Write(m_pTexts, name, partNumber, description);
}

std::unique_ptr<CComponentEntry> CComponentEntry::Make(CTBase* row, std::string_view name, int iconIndex,
                                                       std::string_view partNumber,
                                                       std::string_view description) {
    const std::string_view own = description != name ? description : std::string_view();
    // The size must follow the same rule for the description as the constructor, or Write would
    // run past the block. A name of 5 and a part number of 4 characters add 12 + 9 = 21 bytes to
    // the entry.
    void* block = ::operator new(sizeof(CComponentEntry) + BlockSize(name, partNumber, own));
    return std::unique_ptr<CComponentEntry>(
        new (block) CComponentEntry(InBlock{}, row, name, iconIndex, partNumber, description));
}

CComponentEntry::~CComponentEntry() {
    if (m_bTextsApart)
        delete[] m_pTexts;
}

std::size_t CComponentEntry::BlockSize(std::string_view name, std::string_view partNumber,
                                       std::string_view description) {
    const std::size_t total = name.size() + partNumber.size() + description.size();
    return total ? kHeader + total : 0;
}

void CComponentEntry::Write(char* block, std::string_view name, std::string_view partNumber,
                            std::string_view description) {
    const std::string_view texts[kLengths] = {name, partNumber, description};
    char* at = block + kHeader;
    for (std::size_t i = 0; i < kLengths; ++i) {
        const auto length = static_cast<std::uint32_t>(texts[i].size());
        std::memcpy(block + i * sizeof(length), &length, sizeof(length));
        // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
        if (length)
            std::memcpy(at, texts[i].data(), length);
        at += length;
    }
}

std::size_t CComponentEntry::Length(int index) const {
    if (!m_pTexts)
        return 0;
    std::uint32_t length = 0;
    std::memcpy(&length, m_pTexts + static_cast<std::size_t>(index) * sizeof(length), sizeof(length));
    return length;
}

// The offset counts from behind the lengths: after a name of 5 characters the part number has from
// = 5, which is byte 17 of the block.
std::string_view CComponentEntry::Text(std::size_t from, int index) const {
    if (!m_pTexts)
        return {};
    return {m_pTexts + kHeader + from, Length(index)};
}

void CComponentEntry::Assign(std::string_view name, std::string_view partNumber,
                             std::string_view description) {
    // Made whole before it replaces the block the texts may come from.
    char* block = nullptr;
    if (const std::size_t size = BlockSize(name, partNumber, description)) {
        block = new char[size];
        Write(block, name, partNumber, description);
    }
    // Texts placed by Make are left where they are, unused, until the whole entry is deleted.
    if (m_bTextsApart)
        delete[] m_pTexts;
    m_pTexts = block;
    m_bTextsApart = block != nullptr;
}

void CComponentEntry::SetPartNumberText(const std::string& text) {
    Assign(Name(), text, m_bOwnDescription ? Description() : std::string_view());
}

void CComponentEntry::SetDescriptionText(const std::string& text) {
    const bool own = text != Name();
    Assign(Name(), PartNumber(), own ? std::string_view(text) : std::string_view());
    // Set only after Assign, so that a failed allocation leaves the flag in step with the old
    // texts.
    m_bOwnDescription = own;
}

} // namespace TSLY::Services::Database
