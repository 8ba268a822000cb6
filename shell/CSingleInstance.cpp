#include "shell/CSingleInstance.h"

#include "foundation/CBriselLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TSLY::Presentation::Shell {
namespace {

// A folder of ours that no one else can enter or replace.
bool IsPrivateFolder(const QString& folder) {
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// A hand-off is the path's length in four bytes, most significant first, and then the path: a
// name may hold any byte, a line break too, and is taken whole or not at all.
constexpr qsizetype HEADER = 4;
// The running program's answer once it has taken a whole request.
constexpr char TAKEN = 0x06;
const QByteArray FORWARD = "--forward";
const QByteArray PREFERENCES = "--preferences";

// The length the message announces; -1 while its header is not whole.
qsizetype AnnouncedLength(const QByteArray& received) {
    if (received.size() < HEADER)
        return -1;
    return static_cast<qsizetype>(qFromBigEndian<quint32>(received.constData()));
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() {
    // The socket goes before the lock: a start that then takes the lock finds no socket of ours.
    delete m_pServer;
    m_pServer = nullptr;
    if (m_nLock >= 0)
        close(m_nLock);
}

QString CSingleInstance::SocketPath(const std::string& installation) {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !IsPrivateFolder(base))
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/vornel-tessaly-%1").arg(getuid());
    if (!QFileInfo::exists(folder))
        mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!IsPrivateFolder(folder))
        return {};
    const QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(installation), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return folder + "/instance-" + QString::fromLatin1(key) + ".sock";
}

std::string CSingleInstance::CheckLaunchPath(const QByteArray& message) {
    // A line break, even a last one, is part of the name: taken away, another file would open.
    // The name is bytes, as the file system keeps it, in whatever encoding it was made.
    if (message.isEmpty() || message.size() >= MAX_MESSAGE)
        return {};
    for (char c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {};
    const std::filesystem::path path(message.toStdString());
    std::error_code error;
    if (!path.is_absolute() || !std::filesystem::is_regular_file(path, error) ||
        access(path.c_str(), R_OK) != 0)
        return {};
    const std::string suffix = path.extension().string();
    if (strcasecmp(suffix.c_str(), ".tp3") != 0 && strcasecmp(suffix.c_str(), ".etp") != 0)
        return {};
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? std::string() : canonical.string();
}

std::string CSingleInstance::ShownText(const QByteArray& message) {
    constexpr qsizetype SHOWN = 200;
    QString text = QString::fromUtf8(message);
    const bool cut = text.size() > SHOWN;
    text.truncate(SHOWN);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    return (cut ? text + QStringLiteral("...") : text).toStdString();
}

QByteArray CSingleInstance::FileRequest(const std::string& file) {
    // The name's bytes as given: a name that is not UTF-8 still names its file.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(file, error).string();
    return QByteArray::fromStdString(error ? file : absolute);
}

QByteArray CSingleInstance::ForwardRequest(bool preferences) {
    return preferences ? PREFERENCES : FORWARD;
}

bool CSingleInstance::SendToRunning(const QString& socketPath, const std::string& file) {
    return Send(socketPath, FileRequest(file), std::chrono::milliseconds::zero());
}

bool CSingleInstance::Send(const QString& socketPath, const QByteArray& request,
                           std::chrono::milliseconds patience) {
    if (socketPath.isEmpty() || request.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    QByteArray message(HEADER, '\0');
    qToBigEndian(static_cast<quint32>(request.size()), message.data());
    socket.write(message + request);
    if (!socket.waitForBytesWritten(1000))
        return false;
    if (patience <= std::chrono::milliseconds::zero()) {
        socket.disconnectFromServer();
        return true;
    }
    // A program that ends before it read the request closes without an answer; one busy past the
    // patience still holds the request and reads it when it is free.
    const bool ready = socket.waitForReadyRead(static_cast<int>(patience.count()));
    if (socket.bytesAvailable() > 0)
        return socket.read(1) == QByteArray(1, TAKEN);
    return !ready && socket.state() == QLocalSocket::ConnectedState;
}

CSingleInstance::Start CSingleInstance::StartOn(const QString& socketPath, const QByteArray& request,
                                                std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Start claim = Claim(socketPath);
        if (claim != Start::Unanswered)
            return claim;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return Start::Unanswered;
        if (Send(socketPath, request, left))
            return Start::HandedOver;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void CSingleInstance::SetHandlers(std::function<void(const std::string&)> handler,
                                  std::function<void(const std::string&)> refused,
                                  std::function<void(bool preferences)> forward) {
    m_handler = std::move(handler);
    m_refused = std::move(refused);
    m_forward = std::move(forward);
}

bool CSingleInstance::Listen(const QString& socketPath, std::function<void(const std::string&)> handler,
                             std::function<void(const std::string&)> refused) {
    m_handler = std::move(handler);
    m_refused = std::move(refused);
    return Claim(socketPath) == Start::Owner;
}

CSingleInstance::Start CSingleInstance::Claim(const QString& socketPath) {
    if (m_pServer)
        return Start::Owner;
    if (socketPath.isEmpty())
        return Start::Alone;
    // Whoever holds the lock has the installation: two starts at once cannot both take it.
    if (m_nLock < 0) {
        const int lock = open(QFile::encodeName(socketPath + ".lock").constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0)
            return Start::Alone;
        if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(lock);
            return error == EWOULDBLOCK ? Start::Unanswered : Start::Alone;
        }
        m_nLock = lock;
    }
    const auto release = [this] {
        close(m_nLock);
        m_nLock = -1;
    };
    // A program that answers without the lock still has the installation; only a socket nobody
    // answers on was left by a program that ended without removing it.
    {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(200)) {
            probe.abort();
            release();
            return Start::Unanswered;
        }
    }
    QLocalServer::removeServer(socketPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(socketPath)) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CSingleInstance::Listen. Cannot listen on %s.",
                                             socketPath.toStdString());
        delete m_pServer;
        m_pServer = nullptr;
        release();
        return Start::Alone;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
            if (m_held >= m_limits.held) {
                if (!std::exchange(m_bFull, true))
                    CBriselLog::GetInstance()->Log(
                        LEVEL_WARNING, "CSingleInstance. Too many starts at once; further ones are closed.");
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++m_held;
            connect(socket, &QObject::destroyed, this, [this] {
                --m_held;
                m_bFull = false;
            });
            auto received = std::make_shared<QByteArray>();
            auto settled = std::make_shared<bool>(false);
            // Reads what arrived; once the whole path is there it is taken. A start that ended
            // before its whole path arrived sent no name to open.
            const auto read = [this, socket, received, settled](bool ended) {
                if (*settled)
                    return;
                received->append(socket->read(HEADER + MAX_MESSAGE - received->size()));
                const qsizetype length = AnnouncedLength(*received);
                const qsizetype body = std::max<qsizetype>(received->size() - HEADER, 0);
                const bool malformed = length == 0 || length >= MAX_MESSAGE || (length > 0 && body > length);
                const bool whole = length > 0 && body == length;
                if (!malformed && !whole && !ended)
                    return;
                *settled = true;
                if (whole)
                    Take(received->mid(HEADER));
                else if (!received->isEmpty())
                    Refuse(received->mid(HEADER, length > 0 ? std::min(length, body) : body));
                if (!ended) {
                    // The start waits for this: it may end now.
                    if (whole)
                        socket->write(QByteArray(1, TAKEN));
                    socket->disconnectFromServer();
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, [read] { read(false); });
            connect(socket, &QLocalSocket::disconnected, this, [read] { read(true); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A start that has not sent its whole name by now ended as far as we are concerned.
            QTimer::singleShot(m_limits.idle, socket, [socket, read] {
                read(true);
                socket->abort();
                socket->deleteLater();
            });
        }
    });
    return Start::Owner;
}

void CSingleInstance::Take(const QByteArray& message) {
    // Not a path: a start without a file.
    if (message.startsWith('-')) {
        CBriselLog::GetInstance()->Log(LEVEL_INFO, "CSingleInstance. Coming forward for another start.");
        if (m_forward)
            m_forward(message == PREFERENCES);
        return;
    }
    const std::string path = CheckLaunchPath(message);
    if (path.empty()) {
        Refuse(message);
        return;
    }
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO,
                                         "CSingleInstance. Opening %s, handed over by another start.", path);
    if (m_handler)
        m_handler(path);
}

void CSingleInstance::Refuse(const QByteArray& message) {
    CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                   "CSingleInstance. Refused a file handed over by another start.");
    if (m_refused)
        m_refused(ShownText(message));
}

} // namespace TSLY::Presentation::Shell
