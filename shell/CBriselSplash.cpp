/*
 * Loads the installation's splash picture, shows it centred and draws the application's name and
 * version over it. ShowSplash prepares the picture and the position, and paintEvent draws from the
 * stored picture each time; CloseSplash only hides the window, so it can be shown again.
 */
#include "shell/CBriselSplash.h"

#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "shell/CBriselApp.h"
#include "views/CheckedPicture.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

using TSLY::Services::INIManager::CIni;

namespace TSLY::Presentation::Shell {
namespace {

// The installation's picture; a null one when it has none, and then there is no splash.
QPixmap LoadPicture() {
    // The lookup ignores case, so a file spelled differently on disk is still found where the file
    // system tells case apart.
    const std::string path =
        TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(), "Bitmaps/Splash.bmp");
    return QPixmap::fromImage(TSLY::Presentation::Views::Windows::CheckedPictureFile(path));
}

} // namespace

CBriselSplash::CBriselSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("splash"));
    // Closing must not delete the widget; its lifetime is left to whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CBriselSplash::ShowSplash(QWidget* owner) {
    m_picture = LoadPicture();
    if (m_picture.isNull())
        return;
    // The size comes before the move, since the centring uses rect(). A 400 by 300 picture in a
    // 1920 by 1080 area at the origin lands at (959 - 199, 539 - 149) = (760, 390).
    setFixedSize(m_picture.size());
    QRect area = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    if (area.isEmpty() && QApplication::primaryScreen())
        area = QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    repaint();
}

void CBriselSplash::CloseSplash() {
    hide();
}

void CBriselSplash::paintEvent(QPaintEvent*) {
    CIni* ini = CIni::GetInstance();
    const QString name = QString::fromStdString(ini->GetValue("TSLY_ini", "APPLICATION_NAME", "V"));
    const QString version =
        "version " + QString::fromStdString(ini->GetValue("TSLY_ini", "BRISEL_VERSION", "V"));
    QPainter painter(this);
    // Inversion works on a copy; inverting the member would flip the picture at each repaint.
    QPixmap picture = m_picture;
    QColor text = Qt::black;
    if (TSLY::Presentation::Views::Windows::IsHighContrast()) {
        QImage inverted = picture.toImage();
        inverted.invertPixels();
        picture = QPixmap::fromImage(inverted);
        text = palette().color(QPalette::Window);
    }
    painter.drawPixmap(0, 0, picture);
    painter.setPen(text);
    QFont big(QStringLiteral("Serif"));
    big.setPointSize(20);
    QFont small(QStringLiteral("Serif"));
    small.setPointSize(9);
    const QSize size = picture.size();
    painter.setFont(big);
    // For a 300 by 110 picture the name starts at (10, 50) and the version at (10, 60), as 110 / 9
    // is cut to 12.
    painter.drawText(QRect(NameOrigin(size), QPoint(size.width(), size.height())),
                     Qt::AlignLeft | Qt::AlignTop, name);
    painter.setFont(small);
    painter.drawText(QRect(VersionOrigin(size), QPoint(size.width(), size.height())),
                     Qt::AlignLeft | Qt::AlignTop, version);
}

} // namespace TSLY::Presentation::Shell
