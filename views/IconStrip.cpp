#include "views/IconStrip.h"

#include "document/CBriselDoc.h"
#include "views/CheckedPicture.h"

#include <QBitmap>

namespace TSLY::Presentation::Views::Windows {

namespace {
// In the installation's "Bitmaps" folder.
constexpr const char* ICON_STRIP = "CatalogIcons.bmp";
} // namespace

QPixmap LoadIconStripPixmap(CBriselDoc& document) {
    const std::string* bytes = document.GetBitmap(ICON_STRIP);
    if (!bytes)
        return {};
    // Every list and tree of a window shows the same strip: it is checked and decoded once for
    // the bytes it was read from.
    static std::string decodedBytes;
    static QImage decoded;
    if (decodedBytes.empty() || decodedBytes != *bytes) {
        decoded = CheckedPicture(*bytes, ICON_STRIP);
        decodedBytes = *bytes;
    }
    return QPixmap::fromImage(decoded);
}

QPixmap LoadMaskedBitmap(CBriselDoc& document, const std::string& name, const QColor& mask) {
    QPixmap picture;
    if (const std::string* bytes = document.GetBitmap(name))
        picture = QPixmap::fromImage(CheckedPicture(*bytes, name));
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(mask, Qt::MaskInColor));
    return picture;
}

std::vector<QIcon> SplitIconStrip(const QPixmap& strip) {
    std::vector<QIcon> icons;
    const int side = strip.height();
    for (int x = 0; side > 0 && x + side <= strip.width(); x += side)
        icons.emplace_back(strip.copy(x, 0, side, side));
    return icons;
}

QIcon StripIcon(const QPixmap& strip, int index) {
    const int side = strip.height();
    const int x = index * side;
    return side > 0 && index >= 0 && x + side <= strip.width() ? QIcon(strip.copy(x, 0, side, side))
                                                               : QIcon();
}

} // namespace TSLY::Presentation::Views::Windows
