#pragma once
// A connector of a component template: where it sits on the component, its connector type
// rows and its label. The component factory stores the names it shows.
#include "database/CTPositionCodes.h"
#include "database/CTXmlBase.h"

#include <string>
#include <string_view>

namespace TSLY::Services::Database {

class CTConnector : public CTXmlBase {
public:
    CTConnector() = default;
    int GetType() const override { return 7; }

    // The first call adds the connector's type to the tags.
    const CTStringList& GetTagList() const override;

    std::string GetLabel() const { return GetValue("cntl"); }
    // A field of the first of the connector's type rows; empty without one.
    std::string GetConnectorTypes(const std::string& field) const;
    std::string GetConnectorType() const { return GetConnectorTypes("cnttyp"); }
    std::string GetMatchCount() const { return GetConnectorTypes("matchcnt"); }
    // GetMatchCount without a copy: the view stays valid while the type row's values do.
    std::string_view MatchCountView() const;
    // Case matters: a connector of type RJ45 does not accept rj45.
    bool HasConnectorType(std::string_view type) const;

    CTPositionCodes GetPositionCodes() const;
    // The connector's offset along an axis of a component of the given size.
    float GetPositionX(float width) const { return Offset(Int(NumberFields::ConnectorInt("posw")), width); }
    float GetPositionY(float height) const { return Offset(Int(NumberFields::ConnectorInt("posh")), height); }
    float GetPositionZ(float depth) const { return Offset(Int(NumberFields::ConnectorInt("posd")), depth); }
    static float Offset(int code, float size);

    void SetDisplayName(const std::string& name) { m_strDisplayName = name; }
    const std::string& GetDisplayName() const { return m_strDisplayName; }
    void SetShortName(const std::string& name) { m_strShortName = name; }
    const std::string& GetShortName() const { return m_strShortName; }

private:
    // Read through the table of number fields (Int) only.
    using CTXmlBase::GetDoubleValue;
    using CTXmlBase::GetFloatValue;
    using CTXmlBase::GetIntValue;
    using CTXmlBase::GetLongValue;

    mutable bool m_bTypesLoaded = false;
    std::string m_strDisplayName;
    std::string m_strShortName;
};

} // namespace TSLY::Services::Database
