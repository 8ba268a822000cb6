#pragma once
// Unit factors shared by the windows and the printed reports; one constant per meaning.

namespace TSLY {

// Pounds per kilogram of the weights the resources table and the floor plan show.
inline constexpr double POUNDS_PER_KILOGRAM = 2.2046;

} // namespace TSLY
