#pragma once
// A node of the catalogue tree: a folder (CMenuEntry) or a part (CComponentEntry).
#include <string>

namespace TSLY::Services::Database {

class CBaseEntry {
public:
    virtual ~CBaseEntry() = default;
    CBaseEntry(const CBaseEntry&) = delete;
    CBaseEntry& operator=(const CBaseEntry&) = delete;

    // Each kind keeps its name in its own way: the tree holds one part entry per catalogue part.
    virtual std::string GetName() const = 0;
    virtual void SetTop(bool top) { m_bTop = top; }
    virtual bool IsTop() const { return m_bTop; }
    // The key text by which a folder is found; parts have none.
    virtual std::string GetDescription() const { return {}; }

    int GetIconIndex() const { return m_nIconIndex; }
    int GetWithdrawnIconIndex() const { return m_nWithdrawnIconIndex; }
    void SetWithdrawnIconIndex(int index) { m_nWithdrawnIconIndex = index; }
    bool IsWithdrawn() const { return m_bWithdrawn; }
    void SetWithdrawn(bool withdrawn) { m_bWithdrawn = withdrawn; }

protected:
    CBaseEntry() = default;

    int m_nIconIndex = 0;
    int m_nWithdrawnIconIndex = 0;
    bool m_bWithdrawn = false;
    bool m_bTop = false;
};

} // namespace TSLY::Services::Database
