#include "domain/component/CConnector.h"

#include "domain/component/IComponent.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CConnection.h"

#include <algorithm>

namespace TSLY::Domain::Component {

using Connection::CConnection;

CConnector::~CConnector() {
    RemoveAllConnections();
}

void CConnector::SetPlacement(int height, int width, int depth) {
    m_nPosH = height;
    m_nPosW = width;
    m_nPosD = depth;
}

void CConnector::GetPlacement(int& height, int& width, int& depth) const {
    height = m_nPosH;
    width = m_nPosW;
    depth = m_nPosD;
}

bool CConnector::IsSamePlacement(const CConnector& other) const {
    return m_nPosH == other.m_nPosH && m_nPosW == other.m_nPosW && m_nPosD == other.m_nPosD;
}

void CConnector::AddAcceptedType(const std::string& type) {
    m_acceptedTypes.push_back(type);
    m_typeBits |= TypeBit(type);
}

void CConnector::AddAcceptedTypes(const std::vector<std::string>& types) {
    m_acceptedTypes.reserve(m_acceptedTypes.size() + types.size());
    for (const std::string& type : types)
        AddAcceptedType(type);
}

bool CConnector::AcceptsListedType(const std::string& type) const {
    return std::find(m_acceptedTypes.begin(), m_acceptedTypes.end(), type) != m_acceptedTypes.end();
}

void CConnector::AddConnection(CConnection* connection) {
    m_connections.push_back(connection);
    m_bConnected = 1;
}

void CConnector::RemoveConnection(CConnection* connection) {
    auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    if (it != m_connections.end())
        m_connections.erase(it);
    if (m_connections.empty())
        m_bConnected = 0;
}

void CConnector::RemoveAllConnections() {
    while (!m_connections.empty()) {
        CConnection* connection = m_connections.front();
        connection->Disconnect();
        // A connection whose ends do not name this connector still leaves its list.
        RemoveConnection(connection);
        delete connection;
    }
    m_bConnected = 0;
}

void CConnector::WalkConnections(int direction, int ownerId, std::vector<CConnectorGroup*>& groups) {
    // The walk may change nothing here, but a copy keeps the loop safe if it does.
    const std::vector<CConnection*> connections = m_connections;
    for (CConnection* connection : connections)
        connection->WalkPathFromEnd(direction, ownerId, this, groups);
}

void CConnector::Rotate(int orientation, const IComponent* owner) {
    m_nOrientation = orientation;
    const double height = owner ? owner->GetHeight() : 0.0;
    const double oldX = m_dOffsetX;
    m_dOffsetX = height - m_dOffsetY;
    m_dOffsetY = oldX;
    // The width code follows the turn; the codes only compare connectors of one component.
    if (m_nPosW >= 1 && m_nPosW <= 5)
        m_nPosW = 6 - m_nPosW;
}

void CConnector::ResetPlacement() {
    using namespace TemplateFields;
    const int height = Int(m_pTemplate, "posh");
    const int width = Int(m_pTemplate, "posw");
    const int depth = Int(m_pTemplate, "posd");
    if (m_pComponentTemplate) {
        m_dOffsetX = PositionOffset(width, Float(m_pComponentTemplate, "w"));
        m_dOffsetY = PositionOffset(height, Float(m_pComponentTemplate, "h"));
    }
    m_nOrientation = 0;
    SetPlacement(height, width, depth);
}

std::string CConnector::GetGlobalId() const {
    return TemplateFields::Text(m_pTemplate, "gid");
}

std::string CConnector::GetLabel() const {
    return TemplateFields::Text(m_pTemplate, "cntl");
}

std::string CConnector::GetConnectorType() const {
    return TemplateFields::ConnectorType(m_pTemplate);
}

std::string CConnector::GetMatchCount() const {
    return TemplateFields::MatchCount(m_pTemplate);
}

void CConnector::SetNames(const std::string& name, const std::string& shortName) {
    m_strName = name;
    m_strShortName = shortName;
}

} // namespace TSLY::Domain::Component
