/*
 * Keeps one process-wide log whose entries are stamped with the local time and written to a file.
 * The logging calls drop entries below the set level, build the text and pass it to WriteEntry,
 * which alone writes to the file, under a lock. Banners go to WriteEntry directly and so skip the
 * level test. Until Open succeeds, entries are silently discarded.
 */
#include "foundation/CBriselLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

CBriselLog* CBriselLog::m_pInstance = nullptr;

namespace {
const char* LevelWord(int level) {
    switch (level) {
    case LEVEL_DEBUG:
        return "Debug: ";
    case LEVEL_INFO:
        return "Info: ";
    case LEVEL_WARNING:
        return "Warning: ";
    case LEVEL_ERROR:
        return "Error: ";
    case LEVEL_FATAL:
        return "Fatal Error: ";
    default:
        return "";
    }
}

// printf with string arguments, whatever their length.
std::string Format(const char* format, const char* a1, const char* a2) {
    // The first pass only measures: "ab %s" with "cd" gives 5, so 6 bytes are reserved for the
    // terminator and the text is then cut back to 5.
    int n = std::snprintf(nullptr, 0, format, a1, a2);
    if (n < 0)
        return format;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a1, a2);
    text.resize(static_cast<size_t>(n));
    return text;
}
} // namespace

CBriselLog* CBriselLog::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CBriselLog();
    return m_pInstance;
}

// A later GetInstance makes a new log with no file, which discards entries until Open is called on
// it.
void CBriselLog::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

CBriselLog::~CBriselLog() {
    if (m_file.is_open()) {
        WriteEntry(LEVEL_BANNER, "*********Log Closing*********\n");
        m_file.close();
    }
}

void CBriselLog::Open(const std::string& name, bool append) {
    // Opening resets the level, so SetLevel has to come after Open.
    m_nLevel = LEVEL_DEBUG;
    m_strName = name;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        try {
            const auto mode = std::ios::out | (append ? std::ios::app : std::ios::trunc);
            std::string candidate = name;
            // Tries the plain name, then name_1 up to name_9; the suffix is added to the original
            // name each time, so suffixes do not pile up.
            for (int attempt = 1; attempt <= 10 && !m_file.is_open(); ++attempt) {
                std::ofstream probe(candidate, mode);
                if (probe.is_open()) {
                    probe.close();
                    m_file.open(candidate, mode);
                    if (m_file.is_open()) {
                        m_strOpened = candidate;
                        break;
                    }
                    continue; // the same candidate again
                }
                candidate = name + "_" + std::to_string(attempt);
            }
        } catch (...) {
        }
    }
    WriteEntry(LEVEL_BANNER, "*********Log Starting*********\n");
}

void CBriselLog::SetLevel(int level) {
    m_nLevel = level;
}
int CBriselLog::GetLevel() const {
    return m_nLevel;
}
bool CBriselLog::IsOpen() const {
    return m_file.is_open();
}

void CBriselLog::Log(int level, const std::string& text) {
    if (level < m_nLevel)
        return;
    WriteEntry(level, text);
}

void CBriselLog::LogFormat(int level, const char* format, const std::string& argument) {
    if (level < m_nLevel)
        return;
    // printf ignores surplus arguments, so the empty string does no harm to a format with a single
    // %s.
    WriteEntry(level, Format(format, argument.c_str(), ""));
}

void CBriselLog::LogFormat(int level, const char* format, const std::string& argument1,
                           const std::string& argument2) {
    if (level < m_nLevel)
        return;
    WriteEntry(level, Format(format, argument1.c_str(), argument2.c_str()));
}

void CBriselLog::LogPrintf(int level, const char* format, ...) {
    if (level < m_nLevel)
        return;
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    WriteEntry(level, text);
}

void CBriselLog::WriteEntry(int level, const std::string& text) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_file.is_open())
        return;
    try {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y.%m.%d.%H:%M:%S", &local);
        // Entries end in CR LF, the line ends that the log's readers expect.
        std::string body = text;
        std::string out = "\r\n";
        out += stamp;
        out += ' ';
        out += LevelWord(level);
        for (char c : body) {
            // Adds a CR only where it is lacking: "a\nb" becomes "a\r\nb", while "a\r\nb" stays
            // unchanged.
            if (c == '\n' && (out.empty() || out.back() != '\r'))
                out += '\r';
            out += c;
        }
        m_file << out;
        // Flushing each entry hands it to the system at once, so a later crash of the program does
        // not lose it.
        m_file.flush();
    } catch (...) {
    }
}
