#pragma once
// One running program per user and installation: a second start hands the file it was given to
// the running one over a local socket in the user's private runtime folder, and ends.
#include <QObject>

#include <functional>
#include <string>

class QLocalServer;

namespace TSLY::Presentation::Shell {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MAX_MESSAGE = 4096;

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

private:
    // A whole message: opened when it names a file that may be opened, else refused.
    void Take(const QByteArray& message);
    void Refuse(const QByteArray& message);

    QLocalServer* m_pServer = nullptr;
    std::function<void(const std::string&)> m_handler;
    std::function<void(const std::string&)> m_refused;
};

} // namespace TSLY::Presentation::Shell
