#pragma once
// A part of the catalogue tree: a catalogue row with the part-number and description texts
// the tree shows for it.
#include "database/CBaseEntry.h"

#include <string>

namespace TSLY::Services::Database {

class CTBase;

class CComponentEntry : public CBaseEntry {
public:
    explicit CComponentEntry(CTBase* row);

    CTBase* GetTemplate() const { return m_pTemplate; }
    // 1 for "pn", 2 for "sbbpn", 0 for any other part-number field.
    int GetPnType() const { return m_nPnType; }
    void SetPnType(int type) { m_nPnType = type; }
    std::string GetPartNumberText() const { return m_strPartNumberText; }
    void SetPartNumberText(const std::string& text) { m_strPartNumberText = text; }
    std::string GetDescriptionText() const { return m_strDescriptionText; }
    void SetDescriptionText(const std::string& text) { m_strDescriptionText = text; }

private:
    CTBase* m_pTemplate;
    std::string m_strPartNumberText;
    std::string m_strDescriptionText;
    int m_nPnType = 0;
};

} // namespace TSLY::Services::Database
