#pragma once
// A live connection: a cable run from a connector of one component (FROM, end 1) to a connector
// of another (TO, end 2) through a path of cable and adapter components. It is registered on
// both end connectors and on every connector of its path; releasing it undoes all of that and
// deletes the cables and adapters that no connection uses any more.
#include "domain/configurator/CConnectionSegment.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConnector;
class CConnectorGroup;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Domain::Connection {

class CConnectionSnapshot;

class CConnection {
public:
    // The ends: 1 FROM, 2 TO.
    static constexpr int FROM = 1;
    static constexpr int TO = 2;
    using SegmentList = std::vector<std::unique_ptr<CConnectionSegment>>;
    using ConnectorList = std::vector<Component::CConnector*>;

    // Without a configuration: an empty name and path.
    CConnection() = default;
    // Owned by the configuration's list once added: named "UNDEFINED_CONNECTION" until filled.
    explicit CConnection(Configurator::CConfiguration* configuration);
    // A connection still registered anywhere is released first, so that nothing keeps it.
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Joins the connection to a connector of a component at one end; the connector lists it.
    void SetEnd(int end, Component::IComponent* component, Component::CConnector* connector);
    Component::IComponent* GetComponent(int end) const;
    Component::CConnector* GetConnector(int end) const;
    // The path's connector at that end: the first segment's entry (1), the last one's exit (2).
    Component::CConnector* GetPathConnector(int end) const;
    const SegmentList& GetPath() const { return m_path; }
    Component::IComponent* GetCable() const { return m_pCable; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    int GetOwnerId() const { return m_nOwnerId; }
    Configurator::CConfiguration* GetConfiguration() const { return m_pConfiguration; }
    void SetConfiguration(Configurator::CConfiguration* configuration) { m_pConfiguration = configuration; }

    // The far end seen from an end component, or from a container of one; none otherwise.
    Component::IComponent* GetOtherEnd(Component::IComponent* component) const;
    // 1 when the connector is the segment's entry, 2 its exit, else 0.
    static int GetSegmentEndOf(const CConnectionSegment& segment, const Component::CConnector* connector);
    // The end of the component with the run-time id (by connector when both ends are one component).
    int GetEndIndex(int runtimeId, const Component::CConnector* connector) const;
    // Whether a connector is the entry or exit of some segment of the path.
    bool PathUses(const Component::CConnector* connector) const;

    // The connection from a candidate: the cable is made, the owner's cable stock used and the
    // internal or external channels of a storage card switched.
    void FillFromMatch(CConnectionSnapshot& snapshot);
    // The same without the stock and the channel switch (derived connections, loaders).
    void FillFromSnapshot(CConnectionSnapshot& snapshot);
    // The segment of the path whose cable may be shared by several connections, or none.
    const CConnectionSegment* GetSharedCableSegment() const;
    // For the branch connector of a shared cable: the snapshot of the connection that joins
    // this connection's single-side end with the end of the first connection on the branch.
    // False when that branch gives none.
    bool DeriveFromCable(const CConnectionSegment& cableSegment, Component::CConnector* branch,
                         CConnectionSnapshot& snapshot) const;

    // Gives back the cable stock, deletes the path's components that nothing uses any more,
    // leaves both ends and its configuration's list. Once only.
    void Release();
    // Releases and deletes the other connections through the same shared cable.
    void ReleaseCablePeers();
    void Disconnect();
    bool IsReleased() const { return m_bReleased; }

    // False only once the path was measured and a walk from either end takes no step: the
    // walk from an end then offers no branch groups.
    bool MayOfferBranches() const { return !m_bMeasured || m_nWalkFrom != 0 || m_nWalkTo != 0; }
    // Appends the branch groups that the path between the device and the cable offers.
    void WalkPathFromEnd(int direction, int ownerId, Component::CConnector* start,
                         std::vector<Component::CConnectorGroup*>& groups);

private:
    void BuildPath(CConnectionSnapshot& snapshot);
    // How many segments a walk from each end takes before it stops (see WalkPathFromEnd).
    void MeasureWalks();
    void SwitchScsiChannels(bool making);

    int m_nOwnerId = -1;
    std::string m_strName;
    Configurator::CConfiguration* m_pConfiguration = nullptr;
    Component::CConnector* m_pFromConnector = nullptr;
    Component::CConnector* m_pFromPathConnector = nullptr;
    Component::CConnector* m_pToConnector = nullptr;
    Component::CConnector* m_pToPathConnector = nullptr;
    SegmentList m_path;
    Component::IComponent* m_pFromComponent = nullptr;
    Component::IComponent* m_pToComponent = nullptr;
    Component::IComponent* m_pCable = nullptr;
    bool m_bReleased = false;
    bool m_bMeasured = false;
    std::size_t m_nWalkFrom = 0;
    std::size_t m_nWalkTo = 0;
};

} // namespace TSLY::Domain::Connection
