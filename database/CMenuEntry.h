#pragma once
// A folder of the catalogue tree. Its ordinary children keep the order of the menu file;
// the generated folders of withdrawn parts follow them.
#include "database/CBaseEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CMenuEntry : public CBaseEntry {
public:
    using ChildList = std::vector<std::unique_ptr<CBaseEntry>>;

    CMenuEntry(std::string name, int iconIndex);
    ~CMenuEntry() override = default;

    std::string GetName() const override { return m_strName; }
    virtual const ChildList& GetChildList() const { return m_children; }
    virtual void SetName(const std::string& name) { m_strName = name; }
    virtual void SetDefault(bool isDefault) { m_bDefault = isDefault; }
    virtual bool IsDefault() const { return m_bDefault; }
    virtual void SetTid(const std::string* tid);
    // Null when the folder has no family identifier.
    virtual const std::string* GetTid() const { return m_pTid.get(); }
    virtual CBaseEntry* FindTopChild(const std::string& text) const;
    std::string GetDescription() const override { return m_strDescription; }
    void SetDescription(std::string description) { m_strDescription = std::move(description); }

    bool AddChild(std::unique_ptr<CBaseEntry> node);
    // Hands the child back to the caller; null when it is not a child of this folder.
    std::unique_ptr<CBaseEntry> RemoveChild(const CBaseEntry* node);
    bool HasChildren() const { return !m_children.empty(); }
    // Gives back the room the child list grew beyond its children (once no more will come).
    void ShrinkChildren() { m_children.shrink_to_fit(); }
    CMenuEntry* GetParent() const { return m_pParent; }
    void SetParent(CMenuEntry* parent) { m_pParent = parent; }
    bool IsWithdrawnParent() const { return m_bWithdrawnParent; }
    void SetWithdrawnParent(bool value) { m_bWithdrawnParent = value; }
    bool IsWithdrawnHide() const { return m_bWithdrawnHide; }
    void SetWithdrawnHide(bool value) { m_bWithdrawnHide = value; }
    std::string GetWithdrawnDescription() const { return m_strWithdrawnDescription; }
    void SetWithdrawnDescription(std::string text) { m_strWithdrawnDescription = std::move(text); }
    CMenuEntry* GetWithdrawnMenu() const { return m_pWithdrawnMenu; }
    void SetWithdrawnMenu(CMenuEntry* menu) { m_pWithdrawnMenu = menu; }

private:
    bool m_bWithdrawnParent = false;
    bool m_bWithdrawnHide = false;
    bool m_bDefault = false;
    std::string m_strName;
    std::unique_ptr<std::string> m_pTid;
    std::string m_strDescription;
    std::string m_strWithdrawnDescription;
    CMenuEntry* m_pParent = nullptr;
    CMenuEntry* m_pWithdrawnMenu = nullptr;
    ChildList m_children;
};

} // namespace TSLY::Services::Database
