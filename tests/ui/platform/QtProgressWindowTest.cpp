#include "platform/ui/QtProgressWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

using TSLY::Platform::ProgressWindowScope;
using TSLY::Platform::QtProgressWindow;

TEST(QtProgressWindow, ShowsTheCaptionStepsTheBarAndClosesWithItsScope) {
    static int argc = 1;
    static char name[] = "progress_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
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

} // namespace
