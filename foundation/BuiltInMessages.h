#pragma once
// The program's own English texts of its message keys: what a key reads as when the installation's
// message file lacks it.
#include <string_view>
#include <vector>

namespace TSLY {

// The built-in text of the key, or null for a key the program does not define (the texts of an
// installation's rules, for one).
const char* BuiltInMessage(std::string_view key);
// Every key with a built-in text, in no particular order.
std::vector<std::string_view> BuiltInMessageKeys();

} // namespace TSLY
