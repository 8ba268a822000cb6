#pragma once
// Today's date on the user's clock. Tests fix it, so that dates compared with today give the
// same answer on any day.
#include <optional>

namespace TSLY::Platform {

struct LocalDay {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
};

// The fixed day when one is set, else today's local date.
LocalDay GetLocalToday();
void SetLocalToday(std::optional<LocalDay> day);

} // namespace TSLY::Platform
