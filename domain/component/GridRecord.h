#pragma once
// The cells a group member takes along the three axes; starts count from 1.

namespace TSLY::Domain::Component {

struct GridRecord {
    int nHeightStart = 0;
    int nHeightCount = 0;
    int nWidthStart = 0;
    int nWidthCount = 0;
    int nDepthStart = 0;
    int nDepthCount = 0;
};

} // namespace TSLY::Domain::Component
