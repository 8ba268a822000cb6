#pragma once
// One token of a loaded rule file: its code, the line of its first character and its text
// (a string literal without its quotes).
#include <string>

namespace TSLY::Domain::Rules {

struct CRuleToken {
    int code = 0;
    int line = 1;
    std::string text;
};

} // namespace TSLY::Domain::Rules
