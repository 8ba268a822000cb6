/*
 * Prepares text for the quote exports and puts their finished bytes on disk. CellText converts to
 * Windows-1252 first, then folds control characters, then trims; the order counts, because the
 * control test works on code page bytes and the trim must also remove blanks made from line ends.
 * WriteWhole and Guarded both turn a failure into a log entry and STORAGE_FAILED.
 */
#include "document/ExportText.h"

#include "document/IPersistent.h"
#include "foundation/CBriselLog.h"
#include "platform/FileAccess.h"
#include "platform/Windows1252.h"

#include <exception>

namespace TSLY::Document::ExportText {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string ToAnsi(const std::string& utf8) {
    return TSLY::Platform::ToWindows1252(utf8);
}

namespace {
// Takes an unsigned char: as a signed one, 0xE9 would be negative and pass for a control character
// below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}
} // namespace

std::string OnOneLine(const std::string& ansi) {
    std::string line;
    line.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (!IsControl(static_cast<unsigned char>(ansi[i]))) {
            line += ansi[i];
            continue;
        }
        line += ' ';
        // Skips the rest of the run, so "a\r\n\tb" becomes "a b"; ordinary blanks beside it are
        // kept.
        while (i + 1 < ansi.size() && IsControl(static_cast<unsigned char>(ansi[i + 1])))
            ++i;
    }
    return line;
}

std::string CellText(const std::string& utf8) {
    return Trim(OnOneLine(ToAnsi(utf8)));
}

std::uint32_t WriteWhole(const std::string& path, const std::string& bytes, const char* caller) {
    std::string reason;
    if (TSLY::Platform::ReplaceFileContent(path, bytes, reason))
        return STORAGE_DONE;
    CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                   std::string(caller) + ". Couldn't write [" + path + "]: " + reason);
    return STORAGE_FAILED;
}

std::uint32_t Guarded(const char* caller, const std::function<std::uint32_t()>& write) {
    try {
        return write();
    } catch (const std::exception& e) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, std::string(caller) + ". " + e.what());
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, std::string(caller) + ". Unknown error");
    }
    return STORAGE_FAILED;
}

} // namespace TSLY::Document::ExportText
