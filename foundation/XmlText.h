#pragma once
// Whether a text can be written into an XML 1.0 file as it stands.
#include <string_view>

namespace TSLY {

// True for well-formed UTF-8 whose every character XML 1.0 allows: tab, line feed, carriage return
// and the printable planes, without the other control characters, lone surrogates, U+FFFE or
// U+FFFF. A catalogue table or solution file holding anything else could not be written.
bool IsXmlText(std::string_view utf8);

} // namespace TSLY
