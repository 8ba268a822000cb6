#pragma once
// Windows-1252 ("ANSI") bytes for the places where the data depends on single bytes
// (cipher input, digests). The core itself holds UTF-8.
#include <string>

namespace TSLY::Platform {

// UTF-8 text to Windows-1252 bytes, one byte per character. A character the code page
// lacks becomes "?", as the Windows conversion does; a byte that is not part of a valid
// UTF-8 sequence is taken to be a Windows-1252 byte already and kept.
std::string ToWindows1252(const std::string& utf8);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the
// control characters of the same number, as Windows maps them.
std::string FromWindows1252(const std::string& bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& bytes);

// Appends the UTF-8 form of one code point (invalid code points as U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace TSLY::Platform
