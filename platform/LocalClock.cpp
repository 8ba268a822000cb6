/*
 * Holds an optional day that takes precedence over the system clock; setting an empty one brings
 * the clock back.
 */
#include "platform/LocalClock.h"

#include <ctime>

namespace TSLY::Platform {
namespace {
std::optional<LocalDay>& Fixed() {
    static std::optional<LocalDay> day;
    return day;
}
} // namespace

LocalDay GetLocalToday() {
    if (Fixed())
        return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 give 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetLocalToday(std::optional<LocalDay> day) {
    Fixed() = day;
}

} // namespace TSLY::Platform
