#pragma once
// Numbers as files, settings, catalogue fields and rules carry them: a point, no grouping,
// whatever the user's locale. Only the display of prices and dates follows regional settings.
#include <optional>
#include <string>
#include <string_view>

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

// The largest price the program takes, wherever a price enters (typed, imported, read from the
// custom prices): every shown price, extended price and quote total of up to 10,000 such parts
// then stays exact to the cent within the fifteen significant digits prices are rounded on.
inline constexpr double MAX_PRICE = 999999999.99;

// A price a user may enter: an amount from 0 to MAX_PRICE, or one of the catalogue's marks -1,
// -2 and -3 ("???", "WDFM", "standard"). Not a number, an infinity or any other negative
// value is none.
bool IsPriceValue(double value);
// A price as the catalogue and the solution files hold it: a price a user may enter, or the
// marks the program itself writes for a hidden (-4) or unavailable (-5) price.
bool IsStoredPriceValue(double value);
// A number as files and tables hold a price: blanks around, an optional sign, decimal digits
// with at most one point ("12.500000", "-1", " 12 "). No exponent, "inf", "nan", hexadecimal or
// grouping; nothing when the text is not such a number.
std::optional<double> ReadDecimalText(std::string_view text);
// A stored price text under the one rule: ReadDecimalText, then IsPriceValue.
std::optional<double> ReadPriceText(std::string_view text);

} // namespace TSLY
