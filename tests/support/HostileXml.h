#pragma once
// Small documents that cost a careless reader a great deal.
#include <string>

namespace TSLY::Test {

// Elements nested depth levels deep, with an optional body for the innermost one.
inline std::string NestedXml(int depth, const std::string& innermost = "") {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 7 + innermost.size());
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += innermost;
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Each entity doubles the one before: the root's text would be 2^levels copies of "lol".
inline std::string EntityBombXml(int levels, const std::string& root = "R") {
    std::string text = "<!DOCTYPE " + root + " [<!ENTITY e0 \"lol\">";
    for (int i = 1; i <= levels; ++i)
        text += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";&e" +
                std::to_string(i - 1) + ";\">";
    return text + "]><" + root + "><A>&e" + std::to_string(levels) + ";</A></" + root + ">";
}

} // namespace TSLY::Test
