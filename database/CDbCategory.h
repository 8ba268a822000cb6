#pragma once
// One catalogue category of a category type with the parts sorted into it. The rows belong to
// their tables; the caller that asked for the categories owns them.
#include "database/CTRowList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CDbCategory {
public:
    const std::string& GetName() const { return m_strName; }
    const std::string& GetDescription() const { return m_strDescription; }
    const CTRowList& GetCategoryComponentsList() const { return m_components; }
    void SetName(const std::string& name) { m_strName = name; }
    void SetDescription(const std::string& description) { m_strDescription = description; }
    void AddComponent(CTXmlBase* row) { m_components.push_back(row); }

private:
    std::string m_strName;
    std::string m_strDescription;
    CTRowList m_components;
};

using CDbCategoryList = std::vector<std::unique_ptr<CDbCategory>>;
// A family key to the category that lists it.
using CDbCategoryMap = std::map<std::string, CDbCategory*>;

} // namespace TSLY::Services::Database
