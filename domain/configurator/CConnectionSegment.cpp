/*
 * Handles one step of a connection's path: its two connectors, the listing of a connection on
 * them, and the offer of its component's free connectors to further connections. For that offer
 * AddBranchGroups asks the component for candidates and ReplaceConnector builds a new segment
 * towards each one. Neither changes this segment.
 */
#include "domain/configurator/CConnectionSegment.h"

#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"

#include <string>

namespace TSLY::Domain::Connection {

using Component::CConnector;
using Component::CConnectorGroup;

CConnector* CConnectionSegment::GetConnector(int end) const {
    return end == 1 ? m_pEntry : end == 2 ? m_pExit : nullptr;
}

void CConnectionSegment::SetConnector(int end, CConnector* connector) {
    if (end == 1)
        m_pEntry = connector;
    else if (end == 2)
        m_pExit = connector;
}

void CConnectionSegment::Register(CConnection* connection) const {
    if (m_pEntry)
        m_pEntry->AddConnection(connection);
    // Entry and exit may be the same connector; the second test keeps the connection from being
    // added to it twice.
    if (m_pExit && m_pExit != m_pEntry)
        m_pExit->AddConnection(connection);
}

void CConnectionSegment::Unregister(CConnection* connection) const {
    if (m_pEntry)
        m_pEntry->RemoveConnection(connection);
    if (m_pExit)
        m_pExit->RemoveConnection(connection);
}

std::unique_ptr<CConnectionSegment> CConnectionSegment::ReplaceConnector(int end, const std::string& groupId,
                                                                         CConnector* freeConnector) const {
    // The entry is tested first, so it wins when both connectors share the id. With entry A, exit
    // B and B's id, end 1 gives (B, free) and end 2 gives (free, B).
    CConnector* facing = nullptr;
    if (m_pEntry && m_pEntry->GetGlobalId() == groupId)
        facing = m_pEntry;
    else if (m_pExit && m_pExit->GetGlobalId() == groupId)
        facing = m_pExit;
    if (!facing || (end != 1 && end != 2))
        return nullptr;
    return end == 1 ? std::make_unique<CConnectionSegment>(m_pComponent, facing, freeConnector)
                    : std::make_unique<CConnectionSegment>(m_pComponent, freeConnector, facing);
}

void CConnectionSegment::AddBranchGroups(int walkingEnd, int end, CConnector* connector,
                                         const std::vector<const CConnectionSegment*>& walked,
                                         ConnectorGroupList& out) const {
    if (!m_pComponent)
        return;
    const CConnector* facing = walkingEnd == 1 ? m_pEntry : walkingEnd == 2 ? m_pExit : nullptr;
    const std::string groupId = facing ? facing->GetGlobalId() : std::string();
    Component::ConnectorList freeEnds;
    Component::ConnectorList match;
    m_pComponent->GetCableConnectors(groupId, freeEnds, match);
    if (match.empty())
        return;
    for (CConnector* freeEnd : freeEnds) {
        auto replaced = ReplaceConnector(end, groupId, freeEnd);
        if (!replaced)
            continue;
        // The walked segments are copied because each group holds its own path. Only this segment
        // is swapped for its replacement, which is moved from, so it may occur in walked just
        // once. Nothing here deletes the groups; they leave through out.
        auto* group = new CConnectorGroup(freeEnd, connector, nullptr);
        for (const CConnectionSegment* segment : walked)
            group->GetPath().push_back(segment == this ? std::move(replaced) : segment->Copy());
        out.push_back(group);
    }
}

} // namespace TSLY::Domain::Connection
