/*
 * Answers questions about how components hang together: which parts are linked through connectors
 * and connections, which cables lie between them, what contains them and what goes along when
 * parts are deleted. GetOtherEnd steps across one connection and GetBoardHost lifts a board to its
 * box; the neighbour queries and walks build on these two. WalkDepthFirst serves the Search
 * methods for components, free connectors and cables as well as FollowChain and CollectUpstream,
 * while CountChainLevels and CollectChain go breadth first. Results are appended to the caller's
 * lists, except in SearchByConnectionType, which replaces its list. GetKitToDeleteList also
 * changes the model, because it detaches kit members while it looks.
 */
#include "domain/configurator/CFinder.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CSimpleData.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_set>

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::IComponent;

CFinder* CFinder::m_pInstance = nullptr;

// The instance is built on the first call and belongs to this class, so callers must not delete
// the pointer.
CFinder* CFinder::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CFinder;
    return m_pInstance;
}

void CFinder::DestroyInstance() {
    delete m_pInstance;
    // The reset lets the next GetInstance build a new finder. Without it, that call would hand out
    // the deleted one. Pointers fetched before the destruction stay invalid either way.
    m_pInstance = nullptr;
}

namespace {

bool Contains(const std::vector<IComponent*>& list, const IComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

// A list that answers "seen?" in constant time while keeping the order things were seen in.
class Visited {
public:
    // Whatever the list holds at the start counts as seen. The list is kept by reference, so it
    // must outlive this object, and entries pushed into it from elsewhere later on would not be
    // known to the set.
    explicit Visited(std::vector<IComponent*>& list) : m_list(list), m_set(list.begin(), list.end()) {}
    bool Has(const IComponent* component) const { return m_set.contains(component); }
    bool Add(IComponent* component) {
        // The insert tests and marks in one step: a second Add of the same component returns false
        // and leaves the list unchanged, so callers can use the result to decide whether to go on
        // from it.
        if (!m_set.insert(component).second)
            return false;
        m_list.push_back(component);
        return true;
    }

private:
    std::vector<IComponent*>& m_list;
    std::unordered_set<const IComponent*> m_set;
};

// Gives an empty string for a null node and for nodes that are not elements, such as text or
// comments. The node type has to be tested first, because the static_cast below is valid only for
// elements.
std::string ElementAttribute(xercesc::DOMNode* node, const char* name) {
    if (!node || node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return {};
    return TSLY::Platform::ToUtf8(
        static_cast<xercesc::DOMElement*>(node)->getAttribute(TSLY::Platform::XStr(name).get()));
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The cast to unsigned char is needed since std::tolower is undefined for negative
    // values, which bytes above 127 can be where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Looks for the first element whose "V" attribute equals the name, ignoring case, and appends a
// record for each COUNTRY node found under it. With no matching element, out stays as it was.
void GetCountries(const char* document, const char* element, const std::string& name,
                  std::vector<CFinder::CountryRecord>& out) {
    TSLY::Services::INIManager::CIni* ini = TSLY::Services::INIManager::CIni::GetInstance();
    xercesc::DOMNodeList* nodes = ini->GetNodes(document, element);
    for (XMLSize_t i = 0; nodes && i < nodes->getLength(); ++i) {
        xercesc::DOMNode* node = nodes->item(i);
        if (!EqualsNoCase(ElementAttribute(node, "V"), name))
            continue;
        xercesc::DOMNodeList* countries =
            ini->GetNodes(document, "COUNTRY", static_cast<xercesc::DOMElement*>(node));
        for (XMLSize_t j = 0; countries && j < countries->getLength(); ++j) {
            xercesc::DOMNode* country = countries->item(j);
            out.push_back({ElementAttribute(country, "DESC"), ElementAttribute(country, "V"),
                           ElementAttribute(country, "ID1")});
        }
        // Only the first element with the name counts; a later one with the same name is not
        // merged in.
        return;
    }
}

} // namespace

void CFinder::GetCountriesOfRegion(const std::string& region, std::vector<CountryRecord>& out) const {
    GetCountries("region_ini", "REGION", region, out);
}

void CFinder::GetCountriesOfSolution(const std::string& solution, std::vector<CountryRecord>& out) const {
    GetCountries("solution_ini", "SOLUTION", solution, out);
}

// Anything that is not a BOARD_ITEM comes back unchanged, null included. A board gives its BOX
// container, which is null when it sits in none, so callers have to test the result even for a
// valid argument.
IComponent* CFinder::GetBoardHost(IComponent* component) const {
    if (!component || !component->IsKind("BOARD_ITEM", false))
        return component;
    return static_cast<IComponent*>(component->GetContainer(std::string("BOX")));
}

// Climbs from one COMPONENT container to the next until it meets a part that is neither a board
// nor marked with one of the hosted status bits. A board inserted in an embedded unit therefore
// yields the unit's host, not the unit. Cables have no host, and null also results when the
// containers run out.
IComponent* CFinder::GetHostComponent(IComponent* component) const {
    if (!component || component->IsKind("CABLE", false))
        return nullptr;
    // Built, embedded, integrated or inserted parts belong to the host they sit in.
    constexpr int hostedMask = 0x3E;
    IComponent* current = component;
    while (current && (current->IsKind("BOARD_ITEM", false) || (current->GetInternalStatus() & hostedMask)))
        current = static_cast<IComponent*>(current->GetContainer(std::string("COMPONENT")));
    return current;
}

// With remove false, components with at least one bit of the mask are kept; with remove true,
// those with none. For mask 6, a status of 2 passes the first way and a status of 1 the second.
// The entries must not be null, and out must be a different list from the input, since pushing
// into it would invalidate the loop.
void CFinder::FilterByStatus(const ComponentList& list, ComponentList& out, int mask, bool remove) const {
    for (IComponent* component : list)
        if (((component->GetExternalStatus() & mask) != 0) != remove)
            out.push_back(component);
}

// The flag turns the test round: false keeps the components of the kind, true keeps the others.
// Order and duplicates are carried over as they are.
void CFinder::FilterByKind(const ComponentList& list, const std::string& kind, ComponentList& out,
                           bool flag) const {
    for (IComponent* component : list)
        if (component->IsKind(kind, false) != flag)
            out.push_back(component);
}

// Only the FROM connector is compared, so each connector other than that one is taken as the TO
// end and gives the FROM component. The caller must pass a connector that belongs to the
// connection.
IComponent* CFinder::GetOtherEnd(const Connection::CConnection* connection, const CConnector* nearConnector) {
    using Connection::CConnection;
    return connection->GetConnector(CConnection::FROM) == nearConnector
               ? connection->GetComponent(CConnection::TO)
               : connection->GetComponent(CConnection::FROM);
}

// Takes one step from the component over its used connectors. Without unique, a neighbour is
// listed once per connection, so two cables to the same box give two entries, which
// SearchByConnectionType relies on to count links. With unique, components already in out are not
// added again either.
void CFinder::GetConnectedComponents(const IComponent* component, bool unique,
                                     const std::string& connectorType, const std::string& kind,
                                     const ComponentList& exclude, ComponentList& out, bool lift) const {
    if (!component)
        return;
    ConnectorList connectors;
    component->GetUsedConnectors(connectorType, connectors);
    const std::unordered_set<const IComponent*> excluded(exclude.begin(), exclude.end());
    std::unordered_set<const IComponent*> present;
    if (unique)
        present.insert(out.begin(), out.end());
    for (const CConnector* connector : connectors)
        for (const Connection::CConnection* connection : connector->GetConnections()) {
            IComponent* far = GetOtherEnd(connection, connector);
            // Lifting comes before the tests, so the kind and the exclusions are checked against
            // the box and not against the board that holds the connector.
            if (lift)
                far = GetBoardHost(far);
            if (!far || !far->IsKind(kind, false) || excluded.contains(far))
                continue;
            if (unique && !present.insert(far).second)
                continue;
            out.push_back(far);
        }
}

// Works the other way round from GetConnectedComponents: the targets are known and the component's
// own connectors are wanted. Far ends are not lifted to their box here, so a cable that ends on a
// board matches only if the board itself is among the targets.
void CFinder::GetConnectorsLinkedTo(const IComponent* component, const std::string& connectorType,
                                    const ComponentList& targets, ConnectorList& out) const {
    if (!component)
        return;
    ConnectorList connectors;
    component->GetUsedConnectors(connectorType, connectors);
    const std::unordered_set<const IComponent*> wanted(targets.begin(), targets.end());
    for (CConnector* connector : connectors)
        for (const Connection::CConnection* connection : connector->GetConnections())
            if (wanted.contains(GetOtherEnd(connection, connector))) {
                if (std::find(out.begin(), out.end(), connector) == out.end())
                    out.push_back(connector);
                // One matching connection is enough for the connector; the rest of its connections
                // cannot change the result.
                break;
            }
}

// Walks the network from each start with a stack of its own instead of recursion. Three outputs
// are optional: components of resultKind in out, free connectors of entered components in freeOut,
// and a callback per connection met. The starts are entered without testing followKind or
// containerKind; those two only decide where the walk goes next.
void CFinder::WalkDepthFirst(const ComponentList& starts, const std::string& connectorType,
                             const std::string& followKind, const std::string& containerKind,
                             const std::string& resultKind, ComponentList* out, const std::string& freeType,
                             ConnectorList* freeOut,
                             const std::function<void(const Connection::CConnection*)>& onConnection) const {
    ComponentList visitedList;
    Visited visited(visitedList);
    std::unordered_set<const IComponent*> collected;
    if (out)
        collected.insert(out->begin(), out->end());
    // A neighbour can be collected without being entered, and may be met again from several sides.
    // The set, filled from out beforehand, keeps such repeats out of the list.
    auto collect = [&](IComponent* component) {
        if (out && component->IsKind(resultKind, false) && collected.insert(component).second)
            out->push_back(component);
    };
    // Runs once per entered component, as the visited test comes before each call. That way its
    // free connectors are appended a single time, even though the walk comes back to it later.
    auto enter = [&](IComponent* component) {
        visited.Add(component);
        collect(component);
        if (freeOut)
            component->GetFreeConnectors(freeType, *freeOut);
    };
    for (IComponent* start : starts) {
        if (!start || visited.Has(start))
            continue;
        enter(start);
        std::vector<IComponent*> stack;
        IComponent* current = start;
        while (current) {
            IComponent* next = nullptr;
            ConnectorList connectors;
            current->GetUsedConnectors(connectorType, connectors);
            for (const CConnector* connector : connectors)
                for (const Connection::CConnection* connection : connector->GetConnections()) {
                    // The callback can see the same connection more than once: from both of its
                    // ends, and again whenever the walk returns to a component and rescans it.
                    // Receivers have to filter repeats themselves, as SearchCables does.
                    if (onConnection)
                        onConnection(connection);
                    IComponent* far = GetBoardHost(GetOtherEnd(connection, connector));
                    if (!far)
                        continue;
                    collect(far);
                    // Once a next step is chosen the scan still goes on, so that the remaining
                    // neighbours are collected and their connections reported. Only the first
                    // suitable one is entered now; the others are found again when the walk
                    // returns here.
                    if (next || visited.Has(far) || !far->IsKind(followKind, false))
                        continue;
                    if (!containerKind.empty() && !far->GetContainer(containerKind))
                        continue;
                    next = far;
                }
            if (next) {
                // The current component is kept for the way back. With A linked to B and C, the
                // walk enters B, pops A, rescans it, finds B visited and then enters C. The walk
                // from this start ends when a component has no new neighbour and the stack is
                // empty.
                stack.push_back(current);
                enter(next);
                current = next;
            } else if (!stack.empty()) {
                current = stack.back();
                stack.pop_back();
            } else {
                current = nullptr;
            }
        }
    }
}

void CFinder::SearchComponents(const ComponentList& starts, const std::string& connectorType,
                               const std::string& followKind, const std::string& containerKind,
                               const std::string& resultKind, ComponentList& out) const {
    WalkDepthFirst(starts, connectorType, followKind, containerKind, resultKind, &out, {}, nullptr);
}

void CFinder::SearchAvailableConnectors(const ComponentList& starts, const std::string& connectorType,
                                        const std::string& followKind, const std::string& freeType,
                                        ConnectorList& out) const {
    // With no component list passed, the empty result kind is never tested. The free connectors
    // come from the components the walk enters, starts included, and not from neighbours that fail
    // followKind.
    WalkDepthFirst(starts, connectorType, followKind, {}, {}, nullptr, freeType, &out);
}

void CFinder::SearchCables(const ComponentList& starts, const std::string& connectorType,
                           const std::string& followKind, const std::string& partNumber,
                           ComponentList& out) const {
    // The leading characters are trimmed as a set: "NP_1234" and "P1234" both ask for "1234".
    const size_t first = partNumber.find_first_not_of("PN_");
    const std::string wanted = first == std::string::npos ? std::string() : partNumber.substr(first);
    std::unordered_set<const IComponent*> found(out.begin(), out.end());
    std::unordered_set<const Connection::CConnection*> seen;
    auto onConnection = [&](const Connection::CConnection* connection) {
        // The walk reports connections repeatedly, so each one is examined only the first time.
        if (!seen.insert(connection).second)
            return;
        IComponent* cable = connection->GetCable();
        if (!cable || found.count(cable))
            return;
        // A single segment with the wanted part number is enough, and what is added is the
        // connection's cable, not the component of that segment. The part number must match in
        // full after the trimming above. A cable that serves several matching connections is
        // listed once.
        const auto& path = connection->GetPath();
        const bool matches = std::any_of(path.begin(), path.end(), [&wanted](const auto& segment) {
            return segment->GetComponent() && segment->GetComponent()->GetPartNumber() == wanted;
        });
        if (matches) {
            found.insert(cable);
            out.push_back(cable);
        }
    };
    WalkDepthFirst(starts, connectorType, followKind, {}, {}, nullptr, {}, nullptr, onConnection);
}

// Calls visit for each connection at the cable's FROM and TO connectors, with the index of the
// first path segment that is this cable, or -1 if no segment is. Both CollectCableConnections
// overloads drop the -1 case before they turn the index into an unsigned one.
void CFinder::ForEachCableConnection(
    const IComponent* cable, const std::function<void(const Connection::CConnection*, int)>& visit) const {
    if (!cable)
        return;
    ConnectorList ends;
    cable->GetConnectors("CONNECTOR_FROM", ends);
    cable->GetConnectors("CONNECTOR_TO", ends);
    std::unordered_set<const Connection::CConnection*> seen;
    for (const CConnector* end : ends)
        for (const Connection::CConnection* connection : end->GetConnections()) {
            // The same connection can hang on a connector at either end of the cable, and would
            // otherwise be visited twice.
            if (!seen.insert(connection).second)
                continue;
            const auto& path = connection->GetPath();
            int index = -1;
            for (size_t i = 0; i < path.size(); ++i)
                if (path[i]->IsComponent(cable)) {
                    index = static_cast<int>(i);
                    break;
                }
            visit(connection, index);
        }
}

// Lists the connectors that the cable is plugged into on both sides. With three segments and the
// cable at index 1, these are connector 2 of segment 0 and connector 1 of segment 2. At either end
// of the path there is no neighbouring segment, so the connection's own end connector takes its
// place. Repeats are not removed.
void CFinder::CollectCableConnections(const IComponent* cable, ConnectorList& out) const {
    using Connection::CConnection;
    ForEachCableConnection(cable, [&out](const CConnection* connection, int index) {
        if (index < 0)
            return;
        const auto& path = connection->GetPath();
        const size_t at = static_cast<size_t>(index);
        CConnector* before =
            at == 0 ? connection->GetConnector(CConnection::FROM) : path[at - 1]->GetConnector(2);
        CConnector* after =
            at + 1 == path.size() ? connection->GetConnector(CConnection::TO) : path[at + 1]->GetConnector(1);
        for (CConnector* connector : {before, after})
            if (connector)
                out.push_back(connector);
    });
}

// Gives the neighbouring components instead of connectors, by the same index rule, but adds each
// one only once. A path with the cable as its sole segment gives the two end components of the
// connection.
void CFinder::CollectCableConnections(const IComponent* cable, ComponentList& out) const {
    using Connection::CConnection;
    std::unordered_set<const IComponent*> present(out.begin(), out.end());
    ForEachCableConnection(cable, [&](const CConnection* connection, int index) {
        if (index < 0)
            return;
        const auto& path = connection->GetPath();
        const size_t at = static_cast<size_t>(index);
        IComponent* before =
            at == 0 ? connection->GetComponent(CConnection::FROM) : path[at - 1]->GetComponent();
        IComponent* after =
            at + 1 == path.size() ? connection->GetComponent(CConnection::TO) : path[at + 1]->GetComponent();
        for (IComponent* component : {before, after})
            if (component && present.insert(component).second)
                out.push_back(component);
    });
}

// The walk starts at this one component, which is itself listed if it is of resultKind. A null
// component gives nothing, since the walk skips null starts.
void CFinder::FollowChain(IComponent* component, const std::string& followKind, const std::string& resultKind,
                          const std::string& connectorType, ComponentList& out) const {
    WalkDepthFirst({component}, connectorType, followKind, {}, resultKind, &out, {}, nullptr);
}

// The walk crosses connections from either end, so the result is the same as that of FollowChain
// for the same arguments and does not depend on which side is FROM.
void CFinder::CollectUpstream(IComponent* component, const std::string& followKind,
                              const std::string& resultKind, const std::string& connectorType,
                              ComponentList& out) const {
    WalkDepthFirst({component}, connectorType, followKind, {}, resultKind, &out, {}, nullptr);
}

int CFinder::SearchConnected(const ComponentList& starts, const std::string& connectorType,
                             const std::string& kind, ComponentList& out) const {
    ComponentList visitedList;
    Visited visited(visitedList);
    // All starts are marked before any chain is followed, so a chain that runs into another start
    // stops there or turns to a different neighbour, and no start is listed or counted as a chain.
    for (IComponent* start : starts)
        if (start)
            visited.Add(start);
    int chains = 0;
    for (IComponent* start : starts) {
        if (!start)
            continue;
        ComponentList direct;
        GetConnectedComponents(start, false, connectorType, kind, {}, direct, true);
        for (IComponent* first : direct) {
            if (!visited.Add(first))
                continue;
            ++chains;
            out.push_back(first);
            for (IComponent* current = first; current;) {
                ComponentList neighbours;
                GetConnectedComponents(current, false, connectorType, kind, {}, neighbours, true);
                current = nullptr;
                // A chain goes on with the first neighbour not seen yet and does not branch. If S
                // is linked to A and B, and A to C, the list becomes A, C, B and the result is 2
                // chains. The loop ends when all neighbours have been seen.
                for (IComponent* neighbour : neighbours)
                    if (visited.Add(neighbour)) {
                        out.push_back(neighbour);
                        current = neighbour;
                        break;
                    }
            }
        }
    }
    return chains;
}

int CFinder::SearchByConnectionType(ComponentList& list, const std::string& connectorType,
                                    const std::string& kind) const {
    const ComponentList work = std::move(list);
    list.clear();
    int largest = 0;
    for (const IComponent* component : work) {
        list.clear();
        if (!component)
            continue;
        ComponentList neighbours;
        GetConnectedComponents(component, false, connectorType, kind, {}, neighbours, true);
        if (neighbours.empty())
            continue;
        IComponent* first = neighbours.front();
        list.push_back(first);
        // The neighbours were fetched with repeats, so this counts the parallel links to the first
        // one. For neighbours X, Y, X the count is 2.
        const int count = static_cast<int>(std::count(neighbours.begin(), neighbours.end(), first));
        largest = std::max(largest, count);
    }
    return largest;
}

// Returns the number of levels in a breadth-first walk: 1 for a start without neighbours, 3 for a
// start linked to A and A to B. A null start, or one already in visitedList, gives 0. Everything
// reached is added to visitedList, which lets a later call leave it out.
int CFinder::CountChainLevels(int /*mode*/, IComponent* start, const std::string& connectorType,
                              const std::string& kind, ComponentList& visitedList) const {
    if (!start || Contains(visitedList, start))
        return 0;
    // The levels themselves are not kept: their number is one more than the deepest step.
    Visited visited(visitedList);
    visited.Add(start);
    std::deque<std::pair<IComponent*, int>> queue{{start, 0}};
    int deepest = 0;
    while (!queue.empty()) {
        // The pair is copied out of the queue, so component and depth stay valid after the pop.
        auto [component, depth] = queue.front();
        queue.pop_front();
        ComponentList neighbours;
        // The visited set leaves out what was reached already; handing the whole visited list
        // over as an exclusion would copy it for every component of the walk.
        GetConnectedComponents(component, false, connectorType, kind, {}, neighbours, true);
        for (IComponent* neighbour : neighbours)
            if (visited.Add(neighbour)) {
                queue.emplace_back(neighbour, depth + 1);
                deepest = std::max(deepest, depth + 1);
            }
    }
    return deepest + 1;
}

// Adds up the levels seen from two ends, the second entry with connectorType1 and the first with
// connectorType2. Fewer than two entries give 0.
int CFinder::GetChainLevel(ComponentList& ends, const std::string& connectorType1,
                           const std::string& connectorType2, const std::string& kind) const {
    if (ends.size() < 2)
        return 0;
    IComponent* first = TakeHead(ends);
    IComponent* second = TakeHead(ends);
    ComponentList visited;
    // This walk has to finish first, because both share the visited list and no component may
    // count twice. If the second end reaches the first through one part over the same connector
    // type, it counts 3 levels and the other walk adds 0.
    const int fromSecond = CountChainLevels(1, second, connectorType1, kind, visited);
    return fromSecond + CountChainLevels(2, first, connectorType2, kind, visited);
}

// A board is judged by the record of its box. True needs a record whose mode differs from "RC";
// without a record the answer is false.
bool CFinder::IsOutsideRackMode(const IComponent* component) const {
    const IComponent* box = GetBoardHost(const_cast<IComponent*>(component));
    const CSimpleData* record = CSimpleData::FindOf(box);
    return record && record->GetMode() != "RC";
}

// The suite is asked first, then the floor, then the unconfigured area of the active document, and
// the first parent found is returned. The last area is left out if no document is active.
IComponent* CFinder::FindParent(CConfiguration* configuration, const IComponent* component) const {
    if (!configuration || !component)
        return nullptr;
    if (IComponent* parent = configuration->GetSuite()->FindParentOf(component))
        return parent;
    if (IComponent* parent = configuration->GetFloor()->FindParentOf(component))
        return parent;
    Component::IModelContext* document = Component::IModelContext::GetActive();
    Component::CUnConfigured* unconfigured = document ? document->GetUnConfigured() : nullptr;
    return unconfigured ? unconfigured->FindParentOf(component) : nullptr;
}

// Climbs from the component itself to the first object with none of the mask bits in its status.
// If that object is not a COMPONENT, or the top is passed, the result is null. A mask of 0 never
// climbs.
IComponent* CFinder::GetValidComponent(IComponent* component, int mask) const {
    Component::CVisualObject* object = component;
    while (object && (object->GetInternalStatus() & mask))
        object = object->GetContainer();
    return object && object->IsKind("COMPONENT", false) ? dynamic_cast<IComponent*>(object) : nullptr;
}

void CFinder::FilterConnectors(const ConnectorList& connectors, const std::string& type, ConnectorList& out,
                               bool flag) const {
    for (CConnector* connector : connectors)
        if (connector->AcceptsType(type) != flag)
            out.push_back(connector);
}

bool CFinder::CheckConnectorTargets(const ConnectorList& connectors) const {
    ComponentList reached;
    for (const CConnector* connector : connectors)
        for (const Connection::CConnection* connection : connector->GetConnections()) {
            IComponent* far = GetOtherEnd(connection, connector);
            if (reached.empty()) {
                reached.push_back(far);
                continue;
            }
            if (Contains(reached, far)) {
                reached.push_back(far);
                break;
            }
        }
    return reached.size() == connectors.size();
}

// Finds the area that contains the component by climbing its containers and comparing each with
// the area. The climb begins at the component's container, so an area passed as the component does
// not own itself. Null means that it lies in none of the three.
Component::CConfigArea* CFinder::FindConnectionOwner(CConfiguration* configuration,
                                                     const IComponent* component) const {
    if (!configuration || !component)
        return nullptr;
    Component::IModelContext* document = Component::IModelContext::GetActive();
    Component::CConfigArea* areas[] = {configuration->GetSuite(), configuration->GetFloor(),
                                       document ? document->GetUnConfigured() : nullptr};
    for (Component::CConfigArea* area : areas) {
        if (!area)
            continue;
        for (const Component::CVisualObject* above = component->GetContainer(); above;
             above = above->GetContainer())
            if (above == area)
                return area;
    }
    return nullptr;
}

void CFinder::GetChildrenToDelete(IComponent* component, ComponentList& out) const {
    if (!component)
        return;
    ComponentList descendants;
    component->CollectChildren(descendants, Component::ALL_EXT, Component::SIMPLE);
    // Associated parts and kit members are left out of this list; GetKitToDeleteList is the method
    // that deals with kit members.
    for (IComponent* descendant : descendants)
        if (!descendant->IsAssociated() && !descendant->IsKitMember())
            out.push_back(descendant);
}

// Takes the kit members in the list out of their containers and appends the kits that should go
// with them, each once. The members are detached even when their kit is not added, so the call is
// not a mere query.
void CFinder::GetKitToDeleteList(const ComponentList& list, ComponentList& out, bool checkPlacement) const {
    std::unordered_set<const IComponent*> present(out.begin(), out.end());
    for (IComponent* member : list) {
        if (!member || !member->IsKitMember())
            continue;
        // The box is the member's own, taken before the member leaves it.
        const Component::CVisualObject* box = member->GetContainer(std::string("BOX"));
        member->DetachFromContainer();
        IComponent* kit = member->GetLinkedComponent();
        if (!kit || kit->IsAssociated())
            continue;
        if (checkPlacement) {
            // With checkPlacement, one associated part that still has a container holds the kit
            // back. Members are detached one at a time in this loop, so a kit skipped for one
            // member can still be added when a later member comes up.
            const ComponentList& associated = kit->GetAssociatedComponents(true);
            if (std::any_of(associated.begin(), associated.end(),
                            [](const IComponent* part) { return part && part->GetContainer(); }))
                continue;
        }
        // The kit is added only if its container is the member's former box or something above it.
        // A member that was in no box never brings in its kit.
        bool inOrAbove = false;
        for (const Component::CVisualObject* above = box; above && !inOrAbove; above = above->GetContainer())
            inOrAbove = kit->GetContainer() == above;
        if (inOrAbove && present.insert(kit).second)
            out.push_back(kit);
    }
}

// Appends the catalogue rows for the component's template and then does the same for its children,
// depth first. Boxes below the component are skipped with all they contain, though the component
// passed in may be a box itself. A row found for several parts appears several times.
void CFinder::GetCategoryComponents(const IComponent* component, const std::string& category,
                                    std::vector<Services::Database::CTXmlBase*>& out, bool filter) const {
    if (!component)
        return;
    if (const Services::Database::CTComponent* row = component->GetTemplate()) {
        Services::Database::CDatabase* db = Services::Database::CDatabase::GetInstance();
        std::string error;
        // The catalogue's queries start their list afresh; the parent's rows must stay.
        std::vector<Services::Database::CTXmlBase*> rows;
        if (category == "Unconfigured")
            db->GetCompatibilitiesByType(row, category, rows, error, filter, false, 0);
        else
            db->GetCompatibilities(row, category, rows, error, filter, false, 0);
        out.insert(out.end(), rows.begin(), rows.end());
    }
    for (const IComponent* child : component->GetChildList())
        if (child && !child->IsKind("BOX", false))
            GetCategoryComponents(child, category, out, filter);
}

// Collects the free end connectors of the parts on the way from the given connector to the cable,
// the cable included, for each connection of that connector. A connection without a cable has its
// whole path searched.
void CFinder::GetFreePathConnectors(const IComponent* component, const CConnector* connector,
                                    ConnectorList& out) const {
    using Connection::CConnection;
    if (!component || !connector)
        return;
    std::unordered_set<const CConnector*> present(out.begin(), out.end());
    auto addFree = [&](const IComponent* step) {
        ConnectorList ends;
        step->GetFreeConnectors("CONNECTOR_FROM", ends);
        step->GetFreeConnectors("CONNECTOR_TO", ends);
        for (CConnector* end : ends)
            if (present.insert(end).second)
                out.push_back(end);
    };
    for (const CConnection* connection : connector->GetConnections()) {
        const CConnection::SegmentList& path = connection->GetPath();
        const bool forward = connection->GetConnector(CConnection::TO) != connector;
        const IComponent* cable = connection->GetCable();
        for (size_t i = 0; i < path.size(); ++i) {
            // The path is stored from FROM to TO. Seen from the TO connector it is read backwards:
            // with three segments, i = 0 gives index 2. The loop thus starts at the part nearest
            // to the connector.
            const IComponent* step = path[forward ? i : path.size() - 1 - i]->GetComponent();
            if (!step)
                continue;
            addFree(step);
            if (step == cable)
                break;
        }
    }
}

// Sums what the components at the far ends report for the voltage, each asked only about the
// connector it is linked through. Where the far end is the consumer, nothing is added and the
// connector goes to out instead, which keeps the consumer out of its own sum.
float CFinder::SumCurrentThrough(const IComponent* consumer, const CConnector* connector, int voltage,
                                 ConnectorList& out) const {
    using Connection::CConnection;
    float sum = 0.0f;
    if (!connector)
        return sum;
    for (const CConnection* connection : connector->GetConnections()) {
        const bool fromHere = connection->GetConnector(CConnection::FROM) == connector;
        IComponent* far = connection->GetComponent(fromHere ? CConnection::TO : CConnection::FROM);
        CConnector* farConnector = connection->GetConnector(fromHere ? CConnection::TO : CConnection::FROM);
        if (!far || !farConnector)
            continue;
        if (far == consumer)
            out.push_back(farConnector);
        else
            sum += far->GetRedundantPower(voltage, ConnectorList{farConnector});
    }
    return sum;
}

float CFinder::GetLinkedCurrent(IComponent* consumer, int voltage, ConnectorList& out) const {
    if (!consumer)
        return 0.0f;
    ConnectorList inputs;
    consumer->GetConnectors("POWER_IN", inputs);
    float sum = 0.0f;
    for (CConnector* input : inputs) {
        // The first unused input is added and ends the search. With inputs 1 linked to a power
        // device, 2 free and 3 linked, input 3 is not looked at. Inputs linked only to something
        // other than a power device are passed over.
        if (input->GetConnections().empty()) {
            out.push_back(input);
            break;
        }
        const bool toDevice = std::any_of(input->GetConnections().begin(), input->GetConnections().end(),
                                          [&](const Connection::CConnection* connection) {
                                              const IComponent* far = GetOtherEnd(connection, input);
                                              return far && far->IsKind("POWER_DEVICE", false);
                                          });
        if (!toDevice)
            continue;
        out.push_back(input);
        sum += SumCurrentThrough(consumer, input, voltage, out);
    }
    // The consumer's own share is asked for last because it depends on the inputs gathered in out.
    // Connectors that the caller left in out are passed along too, so the list should start empty.
    return sum + consumer->GetRedundantPower(voltage, out);
}

// Sorts the ends of a cable that fans out. With 1 FROM and 4 TO connectors the FROM one goes to
// single and the four to other; with 4 and 1 it is the reverse. If both sides have one, FROM is
// the single side. If FROM does not have exactly one, the TO side goes to single, whatever its
// size.
void CFinder::SplitCableEnds(const IComponent* cable, ConnectorList& single, ConnectorList& other) const {
    if (!cable)
        return;
    ConnectorList from;
    ConnectorList to;
    cable->GetConnectors("CONNECTOR_FROM", from);
    cable->GetConnectors("CONNECTOR_TO", to);
    const bool fromIsSingle = from.size() == 1;
    ConnectorList& one = fromIsSingle ? from : to;
    ConnectorList& rest = fromIsSingle ? to : from;
    single.insert(single.end(), one.begin(), one.end());
    other.insert(other.end(), rest.begin(), rest.end());
}

// Lists what can be reached from the component, nearest first and without the component itself.
// The parts of kind are all listed, but the search goes on only through those of innerKind, or
// through all of them if innerKind is empty. Entries already in out are not checked, so they can
// be added again.
void CFinder::CollectChain(IComponent* component, const std::string& connectorType, const std::string& kind,
                           const std::string& innerKind, ComponentList& out, bool lift) const {
    if (!component)
        return;
    std::unordered_set<const IComponent*> visited{component};
    std::deque<IComponent*> queue{component};
    while (!queue.empty()) {
        IComponent* current = queue.front();
        queue.pop_front();
        ConnectorList connectors;
        current->GetUsedConnectors(connectorType, connectors);
        for (const CConnector* connector : connectors)
            for (const Connection::CConnection* connection : connector->GetConnections()) {
                IComponent* far = GetOtherEnd(connection, connector);
                if (lift)
                    far = GetBoardHost(far);
                // The visited mark is set last, after the kind test, so only accepted parts are
                // marked. It also ends the search in a ring of connections.
                if (!far || !far->IsKind(kind, false) || !visited.insert(far).second)
                    continue;
                out.push_back(far);
                if (innerKind.empty() || far->IsKind(innerKind, false))
                    queue.push_back(far);
            }
    }
}

} // namespace TSLY::Domain::Configurator
