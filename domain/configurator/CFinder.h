#pragma once
// Read-only queries over configurations and components: hosts, connected components and chains,
// absolute positions, orderings by position and distance, cabling candidates and country lists.
// Every ordering keeps the order the rules see, ties included.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class CConnector;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Services::Database {
class CTXmlBase;
}

namespace TSLY::Domain::Connection {
class CConnection;
}

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CFinder {
public:
    using ConnectorList = std::vector<Component::CConnector*>;
    using ComponentList = std::vector<Component::IComponent*>;
    // A point on the three axes, in millimetres.
    using Point = std::array<double, 3>;
    // A country of the settings: description "DESC", value "V", id "ID1".
    struct CountryRecord {
        std::string strDesc;
        std::string strValue;
        std::string strId;
        bool operator==(const CountryRecord&) const = default;
    };

    static CFinder* GetInstance();
    static void DestroyInstance();
    static void Destroy() { DestroyInstance(); }
    virtual ~CFinder() = default;

    // Structure.
    // The component that holds an associated component, asked of the suite, the floor and the
    // unconfigured area in turn; none when none holds it.
    Component::IComponent* FindParent(CConfiguration* configuration,
                                      const Component::IComponent* component) const;
    // The area of the configuration that holds the component at any depth: its suite, its floor,
    // or the active document's unconfigured area, asked in that order; none when none holds it.
    Component::CConfigArea* FindConnectionOwner(CConfiguration* configuration,
                                                const Component::IComponent* component) const;
    // Walking up from the component past every object whose internal status has a bit of the
    // mask: the first component that has none, or none.
    Component::IComponent* GetValidComponent(Component::IComponent* component, int mask) const;
    // None for a cable; else the first container, climbing from the component, that is neither a
    // board item nor built, embedded, integrated or inserted in its host.
    Component::IComponent* GetHostComponent(Component::IComponent* component) const;
    // A board item's nearest box; any other component itself.
    Component::IComponent* GetBoardHost(Component::IComponent* component) const;
    // The simple descendants that go with the component when it is deleted: every one but the
    // associated components and kit members, which go with what brought them in.
    void GetChildrenToDelete(Component::IComponent* component, ComponentList& out) const;
    // For each kit member of the list: detaches the member, then appends (once) the kit that
    // brought it in when that kit sits in the member's box or above it. A kit that is itself
    // associated is left alone; with checkPlacement so is one with a placed associated component.
    void GetKitToDeleteList(const ComponentList& list, ComponentList& out, bool checkPlacement) const;
    // The catalogue rows of the category compatible with the component's template (by type for
    // "Unconfigured"), then the same for every child that is no box; filter leaves out dropped
    // parts.
    void GetCategoryComponents(const Component::IComponent* component, const std::string& category,
                               std::vector<Services::Database::CTXmlBase*>& out, bool filter) const;
    // remove false: appends the members whose external status has a bit of the mask; remove
    // true: appends the others.
    void FilterByStatus(const ComponentList& list, ComponentList& out, int mask, bool remove) const;
    // Appends the members whose kind test differs from the flag (false keeps the kind).
    void FilterByKind(const ComponentList& list, const std::string& kind, ComponentList& out,
                      bool flag) const;
    // Appends the connectors whose acceptance of the type differs from the flag.
    void FilterConnectors(const ConnectorList& connectors, const std::string& type, ConnectorList& out,
                          bool flag) const;
    // True unless the component's record says it is kept outside the racks; board items ask for
    // their box. A component without a record counts as in rack mode.
    bool IsOutsideRackMode(const Component::IComponent* component) const;

    // Connections and connectors.
    // The far component of a connection seen from the connector at its near end.
    static Component::IComponent* GetOtherEnd(const Connection::CConnection* connection,
                                              const Component::CConnector* nearConnector);
    // The far ends of the used connectors of the type, lifted to their box when asked, of the
    // kind and not excluded (and, with unique, not yet in out).
    void GetConnectedComponents(const Component::IComponent* component, bool unique,
                                const std::string& connectorType, const std::string& kind,
                                const ComponentList& exclude, ComponentList& out, bool lift) const;
    // The used connectors of the type whose connections lead to a member of targets, each once.
    void GetConnectorsLinkedTo(const Component::IComponent* component, const std::string& connectorType,
                               const ComponentList& targets, ConnectorList& out) const;
    // The current drawn at the voltage code through the consumer's power inputs that lead to power
    // devices, up to its first unconnected input; those inputs (and the first unconnected one)
    // are appended to out.
    float GetLinkedCurrent(Component::IComponent* consumer, int voltage, ConnectorList& out) const;
    // The current that the far components of the connector's connections draw through their one
    // connector at the voltage code; a connection that leads back to the consumer appends its far
    // connector to out instead.
    float SumCurrentThrough(const Component::IComponent* consumer, const Component::CConnector* connector,
                            int voltage, ConnectorList& out) const;
    // The cable's "CONNECTOR_FROM" connectors go to single when there is exactly one of them,
    // else its "CONNECTOR_TO" connectors do; the other side goes to other.
    void SplitCableEnds(const Component::IComponent* cable, ConnectorList& single,
                        ConnectorList& other) const;
    // For every connection of the connector: the free "CONNECTOR_FROM" and "CONNECTOR_TO"
    // connectors of the path's components, walked from the connector's end up to and including
    // the cable, each once.
    void GetFreePathConnectors(const Component::IComponent* component, const Component::CConnector* connector,
                               ConnectorList& out) const;
    // Every connection on the cable's "CONNECTOR_FROM" and "CONNECTOR_TO" connectors, once each:
    // the two connectors that the cable meets in the connection's path (the neighbouring path
    // step's, or the end's when the cable is at that end of the path), FROM side first.
    void CollectCableConnections(const Component::IComponent* cable, ConnectorList& out) const;
    // The same connections: the two components that the cable joins in each path, FROM side
    // first, each component once.
    void CollectCableConnections(const Component::IComponent* cable, ComponentList& out) const;
    // True when every connector leads to the component that the first one reached.
    bool CheckConnectorTargets(const ConnectorList& connectors) const;

    // Chain searches, depth first along the used connectors of the type.
    // Components of the result kind met from the starts; a followable component without a
    // container of containerKind (when that is not empty) is not entered.
    void SearchComponents(const ComponentList& starts, const std::string& connectorType,
                          const std::string& followKind, const std::string& containerKind,
                          const std::string& resultKind, ComponentList& out) const;
    // The free connectors of freeType of every component visited.
    void SearchAvailableConnectors(const ComponentList& starts, const std::string& connectorType,
                                   const std::string& followKind, const std::string& freeType,
                                   ConnectorList& out) const;
    // The cables of the connections met along the walk, each once, whose path holds a component
    // of the part number; leading "P", "N" and "_" characters of the number are ignored.
    void SearchCables(const ComponentList& starts, const std::string& connectorType,
                      const std::string& followKind, const std::string& partNumber, ComponentList& out) const;
    void FollowChain(Component::IComponent* component, const std::string& followKind,
                     const std::string& resultKind, const std::string& connectorType,
                     ComponentList& out) const;
    void CollectUpstream(Component::IComponent* component, const std::string& followKind,
                         const std::string& resultKind, const std::string& connectorType,
                         ComponentList& out) const;
    // Every component reached breadth first from the component through the used connectors of
    // the type, each once, the component itself left out: the neighbours of the kind, walked on
    // through those of innerKind (every one when it is empty); with lift, board items stand for
    // their box.
    void CollectChain(Component::IComponent* component, const std::string& connectorType,
                      const std::string& kind, const std::string& innerKind, ComponentList& out,
                      bool lift) const;
    // Single chains from the starts' direct neighbours of the kind; the number of chains.
    int SearchConnected(const ComponentList& starts, const std::string& connectorType,
                        const std::string& kind, ComponentList& out) const;
    // The largest number of parallel connections from a member of the list to its first
    // neighbour of the kind; the list ends holding the first neighbour of its last member.
    int SearchByConnectionType(ComponentList& list, const std::string& connectorType,
                               const std::string& kind) const;
    // The number of levels of a breadth-first walk from the start: 1 plus the most steps to a
    // component reached; 0 when the start was visited already. Visited may be shared by runs.
    int CountChainLevels(int mode, Component::IComponent* start, const std::string& connectorType,
                         const std::string& kind, ComponentList& visited) const;
    // Takes the first two ends off the list: the levels from the second plus those from the first.
    int GetChainLevel(ComponentList& ends, const std::string& connectorType1,
                      const std::string& connectorType2, const std::string& kind) const;

    // Positions: the component's own plus that of every ancestor of kind "COMPONENT".
    double GetAbsoluteX(const Component::IComponent* component) const;
    double GetAbsoluteY(const Component::IComponent* component) const;
    double GetAbsoluteZ(const Component::IComponent* component) const;
    // The absolute position plus half the size on each axis.
    Point GetCentre(const Component::IComponent* component) const;
    Point GetConnectorPoint(const Component::IComponent* component,
                            const Component::CConnector* connector) const;
    // Distances add the three axes' differences between centres.
    double GetDistance(const Component::IComponent* a, const Component::IComponent* b) const;
    double GetDistanceToPoint(double x, double y, double z, const Component::IComponent* component) const;

    // Orderings: each rebuilds the list in place.
    void SortByXAfter(const Component::IComponent* reference, ComponentList& list) const;
    void SortByXBefore(const Component::IComponent* reference, ComponentList& list) const;
    void SortByYAfter(const Component::IComponent* reference, ComponentList& list) const;
    void SortByYBefore(const Component::IComponent* reference, ComponentList& list) const;
    // Largest centre Y first; among equal ones the later comes first.
    void SortByYDescending(ComponentList& list) const;
    void SortByYAscending(ComponentList& list) const;
    // The same order, with the members' centres beside them in that order.
    void SortByYAscending(ComponentList& list, std::vector<Point>& centres) const;
    // The same order for members whose centres were measured already, given beside them.
    void SortMeasuredByYAscending(ComponentList& list, std::vector<Point>& centres) const;
    void SortByXAscending(ComponentList& list) const;
    void SortByXDescending(ComponentList& list) const;
    void SortByDistance(const Component::IComponent* reference, ComponentList& list) const;
    void SortByDistanceToPoint(double x, double y, double z, ComponentList& list) const;
    void SortByDistanceToCentroid(ComponentList& list) const;
    // Each orders the list, then removes and returns its head; none for an empty list.
    Component::IComponent* TakeMaxX(ComponentList& list) const;
    Component::IComponent* TakeMinX(ComponentList& list) const;
    Component::IComponent* TakeMinY(ComponentList& list) const;
    Component::IComponent* TakeMaxY(ComponentList& list) const;
    Component::IComponent* GetNearestToCentroid(ComponentList& list) const;

    // Cabling candidates: those whose cable has a cable type first, each part by ascending total
    // cable length, ties in their order.
    template <typename List, typename HasCableType, typename Length>
    static void OrderCandidates(List& candidates, HasCableType hasCableType, Length length) {
        List typed;
        List others;
        for (auto& candidate : candidates)
            (hasCableType(candidate) ? typed : others).push_back(std::move(candidate));
        auto byLength = [&length](const auto& a, const auto& b) { return length(a) < length(b); };
        std::stable_sort(typed.begin(), typed.end(), byLength);
        std::stable_sort(others.begin(), others.end(), byLength);
        candidates.clear();
        for (auto& candidate : typed)
            candidates.push_back(std::move(candidate));
        for (auto& candidate : others)
            candidates.push_back(std::move(candidate));
    }

    // Settings: the countries that "region_ini" lists under the region, and that "solution_ini"
    // lists under the solution; the names compare without regard to case.
    void GetCountriesOfRegion(const std::string& region, std::vector<CountryRecord>& out) const;
    void GetCountriesOfSolution(const std::string& solution, std::vector<CountryRecord>& out) const;

protected:
    CFinder() = default;

private:
    // Removes and answers the list's first component; none from an empty list.
    static Component::IComponent* TakeHead(ComponentList& list);
    void WalkDepthFirst(const ComponentList& starts, const std::string& connectorType,
                        const std::string& followKind, const std::string& containerKind,
                        const std::string& resultKind, ComponentList* out, const std::string& freeType,
                        ConnectorList* freeOut,
                        const std::function<void(const Connection::CConnection*)>& onConnection = {}) const;
    // Calls visit with each connection on the cable's end connectors once, and the path index
    // of the cable's segment (-1 when the path does not hold the cable).
    void ForEachCableConnection(const Component::IComponent* cable,
                                const std::function<void(const Connection::CConnection*, int)>& visit) const;

    static CFinder* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
