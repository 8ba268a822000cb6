#include "shell/CommandIcons.h"

#include "platform/AppInfo.h"
#include "presentation/CommandIds.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace TSLY::Presentation::Commands {

namespace {

const CommandPicture PICTURES[] = {
    {ID_FILE_NEW, "document-new", "document-new"},
    {ID_FILE_OPEN, "document-open", "document-open"},
    {ID_FILE_SAVE, "document-save", "document-save"},
    {ID_FILE_PRINT, "document-print", "document-print"},
    {ID_HELP_FINDER, "help-contents", "help-contents"},
    {ID_APP_ABOUT, "help-about", "help-about"},
    {ID_COMPONENT_ADD, "list-add", "list-add"},
    {ID_COMPONENT_ADDBYQTY, "list-add", "list-add"},
    {ID_COMPONENT_REMOVE, "list-remove", "list-remove"},
    {ID_COMPONENT_DELETE, "edit-delete", "edit-delete"},
    {ID_COMPONENT_COPY, "edit-copy", "edit-copy"},
    {ID_COMPONENT_PASTE, "edit-paste", "edit-paste"},
    {ID_VIEW_FINDAPART, "edit-find", "edit-find"},
    {ID_CONFIGURATION_VALIDATE, "dialog-ok", "dialog-ok"},
    {ID_WORKSPACE_RACKPREFERENCES, "configure", "configure"},
    {ID_WORKSPACE_AUTOCONNECT, "network-wired", "network-wired"},
    {ID_CONFIGURATION_WIZARD, nullptr, "tools-wizard"},
    {ID_COMPONENT_CONFIGSELECTEDWZD, nullptr, "tools-wizard"},
    {ID_COMPONENT_ALWAYSADDWZD, nullptr, "tools-wizard"},
    {ID_VIEW_COMPONENTSCATALOG, nullptr, "view-catalogue"},
    {ID_VIEW_COMPONENTINFORMATION, nullptr, "view-information"},
    {ID_VIEW_EXPANDCOLLAPSE, nullptr, "view-expand"},
    {ID_VIEW_DATABASEWINDOW, nullptr, "database"},
    {ID_STATUSONADD_NEW, nullptr, "status-new"},
    {ID_STATUSONADD_EXISTING, nullptr, "status-existing"},
    {ID_SETSTATUS_NEW, nullptr, "status-new"},
    {ID_SETSTATUS_EXISTING, nullptr, "status-existing"},
    {ID_SETSTATUS_INSTALLED, nullptr, "status-installed"},
    {ID_MODE_CONFIGURATION, nullptr, "mode-configuration"},
    {ID_MODE_SOLUTION, nullptr, "mode-solution"},
    {ID_NEW_WORKSPACE, nullptr, "workspace-new"},
    {ID_DELETE_WORKSPACE, nullptr, "workspace-delete"},
    {ID_AUTOARRANGE_ON, nullptr, "arrange-on"},
    {ID_AUTOARRANGE_OFF, nullptr, "arrange-off"},
};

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
    for (const CommandPicture& picture : PICTURES)
        if (picture.id == id)
            return &picture;
    return nullptr;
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
