#pragma once
// A part of the catalogue tree: a catalogue row with the part-number and description texts
// the tree shows for it.
#include "database/CBaseEntry.h"

#include <memory>
#include <string>
#include <string_view>

namespace TSLY::Services::Database {

class CTBase;

class CComponentEntry : public CBaseEntry {
public:
    // Reads the name and picture from the row.
    explicit CComponentEntry(CTBase* row);
    // The row with the name and picture its reader has already taken from it.
    CComponentEntry(CTBase* row, std::string_view name, int iconIndex);
    // The same with the part-number and description texts (a description equal to the name is
    // the name's).
    CComponentEntry(CTBase* row, std::string_view name, int iconIndex, std::string_view partNumber,
                    std::string_view description);
    // The same with the texts in the entry's own block: one allocation per part.
    static std::unique_ptr<CComponentEntry> Make(CTBase* row, std::string_view name, int iconIndex,
                                                 std::string_view partNumber, std::string_view description);
    ~CComponentEntry() override;
    // An entry made by Make is one block with its texts.
    static void operator delete(void* block) { ::operator delete(block); }

    std::string GetName() const override { return std::string(Name()); }
    CTBase* GetTemplate() const { return m_pTemplate; }
    // 1 for "pn", 2 for "sbbpn", 0 for any other part-number field.
    int GetPnType() const { return m_nPnType; }
    void SetPnType(int type) { m_nPnType = type; }
    std::string GetPartNumberText() const { return std::string(PartNumber()); }
    void SetPartNumberText(const std::string& text);
    std::string GetDescriptionText() const { return std::string(m_bOwnDescription ? Description() : Name()); }
    void SetDescriptionText(const std::string& text);

private:
    struct InBlock {};
    CComponentEntry(InBlock, CTBase* row, std::string_view name, int iconIndex, std::string_view partNumber,
                    std::string_view description) noexcept;
    static std::size_t BlockSize(std::string_view name, std::string_view partNumber,
                                 std::string_view description);
    static void Write(char* block, std::string_view name, std::string_view partNumber,
                      std::string_view description);
    // The name, part number and own description lie in one block, after their three lengths:
    // the tree holds one entry per part, and most parts' description is their name.
    void Assign(std::string_view name, std::string_view partNumber, std::string_view description);
    std::size_t Length(int index) const;
    std::string_view Text(std::size_t from, int index) const;
    std::string_view Name() const { return Text(0, 0); }
    std::string_view PartNumber() const { return Text(Length(0), 1); }
    std::string_view Description() const { return Text(Length(0) + Length(1), 2); }

    // First, so that they take the room the base leaves over.
    bool m_bOwnDescription = false;
    bool m_bTextsApart = false; // the texts lie in a block of their own, which the entry frees
    int m_nPnType = 0;
    CTBase* m_pTemplate;
    char* m_pTexts = nullptr; // null while every text is empty
};

} // namespace TSLY::Services::Database
