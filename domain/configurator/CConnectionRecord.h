#pragma once
// The flat value form of a connection that the rule language reads: the two end components,
// their catalogue connectors, the catalogue connectors at the two ends of the path and the
// plug elements along the path.
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
class CTConnector;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Connection {

class CConnection;
class CConnectionSnapshot;

class CConnectionRecord {
public:
    using TemplateList = std::vector<Services::Database::CTComponent*>;

    void Clear();
    // Exchanges every FROM value with its TO value; the path stays.
    void Reverse();
    // Cleared first; a null argument leaves the record cleared.
    void SetFromSnapshot(const CConnectionSnapshot* snapshot);
    void SetFromConnection(const CConnection* connection);

    Component::IComponent* m_pFromComponent = nullptr;
    Component::IComponent* m_pToComponent = nullptr;
    Services::Database::CTConnector* m_pFromConnector = nullptr;
    Services::Database::CTConnector* m_pToConnector = nullptr;
    Services::Database::CTConnector* m_pFromPathValue = nullptr;
    Services::Database::CTConnector* m_pToPathValue = nullptr;
    TemplateList m_path;
};

} // namespace TSLY::Domain::Connection
