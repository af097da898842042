// A second start's request reaches the running copy through its local socket and calls it to the
// front; anything else sent on the socket does nothing and gets no answer, and the socket still
// serves the next request. The client side runs on a thread of its own, as the second copy would
// (it blocks, and the running copy's side needs this thread's event loop).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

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

// A client's address for the socket at path.
sockaddr_un AddressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

// Sends bytes as a stray client would, then reads whatever comes back until the server closes or
// a second passes after the server's own time limit.
QByteArray Send(const QString& path, const QByteArray& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "no socket";
    const sockaddr_un address = AddressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "not connected";
    }
    for (qsizetype sent = 0; sent < bytes.size();) {
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, 2000) <= 0) break;
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN) break;
        if (n > 0) sent += n;
    }
    QByteArray answer;
    pollfd readable{fd, POLLIN, 0};
    while (::poll(&readable, 1, 3000) > 0) {
        char chunk[256];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        answer.append(chunk, n);
    }
    ::close(fd);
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

// Another process of this user opens `count` connections as fast as the socket takes them and
// holds them, sending nothing, until all are open or `seconds` passed; then it ends.
pid_t Flood(const QString& path, int count, int seconds) {
    const sockaddr_un address = AddressOf(path);
    const pid_t child = ::fork();
    if (child != 0) return child;
    rlimit room{static_cast<rlim_t>(count + 64), static_cast<rlim_t>(count + 64)};
    ::setrlimit(RLIMIT_NOFILE, &room);
    const time_t end = ::time(nullptr) + seconds;
    int open = 0;
    while (open < count && ::time(nullptr) < end) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) ::_exit(2);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ++open;
        } else {
            ::close(fd);
            ::usleep(1000);  // the queue is full: the server takes no more for now
        }
    }
    ::_exit(0);
}

// A flood of connections from another process, in a program that may hold 1,024 files as a
// desktop session lets it: the socket stays where it is, the same socket all along, and answers
// the next second start once the flood is gone.
TEST(FrontRequest, AFloodOfConnectionsNeitherClosesNorRemovesTheSocket) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit desktop = before;
    desktop.rlim_cur = std::min<rlim_t>(before.rlim_max, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &desktop), 0);

    Served served;
    ASSERT_TRUE(served.front.Listen(served.path));
    const QByteArray name = served.path.toLocal8Bit();
    struct stat listening {};
    ASSERT_EQ(::stat(name.constData(), &listening), 0);

    const pid_t flood = Flood(served.path, 1100, 4);
    ASSERT_GT(flood, 0);
    int status = 0;
    bool replaced = false;
    while (::waitpid(flood, &status, WNOHANG) == 0) {
        QTest::qWait(5);
        struct stat now {};
        if (::stat(name.constData(), &now) != 0 || now.st_ino != listening.st_ino) replaced = true;
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(replaced) << "the socket file went while the program ran";

    // The flood's connections end with it (the ones still queued are taken and closed at once);
    // the next second start is answered.
    QTest::qWait(200);
    EXPECT_TRUE(WhileServing([&] { return AskToFront(served.path, 3000); }));
    QTest::qWait(50);
    EXPECT_EQ(served.calls, 1);
}

// A socket the system cannot make (its path past 107 bytes) is no silent failure: the running
// copy has one message naming the socket and why.
TEST(FrontRequest, ASocketThatCannotBeMadeIsSaidWithItsReason) {
    test::TempFolder folder;
    const std::string deep = folder.File(std::string(120, 'r'));
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    const QString path = FrontSocketPath(deep + "/EX_Mutex");
    FrontRequests front([] {});
    EXPECT_FALSE(front.Listen(path));
    const std::string message = front.ListenFailedMessage();
    EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("107 バイトを超えています"), std::string::npos) << message;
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
