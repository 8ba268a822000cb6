#pragma once
// Numbers as files, settings, catalogue fields and rules carry them: a point, no grouping,
// whatever the user's locale. Only the display of prices and dates follows regional settings.
#include <string>

namespace TSLY {

// printf's "%<width>.<decimals>f" in the "C" locale: blanks on the left up to width.
std::string FormatFixed(double value, int decimals, int width = 0);

} // namespace TSLY
