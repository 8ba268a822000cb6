#include "presentation/ConnectionTexts.h"

#include <array>
#include <utility>

namespace TSLY::Presentation {
namespace {

// Tested in this order: "_10_100_1G" also contains "_1G", so the longer mark comes first.
constexpr std::array<std::pair<const char*, const char*>, 8> kNetworkTypes{{
    {"_SERIAL", "Serial"},
    {"_10_100_1G", "Ethernet - 10/100/1000"},
    {"_10__100", "Ethernet - 10/100"},
    {"_1G", "Ethernet - 1G"},
    {"_MYRINET", "Myrinet - 2G"},
    {"_10G", "Ethernet - 10G"},
    {"_INFINIBAND", "InfiniBand - 10G"},
    {"_STACKWISE", "StackWise"},
}};

} // namespace

std::string NetworkTypeName(const std::string& typeText) {
    for (const auto& [mark, name] : kNetworkTypes)
        if (typeText.find(mark) != std::string::npos)
            return name;
    return {};
}

std::string NetworkConnectionType(const std::vector<std::string>& typeTexts) {
    for (const auto& text : typeTexts)
        if (auto name = NetworkTypeName(text); !name.empty())
            return name;
    return "Network";
}

} // namespace TSLY::Presentation
