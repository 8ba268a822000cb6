#include "shell/CommandIcons.h"

#include "platform/AppInfo.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace TSLY::Presentation::Commands {

namespace {

QIcon Bundled(const QString& file) {
    const std::string path = TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(),
                                                                     "Bitmaps/" + file.toStdString());
    QPixmap picture;
    if (!TSLY::Platform::GetAppPath().empty() && picture.load(QString::fromStdString(path)))
        return QIcon(picture);
    return {};
}

// The initials of the command's tool tip on a small plate.
QIcon InitialsPlate(const QAction& action) {
    QString initials;
    for (const QString& word : action.toolTip().split(' ', Qt::SkipEmptyParts))
        if (word[0].isLetter() && initials.size() < 2)
            initials += word[0].toUpper();
    QPixmap picture(32, 30);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(70, 98, 140));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(picture.rect().adjusted(1, 1, -1, -1), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, initials);
    return QIcon(picture);
}

} // namespace

const CommandPicture* FindCommandPicture(int id) {
    const Command* command = FindCommand(id);
    return command && command->picture.bundled ? &command->picture : nullptr;
}

QIcon CommandIcon(int id, const QAction& action) {
    const CommandPicture* picture = FindCommandPicture(id);
    if (!picture)
        return InitialsPlate(action);
    QIcon bundled = Bundled(QStringLiteral("Toolbar/%1.png").arg(QLatin1String(picture->bundled)));
    if (bundled.isNull())
        bundled = InitialsPlate(action);
    if (!picture->themeName)
        return bundled;
    return QIcon::fromTheme(QLatin1String(picture->themeName), bundled);
}

QIcon ProgramIcon() {
    return QIcon::fromTheme(QLatin1String(PROGRAM_ICON_NAME),
                            Bundled(QStringLiteral("%1.png").arg(QLatin1String(PROGRAM_ICON_NAME))));
}

} // namespace TSLY::Presentation::Commands
