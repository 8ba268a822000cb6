#include "views/CheckedPicture.h"

#include "presentation/CDib.h"
#include "presentation/DisplayList.h"

#include <QColor>
#include <QGuiApplication>

#include <QPalette>
#include <cstdint>

namespace TSLY::Presentation::Views::Windows {

namespace {
// An uncompressed 24-bit picture (the splash screen's) is copied into the image row by row: the
// road through a BMP in memory and Qt's reader costs several times as much, pixel by pixel.
QImage DecodeTrueColour(const CDib& dib) {
    const int width = dib.GetWidth();
    const bool bottomUp = dib.GetHeight() > 0;
    const int rows = bottomUp ? dib.GetHeight() : -dib.GetHeight();
    QImage picture(width, rows, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const std::size_t stride = dib.RowBytes();
    const auto* bits = reinterpret_cast<const unsigned char*>(dib.GetBits().data());
    for (int y = 0; y < rows; ++y) {
        const unsigned char* in = bits + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    // As Qt's reader does: a stated resolution replaces the screen's.
    if (dib.GetXPerMetre() != 0)
        picture.setDotsPerMeterX(dib.GetXPerMetre());
    if (dib.GetYPerMetre() != 0)
        picture.setDotsPerMeterY(dib.GetYPerMetre());
    return picture;
}

QImage Decode(const CDib& dib) {
    if (dib.GetBitCount() == 24 && dib.GetCompression() == 0)
        return DecodeTrueColour(dib);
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
