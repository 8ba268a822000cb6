/*
 * Keeps a device's connectors in two owned lists, catalogue ones and added ones, and answers
 * questions about them by type, use and power. Queries by type go through Select or
 * GetConnectorGroups, which both test the mask m_typeIds before they read a connector. The mask is
 * filled when a connector is handed over, so a connector must have its types by then. Power
 * figures start from the template row; the split into primary and redundant inputs then decides
 * how much of them a set of connectors carries.
 */
#include "domain/component/CBasicDevice.h"

#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>
#include <strings.h>

namespace TSLY::Domain::Component {

using namespace TemplateFields;
using Configurator::CFinder;

// Both lists hold raw pointers taken over with release(), so they are deleted here. A connector
// handed back by RemoveAddedConnector is no longer listed and stays with its new owner.
CBasicDevice::~CBasicDevice() {
    for (CConnector* connector : m_connectors)
        delete connector;
    for (CConnector* connector : m_addedConnectors)
        delete connector;
}

void CBasicDevice::AddConnector(std::unique_ptr<CConnector> connector) {
    // The types are read once, at this point. A type given to the connector later is not in the
    // mask, and an exact query for it may then return without looking at the connector.
    m_typeIds |= connector->GetTypeIds();
    m_connectors.push_back(connector.release());
}

void CBasicDevice::AddAddedConnector(std::unique_ptr<CConnector> connector) {
    m_typeIds |= connector->GetTypeIds();
    m_addedConnectors.push_back(connector.release());
}

float CBasicDevice::GetPower() const {
    // The supply power is 0 until SetSupplyPower is called, which leaves the template's figure
    // alone.
    return DevicePower(m_pTemplate) + m_fSupplyPower;
}

float CBasicDevice::GetPowerCapacity() const {
    return DevicePowerCapacity(m_pTemplate);
}

float CBasicDevice::GetCurrentCapacity() const {
    return DeviceCurrentCapacity(m_pTemplate);
}

int CBasicDevice::GetVoltageType() const {
    return DeviceVoltage(m_pTemplate);
}

int CBasicDevice::GetPowerRedundancyType() const {
    return DeviceRedundancy(m_pTemplate);
}

float CBasicDevice::GetCurrent(int voltage) const {
    // Voltage codes other than 100 and 200 give 0, which GetPowerLoad in turn reports as no load.
    return voltage == 100 || voltage == 200 ? DeviceCurrent(m_pTemplate, voltage) : 0.0f;
}

template <typename Test>
void CBasicDevice::Select(ConnectorList& list, const std::string& type, Test test) const {
    const CConnector::TypeKey key = CConnector::KeyOf(type);
    // Only an exact key may be ruled out by the mask; for any other key the scan below has to
    // decide.
    if (key.exact && (m_typeIds & key.bit) == 0)
        return;
    for (const ConnectorList* source : {&m_connectors, &m_addedConnectors})
        for (CConnector* connector : *source)
            if (connector->IsEnabled() && connector->AcceptsType(key) && test(connector))
                list.push_back(connector);
}

void CBasicDevice::GetConnectors(ConnectorList& list, const std::string& type) const {
    Select(list, type, [](const CConnector*) { return true; });
}

void CBasicDevice::GetFreeConnectors(ConnectorList& list, const std::string& type) const {
    Select(list, type, [](const CConnector* connector) { return !connector->IsConnected(); });
}

void CBasicDevice::GetUsedConnectors(ConnectorList& list, const std::string& type) const {
    Select(list, type, [](const CConnector* connector) { return connector->IsConnected(); });
}

// Counts enabled connectors only, as Select passes over the disabled ones.
int CBasicDevice::GetConnectorCount(const std::string& type) const {
    ConnectorList list;
    GetConnectors(list, type);
    return static_cast<int>(list.size());
}

int CBasicDevice::GetFreeConnectorCount(const std::string& type) const {
    ConnectorList list;
    GetFreeConnectors(list, type);
    return static_cast<int>(list.size());
}

int CBasicDevice::GetUsedConnectorCount(const std::string& type) const {
    // Both counts leave out disabled connectors, so the difference is right: with 5 accepting the
    // type and 2 of them free, 3 are used.
    return GetConnectorCount(type) - GetFreeConnectorCount(type);
}

bool CBasicDevice::HasUsedConnectors() const {
    int used = 0;
    // A connector accepting two of these types is counted twice, which does no harm as the sum is
    // only compared with 0.
    for (const char* type : {"POWER", "CONSOLE", "NETWORK", "STORAGE", "FC", "RIO"})
        used += GetUsedConnectorCount(type);
    return used > 0;
}

void CBasicDevice::GetDisabledConnectors(ConnectorList& list) const {
    for (const ConnectorList* source : {&m_connectors, &m_addedConnectors})
        for (CConnector* connector : *source)
            if (!connector->IsEnabled())
                list.push_back(connector);
}

CConnector* CBasicDevice::FindConnector(const std::string& id) const {
    for (const ConnectorList* source : {&m_connectors, &m_addedConnectors})
        for (CConnector* connector : *source)
            if (connector->IsEnabled() && connector->GetGlobalId() == id)
                return connector;
    return nullptr;
}

// Looks at disabled connectors too, unlike FindConnector, so the factory does not add the same row
// again while its connector is disabled.
bool CBasicDevice::HasAddedConnector(const std::string& id) const {
    return std::any_of(m_addedConnectors.begin(), m_addedConnectors.end(),
                       [&id](const CConnector* connector) { return connector->GetGlobalId() == id; });
}

// Walks backwards to reach the newest first: after P1 and P2 were added in that order, P2 is
// taken. The type mask keeps its bits, which at worst costs a needless scan later.
std::unique_ptr<CConnector> CBasicDevice::RemoveAddedConnector(const std::string& type) {
    for (auto it = m_addedConnectors.rbegin(); it != m_addedConnectors.rend(); ++it)
        if ((*it)->AcceptsType(type)) {
            std::unique_ptr<CConnector> connector(*it);
            // erase needs a forward iterator. With three entries and the match at rbegin(),
            // next(it).base() is begin() + 2, the matched entry itself; it.base() would be one
            // past it.
            m_addedConnectors.erase(std::next(it).base());
            return connector;
        }
    return nullptr;
}

// Disabled connectors are released as well, since the lists are walked directly and not through
// Select.
void CBasicDevice::DisconnectAll() {
    for (const ConnectorList* source : {&m_connectors, &m_addedConnectors})
        for (CConnector* connector : *source)
            if (connector->IsConnected())
                connector->RemoveAllConnections();
}

Services::Database::CTPlugElement* CBasicDevice::FindAssociatedPlugElement(const std::string& id) const {
    // The map is keyed by pointer, so an id can only be found by reading the gid of the elements
    // in turn.
    for (const auto& [element, entry] : m_associated)
        if (Text(element, "gid") == id)
            return element;
    return nullptr;
}

void CBasicDevice::SetAssociatedEntry(Services::Database::CTPlugElement* element,
                                      const AssociatedEntry& entry) {
    // An entry already there for the element is replaced whole, its use count included.
    m_associated[element] = entry;
}

const CBasicDevice::AssociatedEntry*
CBasicDevice::GetAssociatedEntry(Services::Database::CTPlugElement* element) const {
    auto it = m_associated.find(element);
    return it != m_associated.end() ? &it->second : nullptr;
}

void CBasicDevice::UpdateAssociatedUse(int operation, Services::Database::CTPlugElement* element) {
    // find is used because operator[] would enter an unknown element with a count of 0.
    auto it = m_associated.find(element);
    if (it == m_associated.end())
        return;
    if (operation == 1)
        ++it->second.nUseCount;
    else if (operation == 0)
        --it->second.nUseCount;
}

void CBasicDevice::GetAssociatedMatches(int end, const std::string& type,
                                        std::vector<Connection::TMatchList*>& lists) const {
    for (const auto& [element, entry] : m_associated) {
        if (entry.nUseCount == 0 || !entry.pMatches)
            continue;
        const auto* found = entry.pMatches->Lookup(type);
        if (!found || !*found)
            continue;
        // The lists receive pointers into the catalogue's matches, not copies, so the device does
        // not own them and the caller must not delete them.
        if (end == 0)
            lists.push_back(&(*found)->GetForward());
        else if (end == 1)
            lists.push_back(&(*found)->GetBackward());
    }
}

int CBasicDevice::GetPrimaryPowerInputCount() const {
    const int count = GetConnectorCount("POWER_IN");
    switch (GetPowerRedundancyType()) {
    case 1:
        // One input beyond the template's number is the spare: with 2 in the template, 3
        // connectors give 2 primary and 1 redundant, while 2 connectors give 2 and 0.
        return count == DeviceInputs(m_pTemplate) + 1 ? count - 1 : count;
    case 2:
        // Inputs come in equal halves: 4 connectors give 2 primary and 2 redundant.
        return count / 2;
    case 3:
        return GetConnectorCount("PRIMARY_POWER_CONNECTOR");
    default:
        return count;
    }
}

int CBasicDevice::GetRedundantPowerInputCount() const {
    const int count = GetConnectorCount("POWER_IN");
    switch (GetPowerRedundancyType()) {
    case 1:
        return count == DeviceInputs(m_pTemplate) + 1 ? 1 : 0;
    case 2:
        return count / 2;
    case 3:
        return GetConnectorCount("REDUNDANT_POWER_CONNECTOR");
    default:
        return 0;
    }
}

float CBasicDevice::GetPowerLoad(int mode, const ConnectorList& connectors, int voltage) const {
    int primary = GetPrimaryPowerInputCount();
    // Keeps the division below valid for a device without primary inputs; the whole total is then
    // one share.
    if (primary == 0)
        primary = 1;
    const float total = mode == 1 ? GetPower() : GetCurrent(voltage);
    if (total == 0.0f)
        return 0.0f;
    const float share = total / static_cast<float>(primary);
    float load = 0.0f;
    // Outside type 3 each connector carries one share: a total of 600 over 2 primary inputs is 300
    // for one connector, and 900 for three, which the cap at the end brings down to 600.
    if (GetPowerRedundancyType() != 3) {
        load = static_cast<float>(connectors.size()) * share;
    } else {
        CFinder* finder = CFinder::GetInstance();
        ConnectorList primaries;
        ConnectorList redundants;
        finder->FilterConnectors(connectors, "PRIMARY_POWER_CONNECTOR", primaries, false);
        finder->FilterConnectors(connectors, "REDUNDANT_POWER_CONNECTOR", redundants, false);
        for (CConnector* a : primaries) {
            // A primary input names its redundant partner by id in its own template row; the
            // comparison ignores case.
            const std::string partner = Text(a->GetTemplate(), "rcntgid");
            for (auto it = redundants.begin(); it != redundants.end();) {
                CConnector* b = *it;
                if (strcasecmp(b->GetGlobalId().c_str(), partner.c_str()) != 0) {
                    ++it;
                    continue;
                }
                // A redundant input whose primary partner feeds the same target carries no share.
                const ConnectorList pair{a, b};
                // The partner keeps its share only when both are connected and the target check
                // fails. With a total of 400 and 2 primary inputs, such a pair carries 400,
                // otherwise 200.
                if (a->IsConnected() && b->IsConnected() && !finder->CheckConnectorTargets(pair))
                    ++it;
                else
                    it = redundants.erase(it);
            }
        }
        load = static_cast<float>(redundants.size()) * share + static_cast<float>(primaries.size()) * share;
    }
    return std::min(load, total);
}

void CBasicDevice::GetConnectorGroups(int direction, ConnectorGroupList& groups,
                                      const ConnectorGroupList& leaveOut, const std::string& type) const {
    const CConnector::TypeKey key = CConnector::KeyOf(type);
    if (key.exact && (m_typeIds & key.bit) == 0)
        return;
    // Groups already found are left out by their second connector, so a repeated call does not
    // return it again as a candidate.
    ConnectorList excluded;
    for (const CConnectorGroup* group : leaveOut)
        excluded.push_back(group->GetSecond());

    ConnectorList candidates;
    for (const ConnectorList* source : {&m_connectors, &m_addedConnectors})
        for (CConnector* connector : *source) {
            if (std::find(excluded.begin(), excluded.end(), connector) != excluded.end() ||
                !connector->AcceptsType(key) || !connector->IsEnabled())
                continue;
            // A connected connector is always kept, since its connections are its own; the first
            // candidate has nothing to be compared with.
            if (candidates.empty() || connector->IsConnected()) {
                candidates.push_back(connector);
                continue;
            }
            // One free connector stands for every free one at the same place. The flags and the
            // place sit in the connector's first line: the type lists are read last.
            const bool represented =
                std::any_of(candidates.begin(), candidates.end(), [connector](const CConnector* candidate) {
                    if (candidate->IsConnected() || !candidate->IsSamePlacement(*connector))
                        return false;
                    const auto& types = connector->GetAcceptedTypes();
                    // The candidate must accept every type of this connector. If it accepts fewer,
                    // both are kept, so no type is lost from the result.
                    return std::all_of(types.begin(), types.end(),
                                       [candidate](const auto& t) { return candidate->AcceptsType(t); });
                });
            if (!represented)
                candidates.push_back(connector);
        }

    for (CConnector* candidate : candidates) {
        // Direction matters for connected candidates only; a free one becomes a new group of its
        // own.
        if (candidate->IsConnected())
            candidate->WalkConnections(direction, m_nOwnerId, groups);
        else
            groups.push_back(new CConnectorGroup(candidate));
    }
}

} // namespace TSLY::Domain::Component
