// The finder's positions and orderings: absolute places and centres of components, distances,
// and the stable sorts by position and distance that the rules see.
#include "domain/configurator/CFinder.h"

#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"

#include <algorithm>
#include <cmath>

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::IComponent;

namespace {

// The nearest container of kind "COMPONENT", past spaces and grids.
const IComponent* ComponentContainer(const IComponent* component) {
    // The cast is unchecked, so it relies on the kind name "COMPONENT" being borne by IComponent
    // objects alone. A null answer stays null and ends the loops below.
    return static_cast<const IComponent*>(component->GetContainer(std::string("COMPONENT")));
}

// The component's own value counts first, then that of each container found by ComponentContainer;
// offsets of spaces in between are not added. An item at 10 in a component at 200, itself in one
// at 1000, gives 1210. A null component gives 0.
template <typename Read> double SumOverAncestors(const IComponent* component, Read read) {
    double sum = 0.0;
    for (const IComponent* c = component; c; c = ComponentContainer(c))
        sum += read(c);
    return sum;
}

// The three sums of SumOverAncestors in one walk up the containers.
CFinder::Point AbsolutePosition(const IComponent* component) {
    CFinder::Point sum{};
    for (const IComponent* c = component; c; c = ComponentContainer(c)) {
        sum[0] += c->GetX();
        sum[1] += c->GetY();
        sum[2] += c->GetPositionZ();
    }
    return sum;
}
using Keyed = std::vector<std::pair<double, IComponent*>>;

// Insertion before the first placed element with a strictly greater key keeps equal keys in
// their order: a stable ascending sort.
void Ascending(Keyed& keyed, std::vector<IComponent*>& list) {
    // The lambda compares keys only. Comparing whole pairs would order equal keys by pointer
    // value, which can differ from run to run. Keys a 5, b 3, c 5 come out as b, a, c.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The list is rebuilt from the keyed pairs alone, so a component that was not keyed drops out
    // of it; SortAfter relies on this.
    list.clear();
    for (const auto& [key, component] : keyed)
        list.push_back(component);
}

// Equal keys keep the order they have in the keyed vector, so a caller that wants ties the other
// way round must fill it in reverse.
void Descending(Keyed& keyed, std::vector<IComponent*>& list) {
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    list.clear();
    for (const auto& [key, component] : keyed)
        list.push_back(component);
}

} // namespace

// Only the pointer leaves the list; the component itself is not touched.
IComponent* CFinder::TakeHead(ComponentList& list) {
    if (list.empty())
        return nullptr;
    IComponent* head = list.front();
    list.erase(list.begin());
    return head;
}

double CFinder::GetAbsoluteX(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetX(); });
}

double CFinder::GetAbsoluteY(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetY(); });
}

double CFinder::GetAbsoluteZ(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetPositionZ(); });
}

CFinder::Point CFinder::GetCentre(const IComponent* component) const {
    const Point at = AbsolutePosition(component);
    // Dividing by 2.0 keeps the half of an odd size: a width of 5 at absolute X 100 gives 102.5.
    // The component must not be null, since its size is read here.
    return {at[0] + component->GetWidth() / 2.0, at[1] + component->GetHeight() / 2.0,
            at[2] + static_cast<double>(component->GetDepth()) / 2.0};
}

CFinder::Point CFinder::GetConnectorPoint(const IComponent* component, const CConnector* connector) const {
    // Connector offsets count from the component's absolute origin, not from its centre. Nothing
    // checks that the connector belongs to the component, so the caller has to pass a matching
    // pair.
    const Point at = AbsolutePosition(component);
    return {at[0] + connector->GetOffsetX(), at[1] + connector->GetOffsetY(),
            at[2] + connector->GetOffsetZ()};
}

double CFinder::GetDistance(const IComponent* a, const IComponent* b) const {
    const Point ca = GetCentre(a);
    const Point cb = GetCentre(b);
    // Centres at (0, 0, 0) and (30, 40, 0) are 70 apart here, not the 50 of a straight line.
    return std::fabs(ca[0] - cb[0]) + std::fabs(ca[1] - cb[1]) + std::fabs(ca[2] - cb[2]);
}

double CFinder::GetDistanceToPoint(double x, double y, double z, const IComponent* component) const {
    const Point c = GetCentre(component);
    return std::fabs(x - c[0]) + std::fabs(y - c[1]) + std::fabs(z - c[2]);
}

namespace {
// The members whose key is not negative, nearest first.
template <typename Key> void SortAfter(std::vector<IComponent*>& list, Key key) {
    Keyed keyed;
    for (IComponent* component : list) {
        const double d = key(component);
        // Members with a negative key are removed from the caller's list, not moved to its end. A
        // key of 0 passes, so the reference stays if it is a member itself.
        if (d >= 0.0)
            keyed.emplace_back(d, component);
    }
    Ascending(keyed, list);
}
} // namespace

void CFinder::SortByXAfter(const IComponent* reference, ComponentList& list) const {
    // X is compared by magnitude, that is by distance from the zero line on either side. With the
    // reference at -100, a member at 150 has key 50 and stays, while one at -50 has key -50 and is
    // dropped.
    const double ref = std::fabs(GetCentre(reference)[0]);
    SortAfter(list, [&](const IComponent* p) { return std::fabs(GetCentre(p)[0]) - ref; });
}

void CFinder::SortByXBefore(const IComponent* reference, ComponentList& list) const {
    const double ref = std::fabs(GetCentre(reference)[0]);
    // The subtraction is turned round, so the nearest magnitude below the reference comes first:
    // for a reference at 100, members at 40 and 90 have keys 60 and 10 and end as 90, 40.
    SortAfter(list, [&](const IComponent* p) { return ref - std::fabs(GetCentre(p)[0]); });
}

void CFinder::SortByYAfter(const IComponent* reference, ComponentList& list) const {
    // Y keeps its sign, unlike the X orderings: with the reference at -100, a member at -50 has
    // key 50 and stays.
    const double ref = GetCentre(reference)[1];
    SortAfter(list, [&](const IComponent* p) { return GetCentre(p)[1] - ref; });
}

void CFinder::SortByYBefore(const IComponent* reference, ComponentList& list) const {
    const double ref = GetCentre(reference)[1];
    SortAfter(list, [&](const IComponent* p) { return ref - GetCentre(p)[1]; });
}

void CFinder::SortByYDescending(ComponentList& list) const {
    // A new element goes before the first one not greater than itself, so among equal keys the
    // later comes first: a stable descending sort of the reversed list.
    Keyed keyed;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        keyed.emplace_back(GetCentre(*it)[1], *it);
    // For Y values a 5, b 3, c 5 the reversed input is c, b, a and the result is c, a, b.
    Descending(keyed, list);
}

void CFinder::SortByYAscending(ComponentList& list) const {
    Keyed keyed;
    for (IComponent* component : list)
        keyed.emplace_back(GetCentre(component)[1], component);
    Ascending(keyed, list);
}

void CFinder::SortByYAscending(ComponentList& list, std::vector<Point>& centres) const {
    // Whatever the caller had in centres is discarded; it is refilled index by index with the
    // list, as the next call requires.
    centres.clear();
    centres.reserve(list.size());
    for (IComponent* component : list)
        centres.push_back(GetCentre(component));
    SortMeasuredByYAscending(list, centres);
}

// Precondition: centres holds exactly one entry per list member, in the same order, because an
// index taken from centres is used on the list. Calling it with centres measured before the
// members moved sorts by the old places.
void CFinder::SortMeasuredByYAscending(ComponentList& list, std::vector<Point>& centres) const {
    std::vector<std::pair<double, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (const Point& centre : centres)
        keyed.emplace_back(centre[1], keyed.size());
    // Stable on the key alone, as the sort without centres.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ComponentList sorted;
    std::vector<Point> sortedCentres;
    sorted.reserve(list.size());
    sortedCentres.reserve(list.size());
    // Both vectors get the same permutation, so entry i of one still belongs to entry i of the
    // other.
    for (const auto& [key, index] : keyed) {
        sorted.push_back(list[index]);
        sortedCentres.push_back(centres[index]);
    }
    list.swap(sorted);
    centres.swap(sortedCentres);
}

void CFinder::SortByXAscending(ComponentList& list) const {
    Keyed keyed;
    for (IComponent* component : list)
        keyed.emplace_back(GetCentre(component)[0], component);
    Ascending(keyed, list);
}

void CFinder::SortByXDescending(ComponentList& list) const {
    Keyed keyed;
    for (IComponent* component : list)
        keyed.emplace_back(GetCentre(component)[0], component);
    // The input is not reversed here, so equal X values keep their list order, in contrast to
    // SortByYDescending.
    Descending(keyed, list);
}

void CFinder::SortByDistance(const IComponent* reference, ComponentList& list) const {
    Keyed keyed;
    for (IComponent* component : list)
        keyed.emplace_back(GetDistance(reference, component), component);
    Ascending(keyed, list);
}

void CFinder::SortByDistanceToPoint(double x, double y, double z, ComponentList& list) const {
    Keyed keyed;
    for (IComponent* component : list)
        keyed.emplace_back(GetDistanceToPoint(x, y, z, component), component);
    Ascending(keyed, list);
}

void CFinder::SortByDistanceToCentroid(ComponentList& list) const {
    // Without this return an empty list would divide 0 by 0 and pass NaN coordinates on.
    if (list.empty())
        return;
    Point sum{};
    for (const IComponent* component : list) {
        const Point c = GetCentre(component);
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += c[axis];
    }
    const double n = static_cast<double>(list.size());
    // The centroid is the plain mean of the centres, not weighted by size. On one axis, centres at
    // 0, 10 and 50 have the mean 20 and the distances 20, 10 and 30, so the order becomes 10, 0,
    // 50.
    SortByDistanceToPoint(sum[0] / n, sum[1] / n, sum[2] / n, list);
}

IComponent* CFinder::TakeMaxX(ComponentList& list) const {
    // The rest of the list stays in the sorted order after the head is taken, here and in the
    // other Take methods. Among equal X the earlier member wins.
    SortByXDescending(list);
    return TakeHead(list);
}

IComponent* CFinder::TakeMinX(ComponentList& list) const {
    SortByXAscending(list);
    return TakeHead(list);
}

IComponent* CFinder::TakeMinY(ComponentList& list) const {
    SortByYAscending(list);
    return TakeHead(list);
}

IComponent* CFinder::TakeMaxY(ComponentList& list) const {
    // Among equal Y the later member wins, because SortByYDescending reverses ties.
    SortByYDescending(list);
    return TakeHead(list);
}

IComponent* CFinder::GetNearestToCentroid(ComponentList& list) const {
    // The centroid includes the member about to be removed, so a second call measures from a new
    // centroid.
    SortByDistanceToCentroid(list);
    return TakeHead(list);
}

} // namespace TSLY::Domain::Configurator
