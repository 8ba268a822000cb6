#pragma once
// One connector of a placed component: the connector types it accepts, the connections that
// use it and where it sits on the component.
#include <cstdint>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
class CTConnector;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Connection {
class CConnection;
}

namespace TSLY::Domain::Component {

class CConnectorGroup;
class IComponent;

class CConnector {
public:
    CConnector() = default;
    // Disconnects and deletes every connection that still uses it.
    virtual ~CConnector();
    CConnector(const CConnector&) = delete;
    CConnector& operator=(const CConnector&) = delete;

    Services::Database::CTConnector* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(Services::Database::CTConnector* row) { m_pTemplate = row; }
    Services::Database::CTComponent* GetComponentTemplate() const { return m_pComponentTemplate; }
    void SetComponentTemplate(Services::Database::CTComponent* row) { m_pComponentTemplate = row; }

    // Position codes along height, width and depth: 1 start, 2 a quarter, 3 half, 4 three quarters, 5 end.
    void SetPlacement(int height, int width, int depth);
    void GetPlacement(int& height, int& width, int& depth) const;
    bool IsSamePlacement(const CConnector& other) const;
    void SetOffsetX(double value) { m_dOffsetX = value; }
    void SetOffsetY(double value) { m_dOffsetY = value; }
    void SetOffsetZ(double value) { m_dOffsetZ = value; }
    double GetOffsetX() const { return m_dOffsetX; }
    double GetOffsetY() const { return m_dOffsetY; }
    double GetOffsetZ() const { return m_dOffsetZ; }
    int GetOrientation() const { return m_nOrientation; }

    void AddAcceptedTypes(const std::vector<std::string>& types);
    void AddAcceptedType(const std::string& type);
    const std::vector<std::string>& GetAcceptedTypes() const { return m_acceptedTypes; }
    bool AcceptsType(const std::string& type) const {
        return (m_typeBits & TypeBit(type)) && AcceptsListedType(type);
    }
    // A type looked up once to ask many connectors about it: the first types connectors accept
    // have a bit each, so the answer for those needs neither the type list nor a comparison.
    struct TypeKey {
        const std::string* type = nullptr;
        std::uint64_t bit = 0;
        bool exact = false;
    };
    // The key stays good while the type lives; connectors made later are answered by it too.
    static TypeKey KeyOf(const std::string& type);
    std::uint64_t GetTypeIds() const { return m_typeIds; }
    bool AcceptsType(const TypeKey& key) const {
        return key.exact ? (m_typeIds & key.bit) != 0 : AcceptsType(*key.type);
    }

    void AddConnection(Connection::CConnection* connection);
    void RemoveConnection(Connection::CConnection* connection);
    // Disconnects every connection at both its ends and deletes it.
    void RemoveAllConnections();
    int GetConnectionCount() const { return static_cast<int>(m_connections.size()); }
    const std::vector<Connection::CConnection*>& GetConnections() const { return m_connections; }
    void WalkConnections(int direction, int ownerId, std::vector<CConnectorGroup*>& groups);
    bool IsConnected() const { return m_bConnected != 0; }
    void SetConnected(bool connected) { m_bConnected = connected ? 1 : 0; }
    bool IsEnabled() const { return m_bEnabled != 0; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }

    // Turns the offsets a quarter for the owner's new orientation; the owner's sizes are read
    // before it swaps them.
    void Rotate(int orientation, const IComponent* owner);
    // Offsets and position codes back from the catalogue, orientation 0.
    void ResetPlacement();

    std::string GetGlobalId() const;
    std::string GetLabel() const;
    std::string GetConnectorType() const;
    std::string GetMatchCount() const;
    // The names the factory gave this connector: the component's custom names where the
    // catalogue has them, else those of the connector's type.
    void SetNames(const std::string& name, const std::string& shortName);
    const std::string& GetName() const { return m_strName; }
    std::string GetTemplateText() const { return m_strShortName; }
    std::string GetShortName() const { return m_strShortName; }

private:
    friend class TurnMemo;
    // A bit per accepted type, by its length and last character: a device's connectors are all
    // asked for a type on every connection, and most refuse it without reading their type list.
    static std::uint64_t TypeBit(const std::string& type) {
        const std::size_t size = type.size();
        const unsigned last = size ? static_cast<unsigned char>(type[size - 1]) : 0U;
        return std::uint64_t{1} << ((static_cast<unsigned>(size) * 5U + last) % 64U);
    }
    bool AcceptsListedType(const std::string& type) const;
    // The bit of an accepted type, given one when it has none and there is room; none once every
    // bit is taken.
    static std::uint64_t IdBit(const std::string& type);

    // What every such test reads sits beside the vtable pointer, in the first cache line.
    std::uint64_t m_typeBits = 0;
    // The exact bits of the accepted types that have one (see TypeKey).
    std::uint64_t m_typeIds = 0;
    unsigned char m_bConnected = 0;
    unsigned char m_bEnabled = 1;
    // Whether a connection of it may offer branch groups (see WalkConnections); never false
    // when one does.
    unsigned char m_bBranches = 0;
    int m_nPosH = 0;
    int m_nPosW = 0;
    int m_nPosD = 0;
    std::vector<std::string> m_acceptedTypes;
    std::vector<Connection::CConnection*> m_connections;
    Services::Database::CTConnector* m_pTemplate = nullptr;
    int m_nOrientation = 0;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    double m_dOffsetZ = 0.0;
    Services::Database::CTComponent* m_pComponentTemplate = nullptr;
    // Held per connector: one catalogue row serves every component of its part.
    std::string m_strName;
    std::string m_strShortName;
};

} // namespace TSLY::Domain::Component
