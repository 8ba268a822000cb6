#pragma once
// The process-wide trace log.
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

// The levels an entry is logged at; an entry below the set level is dropped. Banners carry no level word.
enum BriselLogLevel : int {
    LEVEL_BANNER = 0,
    LEVEL_DEBUG = 1,
    LEVEL_INFO = 2,
    LEVEL_WARNING = 3,
    LEVEL_ERROR = 4,
    LEVEL_FATAL = 5,
};

class CBriselLog {
public:
    static CBriselLog* GetInstance();
    static void Destroy();

    void Open(const std::string& name, bool append);
    void SetLevel(int level);
    int GetLevel() const;
    bool IsOpen() const;
    // The file actually opened: the given name or one of its "_1".."_9" fallbacks.
    const std::string& GetFileName() const { return m_strOpened; }

    void Log(int level, const std::string& text);
    void LogFormat(int level, const char* format, const std::string& argument);
    void LogFormat(int level, const char* format, const std::string& argument1, const std::string& argument2);
    // printf rules, checked by the compiler; the text is built only when its level is logged.
    [[gnu::format(printf, 3, 4)]] void LogPrintf(int level, const char* format, ...);

    void WriteEntry(int level, const std::string& text);

    virtual ~CBriselLog();

private:
    CBriselLog() = default;
    static CBriselLog* m_pInstance;

    int m_nLevel = LEVEL_DEBUG;
    std::string m_strName;
    std::string m_strOpened;
    std::ofstream m_file;
    std::recursive_mutex m_lock;
};
