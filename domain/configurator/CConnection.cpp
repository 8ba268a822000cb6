/*
 * Turns a snapshot into a live connection between two components and takes it apart again. Filling
 * builds a path of segments, creating components for catalogue cables and adapters, registers the
 * connection with the segments and both end connectors, and measures how far a walk may go from
 * either end. Releasing undoes this, deletes path components that no connection uses any more, and
 * leaves the configuration's list. Connectors hold the connection's address, so a release must
 * come before the object goes; the destructor sees to that. Connections sharing a branching cable
 * find each other through its connectors.
 */
#include "domain/configurator/CConnection.h"
#include "domain/configurator/ComponentWalk.h"

#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Domain::Connection {

using Component::CConnector;
using Component::IComponent;
using Configurator::CollectAllBelow;
using Services::Database::CTPlugElement;

namespace {

// Name of a connection that is not filled yet, and again after its release.
constexpr const char* UNDEFINED = "UNDEFINED_CONNECTION";

// Path components whose deletion is under way: a release that their connectors trigger while
// they go must not delete them again.
std::unordered_set<const IComponent*>& Deleting() {
    // One set for all connections, not one for each, because the nested release may belong to a
    // different connection than the one deleting the component.
    static std::unordered_set<const IComponent*> deleting;
    return deleting;
}

// Looks at the device's own connectors and at the added ones. A component without a device counts
// as carrying nothing, so Release does not keep it on this ground.
bool CarriesConnection(const IComponent* component) {
    const Component::CBasicDevice* device = component->GetDevice();
    if (!device)
        return false;
    for (const auto* list : {&device->GetConnectorList(), &device->GetAddedConnectors()})
        for (const CConnector* connector : *list)
            if (connector->GetConnectionCount() > 0)
                return true;
    return false;
}

// Null for a null component, and also for one whose template is not a plug element.
CTPlugElement* PlugOf(const IComponent* component) {
    return component ? dynamic_cast<CTPlugElement*>(component->GetTemplate()) : nullptr;
}

// The connector of the new cable or adapter made from a catalogue connector, other than one
// already taken (both ends of a cable may come from the same catalogue row).
CConnector* CableConnectorFor(const IComponent* component, const Services::Database::CTConnector* row,
                              const CConnector* taken) {
    if (!component || !component->GetDevice() || !row)
        return nullptr;
    // If both ends of a cable come from one catalogue row, two connectors share the same gid. The
    // entry search takes the first; the exit search passes it as taken and so gets the second.
    // Without a match the segment is built with a null connector on that side.
    const std::string gid = row->GetValue("gid");
    for (CConnector* connector : component->GetDevice()->GetConnectorList())
        if (connector != taken && connector->GetGlobalId() == gid &&
            (connector->AcceptsType("CONNECTOR_FROM") || connector->AcceptsType("CONNECTOR_TO")))
            return connector;
    return nullptr;
}

} // namespace

CConnection::CConnection(Configurator::CConfiguration* configuration)
    : m_strName(UNDEFINED), m_pConfiguration(configuration) {}

// A connection that was released earlier is not released twice. This path does not look for cable
// peers; a caller that wants them gone has to call Disconnect before the delete.
CConnection::~CConnection() {
    if (!m_bReleased)
        Release();
}

void CConnection::SetEnd(int end, IComponent* component, CConnector* connector) {
    if (end == FROM) {
        m_pFromComponent = component;
        m_pFromConnector = connector;
    } else if (end == TO) {
        m_pToComponent = component;
        m_pToConnector = connector;
    } else {
        return;
    }
    // Clearing the flag makes a later Release do its work again. An end number other than FROM or
    // TO returns before this and changes nothing.
    m_bReleased = false;
    if (connector)
        connector->AddConnection(this);
}

IComponent* CConnection::GetComponent(int end) const {
    return end == FROM ? m_pFromComponent : end == TO ? m_pToComponent : nullptr;
}

CConnector* CConnection::GetConnector(int end) const {
    return end == FROM ? m_pFromConnector : end == TO ? m_pToConnector : nullptr;
}

CConnector* CConnection::GetPathConnector(int end) const {
    return end == FROM ? m_pFromPathConnector : end == TO ? m_pToPathConnector : nullptr;
}

IComponent* CConnection::GetOtherEnd(IComponent* component) const {
    if (!component)
        return nullptr;
    if (component == m_pFromComponent)
        return m_pToComponent;
    if (component == m_pToComponent)
        return m_pFromComponent;
    // The component may be the host of an end rather than the end itself, for example a server
    // whose card is connected. Direct matches are tried first, which saves the walk. If both ends
    // lie below the component, the first one met decides.
    Component::ComponentList descendants;
    CollectAllBelow(component, descendants);
    for (const IComponent* descendant : descendants) {
        if (descendant == m_pFromComponent)
            return m_pToComponent;
        if (descendant == m_pToComponent)
            return m_pFromComponent;
    }
    return nullptr;
}

// Returns 1 or 2 for the side and 0 for no match. A null connector is refused first, as it would
// otherwise match a side that has no connector.
int CConnection::GetSegmentEndOf(const CConnectionSegment& segment, const CConnector* connector) {
    if (connector && segment.GetConnector(1) == connector)
        return 1;
    if (connector && segment.GetConnector(2) == connector)
        return 2;
    return 0;
}

int CConnection::GetEndIndex(int runtimeId, const CConnector* connector) const {
    // With both ends on one component the runtime id cannot tell them apart, so the connector
    // decides. In the other cases the connector is ignored and the id is enough.
    if (m_pFromComponent && m_pFromComponent == m_pToComponent)
        return connector == m_pFromConnector ? FROM : connector == m_pToConnector ? TO : 0;
    if (m_pFromComponent && m_pFromComponent->GetRunTimeID() == runtimeId)
        return FROM;
    if (m_pToComponent && m_pToComponent->GetRunTimeID() == runtimeId)
        return TO;
    return 0;
}

bool CConnection::PathUses(const CConnector* connector) const {
    return std::any_of(m_path.begin(), m_path.end(),
                       [connector](const auto& segment) { return segment->Uses(connector); });
}

// Joins three parts in path order: the FROM end path, the catalogue steps, and the TO end path.
// The snapshot's end segments are moved, not copied, so it is used up afterwards.
void CConnection::BuildPath(CConnectionSnapshot& snapshot) {
    const auto* cableTemplate = snapshot.GetCableTemplate();
    const std::string cableId = cableTemplate ? cableTemplate->GetValue("gid") : std::string();
    auto take = [this, &cableId](std::unique_ptr<CConnectionSegment> segment) {
        segment->Register(this);
        IComponent* component = segment->GetComponent();
        // The first component with the cable template's gid becomes m_pCable; later ones with the
        // same id do not replace it. Without a cable template m_pCable is not set here.
        if (!m_pCable && component && !cableId.empty() && component->GetGlobalId() == cableId)
            m_pCable = component;
        m_path.push_back(std::move(segment));
    };
    for (auto& segment : *snapshot.GetEndPath(FROM))
        take(std::move(segment));
    // Moving leaves null pointers behind, so the list is emptied to keep them from being read as
    // segments.
    snapshot.GetEndPath(FROM)->clear();
    for (const auto& step : snapshot.GetPath()) {
        if (!step.m_pPlugElement)
            continue;
        // Cables and adapters go to the cart: they are ordered with the solution.
        IComponent* component = Component::CComponentFactory::GetInstance()->CreateDependentObject(
            step.m_pPlugElement, 1, nullptr, true, 0, nullptr);
        if (!component)
            continue;
        // The entry connector is found first and passed on as taken, so that the exit cannot be
        // the same connector.
        CConnector* entry = CableConnectorFor(component, step.m_pConnectorFrom, nullptr);
        CConnector* exit = CableConnectorFor(component, step.m_pConnectorTo, entry);
        take(std::make_unique<CConnectionSegment>(component, entry, exit));
    }
    for (auto& segment : *snapshot.GetEndPath(TO))
        take(std::move(segment));
    snapshot.GetEndPath(TO)->clear();
}

void CConnection::FillFromSnapshot(CConnectionSnapshot& snapshot) {
    m_bReleased = false;
    // The path's connectors list the connection before it is measured.
    m_bMeasured = false;
    m_strName = snapshot.GetName();
    m_pFromComponent = snapshot.GetEndComponent(FROM);
    m_pToComponent = snapshot.GetEndComponent(TO);
    BuildPath(snapshot);
    // Must follow BuildPath, since it reads both m_path and m_pCable.
    MeasureWalks();
    m_pFromConnector = snapshot.GetEndConnector(FROM);
    m_pToConnector = snapshot.GetEndConnector(TO);
    // The outermost connectors of the path: side 1 of the first segment and side 2 of the last. A
    // direct link has an empty path and gets null for both.
    m_pFromPathConnector = m_path.empty() ? nullptr : m_path.front()->GetConnector(1);
    m_pToPathConnector = m_path.empty() ? nullptr : m_path.back()->GetConnector(2);
    if (m_pToConnector)
        m_pToConnector->AddConnection(this);
    // A connection that starts and ends at one connector is registered there once.
    if (m_pFromConnector && m_pFromConnector != m_pToConnector)
        m_pFromConnector->AddConnection(this);
}

void CConnection::FillFromMatch(CConnectionSnapshot& snapshot) {
    FillFromSnapshot(snapshot);
    auto* cable = dynamic_cast<CTPlugElement*>(snapshot.GetCableTemplate());
    // The end whose runtime id equals the snapshot's owner gets its connector use updated with 0,
    // and the id is kept so that Release can make the matching call with 1. An owner id of -1
    // means none. The break keeps this to one update even if both ends are the same component.
    for (IComponent* end : {m_pFromComponent, m_pToComponent})
        if (end && snapshot.GetOwnerId() != -1 && end->GetRunTimeID() == snapshot.GetOwnerId()) {
            end->UpdateConnectorUse(0, cable);
            m_nOwnerId = snapshot.GetOwnerId();
            break;
        }
    SwitchScsiChannels(true);
}

void CConnection::SwitchScsiChannels(bool making) {
    for (int end : {FROM, TO}) {
        IComponent* component = GetComponent(end);
        const CConnector* connector = GetConnector(end);
        // Concerns only ends that sit on a SCSI PCI card; other ends are left alone.
        if (!component || !connector || !component->GetDevice() || !component->IsKind("SCSI", false) ||
            !component->IsKind("PCI_CARD", false))
            continue;
        const bool internal = connector->AcceptsType("INTERNAL_STORAGE");
        for (CConnector* other : component->GetDevice()->GetConnectorList()) {
            // Making disables the first channel of the other kind; releasing enables it again.
            if (other->AcceptsType("INTERNAL_STORAGE") == internal)
                continue;
            // The break limits the change to one channel for each end. On a card with one internal
            // and two external connectors, using the internal one disables the first enabled
            // external one and leaves the second.
            if (making && other->IsEnabled()) {
                other->SetEnabled(false);
                break;
            }
            if (!making && !other->IsEnabled()) {
                other->SetEnabled(true);
                break;
            }
        }
    }
}

// The first segment whose plug element is marked auto-connect counts as the shared cable. The
// pointer belongs to m_path and becomes invalid when the connection is released.
const CConnectionSegment* CConnection::GetSharedCableSegment() const {
    for (const auto& segment : m_path) {
        const CTPlugElement* plug = PlugOf(segment->GetComponent());
        if (plug && plug->IsAutoConnect())
            return segment.get();
    }
    return nullptr;
}

// Describes the connection from this one's end on the single side to the peer's end on the branch
// side. If this one joins A to the single end and the peer reaches D through the branch, the
// result runs from A through the cable to D. The snapshot is written only after the last check, so
// a false result leaves it untouched.
bool CConnection::DeriveFromCable(const CConnectionSegment& cableSegment, CConnector* branch,
                                  CConnectionSnapshot& snapshot) const {
    ConnectorList single;
    ConnectorList others;
    Configurator::CFinder::GetInstance()->SplitCableEnds(cableSegment.GetComponent(), single, others);
    if (single.empty() || !branch || branch->GetConnections().empty())
        return false;
    CConnector* s = single.front();
    const int singleEnd = cableSegment.GetConnector(1) == s   ? FROM
                          : cableSegment.GetConnector(2) == s ? TO
                                                              : 0;
    // The first connection on the branch stands for it. If that is this connection, there is
    // nothing to derive.
    const CConnection* peer = branch->GetConnections().front();
    if (singleEnd == 0 || peer == this)
        return false;
    // Both connections have segment objects of their own but share the cable component, so the
    // position is looked up by component.
    auto indexOf = [](const CConnection& connection, const IComponent* cable) {
        for (size_t i = 0; i < connection.m_path.size(); ++i)
            if (connection.m_path[i]->GetComponent() == cable)
                return static_cast<int>(i);
        return -1;
    };
    const int own = indexOf(*this, cableSegment.GetComponent());
    const int other = indexOf(*peer, cableSegment.GetComponent());
    if (own < 0 || other < 0)
        return false;
    const CConnectionSegment& peerCable = *peer->m_path[static_cast<size_t>(other)];
    // The peer's end on the branch side: its FROM end when it enters the cable through the branch.
    const int branchEnd = peerCable.GetConnector(1) == branch   ? FROM
                          : peerCable.GetConnector(2) == branch ? TO
                                                                : 0;
    if (branchEnd == 0)
        return false;

    // The peer's segments from the cable towards its branch end, turned to run that way.
    CConnectionSnapshot::SegmentList towardsBranch;
    // If the peer leaves the cable through the branch, the segments after the cable already run
    // the right way. Otherwise those before it are read backwards with their connectors swapped.
    // Either way new segments are made, as the peer keeps its path.
    if (branchEnd == TO) {
        for (size_t i = static_cast<size_t>(other) + 1; i < peer->m_path.size(); ++i)
            towardsBranch.push_back(peer->m_path[i]->Copy());
    } else {
        for (int i = other - 1; i >= 0; --i) {
            const auto& segment = *peer->m_path[static_cast<size_t>(i)];
            towardsBranch.push_back(std::make_unique<CConnectionSegment>(
                segment.GetComponent(), segment.GetConnector(2), segment.GetConnector(1)));
        }
    }

    snapshot.SetName(m_strName);
    // Falls back to the shared cable's own template when this connection has no cable recorded.
    snapshot.SetCableTemplate(m_pCable ? m_pCable->GetTemplate()
                                       : cableSegment.GetComponent()->GetTemplate());
    const int otherEnd = singleEnd == FROM ? TO : FROM;
    snapshot.SetEndComponent(singleEnd, GetComponent(singleEnd));
    snapshot.SetEndConnector(singleEnd, GetConnector(singleEnd));
    snapshot.SetEndComponent(otherEnd, peer->GetComponent(branchEnd));
    snapshot.SetEndConnector(otherEnd, peer->GetConnector(branchEnd));
    // The whole route goes into the FROM end path, in order. BuildPath takes such segments over as
    // they are, so the derived connection reuses the existing cable component instead of creating
    // another.
    if (singleEnd == FROM) {
        for (int i = 0; i < own; ++i)
            snapshot.AddEndPathSegment(FROM, m_path[static_cast<size_t>(i)]->Copy());
        snapshot.AddEndPathSegment(
            FROM, std::make_unique<CConnectionSegment>(cableSegment.GetComponent(), s, branch));
        for (auto& segment : towardsBranch)
            snapshot.AddEndPathSegment(FROM, std::move(segment));
    } else {
        // Here the route starts at the peer's end, so the run towards the branch is turned round
        // again: last segment first, connectors swapped. If the cable is at index 1 of a
        // three-segment path, the loop at the end then adds only index 2.
        for (auto it = towardsBranch.rbegin(); it != towardsBranch.rend(); ++it)
            snapshot.AddEndPathSegment(FROM, std::make_unique<CConnectionSegment>((*it)->GetComponent(),
                                                                                  (*it)->GetConnector(2),
                                                                                  (*it)->GetConnector(1)));
        snapshot.AddEndPathSegment(
            FROM, std::make_unique<CConnectionSegment>(cableSegment.GetComponent(), branch, s));
        for (size_t i = static_cast<size_t>(own) + 1; i < m_path.size(); ++i)
            snapshot.AddEndPathSegment(FROM, m_path[i]->Copy());
    }
    return true;
}

void CConnection::Release() {
    if (m_bReleased)
        return;
    // Set before anything else, so that a nested call on this connection, set off by a component
    // being deleted below, returns at once.
    m_bReleased = true;
    // Has to come before the path is taken down, because m_pCable may be one of the components
    // deleted there.
    for (IComponent* end : {m_pFromComponent, m_pToComponent})
        if (end && m_nOwnerId != -1 && end->GetRunTimeID() == m_nOwnerId) {
            end->UpdateConnectorUse(1, PlugOf(m_pCable));
            break;
        }
    m_nOwnerId = -1;

    // The path is moved to a local list, so code called during the deletions finds m_path empty
    // and not half taken down.
    SegmentList path = std::move(m_path);
    m_path.clear();
    for (auto& segment : path) {
        // Unregistering comes before CarriesConnection, so this segment no longer counts as use of
        // its component. A shared cable therefore stays until the last connection through it goes.
        segment->Unregister(this);
        IComponent* component = segment->GetComponent();
        if (!component || component->IsDestroying() || Deleting().count(component) ||
            CarriesConnection(component))
            continue;
        // The same component may appear twice in a path; it goes once.
        for (auto& later : path)
            if (later && later.get() != segment.get() && later->GetComponent() == component)
                later->SetComponent(nullptr);
        // The entry is needed only while the delete runs. It is erased right after, because a new
        // component could later be given the same address.
        Deleting().insert(component);
        delete component;
        Deleting().erase(component);
    }
    // The cable may just have been deleted, so the pointer must not be kept.
    m_pCable = nullptr;
    m_bMeasured = false;
    m_nWalkFrom = 0;
    m_nWalkTo = 0;
    m_strName = UNDEFINED;
    if (m_pToConnector)
        m_pToConnector->RemoveConnection(this);
    if (m_pFromConnector)
        m_pFromConnector->RemoveConnection(this);
    // Works from the end components and connectors, which are still set at this point.
    SwitchScsiChannels(false);
    m_pFromPathConnector = nullptr;
    m_pToPathConnector = nullptr;
    // The connection leaves the configuration's list but is not deleted; that is up to the caller.
    // DeleteConnections clears m_pConfiguration beforehand and so skips this step.
    if (m_pConfiguration)
        m_pConfiguration->RemoveFromConnectionList(this);
}

// Deletes the other connections that depend on the same branching cable. On a cable with single
// end S and branches B1 and B2, a connection from S to B1 takes those from S to B2 along; one from
// B1 to B2 takes both S to B1 and S to B2.
void CConnection::ReleaseCablePeers() {
    const CConnectionSegment* segment = GetSharedCableSegment();
    if (!segment)
        return;
    ConnectorList single;
    ConnectorList others;
    Configurator::CFinder::GetInstance()->SplitCableEnds(segment->GetComponent(), single, others);
    if (single.empty())
        return;
    CConnector* s = single.front();
    CConnector* p = segment->GetConnector(1);
    CConnector* q = segment->GetConnector(2);
    auto isOther = [&others](const CConnector* c) {
        return std::find(others.begin(), others.end(), c) != others.end();
    };
    std::vector<CConnection*> peers;
    // Peers are collected first and released later, because a release changes the connector lists
    // these loops walk. A peer seen at several connectors is kept once, which prevents a second
    // delete.
    auto gather = [this, &peers](CConnection* connection) {
        if (connection != this && std::find(peers.begin(), peers.end(), connection) == peers.end())
            peers.push_back(connection);
    };
    // This connection joins two branches, so its peers are the connections at the single end that
    // use one of them.
    if (isOther(p) && isOther(q)) {
        for (CConnection* connection : s->GetConnections())
            if (connection->PathUses(p) || connection->PathUses(q))
                gather(connection);
    } else if (PathUses(s)) {
        for (CConnector* other : others)
            for (CConnection* connection : other->GetConnections())
                if (connection->PathUses(s))
                    gather(connection);
    }
    for (CConnection* peer : peers) {
        // Release and not Disconnect, so a peer does not search for its own peers and come back to
        // this connection.
        peer->Release();
        delete peer;
    }
}

void CConnection::Disconnect() {
    // The peers go first: they are found through the path and the cable's connectors, which
    // Release clears. Until then this connection also keeps the shared cable in use.
    ReleaseCablePeers();
    Release();
}

void CConnection::MeasureWalks() {
    const std::string cableId = m_pCable ? m_pCable->GetGlobalId() : std::string();
    // A walk stops at a part of the connection's own cable, unless that is a main adapter.
    std::vector<bool> stops;
    stops.reserve(m_path.size());
    for (const auto& segment : m_path) {
        const IComponent* component = segment->GetComponent();
        const CTPlugElement* plug = PlugOf(component);
        // The stop applies to m_pCable and to other components with the same global id. Without a
        // recorded cable nothing stops a walk, and both lengths equal the size of the path.
        stops.push_back(component && !cableId.empty() &&
                        (component == m_pCable || component->GetGlobalId() == cableId) &&
                        !(plug && plug->IsMainAdapter()));
    }
    m_bMeasured = true;
    // Each length counts the segments ahead of the first stop, seen from that end. With four
    // segments and a stop at index 1, the walk from FROM covers 1 segment and the one from TO
    // covers 2, at indexes 3 and 2.
    m_nWalkFrom = static_cast<size_t>(std::find(stops.begin(), stops.end(), true) - stops.begin());
    m_nWalkTo = static_cast<size_t>(std::find(stops.rbegin(), stops.rend(), true) - stops.rbegin());
}

void CConnection::WalkPathFromEnd(int direction, int ownerId, CConnector* start,
                                  std::vector<Component::CConnectorGroup*>& groups) {
    // The path is fixed once built: how far a walk goes from each end was measured then. A
    // device asks every used connector on each search, mostly of plain cables that offer
    // nothing; those are answered without reading the ends or the path.
    if (m_nWalkFrom == 0 && m_nWalkTo == 0)
        return;
    // The start connector matters only if both ends are on the same component; otherwise the owner
    // id picks the end. An owner at neither end gives 0, and no walk takes place.
    const int walkingEnd = GetEndIndex(ownerId, start);
    if (walkingEnd != FROM && walkingEnd != TO)
        return;
    std::vector<const CConnectionSegment*> walked;
    const size_t count = m_path.size();
    const size_t steps = std::min(count, walkingEnd == FROM ? m_nWalkFrom : m_nWalkTo);
    for (size_t n = 0; n < steps; ++n) {
        // From the TO end the path is read backwards, starting with its last segment.
        const CConnectionSegment* segment =
            walkingEnd == FROM ? m_path[n].get() : m_path[count - 1 - n].get();
        // The segment is added before the call, so AddBranchGroups sees the whole stretch from the
        // starting end up to and including the current segment.
        walked.push_back(segment);
        segment->AddBranchGroups(walkingEnd, direction, start, walked, groups);
    }
}

} // namespace TSLY::Domain::Connection
