// The configuration's connections, cabling entries and power budget.
#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CCableLengthCalculator.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/ComponentWalk.h"

#include <algorithm>
#include <unordered_map>

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::ConnectorList;
using Component::IComponent;
using Connection::CConnection;
using Connection::CConnectionSnapshot;

namespace {

// ConnectNearest and ConnectPower return this when they made no connection, so a caller can tell
// it from the 0 that AddConnection returns.
constexpr int NO_CANDIDATE = 0x10000004;
// ReviewConnections returns this once it has deleted at least one connection, and 0 if the list
// stayed as it was.
constexpr int CONNECTIONS_REMOVED = 0x10000005;

// Keeps the order of first insertion and drops repeats by pointer. The same connection is often
// met twice, for instance through two connectors of one cable. The search is linear over the list
// built so far.
void AppendOnce(CConfiguration::ConnectionList& out, CConnection* connection) {
    if (std::find(out.begin(), out.end(), connection) == out.end())
        out.push_back(connection);
}

// Every component fed from the component through its power outlets, the component included.
Component::ComponentList DownstreamChain(IComponent* component) {
    Component::ComponentList chain;
    CFinder::GetInstance()->FollowChain(component, "COMPONENT", "COMPONENT", "POWER_OUT", chain);
    // The start is added only if the walk did not list it, so callers can rely on finding it in
    // the chain. GetChainDraw skips it again by pointer.
    if (std::find(chain.begin(), chain.end(), component) == chain.end())
        chain.push_back(component);
    return chain;
}

} // namespace

// Destroying the holder deletes the owner's connections, so the owner's list and the components
// and connectors that those connections point to must still be alive at that moment. A null pOwner
// makes this a no-op.
CConfiguration::ConnectionHolder::~ConnectionHolder() {
    if (pOwner)
        pOwner->DeleteConnections();
}

CAutoConnectPreferencesDlg* CConfiguration::GetAutoConnectPreferencesDlg() {
    // Built on first request and kept; later calls return the same object. The configuration keeps
    // ownership, so callers must not delete the pointer.
    if (!m_pAutoConnectPreferences)
        m_pAutoConnectPreferences = std::make_unique<CAutoConnectPreferencesDlg>(this);
    return m_pAutoConnectPreferences.get();
}

void CConfiguration::DeleteConnections() {
    // The loop takes the front entry again each time instead of using an iterator, because
    // Disconnect may also release cable peers, and these erase themselves from m_connections while
    // the loop runs.
    while (!m_connections.empty()) {
        CConnection* connection = m_connections.front();
        m_connections.erase(m_connections.begin());
        ++m_connectionChanges;
        // The entry is already erased and counted, so the connection is detached from the
        // configuration; its release then skips RemoveFromConnectionList. Peers still know the
        // configuration and take themselves off the list.
        connection->SetConfiguration(nullptr);
        connection->Disconnect();
        delete connection;
    }
}

// Called from the connection's own release. It drops the pointer without deleting the object, and
// the change counter moves only if the connection was really listed.
void CConfiguration::RemoveFromConnectionList(CConnection* connection) {
    if (std::erase(m_connections, connection) > 0)
        ++m_connectionChanges;
}

int CConfiguration::DoAutoConnect() {
    return CCabler::GetInstance()->AutoConnect(this);
}

int CConfiguration::ConnectByType(int kind, IComponent* component,
                                  std::vector<std::unique_ptr<CConnectionSnapshot>>& candidates) {
    // The outcome is in candidates alone. The return value is the constant 0 and does not tell
    // whether anything was found.
    CCabler::GetInstance()->ConnectByKind(this, kind, component, candidates);
    return 0;
}

// The new connection is owned through the raw pointer in m_connections. A null candidate also
// returns 0, so the result does not prove that a connection was added.
int CConfiguration::AddConnection(CConnectionSnapshot* candidate, bool connect) {
    if (!candidate)
        return 0;
    auto* connection = new CConnection(this);
    // Filling moves the end path segments out of the candidate, so the same snapshot cannot be
    // used for a second connection.
    connection->FillFromMatch(*candidate);
    m_connections.push_back(connection);
    ++m_connectionChanges;
    if (connect)
        ConnectThroughCable(connection);
    return 0;
}

// True when the connection runs through the cable's single end and more than one of the other
// connectors carries a connection. With two of three branches in use the count is 2 and the result
// true; with only this connection's branch in use it is 1 and the result false.
bool CConfiguration::IsSharedCable(const CConnection* connection, IComponent** cable) const {
    const Connection::CConnectionSegment* segment =
        connection ? connection->GetSharedCableSegment() : nullptr;
    if (!segment)
        return false;
    ConnectorList single;
    ConnectorList others;
    CFinder::GetInstance()->SplitCableEnds(segment->GetComponent(), single, others);
    if (single.empty() || !segment->Uses(single.front()))
        return false;
    const auto used = std::count_if(others.begin(), others.end(),
                                    [](const CConnector* c) { return c->GetConnectionCount() > 0; });
    // The cable is handed out as soon as the connection is known to run through the single end,
    // even if the result is false because too few branches are used.
    if (cable)
        *cable = segment->GetComponent();
    return used > 1;
}

// Suppose a cable has branches B1, B2 and B3, the connection runs through B1, and only B2 carries
// another one. IsSharedCable counts two used branches, the loop skips B1 as its own and B3 as
// unused, and one connection is derived for B2.
int CConfiguration::ConnectThroughCable(CConnection* connection) {
    if (!IsSharedCable(connection, nullptr))
        return 0;
    const Connection::CConnectionSegment* segment = connection->GetSharedCableSegment();
    ConnectorList single;
    ConnectorList others;
    CFinder::GetInstance()->SplitCableEnds(segment->GetComponent(), single, others);
    // One derived connection for each other branch that carries a connection.
    for (CConnector* branch : others) {
        if (segment->Uses(branch) || branch->GetConnectionCount() == 0)
            continue;
        // A fresh snapshot for each branch, since filling a connection empties the end paths of
        // the one it is given.
        CConnectionSnapshot snapshot;
        if (!connection->DeriveFromCable(*segment, branch, snapshot))
            continue;
        auto* derived = new CConnection(this);
        // FillFromSnapshot is used here and not FillFromMatch, so making a derived connection
        // neither updates connector use for an owner nor disables a SCSI channel.
        derived->FillFromSnapshot(snapshot);
        m_connections.push_back(derived);
        ++m_connectionChanges;
    }
    return 0;
}

int CConfiguration::ConnectNearest(IComponent* component, const std::vector<std::string>& arguments,
                                   const std::string& connectorType, IComponent* other,
                                   const std::string& otherType, bool allowSameHost) {
    CCabler::SnapshotList candidates;
    CCabler::GetInstance()->Connect(this, arguments, component, connectorType, other, otherType, candidates,
                                    allowSameHost);
    if (candidates.empty())
        return NO_CANDIDATE;
    // Two keys decide the order: whether a candidate has a cable type, and its total cable length.
    // Only the front candidate is used afterwards; the others are destroyed with the local list.
    CFinder::OrderCandidates(
        candidates, [](const auto& c) { return c->HasCableType(); },
        [](const auto& c) { return c->GetTotalCableLength(); });
    return AddConnection(candidates.front().get(), true);
}

void CConfiguration::DisconnectComponent(IComponent* component, const std::string& connectorType) {
    if (!component)
        return;
    ConnectorList connectors;
    component->GetUsedConnectors(connectorType, connectors);
    if (component->IsKind("CABLE", false)) {
        // A connection through the cable can be listed at more than one of its connectors, so the
        // connections are gathered once first. Releasing inside the gathering loops would change
        // the lists being iterated.
        ConnectionList gathered;
        for (const CConnector* connector : connectors)
            for (CConnection* connection : connector->GetConnections())
                AppendOnce(gathered, connection);
        // A release may take peers with it: only those still listed are released here.
        for (CConnection* connection : gathered) {
            // The check compares addresses only. The gathered pointer may belong to a connection
            // that is already deleted, so it must not be dereferenced before it is found in a
            // connector's current list.
            bool alive = false;
            for (const CConnector* connector : connectors)
                if (std::find(connector->GetConnections().begin(), connector->GetConnections().end(),
                              connection) != connector->GetConnections().end())
                    alive = true;
            if (!alive)
                continue;
            // Release sets the flag that makes the destructor skip its own release, so the work is
            // done once.
            connection->Release();
            delete connection;
        }
        return;
    }
    // Every deletion goes through the connection's release, which takes it off this list too.
    for (CConnector* connector : connectors)
        connector->RemoveAllConnections();
}

int CConfiguration::ReviewConnections() {
    // The list changes under the walk (a disconnect may take peers along): walk a copy and
    // skip the connections already gone.
    const ConnectionList review = m_connections;
    bool removed = false;
    CCableLengthCalculator* calculator = CCableLengthCalculator::GetInstance();
    for (CConnection* connection : review) {
        // This membership test must stay ahead of the first use of the pointer, as the copy can
        // still hold connections that were deleted as peers of an earlier one.
        if (std::find(m_connections.begin(), m_connections.end(), connection) == m_connections.end())
            continue;
        // A link without a cable or adapter has no length that a distance could make too short.
        if (connection->GetPath().empty())
            continue;
        const CConnectionSnapshot snapshot(*connection);
        if (calculator->IsCableLongEnough(this, snapshot))
            continue;
        // Disconnect releases and deletes the cable peers, then takes this connection off
        // m_connections through its release. The object itself is left for the delete that
        // follows.
        connection->Disconnect();
        delete connection;
        removed = true;
    }
    return removed ? CONNECTIONS_REMOVED : 0;
}

void CConfiguration::GetEndConnections(const IComponent* component, int end, ConnectionList& out) const {
    // A null component matches nothing, even where a connection's end is empty. Results are added
    // to what out already holds.
    for (CConnection* connection : m_connections)
        if (component && connection->GetComponent(end) == component)
            AppendOnce(out, connection);
}

void CConfiguration::GetSubtreeConnections(IComponent* component, int end, ConnectionList& out) const {
    if (!component)
        return;
    GetEndConnections(component, end, out);
    // A connection may end at the component itself or at anything below it, such as a card's port.
    // One whose end was already found stays listed once, because the helper appends through
    // AppendOnce.
    Component::ComponentList descendants;
    CollectAllBelow(component, descendants);
    for (const IComponent* descendant : descendants)
        GetEndConnections(descendant, end, out);
}

void CConfiguration::GetComponentConnections(const IComponent* component, ConnectionList& out) const {
    // Either end may match, and a connection that starts and ends at the component is still listed
    // once.
    for (CConnection* connection : m_connections)
        if (component &&
            (connection->GetComponent(1) == component || connection->GetComponent(2) == component))
            AppendOnce(out, connection);
}

void CConfiguration::GetConnectionsBetween(IComponent* first, IComponent* second, ConnectionList& out,
                                           bool liftBoardItems) const {
    CFinder* finder = CFinder::GetInstance();
    for (CConnection* connection : m_connections) {
        IComponent* from = connection->GetComponent(1);
        IComponent* to = connection->GetComponent(2);
        // Lifting replaces each end by its board host before the comparison. The two given
        // components are not lifted, so the caller has to pass the hosts themselves in this mode.
        if (liftBoardItems) {
            from = finder->GetBoardHost(from);
            to = finder->GetBoardHost(to);
        }
        // Both ends must belong to the pair, in either direction. For A and B this accepts A to B,
        // B to A and also A to A, but not A to C. An empty end is refused even if first or second
        // is null.
        const auto inPair = [first, second](const IComponent* c) { return c && (c == first || c == second); };
        if (inPair(from) && inPair(to))
            AppendOnce(out, connection);
    }
}

// Power --------------------------------------------------------------------------------------

float CConfiguration::GetPowerRating(const IComponent* component) const {
    return component ? component->GetTotalPower() : 0.0f;
}

int CConfiguration::GetVoltageType(const IComponent* component) const {
    return component ? component->GetVoltageType() : 0;
}

float CConfiguration::GetPowerDraw(const IComponent* component) const {
    return component ? component->GetPrimaryPowerDraw() : 0.0f;
}

// Reads the redundant figure, which depends on the voltage, while GetPowerDraw reads the primary
// one, which takes none. A null component counts as zero.
float CConfiguration::GetCurrentDraw(const IComponent* component, int voltage) const {
    return component ? component->GetRedundantPowerDraw(voltage) : 0.0f;
}

float CConfiguration::GetCurrent(const IComponent* component, int voltage) const {
    return component ? component->GetCurrent(voltage) : 0.0f;
}

float CConfiguration::GetChainDraw(IComponent* component, int kind, int voltage) const {
    if (!component)
        return 0.0f;
    // The chain is followed here and passed on. Callers that already hold it, such as
    // CanAddCurrentLoad, use the other overload and save the walk.
    return GetChainDraw(component, DownstreamChain(component), kind, voltage);
}

float CConfiguration::GetChainDraw(IComponent* component, const Component::ComponentList& chain, int kind,
                                   int voltage) const {
    CFinder* finder = CFinder::GetInstance();
    Component::ComponentList feeders;
    // The power devices of the chain are the feeders. Each load is then charged only for its
    // inputs linked to one of them, so an input fed from outside the chain does not count here.
    finder->FilterByKind(chain, "POWER_DEVICE", feeders, false);
    float draw = 0.0f;
    for (IComponent* load : chain) {
        // The component's own consumption is left out; the sum covers what it feeds.
        if (load == component)
            continue;
        ConnectorList inputs;
        finder->GetConnectorsLinkedTo(load, "POWER_IN", feeders, inputs);
        // Kind 1 adds primary power and ignores the voltage, which is why GetChainPowerDraw can
        // pass 0. Any other kind adds the redundant figure at the given voltage.
        draw += kind == 1 ? load->GetPrimaryPower(inputs) : load->GetRedundantPower(voltage, inputs);
    }
    return draw;
}

float CConfiguration::GetChainPowerDraw(IComponent* component) const {
    return GetChainDraw(component, 1, 0);
}

float CConfiguration::GetChainCurrentDraw(IComponent* component, int voltage) const {
    return GetChainDraw(component, 2, voltage);
}

float CConfiguration::GetRemainingCapacity(IComponent* component, int kind, int voltage) const {
    if (!component)
        return 0.0f;
    return GetRemainingCapacity(component, kind, voltage, GetChainDraw(component, kind, voltage));
}

// Gives the largest total that the component's chain may draw, not the amount still free on top of
// it. The tightest device decides, be it the component or one upstream. The component must not be
// null here; the shorter overload checks that.
float CConfiguration::GetRemainingCapacity(IComponent* component, int kind, int voltage, float own) const {
    Component::ComponentList upstream;
    CFinder::GetInstance()->CollectUpstream(component, "COMPONENT", "POWER_DEVICE", "POWER_IN", upstream);
    const auto capacity = [kind](const IComponent* c) {
        return kind == 1 ? c->GetPowerCapacity() : c->GetCurrentCapacity();
    };
    float remaining = capacity(component);
    for (IComponent* device : upstream) {
        if (device == component)
            continue;
        // The upstream draw already contains the component's chain, so own is added back. With a
        // component capacity of 16, own 6, and an upstream device of capacity 20 drawing 15, this
        // gives 20 - 15 + 6 = 11, and the result is 11. The value goes negative if upstream is
        // overloaded by more than own.
        remaining = std::min(remaining, capacity(device) - GetChainDraw(device, kind, voltage) + own);
    }
    return remaining;
}

float CConfiguration::GetRemainingPowerCapacity(IComponent* component) const {
    return GetRemainingCapacity(component, 1, 0);
}

float CConfiguration::GetRemainingCurrentCapacity(IComponent* component, int voltage) const {
    return GetRemainingCapacity(component, 2, voltage);
}

bool CConfiguration::CanAddCurrentLoad(int voltage, IComponent* source, IComponent* consumer) const {
    if (!source || !consumer)
        return false;
    CFinder* finder = CFinder::GetInstance();
    // The source's chain is followed once: its draw and what is left of its capacity use it.
    const Component::ComponentList chain = DownstreamChain(source);
    const float drawSource = GetChainDraw(source, chain, 2, voltage);
    const float remaining = GetRemainingCapacity(source, 2, voltage, drawSource);
    // Covers what hangs below the consumer, not the consumer itself; its own draw is worked out
    // separately in c and e.
    const float drawConsumer = GetChainCurrentDraw(consumer, voltage);
    Component::ComponentList feeders;
    finder->FilterByKind(chain, "POWER_DEVICE", feeders, false);
    ConnectorList linked;
    finder->GetConnectorsLinkedTo(consumer, "POWER_IN", feeders, linked);
    // What the consumer already draws through inputs fed by this chain. It is part of drawSource
    // if the consumer is in the chain, so the final test subtracts it before adding the new
    // figure.
    const float c = consumer->GetRedundantPower(voltage, linked);
    // The consumer's draw once one more of its inputs is fed.
    ConnectorList withNew = linked;
    ConnectorList freeInputs;
    consumer->GetFreeConnectors("POWER_IN", freeInputs);
    // Without a free input the list stays the same, and e comes out like c.
    if (!freeInputs.empty())
        withNew.push_back(freeInputs.front());
    const float e = consumer->GetRedundantPower(voltage, withNew);
    // A consumer already in the chain has its downstream loads inside drawSource, so drawConsumer
    // is added only for a newcomer. With remaining 16, drawSource 10, c 2 and e 4, a consumer in
    // the chain needs 4 + (10 - 2) = 12 and fits.
    const bool inChain = std::find(chain.begin(), chain.end(), consumer) != chain.end();
    // Loads add up in single precision; a hair of rounding must not refuse an exact fit.
    return remaining + 1e-3f >= e + (drawSource - c) + (inChain ? 0.0f : drawConsumer);
}

bool CConfiguration::PassesPowerInputTest(IComponent* source, IComponent* consumer) const {
    if (!source || !consumer)
        return false;
    CFinder* finder = CFinder::GetInstance();
    // If both sides have this redundancy type, input counts are not looked at. The test passes
    // only when the two downstream chains have no component in common.
    if (source->GetPowerRedundancyType() == 4 && consumer->GetPowerRedundancyType() == 4) {
        Component::ComponentList a;
        Component::ComponentList b;
        finder->FollowChain(source, "COMPONENT", "COMPONENT", "POWER_OUT", a);
        finder->FollowChain(consumer, "COMPONENT", "COMPONENT", "POWER_OUT", b);
        return std::none_of(a.begin(), a.end(), [&b](const IComponent* c) {
            return std::find(b.begin(), b.end(), c) != b.end();
        });
    }
    Component::ComponentList chain;
    finder->FollowChain(source, "COMPONENT", "COMPONENT", "POWER_OUT", chain);
    // The consumer is appended as if the new link existed, so the count below includes the input
    // it would take.
    chain.push_back(consumer);
    std::unordered_map<const IComponent*, int> seen;
    for (const IComponent* member : chain) {
        const int inputs = member->GetPowerRedundancyType() != 0 ? member->GetRedundantPowerInputCount()
                                                                 : member->GetPrimaryPowerInputCount();
        // Each appearance in the chain uses up one input. A consumer already listed once is
        // counted twice with the new link: with one input 2 > 1 fails, with two inputs it passes.
        if (++seen[member] > inputs)
            return false;
    }
    return true;
}

int CConfiguration::ConnectPower(IComponent* component, const std::vector<std::string>& arguments,
                                 const std::string& componentType, IComponent* other,
                                 const std::string& otherType, bool checkCapacity) {
    IComponent* source = nullptr;
    IComponent* consumer = nullptr;
    // The side whose type is POWER_OUT becomes the source. If both are, component wins; if neither
    // is, nothing is connected.
    if (componentType == "POWER_OUT") {
        source = component;
        consumer = other;
    } else if (otherType == "POWER_OUT") {
        source = other;
        consumer = component;
    } else {
        return NO_CANDIDATE;
    }
    // Only the source is checked here. A null consumer is turned away by PassesPowerInputTest,
    // which returns false for it.
    if (!source)
        return NO_CANDIDATE;
    CFinder* finder = CFinder::GetInstance();
    if (!PassesPowerInputTest(source, consumer))
        return NO_CANDIDATE;
    // checkCapacity repeats the input test on the board hosts of both sides. It looks at chains
    // and input counts, not at watts or amperes.
    if (checkCapacity && !PassesPowerInputTest(finder->GetBoardHost(source), finder->GetBoardHost(consumer)))
        return NO_CANDIDATE;
    // The arguments go on in the caller's order, not as source and consumer, so each connector
    // type stays with its component.
    return ConnectNearest(component, arguments, componentType, other, otherType, false);
}

} // namespace TSLY::Domain::Configurator
