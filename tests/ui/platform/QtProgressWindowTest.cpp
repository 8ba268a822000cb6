#include "platform/ui/QtProgressWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

using TSLY::Platform::ProgressWindowScope;
using TSLY::Platform::QtProgressWindow;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "progress_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

TEST(QtProgressWindow, ShowsTheCaptionStepsTheBarAndClosesWithItsScope) {
    EnsureApplication();
    QtProgressWindow window(nullptr);
    TSLY::Platform::SetProgressWindow(&window);
    {
        ProgressWindowScope scope("Loading File...");
        ASSERT_NE(window.Dialog(), nullptr);
        EXPECT_TRUE(window.Dialog()->isVisible());
        EXPECT_EQ(window.Dialog()->windowTitle(), QStringLiteral("Loading File..."));
        scope.SetRange(0, 140, 7);
        for (int i = 0; i < 3; ++i)
            scope.Step();
        EXPECT_EQ(window.Dialog()->value(), 60);
        // More steps than announced stop at the end of the bar.
        for (int i = 0; i < 10; ++i)
            scope.Step();
        EXPECT_EQ(window.Dialog()->value(), 140);
    }
    EXPECT_EQ(window.Dialog(), nullptr);
    TSLY::Platform::SetProgressWindow(nullptr);
}

TEST(QtProgressWindow, ARangeWithoutStepsDividesByNothingAndLeavesTheBar) {
    // A damaged file may declare no items at all.
    EnsureApplication();
    QtProgressWindow window(nullptr);
    window.Open("Loading File...");
    window.SetRange(0, 100, 5);
    window.Step();
    for (const int steps : {0, -3}) {
        window.SetRange(0, 400, steps);
        EXPECT_EQ(window.Dialog()->maximum(), 100) << steps;
        window.Step();
    }
    // Five steps of 20 fill the bar; more leave it full.
    for (int i = 0; i < 6; ++i)
        window.Step();
    EXPECT_EQ(window.Dialog()->value(), 100);
    window.Close();
    EXPECT_EQ(window.Dialog(), nullptr);
}

} // namespace
