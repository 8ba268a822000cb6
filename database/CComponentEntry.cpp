#include "database/CComponentEntry.h"

#include "database/CTBase.h"

#include <cstdint>
#include <cstring>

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

CComponentEntry::CComponentEntry(CTBase* row, std::string_view name, int iconIndex,
                                 std::string_view partNumber, std::string_view description)
    : m_bOwnDescription(description != name), m_pTemplate(row) {
    Assign(name, partNumber, m_bOwnDescription ? description : std::string_view());
    m_nIconIndex = iconIndex;
}

std::size_t CComponentEntry::Length(int index) const {
    if (!m_pTexts)
        return 0;
    std::uint32_t length = 0;
    std::memcpy(&length, m_pTexts.get() + static_cast<std::size_t>(index) * sizeof(length), sizeof(length));
    return length;
}

std::string_view CComponentEntry::Text(std::size_t from, int index) const {
    if (!m_pTexts)
        return {};
    return {m_pTexts.get() + kHeader + from, Length(index)};
}

void CComponentEntry::Assign(std::string_view name, std::string_view partNumber,
                             std::string_view description) {
    const std::string_view texts[kLengths] = {name, partNumber, description};
    std::size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    if (total == 0) {
        m_pTexts.reset();
        return;
    }
    // Made whole before it replaces the block the texts may come from.
    auto block = std::make_unique_for_overwrite<char[]>(kHeader + total);
    char* at = block.get() + kHeader;
    for (std::size_t i = 0; i < kLengths; ++i) {
        const auto length = static_cast<std::uint32_t>(texts[i].size());
        std::memcpy(block.get() + i * sizeof(length), &length, sizeof(length));
        if (length)
            std::memcpy(at, texts[i].data(), length);
        at += length;
    }
    m_pTexts = std::move(block);
}

void CComponentEntry::SetPartNumberText(const std::string& text) {
    Assign(Name(), text, m_bOwnDescription ? Description() : std::string_view());
}

void CComponentEntry::SetDescriptionText(const std::string& text) {
    m_bOwnDescription = text != Name();
    Assign(Name(), PartNumber(), m_bOwnDescription ? std::string_view(text) : std::string_view());
}

} // namespace TSLY::Services::Database
