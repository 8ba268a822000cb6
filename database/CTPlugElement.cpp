/*
 * Tells whether a plug element is the main adapter and gathers the connectors of its two ends,
 * each when first asked for and kept in the object from then on.
 */
#include "database/CTPlugElement.h"

#include "database/CTConnector.h"

namespace TSLY::Services::Database {

bool CTPlugElement::IsMainAdapter() const {
    static const std::string mainAdapter = "mainadpt";
    std::string scratch;
    return ValueView(mainAdapter, scratch) == "true";
}

const CTPlugElement::ConnectorList& CTPlugElement::GetConnectorFrom() {
    if (!m_bFromLoaded) {
        LoadConnectors("connectorfrom", m_connectorsFrom);
        m_bFromLoaded = true;
    }
    return m_connectorsFrom;
}

const CTPlugElement::ConnectorList& CTPlugElement::GetConnectorTo() {
    if (!m_bToLoaded) {
        LoadConnectors("connectorto", m_connectorsTo);
        m_bToLoaded = true;
    }
    return m_connectorsTo;
}

bool CTPlugElement::LoadConnectors(const std::string& reference, ConnectorList& list) {
    // A missing or empty list gives false and leaves the target untouched. The getters set their
    // flag regardless, so an end without connectors is not looked up again.
    const CTRowList* rows = GetListField(reference);
    if (!rows || rows->empty())
        return false;
    list.reserve(list.size() + rows->size());
    for (CTXmlBase* row : *rows)
        if (auto* connector = dynamic_cast<CTConnector*>(row))
            list.push_back(connector);
    return true;
}

} // namespace TSLY::Services::Database
