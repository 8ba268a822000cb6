#pragma once
// One running program per user and installation: the first start takes the installation (a lock
// beside the socket, held to its end) and serves later starts from then on; a later start hands
// the file it was given to it over a local socket in the user's private runtime folder, or, without
// a file, asks it to come forward, and ends.
#include <QObject>

#include <chrono>
#include <functional>
#include <string>

class QLocalServer;

namespace TSLY::Presentation::Shell {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MAX_MESSAGE = 4096;
    // A later start sends its whole name at once: a connection that has not within the idle
    // time is closed, and past the number held at once a new one is closed at once, so that a
    // program that only connects cannot use up the descriptors.
    struct Limits {
        std::chrono::milliseconds idle{3000};
        int held = 16;
    };

    // What a start comes to.
    enum class Start {
        Owner,      // this program has the installation and serves later starts
        HandedOver, // the program that has it took this start's request
        Alone,      // nobody can tell (no private runtime folder, lock or socket): runs unserved
        Unanswered, // another program has it but took nothing in the time given
    };

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket's path: in a folder only this user can enter; empty when no such folder can be had.
    static QString SocketPath(const std::string& installation);
    // A path handed over from outside: an absolute path of an existing solution file (".tp3" or ".etp"),
    // without control characters (a line break anywhere, even last, refuses it); empty when refused.
    static std::string CheckLaunchPath(const QByteArray& message);
    // What was handed over, fit to be shown: control characters as "?", cut after 200 characters.
    static std::string ShownText(const QByteArray& message);

    // A later start's request: the absolute path of its file, as the file system's bytes.
    static QByteArray FileRequest(const std::string& file);
    // A later start's request without a file: the running program comes forward;
    // with "--preferences" the Preferences also show again at its next start.
    static QByteArray ForwardRequest(bool preferences);

    // Sends the file and leaves without waiting: true once it was written to a listening program.
    static bool SendToRunning(const QString& socketPath, const std::string& file);
    // A start: takes the installation when no running program has it, else hands the request to
    // the one that has it, waiting for it to take the request. A program still starting (between
    // its lock and its socket) or ending (its socket closed, its lock not yet) is tried again
    // until the patience runs out.
    Start StartOn(const QString& socketPath, const QByteArray& request, std::chrono::milliseconds patience);
    // Takes the installation when no running program has it and serves later starts from then on:
    // Owner; Unanswered when another program has it; Alone when nobody can tell.
    Start Claim(const QString& socketPath);
    // Claim with handlers: every accepted path goes to the handler, the shown text of every
    // refused one to the refusal handler. True when this program serves later starts.
    bool Listen(const QString& socketPath, std::function<void(const std::string&)> handler,
                std::function<void(const std::string&)> refused = {});
    void SetHandlers(std::function<void(const std::string&)> handler,
                     std::function<void(const std::string&)> refused,
                     std::function<void(bool preferences)> forward);
    void SetLimits(Limits limits) { m_limits = limits; }
    // Connections open now.
    int GetHeld() const { return m_held; }

private:
    // Sends a request; with a patience, waits that long for the program to say it took it.
    static bool Send(const QString& socketPath, const QByteArray& request,
                     std::chrono::milliseconds patience);
    // A whole message: opened when it names a file that may be opened, else refused.
    void Take(const QByteArray& message);
    void Refuse(const QByteArray& message);

    QLocalServer* m_pServer = nullptr;
    std::function<void(const std::string&)> m_handler;
    std::function<void(const std::string&)> m_refused;
    std::function<void(bool)> m_forward;
    // The installation's lock, held from the start that took it to the program's end.
    int m_nLock = -1;
    Limits m_limits;
    int m_held = 0;
    bool m_bFull = false;
};

} // namespace TSLY::Presentation::Shell
