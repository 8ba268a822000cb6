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
    QPixmap strip;
    if (const std::string* bytes = document.GetBitmap(ICON_STRIP))
        strip = QPixmap::fromImage(CheckedPicture(*bytes, ICON_STRIP));
    return strip;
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
