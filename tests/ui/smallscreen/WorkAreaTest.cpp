// The main window on a screen of 1600 by 1000 pixels at twice the pixel density (800 by 500
// device-independent pixels): it fills the screen's free area and no more, its information pane
// keeps the height it is given, and a file opened later fills the work area as the first did.
#include "ui/shell/ShellTestEnv.h"

#include "presentation/CommandIds.h"
#include "shell/CCoolDialogBar.h"
#include "support/ScriptedFileChooser.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <unistd.h>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

namespace {

// The offscreen platform takes its screens from a file named before the application starts; each
// test runs in a process of its own (ctest), which this one starts on the scaled screen.
void ChooseTheScaledScreen() {
    if (QCoreApplication::instance())
        return;
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/scaled-screen-" + std::to_string(::getpid()) + ".json";
    TSLY::Test::WriteFile(path, R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 800,
        "height": 500, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
}

class WorkArea : public ShellFixture {
protected:
    void SetUp() override {
        ChooseTheScaledScreen();
        ShellFixture::SetUp();
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen->devicePixelRatio() != 2.0 || screen->availableGeometry().size() != QSize(800, 500))
            GTEST_SKIP() << "the scaled screen is chosen as the application starts: run this test alone";
        TSLY::Platform::SetFileChooser(&chooser);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    TSLY::Test::ScriptedFileChooser chooser;
};

TEST_F(WorkArea, TheWindowFillsTheScreensFreeAreaAndThePanesKeepTheirSizes) {
    ASSERT_TRUE(Start({}, {}, true));
    QApplication::processEvents();
    auto& frame = Frame();
    const QRect area = frame.screen()->availableGeometry();
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.frameGeometry(), area);
    EXPECT_GE(frame.GetInformationBar()->height(), 120);
    EXPECT_GE(frame.GetCatalogBar()->width(), 200);

    chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
    frame.GetCommands().UpdateAll();
    ASSERT_TRUE(frame.GetCommands().Execute(ID_FILE_OPEN));
    QApplication::processEvents();
    EXPECT_EQ(frame.frameGeometry(), area);
    QMdiSubWindow* window = frame.GetMdiArea()->currentSubWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_GE(frame.GetInformationBar()->height(), 120);
    EXPECT_TRUE(frame.grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-scaled-screen.png"));
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

} // namespace
