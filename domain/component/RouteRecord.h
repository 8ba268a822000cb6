#pragma once
// What the cable-length calculation tells each component of a route, and learns back.

namespace TSLY::Domain::Component {

struct RouteRecord {
    int nArmType = 0;
    int nVertical = 0;
    int nDepth = 0;
};

} // namespace TSLY::Domain::Component
