#pragma once
// The process-wide trace log.
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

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
    // printf rules with any arguments; callers pass plain values and C strings.
    template <typename... Args> void LogPrintf(int level, const char* format, Args... args) {
        if (level < m_nLevel)
            return;
        int n = std::snprintf(nullptr, 0, format, args...);
        if (n < 0)
            return;
        std::string text(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), format, args...);
        text.resize(static_cast<size_t>(n));
        WriteEntry(level, text);
    }

    void WriteEntry(int level, const std::string& text);

    virtual ~CBriselLog();

private:
    CBriselLog() = default;
    static CBriselLog* m_pInstance;

    int m_nLevel = 1;
    std::string m_strName;
    std::string m_strOpened;
    std::ofstream m_file;
    std::recursive_mutex m_lock;
};
