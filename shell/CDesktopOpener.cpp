/*
 * Hands a file or address to xdg-open in a child process and reports a failure whenever it shows
 * up. Open returns without waiting; the process signals later lead to one shared closing step,
 * which lowers the running count, tells the user through Fail if needed and deletes the process
 * object.
 */
#include "shell/CDesktopOpener.h"

#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace TSLY::Presentation::Shell {

namespace {
const QString OPENER = QStringLiteral("xdg-open");
}

CDesktopOpener::CDesktopOpener(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("desktopOpener"));
}

CDesktopOpener::~CDesktopOpener() {
    // An opener still running (a browser it waits for) outlives the program: it is let go, not
    // killed.
    for (auto* process : findChildren<QProcess*>()) {
        // Disconnecting keeps a late signal from reaching an opener being destroyed. Without a
        // parent the QProcess is not deleted along with it, which would kill the running child.
        process->disconnect(this);
        process->setParent(nullptr);
    }
}

void CDesktopOpener::Fail(const QString& shown, const QString& why) const {
    CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CDesktopOpener::Open. %s could not be shown: %s",
                                         shown.toStdString(), why.toStdString());
    std::vector<std::string> arguments{shown.toStdString()};
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_NO_PROGRAM_TO_OPEN", arguments, text);
    CMessageList::GetInstance()->DisplayErrorMessage(text);
}

bool CDesktopOpener::Open(const QUrl& url) {
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const QString program = QStandardPaths::findExecutable(OPENER);
    if (program.isEmpty()) {
        Fail(shown, OPENER + " is not installed (package xdg-utils)");
        return false;
    }
    auto* process = new QProcess(this);
    // Merging the channels lets readAll below return the error output too.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Counted before the start, since a failure reported during start already takes the count
    // back.
    ++m_nRunning;
    // Either signal ends the opener; it is reaped by QProcess and deleted once.
    auto ended = [this, process, shown](const QString& why) {
        if (process->property("ended").toBool())
            return;
        process->setProperty("ended", true);
        --m_nRunning;
        if (!why.isEmpty()) {
            // Its last words say why (the browsers it looked for, for one).
            const QStringList lines = QString::fromLocal8Bit(process->readAll()).trimmed().split('\n');
            // With five lines mid(2) keeps the last three; with two lines the maximum gives 0 and
            // both stay. Empty output splits into one empty string, so the reason then stands
            // alone.
            const QString last =
                lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(QStringLiteral("; "));
            Fail(shown, last.isEmpty() ? why : why + ": " + last);
        }
        // Deletion is deferred because this runs inside a signal of the process itself.
        process->deleteLater();
    };
    connect(process, &QProcess::finished, this, [ended](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            ended(OPENER + " crashed");
        else if (code != 0)
            ended(OPENER + " ended with " + QString::number(code));
        else
            ended({});
    });
    // A process that fails to start sends no finished signal, so that case is handled here. A
    // crash does send finished and is reported there.
    connect(process, &QProcess::errorOccurred, this, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(OPENER + " could not be started");
    });
    // The address goes as one argument, never through a shell.
    process->start(program, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // False just when the failure was already reported while start ran; a later one reaches the
    // user through the signals.
    return !process->property("ended").toBool();
}

} // namespace TSLY::Presentation::Shell
