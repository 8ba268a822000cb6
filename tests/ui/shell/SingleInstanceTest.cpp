/*
 * Tests how a second start hands its file to the running program over a local socket, using real
 * sockets in a temporary runtime folder. One CSingleInstance listens while SendToRunning, or a
 * bare QLocalSocket, plays the other start; qWaitFor runs the event loop until a callback has
 * filled a list. A message is a four-byte big-endian length followed by its bytes. The environment
 * variable and the folder's mode are set before SocketPath is asked, because its answer depends on
 * them.
 */
#include "ShellTestEnv.h"

#include "shell/CSingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using TSLY::Presentation::Shell::CSingleInstance;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

TEST(SingleInstance, AcceptsOnlyAbsolutePathsOfExistingSolutionFiles) {
    TempDir dir;
    WriteFile(dir / "plan.tp3", "x");
    WriteFile(dir / "PLAN2.ETP", "x");
    WriteFile(dir / "notes.txt", "x");
    // One byte, 0xE9, stands for the accented letter. The same name spelled in UTF-8 is another
    // name, of which no file exists, so that case below is refused.
    WriteFile(dir / "caf\xe9.tp3", "x");
    const std::string good = (dir / "plan.tp3").string();
    // Upper-case extensions pass, while a folder, a relative name, another extension or a trailing
    // line break or NUL does not.
    const struct {
        QByteArray message;
        bool accepted;
    } cases[] = {
        {QByteArray::fromStdString(good), true},
        {QByteArray::fromStdString(good + "\n"), false},
        {QByteArray::fromStdString((dir / "PLAN2.ETP").string()), true},
        {QByteArray::fromStdString((dir / "caf\xe9.tp3").string()), true},
        {QByteArray::fromStdString((dir / "caf\xc3\xa9.tp3").string()), false},
        {"plan.tp3", false},
        {QByteArray::fromStdString((dir / "missing.tp3").string()), false},
        {QByteArray::fromStdString((dir / "notes.txt").string()), false},
        {QByteArray::fromStdString(dir.str()), false},
        {QByteArray::fromStdString(good + "\n--help"), false},
        {QByteArray::fromStdString(good) + QByteArray(1, '\0'), false},
        {QByteArray(5000, 'a'), false},
        {"", false},
    };
    // CheckLaunchPath gives an empty result for a refused message, so non-empty means accepted.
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

    // Nobody listens yet, so the sender is told that it has to go on by itself.
    EXPECT_FALSE(CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()));
    std::vector<std::string> received;
    CSingleInstance running;
    ASSERT_TRUE(running.Listen(socket, [&received](const std::string& path) { received.push_back(path); }));
    EXPECT_TRUE(CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()));
    // The callback runs from the event loop, so the list may still be empty when SendToRunning has
    // returned.
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, 5000));
    ASSERT_EQ(received.size(), 1u);
    // Compared with the canonical form because the path arrives resolved, and the temporary folder
    // may itself lie behind a link.
    EXPECT_EQ(received[0], std::filesystem::canonical(dir / "plan.tp3").string());

    // A path that fails the checks reaches no one.
    EXPECT_TRUE(CSingleInstance::SendToRunning(socket, (dir / "absent.tp3").string()));
    // Something that should not happen cannot be waited for, so the loop runs for a fixed time.
    // The true above means that the message was delivered, not that its path was accepted.
    QTest::qWait(200);
    EXPECT_EQ(received.size(), 1u);
}

// A name holding a line break or a NUL arrives whole: the running program refuses it and says so,
// and never opens the file that the name's first line names. A start that ends before its whole
// name arrived opens nothing either.
TEST(SingleInstance, ANameWithALineBreakIsRefusedWholeAndNeverOpensAnotherFile) {
    TSLY::Test::EnsureApplication();
    TempDir dir;
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    ::chmod(dir.str().c_str(), 0700);
    const std::string victim = (dir / "victim.tp3").string();
    // All three files exist, so the names with a line break cannot be refused merely because their
    // file is missing.
    WriteFile(victim, "x");
    WriteFile(victim + "\nx.tp3", "x");
    WriteFile(victim + "\n", "x");
    const QString socket = CSingleInstance::SocketPath("/some/installation/");
    std::vector<std::string> received;
    std::vector<std::string> refused;
    CSingleInstance running;
    ASSERT_TRUE(running.Listen(
        socket, [&received](const std::string& path) { received.push_back(path); },
        [&refused](const std::string& shown) { refused.push_back(shown); }));
    // Takes the number of refusals from before the send, so an earlier one is not mistaken for the
    // new one.
    const auto waitForRefusal = [&refused](size_t before) {
        return QTest::qWaitFor([&refused, before] { return refused.size() > before; }, 5000);
    };

    // The refused name is shown with "?" in place of the line break or NUL. The NUL is added as a
    // counted string, since a plain literal would end at it.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {victim + "\nx.tp3", victim + "?x.tp3"},
        {victim + "\n", victim + "?"},
        {victim + std::string(1, '\0') + "x.tp3", victim + "?x.tp3"},
    };
    for (const auto& c : cases) {
        const size_t before = refused.size();
        // Sending succeeds although the name is refused: the running program, not the sender,
        // judges it.
        ASSERT_TRUE(CSingleInstance::SendToRunning(socket, c.path));
        ASSERT_TRUE(waitForRefusal(before)) << c.shown;
        EXPECT_EQ(refused.back(), c.shown);
    }

    // Announced longer than what came before the start ended.
    const size_t before = refused.size();
    {
        QLocalSocket cut;
        cut.connectToServer(socket);
        ASSERT_TRUE(cut.waitForConnected(1000));
        QByteArray header(4, '\0');
        // Announces 10 bytes more than are sent, then hangs up. What arrived is the full path of
        // an existing file, which must not be opened since the message is incomplete.
        qToBigEndian(static_cast<quint32>(victim.size() + 10), header.data());
        cut.write(header + QByteArray::fromStdString(victim));
        ASSERT_TRUE(cut.waitForBytesWritten(1000));
        cut.disconnectFromServer();
    }
    ASSERT_TRUE(waitForRefusal(before));
    EXPECT_EQ(refused.back(), victim);

    QTest::qWait(200);
    // The streamed front() is evaluated only if the check fails, when the list has an element.
    EXPECT_TRUE(received.empty()) << received.front();
    // The name itself still opens.
    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, victim));
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, (std::vector<std::string>{std::filesystem::canonical(victim).string()}));
}

// The socket is removed only when nobody answers on it: a program that has the installation keeps
// it whether it holds the lock or, started before there was one, only answers; a socket left by a
// program that ended is taken over.
TEST(SingleInstance, ASocketIsTakenOverOnlyWhenNobodyAnswersOnIt) {
    TSLY::Test::EnsureApplication();
    TempDir dir;
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    ::chmod(dir.str().c_str(), 0700);
    WriteFile(dir / "plan.tp3", "x");
    const QString socket = CSingleInstance::SocketPath("/some/installation/");
    using Start = CSingleInstance::Start;
    std::vector<std::string> received;
    const auto receive = [&received](const std::string& path) { received.push_back(path); };
    // The list is not cleared during the test, so count is the total of files received so far.
    const auto handedOver = [&](size_t count) {
        return CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()) &&
               QTest::qWaitFor([&] { return received.size() == count; }, 5000);
    };
    {
        auto first = std::make_unique<CSingleInstance>();
        ASSERT_TRUE(first->Listen(socket, receive));
        CSingleInstance second;
        // The second instance does not become owner while the first one listens. The hand-over
        // that follows shows that the attempt left the first one's socket working.
        EXPECT_EQ(second.Claim(socket), Start::Unanswered);
        EXPECT_TRUE(handedOver(1));

        // Killed: its socket stays behind, its lock goes with it.
        first.reset();
        // A bare server has the socket but not the lock, like a program from before there was one.
        // The claim has to leave it alone.
        QLocalServer left;
        left.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(left.listen(socket));
        EXPECT_EQ(second.Claim(socket), Start::Unanswered);
        left.close();
        // close() takes the socket file away, so an ordinary file is put in its place: something
        // is at the path, but no connection to it can succeed.
        WriteFile(socket.toStdString(), "");
        EXPECT_EQ(second.Claim(socket), Start::Owner);
    }
    // A start without a file brings the program forward; "--preferences" says so.
    CSingleInstance running;
    std::vector<bool> forward;
    // The handlers are set before the claim, because an owner takes messages from then on without
    // a separate Listen.
    running.SetHandlers(receive, {}, [&forward](bool preferences) { forward.push_back(preferences); });
    ASSERT_EQ(running.Claim(socket), Start::Owner);
    // One file came through the first instance and this is the second, hence 2.
    EXPECT_TRUE(handedOver(2));
    for (bool preferences : {false, true}) {
        QLocalSocket start;
        start.connectToServer(socket);
        ASSERT_TRUE(start.waitForConnected(1000));
        const QByteArray request = CSingleInstance::ForwardRequest(preferences);
        QByteArray header(4, '\0');
        // The request travels in the same frame as a file name, with its length in front.
        qToBigEndian(static_cast<quint32>(request.size()), header.data());
        start.write(header + request);
        // The program answers once it has taken the request.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return start.bytesAvailable() > 0 || start.waitForReadyRead(10); }, 5000));
        // The reply is one byte, 0x06. The wait looks at bytesAvailable() first because the event
        // loop may have read the byte in already.
        EXPECT_EQ(start.read(1), QByteArray(1, 0x06));
    }
    EXPECT_EQ(forward, (std::vector<bool>{false, true}));
}

TEST(SingleInstance, AFolderOthersCanEnterIsNotUsed) {
    TempDir dir;
    ::chmod(dir.str().c_str(), 0777);
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    // The folder is open to everyone. The check leaves open where the socket goes instead, and an
    // empty path would satisfy it too.
    const QString socket = CSingleInstance::SocketPath("/x/");
    EXPECT_FALSE(socket.startsWith(QString::fromStdString(dir.str())));
}

// A name that is not UTF-8 is bytes like any other: the running program opens the file named.
TEST(SingleInstance, ANameThatIsNotUtf8IsHandedOverAsItsBytes) {
    TSLY::Test::EnsureApplication();
    TempDir dir;
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    ::chmod(dir.str().c_str(), 0700);
    // The byte 0xE9 followed by a dot is not valid UTF-8, so a round trip through decoded text
    // would change the name and the file would not be found.
    const std::string latin = (dir / "caf\xe9.tp3").string();
    WriteFile(latin, "x");
    const QString socket = CSingleInstance::SocketPath("/some/installation/");
    std::vector<std::string> received;
    CSingleInstance running;
    ASSERT_TRUE(running.Listen(socket, [&received](const std::string& path) { received.push_back(path); }));
    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, latin));
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<std::string>{std::filesystem::canonical(latin).string()});
}

// A connection that sends no whole name within the idle time is closed, and past the number held
// at once further ones are closed at once; a later start's name still opens.
TEST(SingleInstance, IdleConnectionsAreClosedAndTheirNumberIsCapped) {
    TSLY::Test::EnsureApplication();
    TempDir dir;
    TSLY::Test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    ::chmod(dir.str().c_str(), 0700);
    WriteFile(dir / "plan.tp3", "x");
    const QString socket = CSingleInstance::SocketPath("/some/installation/");
    std::vector<std::string> received;
    std::vector<std::string> refused;
    CSingleInstance running;
    // At most 4 connections at once, each idle for up to 1000 ms. Set before listening, so they
    // hold from the first connection.
    running.SetLimits({std::chrono::milliseconds(1000), 4});
    ASSERT_TRUE(running.Listen(
        socket, [&received](const std::string& path) { received.push_back(path); },
        [&refused](const std::string& shown) { refused.push_back(shown); }));

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Six connections against a cap of 4 leave two to be closed straight away.
    for (int i = 0; i < 6; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socket);
        ASSERT_TRUE(idle.back()->waitForConnected(1000));
    }
    // Half a name, then nothing more.
    idle[0]->write(QByteArray("\0\0\0\x20/tmp", 8));
    ASSERT_TRUE(idle[0]->waitForBytesWritten(1000));
    const auto closed = [&idle] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& connection) {
            return connection->state() == QLocalSocket::UnconnectedState;
        });
    };
    // The wait of 900 ms is shorter than the idle time, so the two closed by then were closed by
    // the cap and not by the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() >= 2; }, 900));
    EXPECT_EQ(closed(), 2);
    EXPECT_EQ(running.GetHeld(), 4);
    // The other four go when their idle time is up, which also frees their places for later
    // starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() == 6 && running.GetHeld() == 0; }, 5000))
        << closed() << " closed, " << running.GetHeld() << " held";
    // One refusal, for the connection that had sent part of a name; the silent ones are closed
    // without a report.
    EXPECT_EQ(refused, std::vector<std::string>{"/tmp"});
    EXPECT_TRUE(received.empty());

    ASSERT_TRUE(CSingleInstance::SendToRunning(socket, (dir / "plan.tp3").string()));
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<std::string>{std::filesystem::canonical(dir / "plan.tp3").string()});
}

} // namespace
