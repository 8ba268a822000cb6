#pragma once
// Status bits, walk masks and placement results shared by the component model.

namespace TSLY::Domain::Component {

// External status: what the part is to the customer.
inline constexpr int NEW = 1;
inline constexpr int EXISTING = 2;
inline constexpr int INSTALLED = 4;
inline constexpr int ALL_EXT = 0x7fffffff;
inline constexpr int NONE_EXT = static_cast<int>(0x80000000u);

// Internal status: how the part is built into its host.
inline constexpr int SIMPLE = 1;
inline constexpr int BUILT_IN = 2;
inline constexpr int EMBEDDED_IN = 4;
inline constexpr int INTEGRATED_IN = 8;
inline constexpr int INSERTED_IN = 16;
inline constexpr int ALL_INT = 0x7fffffff;
inline constexpr int NONE_INT = static_cast<int>(0x80000000u);

// Results of the placement operations.
inline constexpr int PLACE_DONE = 0;
inline constexpr int PLACE_REFUSED = 0x10000001;
inline constexpr int PLACE_FLOOR_FULL = 0x10000002;
inline constexpr int PLACE_TOO_HEAVY = 0x10000008;
inline constexpr int PLACE_NO_GRID_RUN = 0x10000014;
inline constexpr int PLACE_NOT_SUPPORTED = 0x10000015;
// An area that took a component answers as the configuration and the placement rules do; the
// suite answers 1 for a component it does not take.
inline constexpr int AREA_PLACED = 7;
inline constexpr int AREA_NOT_TAKEN = 1;

// Components answer 0 when they placed a child, areas 7 (the unconfigured area 0): every
// other answer means the component was not placed.
constexpr bool IsPlaced(int result) {
    return result == PLACE_DONE || result == AREA_PLACED;
}

// One rack unit in millimetres.
inline constexpr float RACK_UNIT = 44.45f;

} // namespace TSLY::Domain::Component
