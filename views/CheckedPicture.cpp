#include "views/CheckedPicture.h"

#include "presentation/CDib.h"
#include "presentation/DisplayList.h"

#include <QColor>
#include <QGuiApplication>

#include <QPalette>
#include <cstdint>

namespace TSLY::Presentation::Views::Windows {

namespace {
QImage Decode(const CDib& dib) {
    std::string sound;
    if (dib.Write(sound) == 0)
        return {};
    QImage picture;
    picture.loadFromData(reinterpret_cast<const uchar*>(sound.data()), static_cast<int>(sound.size()), "BMP");
    return picture;
}
} // namespace

QImage CheckedPicture(std::string_view bytes, std::string_view fileName) {
    CDib dib;
    return dib.Read(bytes, fileName) == 0 ? QImage() : Decode(dib);
}

QImage CheckedPictureFile(const std::string& path) {
    CDib dib;
    return dib.ReadFile(path) == 0 ? QImage() : Decode(dib);
}

bool IsHighContrast() {
    if (!qApp)
        return false;
    const QPalette palette = QGuiApplication::palette();
    const auto colour = [&palette](QPalette::ColorRole role) {
        const QColor c = palette.color(QPalette::Active, role);
        return Drawing::Colour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                               static_cast<std::uint8_t>(c.blue())};
    };
    // Qt names no high-contrast setting of the desktop; its palette shows one.
    return Drawing::IsHighContrastScheme(colour(QPalette::Window), colour(QPalette::WindowText),
                                         colour(QPalette::Highlight));
}

QImage ForScheme(QImage picture, std::string_view fileName, const QPalette& palette) {
    const bool blackWindow = palette.color(QPalette::Window) == QColor(Qt::black);
    if (!picture.isNull() &&
        CDib::DrawsInverted(CDib::IsRackFileName(fileName), IsHighContrast(), blackWindow))
        picture.invertPixels();
    return picture;
}

} // namespace TSLY::Presentation::Views::Windows
