#pragma once
// A detached description of a connection: a candidate of the cabling engine, the input from
// which a live connection is built, and the copy used to review and save cables.
#include "database/_TMATCH_CONNECTION_INFO.h"
#include "domain/configurator/CConnectionSegment.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTBase;
class CTConnector;
class CTPlugElement;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Connection {

class CConnection;

class CConnectionSnapshot {
public:
    using SegmentList = std::vector<std::unique_ptr<CConnectionSegment>>;
    // The cable path: catalogue plug elements with their end connectors, made real on connect.
    using PlugPath = std::vector<_TMATCH_PLUG_INFO>;

    CConnectionSnapshot() = default;
    // Everything of the live connection, its whole path as the FROM path.
    explicit CConnectionSnapshot(const CConnection& connection);
    // A candidate from a match: the match's end groups, components, plug path and owner id.
    CConnectionSnapshot(const _TMATCH_CONNECTION_INFO& match, const std::string& name);
    virtual ~CConnectionSnapshot();
    CConnectionSnapshot(const CConnectionSnapshot&) = delete;
    CConnectionSnapshot& operator=(const CConnectionSnapshot&) = delete;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    int GetOwnerId() const { return m_nOwnerId; }
    void SetOwnerId(int id) { m_nOwnerId = id; }

    PlugPath& GetPath() { return m_cablePath; }
    const PlugPath& GetPath() const { return m_cablePath; }
    // The FROM path (1) or the TO path (2); none for another end.
    SegmentList* GetEndPath(int end);
    const SegmentList* GetEndPath(int end) const;
    void AddEndPathSegment(int end, std::unique_ptr<CConnectionSegment> segment);
    void SetEndConnector(int end, Component::CConnector* connector);
    Component::CConnector* GetEndConnector(int end) const;
    void SetEndComponent(int end, Component::IComponent* component);
    Component::IComponent* GetEndComponent(int end) const;
    // The catalogue connector at the path's end on that side.
    void SetEndRid(int end, Services::Database::CTConnector* connector);
    Services::Database::CTConnector* GetEndRid(int end) const;
    Services::Database::CTBase* GetCableTemplate() const { return m_pCableTemplate; }
    void SetCableTemplate(Services::Database::CTBase* cable) { m_pCableTemplate = cable; }

    // The sum of the cable lengths ("cbllen", metres) of every plug element of the three paths.
    double GetTotalCableLength() const;
    // Whether the cable of the candidate has a cable type (orders it first among candidates).
    bool HasCableType() const;

private:
    int m_nOwnerId = -1;
    std::string m_strName;
    SegmentList m_fromPath;
    SegmentList m_toPath;
    std::unique_ptr<Component::CConnectorGroup> m_pFromEnd;
    std::unique_ptr<Component::CConnectorGroup> m_pToEnd;
    PlugPath m_cablePath;
    Services::Database::CTConnector* m_pFromPathValue = nullptr;
    Services::Database::CTConnector* m_pToPathValue = nullptr;
    Services::Database::CTBase* m_pCableTemplate = nullptr;
    Component::IComponent* m_pFromComponent = nullptr;
    Component::IComponent* m_pToComponent = nullptr;
};

// A list of candidates that owns them.
using SnapshotList = std::vector<std::unique_ptr<CConnectionSnapshot>>;

} // namespace TSLY::Domain::Connection
