#pragma once
// A point of a cable's route, in millimetres.

namespace TSLY::Domain::Component {

struct RoutePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const RoutePoint&) const = default;
};

} // namespace TSLY::Domain::Component
