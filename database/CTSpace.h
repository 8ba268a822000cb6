#pragma once
// A node of an empty-space tree: a space along one axis with the spaces of the next axis
// inside it. Built by the empty-space row, never read from a table.
#include "database/CTXmlBase.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CTSpace : public CTXmlBase {
public:
    using SpaceList = std::vector<std::unique_ptr<CTSpace>>;

    CTSpace() = default;
    int GetType() const override { return 10; }

    void SetSize(float size) { m_fSize = size; }
    float GetSize() const { return m_fSize; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::string& GetName() const { return m_strName; }
    void SetDescription(const std::string& text) { m_strDescription = text; }
    const std::string& GetDescription() const { return m_strDescription; }
    void SetHideGuiLocation(int value) { m_nHideGuiLocation = value; }
    int GetHideGuiLocation() const { return m_nHideGuiLocation; }
    // The space owns its children.
    void AddChild(std::unique_ptr<CTSpace> child) { m_children.push_back(std::move(child)); }
    const SpaceList& GetChildren() const { return m_children; }

private:
    std::string m_strName;
    float m_fSize = 0.0f;
    int m_nHideGuiLocation = 0;
    std::string m_strDescription;
    SpaceList m_children;
};

} // namespace TSLY::Services::Database
