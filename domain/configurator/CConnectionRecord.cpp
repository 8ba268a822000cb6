/*
 * Flattens a connection, or a snapshot of one, into plain pointers. Both Set methods clear the
 * record, then read ends 1 and 2 through the source's getters and gather the templates along the
 * path from FROM to TO. The record owns nothing it points at, so the end components must outlive
 * its use.
 */
#include "domain/configurator/CConnectionRecord.h"

#include "database/CTPlugElement.h"
#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"

#include <utility>

namespace TSLY::Domain::Connection {

namespace {
// An end without a connector becomes a null template here instead of a null dereference.
Services::Database::CTConnector* TemplateOf(const Component::CConnector* connector) {
    return connector ? connector->GetTemplate() : nullptr;
}
} // namespace

void CConnectionRecord::Clear() {
    m_pFromComponent = nullptr;
    m_pToComponent = nullptr;
    m_pFromConnector = nullptr;
    m_pToConnector = nullptr;
    m_pFromPathValue = nullptr;
    m_pToPathValue = nullptr;
    m_path.clear();
}

void CConnectionRecord::Reverse() {
    std::swap(m_pFromComponent, m_pToComponent);
    std::swap(m_pFromConnector, m_pToConnector);
    std::swap(m_pFromPathValue, m_pToPathValue);
}

void CConnectionRecord::SetFromSnapshot(const CConnectionSnapshot* snapshot) {
    Clear();
    if (!snapshot)
        return;
    m_pFromComponent = snapshot->GetEndComponent(1);
    m_pToComponent = snapshot->GetEndComponent(2);
    m_pFromConnector = TemplateOf(snapshot->GetEndConnector(1));
    m_pToConnector = TemplateOf(snapshot->GetEndConnector(2));
    m_pFromPathValue = snapshot->GetEndRid(1);
    m_pToPathValue = snapshot->GetEndRid(2);
    // Three runs become one path: FROM-side segments A and B, cable step C and TO-side segment D
    // are listed as A, B, C, D. Segments without a component are skipped, so the list can be
    // shorter than the runs.
    for (const auto& segment : *snapshot->GetEndPath(1))
        if (segment->GetComponent())
            m_path.push_back(segment->GetComponent()->GetTemplate());
    for (const auto& step : snapshot->GetPath())
        m_path.push_back(step.m_pPlugElement);
    for (const auto& segment : *snapshot->GetEndPath(2))
        if (segment->GetComponent())
            m_path.push_back(segment->GetComponent()->GetTemplate());
}

void CConnectionRecord::SetFromConnection(const CConnection* connection) {
    Clear();
    if (!connection)
        return;
    m_pFromComponent = connection->GetComponent(1);
    m_pToComponent = connection->GetComponent(2);
    m_pFromConnector = TemplateOf(connection->GetConnector(1));
    m_pToConnector = TemplateOf(connection->GetConnector(2));
    m_pFromPathValue = TemplateOf(connection->GetPathConnector(1));
    m_pToPathValue = TemplateOf(connection->GetPathConnector(2));
    // A live connection keeps its whole run in one list, so a single loop covers it.
    for (const auto& segment : connection->GetPath())
        if (segment->GetComponent())
            m_path.push_back(segment->GetComponent()->GetTemplate());
}

} // namespace TSLY::Domain::Connection
