#include "shell/CSingleInstance.h"

#include "foundation/CBriselLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <algorithm>
#include <memory>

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

// The length the message announces; -1 while its header is not whole.
qsizetype AnnouncedLength(const QByteArray& received) {
    if (received.size() < HEADER)
        return -1;
    return static_cast<qsizetype>(qFromBigEndian<quint32>(received.constData()));
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() = default;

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
    const QByteArray& bytes = message;
    if (bytes.isEmpty() || bytes.size() >= MAX_MESSAGE)
        return {};
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {};
    const QString path = QString::fromUtf8(bytes);
    if (path.toUtf8() != bytes)
        return {};
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isReadable())
        return {};
    const QString suffix = file.suffix().toLower();
    if (suffix != "tp3" && suffix != "etp")
        return {};
    return file.canonicalFilePath().toStdString();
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

bool CSingleInstance::SendToRunning(const QString& socketPath, const std::string& file) {
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    const QByteArray absolute = QFileInfo(QString::fromStdString(file)).absoluteFilePath().toUtf8();
    QByteArray message(HEADER, '\0');
    qToBigEndian(static_cast<quint32>(absolute.size()), message.data());
    socket.write(message + absolute);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

bool CSingleInstance::Listen(const QString& socketPath, std::function<void(const std::string&)> handler,
                             std::function<void(const std::string&)> refused) {
    if (socketPath.isEmpty())
        return false;
    m_handler = std::move(handler);
    m_refused = std::move(refused);
    // A socket left by a program that ended without removing it.
    QLocalServer::removeServer(socketPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(socketPath)) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CSingleInstance::Listen. Cannot listen on %s.",
                                             socketPath.toStdString());
        return false;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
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
                if (!ended)
                    socket->disconnectFromServer();
                if (whole)
                    Take(received->mid(HEADER));
                else if (!received->isEmpty())
                    Refuse(received->mid(HEADER, length > 0 ? std::min(length, body) : body));
            };
            connect(socket, &QLocalSocket::readyRead, this, [read] { read(false); });
            connect(socket, &QLocalSocket::disconnected, this, [read] { read(true); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void CSingleInstance::Take(const QByteArray& message) {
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
