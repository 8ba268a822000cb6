#pragma once
// Numbers as files, settings, catalogue fields and rules carry them: a point, no grouping,
// whatever the user's locale. Only the display of prices and dates follows regional settings.
#include <string>

namespace TSLY {

// printf's "%<width>.<decimals>f" in the "C" locale: blanks on the left up to width.
std::string FormatFixed(double value, int decimals, int width = 0);

// Every price the program writes is rounded here, once: to cents, half away from zero on the
// value's fifteen significant digits, so that 3285.225 (held as 3285.22499...) gives 3285.23
// as a user reckoning in decimals expects.
// |value| in cents as decimal digits ("328523"); at least one digit.
std::string PriceCentDigits(double value);
// The rounded amount with two decimals and a point, no grouping ("3285.23", "-0.50").
std::string FormatPriceAmount(double value);
// The rounded amount as a number (what a spreadsheet cell holds).
double RoundPrice(double value);

} // namespace TSLY
