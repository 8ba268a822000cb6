/*
 * Finds the icon for a command or for the program by trying sources in a fixed order. A command
 * with a picture takes the desktop theme's icon if it names one, then the installation's toolbar
 * bitmap, then a plate with initials; a command without a picture goes straight to the plate. The
 * program's icon goes from the theme to a bundled PNG and has no plate behind it.
 */
#include "shell/CommandIcons.h"

#include "platform/AppInfo.h"
#include "views/CheckedPicture.h"

#include <QAction>
#include <QBitmap>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace TSLY::Presentation::Commands {

namespace {

std::string BundledPath(const std::string& file) {
    // Without an application path there is no folder to search. Both callers take the empty answer
    // as "no picture" and return a null icon.
    if (TSLY::Platform::GetAppPath().empty())
        return {};
    return TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(), "Bitmaps/" + file);
}

// The program's own icon, a desktop icon like those of the icon theme.
QIcon Bundled(const QString& file) {
    const std::string path = BundledPath(file.toStdString());
    QPixmap picture;
    if (!path.empty() && picture.load(QString::fromStdString(path)))
        return QIcon(picture);
    return {};
}

// A toolbar picture of the installation, read as every picture of the windows is (inverted in
// high contrast); white is its mask.
QIcon ToolbarBitmap(const char* name) {
    const std::string file = std::string(name) + ".bmp";
    const std::string path = BundledPath("Toolbar/" + file);
    const QImage read =
        path.empty() ? QImage() : TSLY::Presentation::Views::Windows::CheckedPictureFile(path);
    if (read.isNull())
        return {};
    // The mask comes from the picture as read, before ForScheme: once the colours are inverted,
    // white would no longer mark the background.
    const QBitmap mask =
        QBitmap::fromImage(read.createMaskFromColor(QColor(Qt::white).rgb(), Qt::MaskInColor));
    QPixmap picture = QPixmap::fromImage(
        TSLY::Presentation::Views::Windows::ForScheme(read, file, QGuiApplication::palette()));
    picture.setMask(mask);
    return QIcon(picture);
}

// The initials of the command's tool tip on a small plate.
QIcon InitialsPlate(const QAction& action) {
    QString initials;
    // Takes the first two words that begin with a letter: "Find A Part" gives "FA". A tool tip
    // without such a word leaves the plate blank.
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

// Null both for an unknown id and for a row without a bundled name. Otherwise it points into the
// static command table, so it must not be freed.
const CommandPicture* FindCommandPicture(int id) {
    const Command* command = FindCommand(id);
    return command && command->picture.bundled ? &command->picture : nullptr;
}

QIcon CommandIcon(int id, const QAction& action) {
    const CommandPicture* picture = FindCommandPicture(id);
    if (!picture)
        return InitialsPlate(action);
    QIcon bundled = ToolbarBitmap(picture->bundled);
    if (bundled.isNull())
        bundled = InitialsPlate(action);
    if (!picture->themeName)
        return bundled;
    // The bitmap or plate is made first because fromTheme needs it as the fallback for a name the
    // theme lacks.
    return QIcon::fromTheme(QLatin1String(picture->themeName), bundled);
}

QIcon ProgramIcon() {
    return QIcon::fromTheme(QLatin1String(PROGRAM_ICON_NAME),
                            Bundled(QStringLiteral("%1.png").arg(QLatin1String(PROGRAM_ICON_NAME))));
}

} // namespace TSLY::Presentation::Commands
