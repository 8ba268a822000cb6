#pragma once
// The power and connector record of a component template: power, current and voltage data,
// the connector rows, and the cables and adapters that come with the part.
#include "database/CConnectorMatches.h"
#include "database/CTRowList.h"
#include "database/SharedList.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TSLY::Services::Database {

class CDatabase;
class CTConnector;
class CTPlugElement;

class CTBasicDevice {
public:
    // One associated cable or adapter: the database's matches of that cable by connector-type
    // pair (not owned; null when the database has none for it) and how many come with the part.
    struct AssociatedEntry {
        const CMatchesMap* pMatches = nullptr;
        int nQuantity = 0;
    };
    using ConnectorList = std::vector<CTConnector*>;
    using AssociatedMap = std::map<CTPlugElement*, AssociatedEntry>;

    // Part of every component row, never a base: no virtual destructor.
    CTBasicDevice() = default;
    ~CTBasicDevice() = default;
    CTBasicDevice(const CTBasicDevice&) = delete;
    CTBasicDevice& operator=(const CTBasicDevice&) = delete;

    void SetInputs(int inputs) { m_nInputs = inputs; }
    void SetCurrentCapacity(float value) { m_fCurrentCapacity = value; }
    void SetHighVoltageCurrent(float value) { m_fHighVoltageCurrent = value; }
    void SetLowVoltageCurrent(float value) { m_fLowVoltageCurrent = value; }
    void SetPower(float value) { m_fPower = value; }
    void SetPowerCapacity(float value) { m_fPowerCapacity = value; }
    void SetVoltage(int code) { m_nVoltage = code; }
    // "hv" 200, "lv" 100 (exact); any other text keeps the code.
    void SetVoltageType(std::string_view type);
    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    void SetRedundancy(int type) { m_nRedundancy = type; }
    // Keeps the connector rows of the list; rows of another class are left out.
    void SetConnectors(const CTRowList* rows);
    // Holds the other record's connector list in common when it is the same as its own: rows
    // next to each other mostly name the same connectors.
    void ShareConnectorsWith(const CTBasicDevice& other);

    int GetInputs() const { return m_nInputs; }
    float GetCurrentCapacity() const { return m_fCurrentCapacity; }
    float GetHighVoltageCurrent() const { return m_fHighVoltageCurrent; }
    float GetLowVoltageCurrent() const { return m_fLowVoltageCurrent; }
    float GetPower() const { return m_fPower; }
    float GetPowerCapacity() const { return m_fPowerCapacity; }
    int GetVoltage() const { return m_nVoltage; }
    CDatabase* GetDatabase() const { return m_pDatabase; }
    int GetRedundancy() const { return m_nRedundancy; }
    const ConnectorList& GetConnectors() const { return m_connectors.Get(); }
    const AssociatedMap& GetAssociated() const;
    // The current drawn at a voltage code: 100 low, 200 high, else 0.
    float GetVoltageValue(int voltage) const;

    void AddAssociatedParts(const CTRowList* rows, int quantity, bool adapters);
    void AddAssociatedPartIfActive(CTPlugElement* row, int quantity, bool adapters);
    void AddAssociatedPart(CTPlugElement* row, int quantity, bool adapters);

private:
    int m_nInputs = 0;
    float m_fCurrentCapacity = 0.0f;
    float m_fHighVoltageCurrent = 0.0f;
    float m_fLowVoltageCurrent = 0.0f;
    float m_fPower = 0.0f;
    float m_fPowerCapacity = 0.0f;
    int m_nVoltage = 0;
    int m_nRedundancy = 0;
    CDatabase* m_pDatabase = nullptr;
    SharedList<ConnectorList> m_connectors;
    // Made when the first part comes: most components come with none, and a record is part
    // of every component row.
    std::unique_ptr<AssociatedMap> m_pAssociated;
};

} // namespace TSLY::Services::Database
