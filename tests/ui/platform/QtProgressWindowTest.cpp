#include "platform/ui/QtProgressWindow.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TSLY::Platform::ProgressWindowScope;
using TSLY::Platform::QtProgressWindow;
using TSLY::Test::EnsureApplication;

TEST(QtProgressWindow, ShowsTheCaptionStepsTheBarAndClosesWithItsScope) {
    EnsureApplication();
    QWidget owner;
    owner.setGeometry(300, 200, 800, 600);
    owner.show();
    QtProgressWindow window(&owner);
    TSLY::Platform::SetProgressWindow(&window);
    {
        ProgressWindowScope scope("Loading File...");
        QWidget* shown = window.Window();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Loading File..."));
        // 200 by 80 with a caption only, the wait cursor, centred over its owner.
        EXPECT_EQ(shown->frameGeometry().size(), QSize(200, 80));
        const Qt::WindowFlags flags = shown->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                                          Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(flags.testFlag(hint)) << hint;
        EXPECT_EQ(shown->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(shown->frameGeometry().center(), owner.frameGeometry().center());
        // One smooth bar (no text) at 10,20 to 180,40.
        QProgressBar* bar = window.Bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->geometry(), QRect(QPoint(10, 20), QPoint(179, 39)));
        EXPECT_FALSE(bar->isTextVisible());
        const QString path = QStringLiteral(TESSALY_BINARY_DIR "/tessaly-progress-window.png");
        scope.SetRange(0, 140, 7);
        for (int i = 0; i < 3; ++i)
            scope.Step();
        EXPECT_EQ(bar->value(), 60);
        EXPECT_TRUE(shown->grab().save(path));
        // More steps than announced stop at the end of the bar.
        for (int i = 0; i < 10; ++i)
            scope.Step();
        EXPECT_EQ(bar->value(), 140);
    }
    EXPECT_EQ(window.Window(), nullptr);
    EXPECT_EQ(window.Bar(), nullptr);
    TSLY::Platform::SetProgressWindow(nullptr);
}

TEST(QtProgressWindow, ARangeWithoutStepsDividesByNothingAndLeavesTheBar) {
    // A damaged file may declare no items at all.
    EnsureApplication();
    QtProgressWindow window(nullptr);
    window.Open("Loading File...");
    // Without an owner it stands over the middle of the screen.
    EXPECT_EQ(window.Window()->frameGeometry().center(),
              window.Window()->screen()->availableGeometry().center());
    window.SetRange(0, 100, 5);
    window.Step();
    for (const int steps : {0, -3}) {
        window.SetRange(0, 400, steps);
        EXPECT_EQ(window.Bar()->maximum(), 100) << steps;
        window.Step();
    }
    // Five steps of 20 fill the bar; more leave it full.
    for (int i = 0; i < 6; ++i)
        window.Step();
    EXPECT_EQ(window.Bar()->value(), 100);
    // A new range keeps the position; a step smaller than one unit moves nothing.
    window.SetRange(0, 300, 500);
    window.Step();
    EXPECT_EQ(window.Bar()->value(), 100);
    window.Close();
    EXPECT_EQ(window.Window(), nullptr);
}

// The load deletes windows while its progress shows: the window stands over the place taken at
// Open, belongs to the owner, and neither a deleted place nor a deleted owner breaks a step or
// the close.
TEST(QtProgressWindow, OutlivesThePlaceItStandsOverAndNeverGoesTwice) {
    EnsureApplication();
    auto owner = std::make_unique<QWidget>();
    owner->setGeometry(100, 100, 900, 700);
    auto* drawing = new QWidget(owner.get());
    drawing->setGeometry(500, 300, 300, 200);
    owner->show();
    QtProgressWindow window(owner.get(), [&drawing] {
        return drawing ? QRect(drawing->mapToGlobal(QPoint(0, 0)), drawing->size()) : QRect();
    });
    window.Open("Loading File...");
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_EQ(window.Window()->parentWidget(), owner.get());
    EXPECT_EQ(window.Window()->frameGeometry().center(),
              QRect(drawing->mapToGlobal(QPoint(0, 0)), drawing->size()).center());
    window.SetRange(0, 100, 5);
    delete drawing;
    drawing = nullptr;
    window.Step();
    EXPECT_EQ(window.Bar()->value(), 20);
    window.Close();
    EXPECT_EQ(window.Window(), nullptr);

    // Without a place it stands over its owner; an owner gone takes the window with it, once.
    window.Open("Loading File...");
    EXPECT_EQ(window.Window()->frameGeometry().center(), owner->frameGeometry().center());
    window.SetRange(0, 100, 5);
    owner.reset();
    EXPECT_EQ(window.Window(), nullptr);
    EXPECT_EQ(window.Bar(), nullptr);
    window.Step();
    window.Close();
    window.Open("Loading File...");
    EXPECT_NE(window.Window(), nullptr);
}

} // namespace
