#pragma once
// Where a connector sits on its component: one code per axis, 1 the start of the axis,
// 2 to 4 its quarters, 5 its end.

namespace TSLY::Services::Database {

struct CTPositionCodes {
    int nHeight = 0;
    int nWidth = 0;
    int nDepth = 0;

    bool operator==(const CTPositionCodes&) const = default;
};

} // namespace TSLY::Services::Database
