// The "&Window" menu's two tilings, and help through the desktop's opener: a missing opener or
// one that finds no browser is told to the user, and no opener stays behind as a defunct child.
#include "ShellTestEnv.h"

#include "presentation/CommandIds.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ReadFile;
using TSLY::Test::ScopedEnv;
using TSLY::Test::ShellFixture;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

class WindowMenu : public ShellFixture {
protected:
    // Only visible windows count, since the windows of the other mode are kept hidden. Creation
    // order gives the tests a fixed sequence to compare with the order of the tiles.
    QList<QMdiSubWindow*> Windows() {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (window->isVisible())
                shown << window;
        return shown;
    }
    void Grab(const char* name) {
        const QString path = QStringLiteral(TESSALY_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(Frame().grab().save(path));
    }
};

// Horizontal tiles lie one above another across the whole width; vertical ones side by side over
// the whole height.
TEST_F(WindowMenu, TileHorizontallyStacksTheWindowsAndTileVerticallyPutsThemSideBySide) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    frame.showNormal();
    frame.resize(1280, 800);
    ASSERT_TRUE(frame.GetCommands().Execute(ID_NEW_WORKSPACE));
    // One workspace is open from the start, so these two commands make three windows.
    ASSERT_TRUE(frame.GetCommands().Execute(ID_NEW_WORKSPACE));
    QApplication::processEvents();
    // The viewport is the area that the windows share, without the frame of the MDI area. All
    // positions below are relative to it.
    const QRect space = frame.GetMdiArea()->viewport()->rect();
    ASSERT_EQ(Windows().size(), 3);

    ASSERT_TRUE(frame.GetCommands().Execute(ID_WINDOW_TILE_HORZ));
    // The edge where the next window must begin. In a space 600 high with three equal tiles the
    // tops are 0, 200 and 400, and next ends at 600, so any gap or overlap fails.
    int next = 0;
    for (QMdiSubWindow* window : Windows()) {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(window->geometry().left(), 0);
        EXPECT_EQ(window->geometry().width(), space.width());
        EXPECT_EQ(window->geometry().top(), next);
        // QRect::bottom() is the last row inside the window, top + height - 1, so the next window
        // starts one further down. The same holds for right() below.
        next = window->geometry().bottom() + 1;
    }
    // The last tile has to reach the lower edge exactly, even if the height does not divide evenly
    // by three.
    EXPECT_EQ(next, space.height());
    Grab("tessaly-tile-horizontally.png");

    ASSERT_TRUE(frame.GetCommands().Execute(ID_WINDOW_TILE_VERT));
    // The count starts again at the left edge, and the same windows now have to line up across the
    // width.
    next = 0;
    for (QMdiSubWindow* window : Windows()) {
        EXPECT_EQ(window->geometry().top(), 0);
        EXPECT_EQ(window->geometry().height(), space.height());
        EXPECT_EQ(window->geometry().left(), next);
        next = window->geometry().right() + 1;
    }
    EXPECT_EQ(next, space.width());
    Grab("tessaly-tile-vertically.png");
}

// The children of this process that have not been reaped yet, running or defunct.
std::vector<std::string> Children() {
    std::vector<std::string> found;
    const std::string self = std::to_string(::getpid());
    // Not every entry in /proc is a process, and a process can end between the listing and the
    // reading. Both cases give no line and are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...
        const size_t close = line.rfind(')');
        // The search was for the last bracket because a process name may itself contain brackets
        // and spaces. Counting words from the start of the line would then find the wrong fields.
        if (close == std::string::npos)
            continue;
        // Skips the bracket and the space after it, so that the state comes first and the parent
        // second. With self at 40, "42 (sh) Z 40 ..." is reported as "42 (sh) Z", where Z marks a
        // defunct child.
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self)
            found.push_back(line.substr(0, close + 1) + " " + state);
    }
    return found;
}

class Help : public ShellFixture {};

TEST_F(Help, WithoutABrowserTheUserIsToldAndNoOpenerIsLeftBehind) {
    ASSERT_TRUE(Start());
    // The canonical path has no links or dots in it, and it is compared letter for letter with
    // what the opener receives.
    const std::string page = std::filesystem::canonical(copy.path() + "help/index.html").string();
    const struct {
        const char* name;
        const char* opener; // the script of "xdg-open"; none: not installed
        bool told;
    } cases[] = {{"a browser opens the page", "echo \"$1\" > \"$0.opened\"\nexit 0\n", false},
                 {"no browser is installed",
                  "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", true},
                 {"the opener is not installed", nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.shown.clear();
        TempDir bin;
        // With no script the folder stays empty, and since PATH names nothing else, no real opener
        // on the machine can be found.
        if (c.opener) {
            WriteFile(bin / "xdg-open", std::string("#!/bin/sh\n") + c.opener);
            ::chmod((bin / "xdg-open").c_str(), 0755);
        }
        // PATH is this one folder until the end of the round, when the old value returns. The
        // scripts can live with that: they start through /bin/sh by its full path and use only
        // echo and exit, which the shell has built in.
        ScopedEnv path("PATH", bin.str());
        // The command reports success in all three cases; whether a browser was found only becomes
        // known later, which is why the checks below wait.
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_HELP_FINDER));
        // The opener ends and is reaped; its failure reaches the user.
        EXPECT_TRUE(QTest::qWaitFor([] { return Children().empty(); }, 15000))
            << (Children().empty() ? "" : Children().front());
        if (c.told) {
            // Waits with the event loop running, as the message may come some time after the
            // opener has ended.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !user.shown.empty(); }, 5000));
            // Exactly one box, so the failure is not reported twice. It must be an ASSERT because
            // the next lines read the first entry.
            ASSERT_EQ(user.shown.size(), 1u);
            EXPECT_NE(user.shown[0].text.find(page), std::string::npos) << user.shown[0].text;
            EXPECT_NE(user.shown[0].text.find("web browser"), std::string::npos) << user.shown[0].text;
        } else {
            // A message that should not come cannot be waited for, so a late one gets a short time
            // to appear before the list is checked.
            QTest::qWait(100);
            EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
            // The script writes its first argument to its own path plus ".opened", and echo adds
            // the line end. This proves that the opener ran and was given the page itself.
            EXPECT_EQ(ReadFile(bin / "xdg-open.opened"), page + "\n");
        }
    }
    // The log says why.
    EXPECT_NE(ReadFile(copy.path() + "Settings/Qomdl.log").find("no method available"), std::string::npos);
}

} // namespace
