#pragma once
// Small pieces the quote exports share: trimming, the 8-bit form of a text, the one-piece write.
#include <cstdint>
#include <functional>
#include <string>

namespace TSLY::Document::ExportText {

// Without blanks and tabs at either end.
std::string Trim(const std::string& text);
// The Windows-1252 bytes of a UTF-8 text (characters the code page lacks become "?").
std::string ToAnsi(const std::string& utf8);
// Windows-1252 bytes with every run of control characters (line ends and tabs among them, and
// the bytes the code page leaves undefined) made one blank, so that a text stays on its row.
std::string OnOneLine(const std::string& ansi);
// The Windows-1252 cell text of a UTF-8 text: on one line, trimmed.
std::string CellText(const std::string& utf8);
// Replaces the file's content by the bytes in one piece; 0x20000001, or 0x10000013 (logged with
// the caller's name) when nothing was replaced.
std::uint32_t WriteWhole(const std::string& path, const std::string& bytes, const char* caller);
// Runs one export; an exception is logged with the caller's name and reported as 0x10000013.
std::uint32_t Guarded(const char* caller, const std::function<std::uint32_t()>& write);

} // namespace TSLY::Document::ExportText
