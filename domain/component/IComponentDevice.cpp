// Connector, power and cable-end queries, answered by the component's device.
#include "database/_TMATCH_CONNECTION_INFO.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace TSLY::Domain::Component {

// Answers connector, power and cable questions from m_pDevice. The short functions are guards:
// without a device they change nothing and return null, 0 or false, so list arguments keep what
// they already held. The longer ones combine several device calls: GetConnectionMatches copies
// match records, UpdatePowerInputs fits the power inputs to the PSUs found below this component,
// and GetCableConnectors filters the two lists that GetCableEnds has split.
void IComponent::AddConnector(std::unique_ptr<CConnector> connector) {
    if (m_pDevice)
        m_pDevice->AddConnector(std::move(connector));
}

void IComponent::AddAddedConnector(std::unique_ptr<CConnector> connector) {
    // With no device the unique_ptr is not moved on, so the connector is destroyed together with
    // the parameter.
    if (m_pDevice)
        m_pDevice->AddAddedConnector(std::move(connector));
}

void IComponent::GetConnectors(const std::string& type, ConnectorList& list) const {
    if (m_pDevice)
        m_pDevice->GetConnectors(list, type);
}

void IComponent::GetFreeConnectors(const std::string& type, ConnectorList& list) const {
    if (m_pDevice)
        m_pDevice->GetFreeConnectors(list, type);
}

void IComponent::GetUsedConnectors(const std::string& type, ConnectorList& list) const {
    if (m_pDevice)
        m_pDevice->GetUsedConnectors(list, type);
}

void IComponent::GetDisabledConnectors(ConnectorList& list) const {
    if (m_pDevice)
        m_pDevice->GetDisabledConnectors(list);
}

// Ownership passes to the caller, so ignoring the result destroys the removed connector.
std::unique_ptr<CConnector> IComponent::RemoveAddedConnector(const std::string& type) {
    return m_pDevice ? m_pDevice->RemoveAddedConnector(type) : nullptr;
}

CConnector* IComponent::FindConnector(const std::string& id) const {
    return m_pDevice ? m_pDevice->FindConnector(id) : nullptr;
}

Services::Database::CTPlugElement* IComponent::FindAssociatedPlugElement(const std::string& id) const {
    return m_pDevice ? m_pDevice->FindAssociatedPlugElement(id) : nullptr;
}

bool IComponent::HasAddedConnector(const std::string& id) const {
    return m_pDevice && m_pDevice->HasAddedConnector(id);
}

void IComponent::UpdateConnectorUse(int operation, Services::Database::CTPlugElement* element) {
    if (m_pDevice)
        m_pDevice->UpdateAssociatedUse(operation, element);
}

void IComponent::GetConnectorGroups(int direction, ConnectorGroupList& groups,
                                    const ConnectorGroupList& leaveOut, const std::string& type) const {
    if (m_pDevice)
        m_pDevice->GetConnectorGroups(direction, groups, leaveOut, type);
}

int IComponent::GetConnectorCount(const std::string& type) const {
    return m_pDevice ? m_pDevice->GetConnectorCount(type) : 0;
}

int IComponent::GetFreeConnectorCount(const std::string& type) const {
    return m_pDevice ? m_pDevice->GetFreeConnectorCount(type) : 0;
}

int IComponent::GetUsedConnectorCount(const std::string& type) const {
    return m_pDevice ? m_pDevice->GetUsedConnectorCount(type) : 0;
}

void IComponent::DisconnectAll() {
    if (m_pDevice)
        m_pDevice->DisconnectAll();
}

bool IComponent::HasConnections() const {
    return m_pDevice && m_pDevice->HasUsedConnectors();
}

float IComponent::GetTotalPower() const {
    return m_pDevice ? m_pDevice->GetPower() : 0.0f;
}

float IComponent::GetPowerCapacity() const {
    return m_pDevice ? m_pDevice->GetPowerCapacity() : 0.0f;
}

int IComponent::GetVoltageType() const {
    return m_pDevice ? m_pDevice->GetVoltageType() : 0;
}

float IComponent::GetCurrent(int voltage) const {
    return m_pDevice ? m_pDevice->GetCurrent(voltage) : 0.0f;
}

float IComponent::GetCurrentCapacity() const {
    return m_pDevice ? m_pDevice->GetCurrentCapacity() : 0.0f;
}

int IComponent::GetPowerRedundancyType() const {
    return m_pDevice ? m_pDevice->GetPowerRedundancyType() : 0;
}

int IComponent::GetPrimaryPowerInputCount() const {
    return m_pDevice ? m_pDevice->GetPrimaryPowerInputCount() : 0;
}

int IComponent::GetRedundantPowerInputCount() const {
    return m_pDevice ? m_pDevice->GetRedundantPowerInputCount() : 0;
}

// Asks for load mode 1 with group 0, over connectors the caller has chosen; GetRedundantPower uses
// mode 2 and passes its group on. GetPowerDraw is the variant that collects the connectors itself.
float IComponent::GetPrimaryPower(const ConnectorList& connectors) const {
    return m_pDevice ? m_pDevice->GetPowerLoad(1, connectors, 0) : 0.0f;
}

float IComponent::GetRedundantPower(int group, const ConnectorList& connectors) const {
    return m_pDevice ? m_pDevice->GetPowerLoad(2, connectors, group) : 0.0f;
}

// Appends to out one record for each match the device reports, and leaves earlier entries in
// place.
void IComponent::GetConnectionMatches(const std::string& type, int end, Connection::TMatchList& out) const {
    if (!m_pDevice)
        return;
    std::vector<Connection::TMatchList*> lists;
    m_pDevice->GetAssociatedMatches(end, type, lists);
    for (const Connection::TMatchList* list : lists)
        for (const auto& record : *list) {
            // The lists are reached through pointers the device handed over, so the run-time id
            // goes into a copy and the source record stays unchanged.
            auto copy = std::make_unique<Connection::_TMATCH_CONNECTION_INFO>(*record);
            copy->m_nId = m_nRunTimeId;
            out.push_back(std::move(copy));
        }
}

// Counts the PSUs among the descendants, derives the supply power and the number of POWER_IN
// connectors from the redundancy type, then adds or removes connectors to reach that number. Call
// it again after the PSUs change, as nothing here tracks them.
void IComponent::UpdatePowerInputs() {
    if (!m_pDevice)
        return;
    const int have = m_pDevice->GetConnectorCount("POWER_IN");
    ComponentList descendants;
    CollectDescendants(descendants, ALL_EXT, ALL_INT);
    int supplies = 0;
    const IComponent* first = nullptr;
    for (const IComponent* component : descendants)
        if (component->IsKind("PSU", false)) {
            if (!first)
                first = component;
            ++supplies;
        }
    // The first PSU found stands for them all; the power of the others is not read. With no PSU
    // the power is 0.
    const float supplyPower = first ? first->GetTotalPower() : 0.0f;

    float supply = 0.0f;
    int need = 0;
    switch (m_pDevice->GetPowerRedundancyType()) {
    case 0:
    case 1:
        // Types 0 and 1 count the power of a single PSU, yet need one input for each: three PSUs
        // of 800 give supply 800 and need 3.
        supply = supplyPower;
        need = supplies;
        break;
    case 2:
    case 5: {
        // An odd PSU is left out and half of the rest counts as supply. Five PSUs of 800 give even
        // = 4 and supply = 800 * 4 / 2 = 1600; type 2 then needs 4 inputs and type 5 needs 2. A
        // single PSU gives 0 for both values.
        const int even = supplies - supplies % 2;
        supply = supplyPower * static_cast<float>(even) / 2.0f;
        need = m_pDevice->GetPowerRedundancyType() == 2 ? even : even / 2;
        break;
    }
    default:
        // For other types both the supply power and the connectors stay as they are.
        return;
    }
    m_pDevice->SetSupplyPower(supply);
    CComponentFactory* factory = CComponentFactory::GetInstance();
    // At most one of the two loops runs, counting from the number read at the start: have = 1 and
    // need = 4 adds three, have = 4 and need = 2 removes two.
    for (int i = have; i < need; ++i)
        factory->AddConnectorOfType("POWER_IN", this);
    for (int i = need; i < have; ++i)
        factory->RemoveConnectorOfType(this, "POWER_IN");
}

// Measures the load over the POWER_IN connectors now in use; mode and group go to the device
// unchanged.
float IComponent::GetPowerDraw(int mode, int group) const {
    if (!m_pDevice)
        return 0.0f;
    ConnectorList inputs;
    m_pDevice->GetUsedConnectors(inputs, "POWER_IN");
    return m_pDevice->GetPowerLoad(mode, inputs, group);
}

// Splits the cable's ends into the one with the given id and the rest. For ends A and B, the id of
// B puts B in match and A in others. An unknown id leaves both lists untouched.
void IComponent::GetCableEnds(const std::string& id, ConnectorList& others, ConnectorList& match) const {
    if (!m_pDevice)
        return;
    ConnectorList ends;
    m_pDevice->GetConnectors(ends, "CONNECTOR_FROM");
    // Relies on GetConnectors adding to the list, so that the CONNECTOR_TO ends follow the
    // CONNECTOR_FROM ends.
    m_pDevice->GetConnectors(ends, "CONNECTOR_TO");
    auto found = std::find_if(ends.begin(), ends.end(),
                              [&id](const CConnector* connector) { return connector->GetGlobalId() == id; });
    if (found == ends.end())
        return;
    match.push_back(*found);
    for (auto it = ends.begin(); it != ends.end(); ++it)
        if (it != found)
            others.push_back(*it);
}

// The end with the id is reported even when it is connected; only the other ends are filtered, so
// freeEnds may stay empty while match gets an entry.
void IComponent::GetCableConnectors(const std::string& id, ConnectorList& freeEnds,
                                    ConnectorList& match) const {
    ConnectorList others;
    ConnectorList matching;
    GetCableEnds(id, others, matching);
    if (others.empty() && matching.empty())
        return;
    match.insert(match.end(), matching.begin(), matching.end());
    for (CConnector* end : others)
        if (!end->IsConnected())
            freeEnds.push_back(end);
}

} // namespace TSLY::Domain::Component
