// A second start's request reaches the running copy through its local socket and calls it to the
// front; anything else sent on the socket does nothing and gets no answer, and the socket still
// serves the next request. The client side runs on a thread of its own, as the second copy would
// (it blocks, and the running copy's side needs this thread's event loop).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include "qt/startup/FrontRequest.h"
#include "support/TempFolder.h"

namespace orvik::qt {
namespace {

using namespace std::chrono_literals;

// Runs work on a thread while this thread's event loop serves the socket; its result.
template <typename Work>
auto WhileServing(Work work) {
    auto result = std::async(std::launch::async, work);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.wait_for(0ms) == std::future_status::ready; }, 10000));
    return result.get();
}

// Sends bytes as a stray client would, then reads whatever comes back until the server closes or
// a second passes after the server's own time limit.
QByteArray Send(const QString& path, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000)) return "not connected";
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    while (socket.waitForReadyRead(3000)) answer += socket.readAll();
    return answer;
}

struct Served {
    test::TempFolder folder;
    QString path = FrontSocketPath(folder.File("EX_Mutex"));
    int calls = 0;
    FrontRequests front{[this] { ++calls; }};
};

TEST(FrontRequest, TheRequestReachesTheRunningCopyEveryTime) {
    Served served;
    EXPECT_EQ(served.path.toStdString(), served.folder.File("EX_Mutex.front"));
    ASSERT_TRUE(served.front.Listen(served.path));
    struct stat info {};
    ASSERT_EQ(::stat(served.path.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u) << "the socket is open to this user only";

    for (int time = 1; time <= 2; ++time) {
        EXPECT_TRUE(WhileServing([&] { return AskToFront(served.path); }));
        QTest::qWait(50);
        EXPECT_EQ(served.calls, time);
    }
}

TEST(FrontRequest, AnythingElseDoesNothingAndIsNotAnswered) {
    Served served;
    ASSERT_TRUE(served.front.Listen(served.path));
    const QByteArray strays[] = {
        "hello\n",
        "ORVIK:FRONT\n",
        "orvik:front\nand more",   // the request with anything after it
        "orvik:fron",              // never finished: closed after the time limit
        "",                        // connects and sends nothing
        QByteArray(1 << 16, 'x'),  // a flood
        QByteArray("orvik:front\n").replace('\n', '\0'),
    };
    for (const QByteArray& stray : strays) {
        EXPECT_EQ(WhileServing([&] { return Send(served.path, stray); }), QByteArray()) << stray.left(40).toStdString();
        EXPECT_EQ(served.calls, 0) << stray.left(40).toStdString();
    }
    // The socket still serves the real request.
    EXPECT_TRUE(WhileServing([&] { return AskToFront(served.path); }));
    QTest::qWait(50);
    EXPECT_EQ(served.calls, 1);
}

TEST(FrontRequest, ASocketLeftByACopyThatEndedIsReplacedAndNoListenerMeansNoAnswer) {
    Served served;
    EXPECT_FALSE(WhileServing([&] { return AskToFront(served.path, 500); })) << "no copy runs";

    // A copy that crashed leaves its socket file behind, bound to nothing.
    const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(leftover, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = served.path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), name.size());
    ASSERT_EQ(::bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(leftover);
    EXPECT_FALSE(WhileServing([&] { return AskToFront(served.path, 500); }));

    ASSERT_TRUE(served.front.Listen(served.path));
    EXPECT_TRUE(WhileServing([&] { return AskToFront(served.path); }));
    QTest::qWait(50);
    EXPECT_EQ(served.calls, 1);
}

TEST(FrontRequest, BringToFrontShowsTheWindowUnminimizedAndKeepsItMaximized) {
    const struct {
        Qt::WindowStates before;
        Qt::WindowStates after;
    } cases[] = {
        {Qt::WindowMinimized, Qt::WindowNoState},
        {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
        {Qt::WindowNoState, Qt::WindowNoState},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(200, 100);
        window.show();
        window.setWindowState(c.before);
        QTest::qWait(20);
        BringToFront(&window);
        QTest::qWait(20);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowState() & ~Qt::WindowActive, c.after) << int(c.before);
    }
}

}  // namespace
}  // namespace orvik::qt
