#pragma once
// A cable or an adapter: a component template with the connectors of its two ends, its cable
// type, length and route type.
#include "database/CTComponent.h"

#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CTPlugElement : public CTComponent {
public:
    using ConnectorList = std::vector<CTConnector*>;

    CTPlugElement() = default;
    int GetType() const override { return 9; }

    float GetCableLength() const override { return Float(NumberFields::CableFloat("cbllen")); }
    std::string GetOptionPartNumber() const override { return GetValue("optpn"); }
    bool IsMainAdapter() const override;

    std::string GetDescription() const { return GetValue("desc"); }
    std::string GetCablePartNumber() const { return GetValue("cblpn"); }
    int GetCableType() const { return Int(NumberFields::CableInt("cbltyp")); }
    int GetCableRouteType() const { return Int(NumberFields::CableInt("cblrtyp")); }
    bool IsAutoConnect() const { return GetValue("autcon") == "true"; }

    // Filled on first use.
    const ConnectorList& GetConnectorFrom();
    const ConnectorList& GetConnectorTo();
    // Appends the connector rows of a reference; false when the row has none under the name.
    bool LoadConnectors(const std::string& reference, ConnectorList& list);

private:
    ConnectorList m_connectorsFrom;
    ConnectorList m_connectorsTo;
    bool m_bFromLoaded = false;
    bool m_bToLoaded = false;
};

} // namespace TSLY::Services::Database
