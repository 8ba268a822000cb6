#include "presentation/ConnectionTexts.h"

#include <array>
#include <cstdio>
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

std::string FigureText(double value) {
    if (value == 0.0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%5.2f", value);
    std::string text(buffer);
    text.erase(0, text.find_first_not_of(' '));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string FigureFraction(double first, double second) {
    return FigureText(first) + "/" + FigureText(second);
}

} // namespace TSLY::Presentation
