// What the views share: the icon strip cut into its pictures, and the keys that move a drawn
// sheet's scroll bars.
#include "ui/shell/ShellTestEnv.h"

#include "views/IconStrip.h"
#include "views/ScrollKeys.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>

namespace {

using TSLY::Presentation::Views::Windows::ScrollByKey;
using TSLY::Presentation::Views::Windows::SplitIconStrip;

TEST(ViewHelpers, TheStripGivesOneIconPerWholeSquare) {
    TSLY::Test::EnsureApplication();
    struct Case {
        int width;
        int height;
        std::size_t icons;
    };
    // A narrow last piece is no picture; an empty strip has none.
    for (const Case c : {Case{48, 16, 3}, Case{47, 16, 2}, Case{15, 16, 0}, Case{16, 16, 1}, Case{0, 0, 0}}) {
        QPixmap strip(c.width, c.height);
        if (!strip.isNull())
            strip.fill(Qt::white);
        EXPECT_EQ(SplitIconStrip(strip).size(), c.icons) << c.width << "x" << c.height;
    }
    // Each picture is its own square of the strip, in order.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    const std::vector<QIcon> icons = SplitIconStrip(QPixmap::fromImage(image));
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(icons[1].pixmap(16, 16).toImage().pixel(8, 8), qRgb(0, 0, 255));
}

TEST(ViewHelpers, PagingAndArrowKeysMoveTheirScrollBar) {
    TSLY::Test::EnsureApplication();
    QAbstractScrollArea area;
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        bar->setRange(0, 1000);
        bar->setPageStep(100);
        bar->setSingleStep(10);
    }
    struct Case {
        int key;
        int horizontal; // the change of each bar from 500
        int vertical;
    };
    for (const Case c :
         {Case{Qt::Key_PageUp, 0, -100}, Case{Qt::Key_PageDown, 0, 100}, Case{Qt::Key_Up, 0, -10},
          Case{Qt::Key_Down, 0, 10}, Case{Qt::Key_Home, -100, 0}, Case{Qt::Key_Left, -100, 0},
          Case{Qt::Key_End, 100, 0}, Case{Qt::Key_Right, 100, 0}}) {
        area.horizontalScrollBar()->setValue(500);
        area.verticalScrollBar()->setValue(500);
        EXPECT_TRUE(ScrollByKey(area, c.key)) << c.key;
        EXPECT_EQ(area.horizontalScrollBar()->value(), 500 + c.horizontal) << c.key;
        EXPECT_EQ(area.verticalScrollBar()->value(), 500 + c.vertical) << c.key;
    }
    // Other keys are left to the window.
    EXPECT_FALSE(ScrollByKey(area, Qt::Key_Space));
    EXPECT_EQ(area.horizontalScrollBar()->value(), 600);
    EXPECT_EQ(area.verticalScrollBar()->value(), 500);
}

} // namespace
