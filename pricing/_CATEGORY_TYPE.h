#pragma once
// Product categories of the price adjustment: the number a catalogue template holds in "cmpCat".

namespace TSLY::Domain::Shopping {

enum _CATEGORY_TYPE : int {
    CATEGORY_BLANKET = 0,
    CATEGORY_SYSTEMS = 1,
    CATEGORY_MONITORS = 2,
    CATEGORY_OPTIONS = 3,
    CATEGORY_SOFTWARE = 4,
    CATEGORY_KEYBOARD_MICE = 5,
    CATEGORY_SERVICES = 6,
};

} // namespace TSLY::Domain::Shopping
