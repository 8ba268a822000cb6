/*
 * Draws a list of logical items (text, lines, boxes, polygons and pictures) with a painter,
 * stretched to fill a target rectangle. PaintDisplayList walks the items in order, so later ones
 * cover earlier ones, and sends their coordinates through one Mapper. Pictures come from a cache
 * that lasts as long as the program. The text measuring methods at the end use the same font
 * conversion as the drawing, so that measured sizes match the painted fonts closely.
 */
#include "views/CDisplayListPainter.h"

#include "views/CheckedPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace TSLY::Presentation::Views {
namespace {

using namespace Drawing;
using Windows::CheckedPictureFile;

// Fonts are measured this many times larger than asked, so that small logical heights are not
// rounded to whole pixels before they are scaled back.
constexpr double MeasureScale = 10.0;

QColor ToQColor(const Colour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// An empty face keeps the default family. The height is rounded to whole pixels and held at 1 or
// more, since Qt refuses a pixel size of 0. Weights are forced into 100 to 900, so 0 becomes 100.
QFont ToQFont(const Font& font, double pixelHeight) {
    QFont out;
    if (!font.face.empty()) {
        out.setFamily(QString::fromStdString(font.face));
    }
    out.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
    out.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    out.setItalic(font.italic);
    out.setUnderline(font.underline);
    return out;
}

// The plain and the inverted form of a picture are cached separately, told apart by a suffix on
// the key. A failed read is cached as well, so the file is not tried again on each repaint. Use
// the returned reference before the next call, as inserting another picture can move the stored
// ones.
const QImage& PictureAt(const std::string& path, bool inverted) {
    static QHash<QString, QImage> cache;
    const QString key = QString::fromStdString(path) + (inverted ? QStringLiteral("\n-") : QString());
    auto found = cache.find(key);
    if (found == cache.end()) {
        // A picture that cannot be read stays empty and draws nothing.
        QImage picture = CheckedPictureFile(path);
        if (inverted && !picture.isNull())
            picture.invertPixels();
        found = cache.insert(key, picture);
    }
    return *found;
}

class Mapper {
public:
    // The two axes scale independently. A list 200 wide on a target 500 wide gives 2.5, so x = 40
    // lands 100 to the right of the target's left edge. A list without a width or height keeps
    // scale 1 on that axis, which avoids dividing by zero.
    Mapper(const DisplayList& list, const QRectF& target)
        : m_target(target), m_sx(list.width > 0 ? target.width() / list.width : 1.0),
          m_sy(list.height > 0 ? target.height() / list.height : 1.0) {}
    QPointF Map(const Point& p) const { return {m_target.left() + p.x * m_sx, m_target.top() + p.y * m_sy}; }
    QRectF Map(const Rect& r) const {
        // Normalizing gives a rectangle with swapped corners a positive size, so it is still
        // drawn.
        return QRectF(Map(Point{r.left, r.top}), Map(Point{r.right, r.bottom})).normalized();
    }
    double ScaleY() const { return m_sy; }
    // The smaller scale keeps lines from growing heavy on a stretched target, and the minimum
    // keeps them visible: width 2 at scales 0.4 and 0.3 would be 0.6 and becomes 1.
    double PenWidth(int width) const { return std::max(1.0, width * std::min(m_sx, m_sy)); }

private:
    QRectF m_target;
    double m_sx;
    double m_sy;
};

// When flags conflict, centre wins over right and vertical centre over bottom; with none set the
// text goes to the top left.
Qt::Alignment ToAlignment(unsigned flags) {
    Qt::Alignment align = Qt::AlignLeft;
    if ((flags & AlignCentre) != 0U) {
        align = Qt::AlignHCenter;
    } else if ((flags & AlignRight) != 0U) {
        align = Qt::AlignRight;
    }
    if ((flags & AlignVCentre) != 0U) {
        align |= Qt::AlignVCenter;
    } else if ((flags & AlignBottom) != 0U) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

void PaintText(QPainter& painter, const Mapper& map, const Text& item) {
    const QRectF rect = map.Map(item.rect);
    // The font follows the vertical scale alone, so a target stretched sideways does not enlarge
    // the letters. It must be set before the text is shortened below, because the painter's
    // metrics depend on it.
    painter.setFont(ToQFont(item.font, item.font.Height() * map.ScaleY()));
    painter.setPen(ToQColor(item.colour));
    QString text = QString::fromStdString(item.text);
    int flags = static_cast<int>(ToAlignment(item.flags));
    // Wrapping takes precedence: text with both flags is broken into lines and not shortened.
    if ((item.flags & WordBreak) != 0U) {
        flags |= Qt::TextWordWrap;
    } else if ((item.flags & EndEllipsis) != 0U) {
        text = painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(rect.width()));
    }
    painter.drawText(rect, flags, text);
}

QPen ToPen(const Colour& colour, double width, PenStyle style) {
    QPen pen(ToQColor(colour));
    pen.setWidthF(width);
    switch (style) {
    case PenStyle::Dash:
        pen.setStyle(Qt::DashLine);
        break;
    case PenStyle::Dot:
        pen.setStyle(Qt::DotLine);
        break;
    case PenStyle::DashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PenStyle::Solid:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

} // namespace

void PaintDisplayList(QPainter& painter, const DisplayList& list, const QRectF& target) {
    const Mapper map(list, target);
    painter.save();
    for (const Item& item : list.items) {
        if (const auto* text = std::get_if<Text>(&item)) {
            PaintText(painter, map, *text);
        } else if (const auto* line = std::get_if<Line>(&item)) {
            painter.setPen(ToPen(line->colour, map.PenWidth(line->width), line->style));
            painter.drawLine(map.Map(line->from), map.Map(line->to));
        } else if (const auto* box = std::get_if<Box>(&item); box && box->invert) {
            // Combining white with what is already there by exclusive or inverts it: a channel of
            // 0x20 becomes 0xDF. The box's pen and fill are ignored, and the inner save keeps this
            // mode from reaching the following items.
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(map.Map(box->rect), Qt::white);
            painter.restore();
        } else if (const auto* box = std::get_if<Box>(&item)) {
            // Pen and brush are both set even when absent, since the painter would otherwise reuse
            // those of the item before.
            painter.setPen(box->pen ? ToPen(*box->pen, map.PenWidth(box->width), PenStyle::Solid)
                                    : QPen(Qt::NoPen));
            painter.setBrush(box->fill ? QBrush(ToQColor(*box->fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(map.Map(box->rect));
        } else if (const auto* polygon = std::get_if<Polygon>(&item)) {
            QPolygonF points;
            for (const Point& p : polygon->points) {
                points << map.Map(p);
            }
            // A polygon's outline stays 1 wide at any scale, unlike the outlines of boxes.
            painter.setPen(polygon->pen ? ToPen(*polygon->pen, 1.0, PenStyle::Solid) : QPen(Qt::NoPen));
            painter.setBrush(polygon->fill ? QBrush(ToQColor(*polygon->fill)) : QBrush(Qt::NoBrush));
            painter.drawPolygon(points);
        } else if (const auto* picture = std::get_if<Picture>(&item)) {
            const QImage& image = PictureAt(picture->path, picture->inverted);
            if (!image.isNull()) {
                painter.drawImage(map.Map(picture->rect), image);
            }
        }
    }
    painter.restore();
}

// A font of height 11 is measured at 110 pixels; a spacing of 126.5 is scaled back to 12.65 and
// rounded up to 13, so that lines do not overlap.
int CQtTextMeasure::LineHeight(const Font& font) const {
    const QFontMetricsF metrics(ToQFont(font, font.Height() * MeasureScale));
    return static_cast<int>(std::ceil(metrics.lineSpacing() / MeasureScale));
}

int CQtTextMeasure::TextWidth(const Font& font, std::string_view text) const {
    const QFontMetricsF metrics(ToQFont(font, font.Height() * MeasureScale));
    // The length is passed explicitly because a string_view need not end in a null character.
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Rounded up so that a box of this width holds the text: an advance of 523 at ten times the
    // size gives 53.
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(string) / MeasureScale));
}

} // namespace TSLY::Presentation::Views
