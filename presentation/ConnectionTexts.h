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

} // namespace TSLY::Presentation
