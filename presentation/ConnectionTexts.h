#pragma once
// The name of a network connection type, one text for the detail sheet and the connection
// lists alike.
#include <string>
#include <vector>

namespace TSLY::Presentation {

// The name of the first network type that the connector type text names ("_1G" in
// "NET_1G_RJ45" is "Ethernet - 1G"); empty when it names none.
std::string NetworkTypeName(const std::string& typeText);

// The name decided by the first of a connector's type texts that names one; "Network" when
// none does.
std::string NetworkConnectionType(const std::vector<std::string>& typeTexts);

// A power or current figure: two decimals at most, without trailing zeros or point; exactly 0
// is "0" (12.5, 100, 0.004 read "12.5", "100", "0").
std::string FigureText(double value);
// "draw/capacity" of two figures.
std::string FigureFraction(double first, double second);

} // namespace TSLY::Presentation
