#pragma once
// One running program per user and installation: a second start hands the file it was given to
// the running one over a local socket in the user's private runtime folder, and ends.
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

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket's path: in a folder only this user can enter; empty when no such folder can be had.
    static QString SocketPath(const std::string& installation);
    // A path handed over from outside: an absolute path of an existing solution file (".tp3" or ".etp"),
    // without control characters (a line break anywhere, even last, refuses it); empty when refused.
    static std::string CheckLaunchPath(const QByteArray& message);
    // What was handed over, fit to be shown: control characters as "?", cut after 200 characters.
    static std::string ShownText(const QByteArray& message);

    // True when a running program took the file.
    static bool SendToRunning(const QString& socketPath, const std::string& file);
    // Serves later starts; every accepted path goes to the handler, the shown text of every
    // refused one to the refusal handler.
    bool Listen(const QString& socketPath, std::function<void(const std::string&)> handler,
                std::function<void(const std::string&)> refused = {});
    void SetLimits(Limits limits) { m_limits = limits; }
    // Connections open now.
    int GetHeld() const { return m_held; }

private:
    // A whole message: opened when it names a file that may be opened, else refused.
    void Take(const QByteArray& message);
    void Refuse(const QByteArray& message);

    QLocalServer* m_pServer = nullptr;
    std::function<void(const std::string&)> m_handler;
    std::function<void(const std::string&)> m_refused;
    Limits m_limits;
    int m_held = 0;
    bool m_bFull = false;
};

} // namespace TSLY::Presentation::Shell
