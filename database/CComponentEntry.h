#pragma once
// A part of the catalogue tree: a catalogue row with the part-number and description texts
// the tree shows for it.
#include "database/CBaseEntry.h"

#include <memory>
#include <string>

namespace TSLY::Services::Database {

class CTBase;

class CComponentEntry : public CBaseEntry {
public:
    // Reads the name and picture from the row.
    explicit CComponentEntry(CTBase* row);
    // The row with the name and picture its reader has already taken from it.
    CComponentEntry(CTBase* row, std::string name, int iconIndex);

    CTBase* GetTemplate() const { return m_pTemplate; }
    // 1 for "pn", 2 for "sbbpn", 0 for any other part-number field.
    int GetPnType() const { return m_nPnType; }
    void SetPnType(int type) { m_nPnType = type; }
    std::string GetPartNumberText() const { return m_strPartNumberText; }
    void SetPartNumberText(std::string text) { m_strPartNumberText = std::move(text); }
    std::string GetDescriptionText() const { return m_pDescriptionText ? *m_pDescriptionText : m_strName; }
    void SetDescriptionText(std::string text);

private:
    // First, so that it takes room the base leaves over.
    int m_nPnType = 0;
    CTBase* m_pTemplate;
    std::string m_strPartNumberText;
    // Null while the description text is the name, as it is for most parts: the tree holds
    // one entry per part, so the text is kept once.
    std::unique_ptr<std::string> m_pDescriptionText;
};

} // namespace TSLY::Services::Database
