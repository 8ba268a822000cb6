#pragma once
// The device of a component: its connectors, its power data and the cables and adapters that
// come with it.
#include "database/CConnectorMatches.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTBasicDevice;
class CTPlugElement;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Component {

class CConnector;
class CConnectorGroup;

class CBasicDevice {
public:
    using ConnectorList = std::vector<CConnector*>;
    using ConnectorGroupList = std::vector<CConnectorGroup*>;

    // One associated cable or adapter: the catalogue's matches for it (not owned; none when the
    // catalogue has none) and how many of it the component still has.
    struct AssociatedEntry {
        Services::Database::CMatchesMap* pMatches = nullptr;
        int nUseCount = 0;
    };

    CBasicDevice() = default;
    static std::unique_ptr<CBasicDevice> CreateObject() { return std::make_unique<CBasicDevice>(); }
    virtual ~CBasicDevice();
    CBasicDevice(const CBasicDevice&) = delete;
    CBasicDevice& operator=(const CBasicDevice&) = delete;

    const char* GetRuntimeClass() const { return "CBasicDevice"; }

    int GetOwnerId() const { return m_nOwnerId; }
    void SetOwnerId(int id) { m_nOwnerId = id; }
    Services::Database::CTBasicDevice* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(Services::Database::CTBasicDevice* row) { m_pTemplate = row; }

    // The device owns the connectors it is given, which come with the types they accept.
    void AddConnector(std::unique_ptr<CConnector> connector);
    void AddAddedConnector(std::unique_ptr<CConnector> connector);
    const ConnectorList& GetConnectorList() const { return m_connectors; }
    const ConnectorList& GetAddedConnectors() const { return m_addedConnectors; }

    float GetPower() const;
    void SetSupplyPower(float power) { m_fSupplyPower = power; }
    float GetSupplyPower() const { return m_fSupplyPower; }
    float GetPowerCapacity() const;
    float GetCurrentCapacity() const;
    // 200 high voltage, 100 low voltage, else 0.
    int GetVoltageType() const;
    int GetPowerRedundancyType() const;
    float GetCurrent(int voltage) const;

    // Enabled connectors accepting the type, catalogue ones first, then the added ones.
    void GetConnectors(ConnectorList& list, const std::string& type) const;
    void GetFreeConnectors(ConnectorList& list, const std::string& type) const;
    void GetUsedConnectors(ConnectorList& list, const std::string& type) const;
    int GetConnectorCount(const std::string& type) const;
    int GetFreeConnectorCount(const std::string& type) const;
    int GetUsedConnectorCount(const std::string& type) const;
    bool HasUsedConnectors() const;
    void GetDisabledConnectors(ConnectorList& list) const;
    CConnector* FindConnector(const std::string& id) const;
    bool HasAddedConnector(const std::string& id) const;
    // The newest added connector accepting the type, taken out of the device.
    std::unique_ptr<CConnector> RemoveAddedConnector(const std::string& type);
    void DisconnectAll();

    Services::Database::CTPlugElement* FindAssociatedPlugElement(const std::string& id) const;
    void SetAssociatedEntry(Services::Database::CTPlugElement* element, const AssociatedEntry& entry);
    const AssociatedEntry* GetAssociatedEntry(Services::Database::CTPlugElement* element) const;
    // 1 adds a use, 0 takes one off; nothing for another operation or an unknown element.
    void UpdateAssociatedUse(int operation, Services::Database::CTPlugElement* element);
    // For each cable still in use with matches under the key: its candidates for the end,
    // 0 the forward ones, 1 the backward ones.
    void GetAssociatedMatches(int end, const std::string& type,
                              std::vector<Connection::TMatchList*>& lists) const;

    int GetPrimaryPowerInputCount() const;
    int GetRedundantPowerInputCount() const;
    // Mode 1 the power, 2 the current for the voltage code, that the connectors carry.
    float GetPowerLoad(int mode, const ConnectorList& connectors, int voltage) const;
    // Direction 1 or 2; the groups found are appended and owned by the caller.
    void GetConnectorGroups(int direction, ConnectorGroupList& groups, const ConnectorGroupList& leaveOut,
                            const std::string& type) const;

private:
    template <typename Test> void Select(ConnectorList& list, const std::string& type, Test test) const;

    int m_nOwnerId = -1;
    // Every type bit of every connector the device was given (see CConnector::TypeKey): a scan
    // for a type none of them has reads none of them.
    std::uint64_t m_typeIds = 0;
    ConnectorList m_connectors;
    ConnectorList m_addedConnectors;
    float m_fSupplyPower = 0.0f;
    Services::Database::CTBasicDevice* m_pTemplate = nullptr;
    std::map<Services::Database::CTPlugElement*, AssociatedEntry> m_associated;
};

} // namespace TSLY::Domain::Component
