#include "ShellTestEnv.h"

#include "shell/CSingleInstance.h"

#include <QTest>

using TSLY::Presentation::Shell::CSingleInstance;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

TEST(SingleInstance, AcceptsOnlyAbsolutePathsOfExistingSolutionFiles) {
    TempDir dir;
    WriteFile(dir / "plan.tp3", "x");
    WriteFile(dir / "PLAN2.ETP", "x");
    WriteFile(dir / "notes.txt", "x");
    const std::string good = (dir / "plan.tp3").string();
    const struct {
        QByteArray message;
        bool accepted;
    } cases[] = {
        {QByteArray::fromStdString(good + "\n"), true},
        {QByteArray::fromStdString((dir / "PLAN2.ETP").string()), true},
        {"plan.tp3", false},
        {QByteArray::fromStdString((dir / "missing.tp3").string()), false},
        {QByteArray::fromStdString((dir / "notes.txt").string()), false},
        {QByteArray::fromStdString(dir.str()), false},
        {QByteArray::fromStdString(good + "\n--help"), false},
        {QByteArray::fromStdString(good) + QByteArray(1, '\0'), false},
        {QByteArray(5000, 'a'), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CSingleInstance::CheckLaunchPath(c.message).empty(), c.accepted)
            << c.message.toStdString();
}

TEST(SingleInstance, ASecondStartHandsItsFileToTheRunningOne) {
    TSLY::Test::EnsureApplication();
    TempDir dir;
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    ::chmod(dir.str().c_str(), 0700);
    WriteFile(dir / "plan.tp3", "x");
    const QString socket = CSingleInstance::SocketPath("/some/installation/");
    ASSERT_FALSE(socket.isEmpty());
    EXPECT_TRUE(socket.startsWith(QString::fromStdString(dir.str())));

    EXPECT_FALSE(CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()));
    std::vector<std::string> received;
    CSingleInstance running;
    ASSERT_TRUE(running.Listen(socket, [&received](const std::string& path) { received.push_back(path); }));
    EXPECT_TRUE(CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()));
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, 5000));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::filesystem::canonical(dir / "plan.tp3").string());

    // A path that fails the checks reaches no one.
    EXPECT_TRUE(CSingleInstance::SendToRunning(socket, (dir / "absent.tp3").string()));
    QTest::qWait(200);
    EXPECT_EQ(received.size(), 1u);
}

TEST(SingleInstance, AFolderOthersCanEnterIsNotUsed) {
    TempDir dir;
    ::chmod(dir.str().c_str(), 0777);
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    const QString socket = CSingleInstance::SocketPath("/x/");
    EXPECT_FALSE(socket.startsWith(QString::fromStdString(dir.str())));
}

} // namespace
