/*
 * Paints display lists into offscreen images and judges them by their pixels. Paint lays a white
 * ground and stretches the list's logical extent over the whole image; the tests then read single
 * pixels or let Inked search an area for anything that is not white. Pictures are named by path,
 * so their test writes a small BMP to a temporary directory first. Text measuring is checked by
 * comparing sizes with each other, as font metrics differ between machines.
 */
#include "views/CDisplayListPainter.h"

#include "support/TestEnv.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::Drawing;
using TSLY::Presentation::Views::CQtTextMeasure;
using TSLY::Presentation::Views::PaintDisplayList;

QApplication& App() {
    return TSLY::Test::EnsureApplication();
}

QImage Paint(const DisplayList& list, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and Inked takes white as the untouched ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDisplayList(painter, list, QRectF(0, 0, width, height));
    return image;
}

// Whether any pixel of the rectangle differs from white.
bool Inked(const QImage& image, int left, int top, int right, int bottom) {
    // The right and bottom edges are exclusive, and the area must lie within the image.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                return true;
            }
        }
    }
    return false;
}

TEST(DisplayListPainter, StretchesTheLogicalExtentOverTheTarget) {
    App();
    DisplayList list{100, 50, {}};
    // The extent of 100 by 50 on 400 by 400 pixels scales by 4 across and 8 down, so the box
    // covers 200 to 400 both ways.
    list.Add(Box{Rect{50, 25, 100, 50}, std::nullopt, Colour{0, 0, 255}});
    const QImage image = Paint(list, 400, 400);
    // The bar fills the lower right quarter and nothing else.
    EXPECT_EQ(image.pixel(300, 300), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(399, 399), qRgb(0, 0, 255));
    // The searched strips end five pixels before the box's edge at 200, which leaves room for a
    // softened edge.
    EXPECT_FALSE(Inked(image, 0, 0, 400, 195));
    EXPECT_FALSE(Inked(image, 0, 0, 195, 400));
}

TEST(DisplayListPainter, TextStaysInsideItsRectangleAndAnUnreadablePictureDrawsNothing) {
    App();
    DisplayList list{200, 100, {}};
    list.Add(Text{Rect{10, 10, 190, 40}, "A long text that is shortened to fit", Font{"", 20}, EndEllipsis});
    list.Add(Picture{Rect{0, 50, 200, 100}, "/no/such/picture.bmp"});
    const QImage image = Paint(list, 200, 100);
    EXPECT_TRUE(Inked(image, 10, 10, 190, 40));
    EXPECT_FALSE(Inked(image, 0, 41, 200, 100));
    EXPECT_FALSE(Inked(image, 191, 0, 200, 100));
}

// Every picture passes the checked reader: a sound one is drawn, inverted when the scheme asks;
// one whose bit-field masks lie past its end draws nothing.
TEST(DisplayListPainter, PicturesPassTheCheckedReaderAndAreInvertedWhenTheSchemeAsks) {
    App();
    TSLY::Test::TempDir dir;
    // Two rows of two red pixels, each row padded to eight bytes.
    std::string red = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                       0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
    // The list above holds 30 bytes, up to the bit count; the other 24 header bytes are zero.
    red.resize(54, '\0');
    // The explicit length of 8 is needed because the literal begins with a zero byte, which would
    // otherwise end the string at once.
    for (int row = 0; row < 2; ++row)
        red += std::string("\x00\x00\xff\x00\x00\xff\x00\x00", 8);
    TSLY::Test::WriteFile(dir / "red.bmp", red);
    const std::string sound = (dir / "red.bmp").string();
    const std::string hostile =
        TSLY::Test::SourceDir() + "/tests/fuzz/dib-seeds/hostile-hdr41-bitfield-masks-past-the-end.bmp";
    const struct {
        const char* name;
        std::string path;
        bool inverted;
        QRgb colour;
    } cases[] = {
        {"sound", sound, false, qRgb(255, 0, 0)},
        {"inverted", sound, true, qRgb(0, 255, 255)},
        {"masks past the end", hostile, false, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases) {
        DisplayList list{100, 100, {}};
        list.Add(Picture{Rect{0, 0, 100, 100}, c.path, c.inverted});
        // The two-by-two picture has a single colour, so its stretching to 100 by 100 cannot blur
        // the pixels read below.
        const QImage image = Paint(list, 100, 100);
        EXPECT_EQ(image.pixel(50, 50), c.colour) << c.name;
        EXPECT_EQ(image.pixel(5, 95), c.colour) << c.name;
    }
}

TEST(DisplayListPainter, MeasuresGrowWithTheFontAndTheText) {
    App();
    const CQtTextMeasure measure;
    const Font small{"", 10};
    const Font large{"", 20};
    EXPECT_GT(measure.LineHeight(large), measure.LineHeight(small));
    EXPECT_GE(measure.LineHeight(small), 10);
    EXPECT_GT(measure.TextWidth(small, "WWWW"), measure.TextWidth(small, "WW"));
    EXPECT_EQ(measure.TextWidth(small, ""), 0);
}

} // namespace
