#pragma once
// Unit factors shared by the windows and the printed reports; one constant per meaning.

namespace TSLY {

// Pounds per kilogram of the resources table's weights.
inline constexpr double POUNDS_PER_KILOGRAM = 2.2046;
// Pounds per kilogram of the floor plan's rack weights: a pound counted as 454 g, in single
// precision, so the plan's labels keep their own rounding.
inline constexpr float POUNDS_PER_KILOGRAM_454G = 2.2026432f;

} // namespace TSLY
