#pragma once
// The keyword and built-in tables of the rule language, with their fixed codes.
#include <span>

namespace TSLY::Domain::Rules {

struct LanguageWord {
    const char* name;
    int code;
};

std::span<const LanguageWord> KeywordTable(); // 172 keywords
std::span<const LanguageWord> BuiltinTable(); // 116 names for 115 codes

} // namespace TSLY::Domain::Rules
