#pragma once
// The end record of a connection walk: the connectors at the two ends and the path between.
#include <memory>
#include <vector>

namespace TSLY::Domain::Component {

class CConnector;

// One element of a walked path; the group owns them.
class PathElement {
public:
    virtual ~PathElement() = default;
};

class CConnectorGroup {
public:
    // A free connector: both ends are that connector.
    explicit CConnectorGroup(CConnector* connector) : m_pFirst(connector), m_pSecond(connector) {}
    CConnectorGroup(CConnector* first, CConnector* second, std::unique_ptr<PathElement> element)
        : m_pFirst(first), m_pSecond(second) {
        if (element)
            m_path.push_back(std::move(element));
    }
    virtual ~CConnectorGroup() = default;
    CConnectorGroup(const CConnectorGroup&) = delete;
    CConnectorGroup& operator=(const CConnectorGroup&) = delete;

    CConnector* GetFirst() const { return m_pFirst; }
    CConnector* GetSecond() const { return m_pSecond; }
    std::vector<std::unique_ptr<PathElement>>& GetPath() { return m_path; }

private:
    CConnector* m_pFirst;
    CConnector* m_pSecond;
    std::vector<std::unique_ptr<PathElement>> m_path;
};

} // namespace TSLY::Domain::Component
