/*
 * Works out how many millimetres of cable a connection needs and drops the candidates whose
 * cables, given in metres, do not reach. Both the exact length and the yes-or-no test go through
 * Required, which adds front extensions, rack and floor distances, and the shortest of the routes
 * it walks between the two connectors. A second group of methods yields cheap lower bounds from
 * the same distances and extensions, so those must change together with Required. The single
 * instance holds no measurements; an installed set of preferences is static and outlives Destroy.
 */
#include "domain/configurator/CCableLengthCalculator.h"

#include "database/CTPlugElement.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/component/RoutePoint.h"
#include "domain/component/RouteRecord.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CRackPreferencesDlg.h"

#include <algorithm>
#include <cmath>

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::CVisualObject;
using Component::IComponent;
using Component::RoutePoint;

CCableLengthCalculator* CCableLengthCalculator::m_pInstance = nullptr;

namespace {

double Manhattan(const RoutePoint& a, const RoutePoint& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

// The containers that add their front extension: none of the areas, the spaces or the rack.
void ExtendingContainers(const IComponent* component, Component::VisualObjectList& out) {
    Component::VisualObjectList path;
    component->GetContainerPath(path);
    for (CVisualObject* container : path) {
        if (!container->IsKind("COMPONENT", false) || container->IsKind("EIASPACE", false) ||
            container->IsKind("SIDE_COMP", false) || container->IsKind("RACK", false))
            continue;
        // The caller passes one list for both ends, so a container that holds both components adds
        // its extension once.
        if (std::find(out.begin(), out.end(), container) == out.end())
            out.push_back(container);
    }
}

// The position of the rack in the suite's row, or -1 without a rack.
int RackIndex(CConfiguration* configuration, const CVisualObject* rack) {
    // A rack that is not among the suite's children also gives -1, just like no rack.
    if (!rack || !configuration || !configuration->GetSuite())
        return -1;
    const auto& racks = configuration->GetSuite()->GetChildList();
    const auto it = std::find(racks.begin(), racks.end(), rack);
    return it == racks.end() ? -1 : static_cast<int>(it - racks.begin());
}

// The list is seeded with the connector's own point, so Walk counts the first leg from the
// connector and the component's routing receives a list that already has a start.
Component::RoutePointList Route(IComponent* component, CConnector* connector, int side) {
    Component::RoutePointList points;
    const CFinder::Point start = CFinder::GetInstance()->GetConnectorPoint(component, connector);
    points.push_back({start[0], start[1], start[2]});
    Component::RouteRecord route;
    route.nArmType = side;
    component->AddRoutePoint(points, component, route);
    return points;
}

// Sums the legs between neighbouring points; a single point gives 0. For example (0,0,0),
// (100,0,0), (100,50,0) gives 100 + 50 = 150.
double Walk(const Component::RoutePointList& points) {
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Manhattan(points[i - 1], points[i]);
    return length;
}

} // namespace

CCableLengthCalculator* CCableLengthCalculator::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CCableLengthCalculator();
    return m_pInstance;
}

// May be called before first use or twice, since deleting null does nothing. Pointers handed out
// earlier become invalid, and the next GetInstance creates a new object.
void CCableLengthCalculator::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

// Installed preferences win over the configuration's, and the active context is asked only when no
// configuration is given. A configuration's null answer is returned as it is; callers then count
// the distances as zero.
const CRackPreferencesDlg* CCableLengthCalculator::Preferences(const CConfiguration* configuration) {
    if (s_pPreferences)
        return s_pPreferences;
    // The distances of the configuration measured, whichever workspace is current.
    if (configuration)
        return configuration->GetRackPreferencesDlg();
    const Component::IModelContext* context = Component::IModelContext::GetActive();
    return context ? context->GetRackPreferencesDlg() : nullptr;
}

double CCableLengthCalculator::GetRequiredLength(CConfiguration* configuration,
                                                 const Connection::CConnectionSnapshot& snapshot) const {
    // The negative cable length switches off the early return in Required, so the caller gets the
    // full length and not a lower bound.
    return Required(configuration, snapshot, -1.0);
}

double CCableLengthCalculator::Required(CConfiguration* configuration,
                                        const Connection::CConnectionSnapshot& snapshot,
                                        double cableMetres) const {
    IComponent* from = snapshot.GetEndComponent(1);
    IComponent* to = snapshot.GetEndComponent(2);
    CConnector* fromConnector = snapshot.GetEndConnector(1);
    CConnector* toConnector = snapshot.GetEndConnector(2);
    // With an end missing the need is 0, so in IsCableLongEnough a cable of any positive length
    // passes and one of length 0 does not.
    if (!from || !to || !fromConnector || !toConnector)
        return 0.0;

    double extra = from->GetFrontExtension() + to->GetFrontExtension();
    Component::VisualObjectList containers;
    ExtendingContainers(from, containers);
    ExtendingContainers(to, containers);
    // The cast relies on ExtendingContainers keeping only objects of kind "COMPONENT".
    for (CVisualObject* container : containers)
        extra += static_cast<IComponent*>(container)->GetFrontExtension();

    const CVisualObject* fromRack = from->IsKind("RACK", false) ? from : from->GetContainer("RACK");
    const CVisualObject* toRack = to->IsKind("RACK", false) ? to : to->GetContainer("RACK");
    // Two components without a rack also compare equal here, and so get no floor distance. If just
    // one has a rack, the floor distance counts although the rack distance is 0.
    const bool sameRack = fromRack == toRack;
    const CRackPreferencesDlg* preferences = Preferences(configuration);
    const double betweenRacks = preferences ? preferences->GetDistanceRacks('m') : 0.0;
    const double toChannel = preferences ? preferences->GetDistanceFloor('m') : 0.0;
    // A component without a rack adds no rack distance (not the distance to the first rack).
    const int fromIndex = RackIndex(configuration, fromRack);
    const int toIndex = RackIndex(configuration, toRack);
    const double rackDistance =
        fromIndex < 0 || toIndex < 0 ? 0.0 : std::abs(fromIndex - toIndex) * betweenRacks;
    const double floorDistance = sameRack ? 0.0 : 2.0 * toChannel;

    const auto* cable = dynamic_cast<const Services::Database::CTPlugElement*>(snapshot.GetCableTemplate());
    int kind = 2;
    const CVisualObject* fromSpace = from->GetContainer("EIASPACE");
    const CVisualObject* toSpace = to->GetContainer("EIASPACE");
    // The side compartments are looked up only when neither end sits in an EIASPACE; with one end
    // in each sort the spaces differ and the direct way is ruled out.
    if (!fromSpace && !toSpace) {
        fromSpace = from->GetContainer("SIDE_COMP");
        toSpace = to->GetContainer("SIDE_COMP");
    }
    int h1 = 0, w1 = 0, d1 = 0, h2 = 0, w2 = 0, d2 = 0;
    fromConnector->GetPlacement(h1, w1, d1);
    toConnector->GetPlacement(h2, w2, d2);
    if (cable && cable->GetCableRouteType() == 1 && fromSpace && fromSpace == toSpace)
        kind = 0;
    else if (d1 == 1 && d2 == 1)
        kind = 1;

    CFinder* finder = CFinder::GetInstance();
    // Each route starts at its connector, so the two together never run shorter than the
    // straight way between the connectors: when that alone leaves the cable too short (by more
    // than rounding could blur), the routes are not walked.
    if (kind != 0 && cableMetres >= 0.0) {
        const CFinder::Point a = finder->GetConnectorPoint(from, fromConnector);
        const CFinder::Point b = finder->GetConnectorPoint(to, toConnector);
        const double direct = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
        const double least = direct + extra + rackDistance + floorDistance;
        // The margin grows with the size of the summands. It takes the absolute extra, which may
        // be negative, and adds 1.0 so that it stays above zero.
        const double blur = 1e-9 * (direct + std::fabs(extra) + rackDistance + floorDistance + 1.0);
        // With least at 2500 and a 2.0 m cable, 2.5 >= 2.0 returns 2500, and the caller's test 2.0
        // > 2.5 then rejects the cable as the full walk would.
        if ((least - blur) * 0.001 >= cableMetres)
            return least;
    }
    // Inside one space no rack or floor distance is added, and a cable from a component to itself
    // leaves out the front extensions too.
    if (kind == 0) {
        const CFinder::Point a = finder->GetConnectorPoint(from, fromConnector);
        const CFinder::Point b = finder->GetConnectorPoint(to, toConnector);
        const double direct = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
        return from == to ? direct : direct + extra;
    }
    double best = -1.0;
    // Either end can be routed with side 1 or 2, so the four pairings are compared: 3200, 2900,
    // 3100 and 3000 give 2900.
    for (const auto& [fromSide, toSide] :
         {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 2}, std::pair{2, 1}}) {
        const auto fromRoute = Route(from, fromConnector, fromSide);
        const auto toRoute = Route(to, toConnector, toSide);
        // The last Manhattan term joins the points where the two routes end.
        const double length = Walk(fromRoute) + Walk(toRoute) + Manhattan(fromRoute.back(), toRoute.back()) +
                              extra + rackDistance + floorDistance;
        if (best < 0.0 || length < best)
            best = length;
    }
    return best;
}

double CCableLengthCalculator::GetLeastRackDistance(CConfiguration* configuration, int fromRack,
                                                    int toRack) const {
    const CRackPreferencesDlg* preferences = Preferences(configuration);
    if (!preferences)
        return 0.0;
    const double betweenRacks = preferences->GetDistanceRacks('m');
    const double floorDistance = 2.0 * preferences->GetDistanceFloor('m');
    // Racks 1 and 4, with 600 between racks and 200 to the channel, give 3 * 600 + 2 * 200 = 2200.
    if (fromRack >= 0 && toRack >= 0 && fromRack != toRack)
        return std::abs(fromRack - toRack) * betweenRacks + floorDistance;
    // One rack, or one end outside the suite's racks: at most the floor distance, when it is
    // below zero.
    return std::min(0.0, floorDistance);
}

// A rack passed in answers with its own position, as in Required.
int CCableLengthCalculator::GetRackIndex(CConfiguration* configuration, const IComponent* component) {
    if (!component)
        return -1;
    return RackIndex(configuration,
                     component->IsKind("RACK", false) ? component : component->GetContainer("RACK"));
}

// The component must not be null. Only negative extensions count: 40, -15 and 20 give -15. A
// negative container shared by both ends is counted for each, which only lowers the bound.
double CCableLengthCalculator::GetLeastExtension(const IComponent* component) {
    double least = std::min(0.0, static_cast<double>(component->GetFrontExtension()));
    Component::VisualObjectList containers;
    ExtendingContainers(component, containers);
    for (CVisualObject* container : containers)
        least += std::min(0.0, static_cast<double>(static_cast<IComponent*>(container)->GetFrontExtension()));
    return least;
}

bool CCableLengthCalculator::IsCableLongEnough(CConfiguration* configuration,
                                               const Connection::CConnectionSnapshot& snapshot) const {
    const double total = snapshot.GetTotalCableLength();
    // The factor turns millimetres into metres: 2.5 m against 2400 mm compares 2.5 > 2.4 and
    // passes.
    return total > Required(configuration, snapshot, total) * 0.001;
}

void CCableLengthCalculator::RemoveShortCables(CConfiguration* configuration,
                                               Connection::SnapshotList& candidates) const {
    std::erase_if(candidates, [this, configuration](const auto& candidate) {
        // Null candidates are removed as well, and the test must come first because the next one
        // dereferences the candidate.
        return !candidate || !IsCableLongEnough(configuration, *candidate);
    });
}

} // namespace TSLY::Domain::Configurator
