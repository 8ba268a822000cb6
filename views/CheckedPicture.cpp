#include "views/CheckedPicture.h"

#include "presentation/CDib.h"
#include "shell/CBriselApp.h"

#include <QColor>
#include <QPalette>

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

QImage ForScheme(QImage picture, std::string_view fileName, const QPalette& palette) {
    const bool blackWindow = palette.color(QPalette::Window) == QColor(Qt::black);
    if (!picture.isNull() &&
        CDib::DrawsInverted(CDib::IsRackFileName(fileName), ::CBriselApp::IsHighContrast(), blackWindow))
        picture.invertPixels();
    return picture;
}

} // namespace TSLY::Presentation::Views::Windows
