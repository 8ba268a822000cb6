/*
 * Fills the connector list and the map of associated parts of a component's record. Rows of other
 * classes are filtered out by a cast on the way in, and an associated part is stored with its
 * quantity and, where the database has them, a pointer to its matches. That pointer is looked up
 * when the part is added, so the database must be set and its match maps filled before.
 */
#include "database/CTBasicDevice.h"

#include "database/CDatabase.h"
#include "database/CTConnector.h"
#include "database/CTPlugElement.h"

namespace TSLY::Services::Database {

void CTBasicDevice::SetVoltageType(std::string_view type) {
    if (type == "hv")
        m_nVoltage = 200;
    else if (type == "lv")
        m_nVoltage = 100;
}

void CTBasicDevice::SetConnectors(const CTRowList* rows) {
    // The old list goes first, so a null list or one without connectors leaves the record empty.
    m_connectors = {};
    if (!rows)
        return;
    ConnectorList connectors;
    connectors.reserve(rows->size());
    for (CTXmlBase* row : *rows)
        if (auto* connector = dynamic_cast<CTConnector*>(row))
            connectors.push_back(connector);
    if (!connectors.empty())
        m_connectors = SharedList<ConnectorList>(std::move(connectors));
}

void CTBasicDevice::ShareConnectorsWith(const CTBasicDevice& other) {
    // The lists are compared pointer by pointer, order included; when they are equal, this record
    // gives up its own list for the other's.
    if (&other != this && !m_connectors.empty() && other.m_connectors.Get() == m_connectors.Get())
        m_connectors = other.m_connectors;
}

float CTBasicDevice::GetVoltageValue(int voltage) const {
    if (voltage == 100)
        return m_fLowVoltageCurrent;
    if (voltage == 200)
        return m_fHighVoltageCurrent;
    return 0.0f;
}

void CTBasicDevice::AddAssociatedParts(const CTRowList* rows, int quantity, bool adapters) {
    if (!rows)
        return;
    for (CTXmlBase* row : *rows)
        if (auto* plug = dynamic_cast<CTPlugElement*>(row))
            AddAssociatedPartIfActive(plug, quantity, adapters);
}

void CTBasicDevice::AddAssociatedPartIfActive(CTPlugElement* row, int quantity, bool adapters) {
    static const std::string active = "active";
    std::string scratch;
    if (row && row->ValueView(active, scratch) == "true")
        AddAssociatedPart(row, quantity, adapters);
}

// Adding a part again replaces its entry: quantity 2 and then 3 leaves 3, not 5.
void CTBasicDevice::AddAssociatedPart(CTPlugElement* row, int quantity, bool adapters) {
    AssociatedEntry entry;
    entry.nQuantity = quantity;
    if (m_pDatabase) {
        const CDatabase::CMatchesByCableMap* matches =
            adapters ? m_pDatabase->GetAssocCablesAndAdaptersMap() : m_pDatabase->GetAssocCablesMap();
        if (matches) {
            auto found = matches->find(row);
            if (found != matches->end())
                entry.pMatches = found->second.get();
        }
    }
    if (!m_pAssociated)
        m_pAssociated = std::make_unique<AssociatedMap>();
    (*m_pAssociated)[row] = entry;
}

const CTBasicDevice::AssociatedMap& CTBasicDevice::GetAssociated() const {
    // One empty map serves the records without parts, so the reference returned stays valid.
    static const AssociatedMap none;
    return m_pAssociated ? *m_pAssociated : none;
}

} // namespace TSLY::Services::Database
