#pragma once
// Opens a file or a web address in the desktop's program for it (xdg-open). The opener runs as a
// child that the program waits for without blocking: when it is missing or ends in failure (no
// browser installed) the user is told and the log says why, and it never stays behind as a
// defunct process.
#include <QObject>
#include <QString>

class QUrl;

namespace TSLY::Presentation::Shell {

class CDesktopOpener : public QObject {
public:
    explicit CDesktopOpener(QObject* parent = nullptr);
    ~CDesktopOpener() override;

    // False when the opener could not be started (the user has been told); a failure after the
    // start is told when the opener ends.
    bool Open(const QUrl& url);
    // Openers started and not yet ended.
    int Running() const { return m_nRunning; }

private:
    void Fail(const QString& shown, const QString& why) const;

    int m_nRunning = 0;
};

} // namespace TSLY::Presentation::Shell
