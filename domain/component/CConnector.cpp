#include "domain/component/CConnector.h"

#include "domain/component/IComponent.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CConnection.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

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

namespace {
// Every type a connector accepted, with its bit while bits last.
struct TypeIds {
    std::mutex lock;
    std::unordered_map<std::string, std::uint64_t> bits;
    bool full = false;
};

TypeIds& Ids() {
    static TypeIds ids;
    return ids;
}
} // namespace

std::uint64_t CConnector::IdBit(const std::string& type) {
    TypeIds& ids = Ids();
    const std::lock_guard guard(ids.lock);
    if (const auto it = ids.bits.find(type); it != ids.bits.end())
        return it->second;
    if (ids.bits.size() >= 64) {
        ids.full = true;
        return 0;
    }
    const std::uint64_t bit = std::uint64_t{1} << ids.bits.size();
    ids.bits.emplace(type, bit);
    return bit;
}

CConnector::TypeKey CConnector::KeyOf(const std::string& type) {
    TypeKey key;
    key.type = &type;
    TypeIds& ids = Ids();
    const std::lock_guard guard(ids.lock);
    if (const auto it = ids.bits.find(type); it != ids.bits.end())
        key.bit = it->second;
    // A type without a bit is accepted by no connector, unless bits ran out before it came.
    key.exact = key.bit != 0 || !ids.full;
    return key;
}

void CConnector::AddAcceptedType(const std::string& type) {
    m_acceptedTypes.push_back(type);
    m_typeBits |= TypeBit(type);
    m_typeIds |= IdBit(type);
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
    if (connection->MayOfferBranches())
        m_bBranches = 1;
}

void CConnector::RemoveConnection(CConnection* connection) {
    auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    if (it != m_connections.end())
        m_connections.erase(it);
    // The flag may stay set for those left: it only spares reading them.
    if (m_connections.empty()) {
        m_bConnected = 0;
        m_bBranches = 0;
    }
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
    m_bBranches = 0;
}

void CConnector::WalkConnections(int direction, int ownerId, std::vector<CConnectorGroup*>& groups) {
    // Most used connectors hold plain cables, whose walks offer nothing: their connections are
    // not read at all.
    if (!m_bBranches)
        return;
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
