#pragma once
// A live connection between two connectors of two components.
// TODO: the path of segments, the cable and the walk along them come with the cabling engine;
// this holds the two ends, which the connectors release.
#include <vector>

namespace TSLY::Domain::Component {
class CConnector;
class CConnectorGroup;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Connection {

class CConnection {
public:
    // The ends: 1 FROM, 2 TO.
    static constexpr int FROM = 1;
    static constexpr int TO = 2;

    CConnection() = default;
    virtual ~CConnection() = default;
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Joins the connection to a connector of a component at one end; the connector lists it.
    void SetEnd(int end, Component::IComponent* component, Component::CConnector* connector);
    Component::IComponent* GetComponent(int end) const;
    Component::CConnector* GetConnector(int end) const;

    // Both end connectors drop the connection.
    void Disconnect();
    // Appends the end records found walking from the end that the component and connector own.
    void WalkPathFromEnd(int direction, int ownerId, Component::CConnector* start,
                         std::vector<Component::CConnectorGroup*>& groups);

private:
    Component::IComponent* m_pFromComponent = nullptr;
    Component::CConnector* m_pFromConnector = nullptr;
    Component::IComponent* m_pToComponent = nullptr;
    Component::CConnector* m_pToConnector = nullptr;
};

} // namespace TSLY::Domain::Connection
