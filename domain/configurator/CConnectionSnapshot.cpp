/*
 * Holds a detached description of a connection, copied from a live one or built from a match. It
 * keeps three runs: FROM-side segments, catalogue cable steps and TO-side segments. A live
 * connection's path goes entirely into the first run, while a match can fill all three. The
 * snapshot owns its segment copies, but not the components, connectors and templates they point
 * at.
 */
#include "domain/configurator/CConnectionSnapshot.h"

#include "database/CTPlugElement.h"
#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConnection.h"

#include <algorithm>

namespace TSLY::Domain::Connection {

using Component::CConnector;
using Component::CConnectorGroup;
using Services::Database::CTConnector;

namespace {

// The group's path segments, copied in FROM-to-TO order (an end-2 walk lists them backwards).
void CopyGroupPath(CConnectorGroup* group, int end, CConnectionSnapshot::SegmentList& out) {
    if (!group)
        return;
    CConnectionSnapshot::SegmentList copies;
    for (const auto& element : group->GetPath())
        if (const auto* segment = dynamic_cast<const CConnectionSegment*>(element.get()))
            copies.push_back(segment->Copy());
    // A walk from end 2 that stored S1, S2 is appended as S2, S1, so the segment nearest the TO
    // component comes last. Only the order turns; each segment keeps its entry and exit.
    if (end == 2)
        std::reverse(copies.begin(), copies.end());
    for (auto& copy : copies)
        out.push_back(std::move(copy));
}

} // namespace

CConnectionSnapshot::CConnectionSnapshot(const CConnection& connection)
    : m_nOwnerId(connection.GetOwnerId()), m_strName(connection.GetName()) {
    m_pFromComponent = connection.GetComponent(1);
    m_pToComponent = connection.GetComponent(2);
    if (Component::IComponent* cable = connection.GetCable())
        m_pCableTemplate = cable->GetTemplate();
    SetEndConnector(1, connection.GetConnector(1));
    SetEndConnector(2, connection.GetConnector(2));
    CConnector* fromPath = connection.GetPathConnector(1);
    CConnector* toPath = connection.GetPathConnector(2);
    m_pFromPathValue = fromPath ? fromPath->GetTemplate() : nullptr;
    m_pToPathValue = toPath ? toPath->GetTemplate() : nullptr;
    for (const auto& segment : connection.GetPath())
        m_fromPath.push_back(segment->Copy());
}

CConnectionSnapshot::CConnectionSnapshot(const _TMATCH_CONNECTION_INFO& match, const std::string& name)
    : m_nOwnerId(match.m_nId), m_strName(name) {
    m_pFromComponent = match.m_pFirstComponent;
    m_pToComponent = match.m_pSecondComponent;
    m_pCableTemplate = match.m_pPlugElement;
    // The groups are rebuilt with their two connectors only, since their paths are copied into the
    // snapshot's own lists below.
    if (match.m_pFirstGroup)
        m_pFromEnd = std::make_unique<CConnectorGroup>(match.m_pFirstGroup->GetFirst(),
                                                       match.m_pFirstGroup->GetSecond(), nullptr);
    if (match.m_pSecondGroup)
        m_pToEnd = std::make_unique<CConnectorGroup>(match.m_pSecondGroup->GetFirst(),
                                                     match.m_pSecondGroup->GetSecond(), nullptr);
    CopyGroupPath(match.m_pFirstGroup, 1, m_fromPath);
    CopyGroupPath(match.m_pSecondGroup, 2, m_toPath);
    m_cablePath.assign(match.m_path.begin(), match.m_path.end());
    // Reads the lists filled above, so it must come after them. The outer segment's connector is
    // preferred, else the cable step at that end is used: with no FROM segments and steps C1, C2,
    // the value is C1's m_pConnectorFrom. A single step can serve both ends.
    if (!m_fromPath.empty() && m_fromPath.front()->GetConnector(1))
        m_pFromPathValue = m_fromPath.front()->GetConnector(1)->GetTemplate();
    else if (!m_cablePath.empty())
        m_pFromPathValue = m_cablePath.front().m_pConnectorFrom;
    if (!m_toPath.empty() && m_toPath.back()->GetConnector(2))
        m_pToPathValue = m_toPath.back()->GetConnector(2)->GetTemplate();
    else if (!m_cablePath.empty())
        m_pToPathValue = m_cablePath.back().m_pConnectorTo;
}

CConnectionSnapshot::~CConnectionSnapshot() = default;

CConnectionSnapshot::SegmentList* CConnectionSnapshot::GetEndPath(int end) {
    // Hands out the list itself, so changes through the pointer alter the snapshot. Another end
    // gives null, on which AddEndPathSegment drops its segment.
    return end == 1 ? &m_fromPath : end == 2 ? &m_toPath : nullptr;
}

const CConnectionSnapshot::SegmentList* CConnectionSnapshot::GetEndPath(int end) const {
    return end == 1 ? &m_fromPath : end == 2 ? &m_toPath : nullptr;
}

void CConnectionSnapshot::AddEndPathSegment(int end, std::unique_ptr<CConnectionSegment> segment) {
    if (SegmentList* path = GetEndPath(end))
        path->push_back(std::move(segment));
}

void CConnectionSnapshot::SetEndConnector(int end, CConnector* connector) {
    if (end == 1)
        m_pFromEnd = std::make_unique<CConnectorGroup>(connector);
    else if (end == 2)
        m_pToEnd = std::make_unique<CConnectorGroup>(connector);
}

CConnector* CConnectionSnapshot::GetEndConnector(int end) const {
    const CConnectorGroup* group = end == 1 ? m_pFromEnd.get() : end == 2 ? m_pToEnd.get() : nullptr;
    // In a group made by AddBranchGroups the first connector is the free one and the second the
    // one in use, so the second is the end connector.
    return group ? group->GetSecond() : nullptr;
}

void CConnectionSnapshot::SetEndComponent(int end, Component::IComponent* component) {
    if (end == 1)
        m_pFromComponent = component;
    else if (end == 2)
        m_pToComponent = component;
}

Component::IComponent* CConnectionSnapshot::GetEndComponent(int end) const {
    return end == 1 ? m_pFromComponent : end == 2 ? m_pToComponent : nullptr;
}

void CConnectionSnapshot::SetEndRid(int end, CTConnector* connector) {
    if (end == 1)
        m_pFromPathValue = connector;
    else if (end == 2)
        m_pToPathValue = connector;
}

CTConnector* CConnectionSnapshot::GetEndRid(int end) const {
    return end == 1 ? m_pFromPathValue : end == 2 ? m_pToPathValue : nullptr;
}

double CConnectionSnapshot::GetTotalCableLength() const {
    // Null components and plug elements add nothing. FROM segments of 2.0 and 1.0, one step of 3.5
    // and no TO segments give 6.5.
    double total = 0.0;
    for (const SegmentList* path : {&m_fromPath, &m_toPath})
        for (const auto& segment : *path)
            if (segment->GetComponent())
                total += segment->GetComponent()->GetCableLength();
    for (const auto& step : m_cablePath)
        if (step.m_pPlugElement)
            total += step.m_pPlugElement->GetCableLength();
    return total;
}

bool CConnectionSnapshot::HasCableType() const {
    // The cast yields null both for a null template and for one that is no plug element, so either
    // case answers false.
    const auto* cable = dynamic_cast<const Services::Database::CTPlugElement*>(m_pCableTemplate);
    return cable && cable->GetCableType() != 0;
}

} // namespace TSLY::Domain::Connection
