#pragma once
// The application object: finds the installation, starts the process-wide services in their
// order and shuts them down again.
#include "shell/CSingleInstance.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Presentation::Shell {
class CMainFrame;
class DocumentFrame;
class IShellDocument;
} // namespace TSLY::Presentation::Shell

namespace TSLY::Platform {
class IClipboard;
class IProgressWindow;
} // namespace TSLY::Platform
namespace TSLY::Document {
class IDocumentDialogs;
}

class CBriselApp {
public:
    CBriselApp();
    virtual ~CBriselApp();
    CBriselApp(const CBriselApp&) = delete;
    CBriselApp& operator=(const CBriselApp&) = delete;

    // Start-up; false ends the process (the reason has been shown to the user).
    virtual bool InitInstance();
    // Shutdown; the process's exit code.
    virtual int ExitInstance();
    // Idle time: deletes the components queued for deletion. False: no more idle work wanted.
    virtual bool OnIdle(long count);

    // The windows: the main frame (with its splash), the Preferences dialog when the settings ask
    // for it and no file is named, a new document, the named file, the shown main window. Needs a
    // QApplication and a successful InitInstance.
    bool InitWindows(const std::vector<std::string>& files);
    // The first document; tests give their own before InitWindows.
    using DocumentFactory = std::function<std::unique_ptr<TSLY::Presentation::Shell::IShellDocument>()>;
    // Installs the window layer's clipboard, report and preference windows and document dialogs.
    void InstallWindowServices();
    void UninstallWindowServices();
    void SetDocumentFactory(DocumentFactory factory) { m_documentFactory = std::move(factory); }
    TSLY::Presentation::Shell::CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    TSLY::Presentation::Shell::IShellDocument* GetDocument() const { return m_pDocument.get(); }

    // New document (command 57600): after the save question, back to an empty solution.
    void OnFileNew();
    // The one entry for files named from outside (command line, another start, drops).
    // Opens a solution file; asks about unsaved work first unless the caller has.
    void LaunchFile(const std::string& path, bool askToSave = true);
    // A file from outside the running work (another start): opened once no load, save, command or
    // modal dialog runs.
    void PostLaunchFile(const std::string& path);
    // Serves later starts on the socket when no running program has the installation: their files
    // are posted; a refused one is told once; a start without a file brings this program forward.
    bool ListenForOtherStarts(const QString& socketPath);
    // Before anything is opened: takes the installation (the program then serves later starts and
    // starts its log anew), or hands the start's request to the program that has it.
    TSLY::Presentation::Shell::CSingleInstance::Start ClaimInstallation(const QString& socketPath,
                                                                        const QByteArray& request);
    // Milliseconds from the application object's construction to the shown main window; -1 before.
    long long GetStartupMilliseconds() const { return m_nStartupMs; }

    // The installation directory, ending in "/"; empty when the registry does not name it.
    std::string GetAppPath() const { return m_strAppPath; }
    // The machine hive's installation directory followed by "/", or empty.
    static std::string ReadInstallPath();

private:
    bool Fail(const std::string& text);
    bool LoadCatalogue();
    void ApplyPreferences(const std::string& solution, const std::string& region, const std::string& country);
    void CreateInstance();
    // A request from outside: queued on the main window, held until it exists.
    void PostRequest(const std::string& kind, std::function<void()> request);
    // Another start without a file: this program comes forward.
    void BringForward(bool preferences);

    bool m_bXmlStarted = false;
    bool m_bDocumentCreated = false;
    DocumentFactory m_documentFactory;
    std::unique_ptr<TSLY::Presentation::Shell::IShellDocument> m_pDocument;
    // The window layer's services the core asks through its interfaces.
    std::unique_ptr<TSLY::Platform::IClipboard> m_pClipboard;
    std::unique_ptr<TSLY::Platform::IProgressWindow> m_pProgressWindow;
    std::unique_ptr<TSLY::Document::IDocumentDialogs> m_pDocumentDialogs;
    std::unique_ptr<TSLY::Presentation::Shell::CMainFrame> m_pMainFrame;
    std::unique_ptr<TSLY::Presentation::Shell::DocumentFrame> m_pDocumentFrame;
    std::unique_ptr<TSLY::Presentation::Shell::CSingleInstance> m_pInstance;
    std::vector<std::pair<std::string, std::function<void()>>> m_heldRequests;
    // Only the program that has the installation starts the log anew.
    bool m_bAppendLog = false;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    long long m_nStartupMs = -1;
    std::string m_strAppPath;
    std::string m_strLogPath;
};

extern CBriselApp theApp;
