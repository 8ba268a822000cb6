#pragma once
// The application object: finds the installation, starts the process-wide services in their
// order and shuts them down again.
#include <string>

class CBriselApp {
public:
    CBriselApp();
    virtual ~CBriselApp() = default;
    CBriselApp(const CBriselApp&) = delete;
    CBriselApp& operator=(const CBriselApp&) = delete;

    // Start-up; false ends the process (the reason has been shown to the user).
    virtual bool InitInstance();
    // Shutdown; the process's exit code.
    virtual int ExitInstance();
    // Idle time: deletes the components queued for deletion. False: no more idle work wanted.
    virtual bool OnIdle(long count);

    // The installation directory, ending in "/"; empty when the registry does not name it.
    std::string GetAppPath() const { return m_strAppPath; }
    // The machine hive's installation directory followed by "/", or empty.
    static std::string ReadInstallPath();

private:
    bool Fail(const std::string& text);
    bool LoadCatalogue();

    bool m_bXmlStarted = false;
    std::string m_strAppPath;
    std::string m_strLogPath;
};

extern CBriselApp theApp;
