#pragma once
// One step of a connection's path: a component (a cable or an adapter), the connector through
// which the run enters it (end 1) and the one through which it leaves (end 2).
#include "domain/component/CConnectorGroup.h"

#include <memory>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Connection {

class CConnection;

class CConnectionSegment : public Component::PathElement {
public:
    using ConnectorGroupList = std::vector<Component::CConnectorGroup*>;

    CConnectionSegment() = default;
    CConnectionSegment(Component::IComponent* component, Component::CConnector* entry,
                       Component::CConnector* exit)
        : m_pComponent(component), m_pEntry(entry), m_pExit(exit) {}
    ~CConnectionSegment() override = default;
    CConnectionSegment(const CConnectionSegment&) = default;
    CConnectionSegment& operator=(const CConnectionSegment&) = default;

    Component::IComponent* GetComponent() const { return m_pComponent; }
    void SetComponent(Component::IComponent* component) { m_pComponent = component; }
    // End 1 the entry connector, end 2 the exit connector; none for another end.
    Component::CConnector* GetConnector(int end) const;
    void SetConnector(int end, Component::CConnector* connector);
    bool IsComponent(const Component::IComponent* component) const { return m_pComponent == component; }
    bool Uses(const Component::CConnector* connector) const {
        return connector && (m_pEntry == connector || m_pExit == connector);
    }

    // Both connectors list the connection (or drop it).
    void Register(CConnection* connection) const;
    void Unregister(CConnection* connection) const;
    std::unique_ptr<CConnectionSegment> Copy() const { return std::make_unique<CConnectionSegment>(*this); }

    // The free cable connectors of this segment's component that another connection may use,
    // each as a group (free connector, used connector, the walked path with this segment
    // turned towards it). walked ends with this segment.
    void AddBranchGroups(int walkingEnd, int end, Component::CConnector* connector,
                         const std::vector<const CConnectionSegment*>& walked, ConnectorGroupList& out) const;
    // A segment of the same component from the connector whose group id is groupId to the
    // free connector (end 1), or from it (end 2); none when neither connector has that id.
    std::unique_ptr<CConnectionSegment> ReplaceConnector(int end, const std::string& groupId,
                                                         Component::CConnector* freeConnector) const;

private:
    Component::IComponent* m_pComponent = nullptr;
    Component::CConnector* m_pEntry = nullptr;
    Component::CConnector* m_pExit = nullptr;
};

} // namespace TSLY::Domain::Connection
