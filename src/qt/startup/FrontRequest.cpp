#include "qt/startup/FrontRequest.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvik::qt {

namespace {

// The only request, and its answer.
const QByteArray kRequest = QByteArrayLiteral("orvik:front\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A connection that has not sent the request by then is closed.
constexpr int kServeMs = 2000;
// Accepting again after the process ran out of file descriptors or memory, in the meantime the
// connections wait in the system's queue.
constexpr int kRetryAcceptMs = 100;
// The longest socket path the system takes (sockaddr_un's sun_path, with its closing NUL).
constexpr int kMaxSocketPathBytes = 107;

// The address of the socket at name, which fits (checked by the caller).
sockaddr_un AddressOf(const QByteArray& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

std::string Failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

}  // namespace

// One connection being served: its socket, closed when the connection ends, and what it sent.
class FrontRequests::Connection : public QObject {
public:
    Connection(int fd, QObject* parent) : QObject(parent), fd(fd), notifier(fd, QSocketNotifier::Read) {}
    ~Connection() override { Close(); }
    void Close() {
        notifier.setEnabled(false);
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int fd;
    QSocketNotifier notifier;
    QByteArray received;
};

QString FrontSocketPath(const std::string& lockPath) {
    return QFile::decodeName(QByteArray::fromStdString(lockPath)) + QStringLiteral(".front");
}

FrontRequests::FrontRequests(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {}

FrontRequests::~FrontRequests() {
    // The connections still open end with this object (its children); the socket file goes with
    // the socket, unless something else took its place.
    if (listening_ < 0) return;
    waiting_->setEnabled(false);
    ::close(listening_);
    const QByteArray name = QFile::encodeName(path_);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
        ::unlink(name.constData());
}

bool FrontRequests::Listen(const QString& path) {
    path_ = path;
    failed_.clear();
    const QByteArray name = QFile::encodeName(path);
    if (listening_ >= 0 || name.size() > kMaxSocketPathBytes || name.contains('\0')) {
        failed_ = listening_ >= 0 ? "already listening" : "invalid name";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failed_ = Failed("socket");
        return false;
    }
    // The socket file is made open to this user only (the mode a socket has before it is bound
    // is the mode its file is made with), so no one else can connect even for a moment.
    ::fchmod(fd, S_IRWXU);
    // Only the holder of the lock listens: a socket file there is one a copy that ended left.
    ::unlink(name.constData());
    const sockaddr_un address = AddressOf(name);
    struct stat info {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        failed_ = Failed("bind");
        ::close(fd);
        return false;
    }
    if (::chmod(name.constData(), S_IRWXU) != 0 || ::listen(fd, kBacklog) != 0 ||
        ::lstat(name.constData(), &info) != 0) {
        failed_ = Failed("listen");
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    listening_ = fd;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    waiting_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(waiting_, &QSocketNotifier::activated, this, &FrontRequests::TakeConnections);
    return true;
}

std::string FrontRequests::ListenFailedMessage() const {
    const QByteArray name = QFile::encodeName(path_);
    const std::string why = name.size() > kMaxSocketPathBytes
                                ? "名前が " + std::to_string(name.size()) + " バイトあり、" +
                                      std::to_string(kMaxSocketPathBytes) + " バイトを超えています"
                                : failed_;
    return "二重起動のときにこの画面を前に出すためのソケット " + name.toStdString() + " を作れません（" + why +
           "）。このまま起動しますが、もう一度起動しても、この画面は前に出ません";
}

void FrontRequests::TakeConnections() {
    while (served_ < kMaxServed) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of file descriptors or memory: the connection stays in the system's queue and the
        // socket stays open; accepting resumes shortly.
        waiting_->setEnabled(false);
        QTimer::singleShot(kRetryAcceptMs, this, [this] { waiting_->setEnabled(served_ < kMaxServed); });
        return;
    }
    // Full: the next connections wait in the system's queue until one served ends.
    waiting_->setEnabled(false);
}

void FrontRequests::Serve(int fd) {
    ++served_;
    auto* connection = new Connection(fd, this);
    QTimer::singleShot(kServeMs, connection, [this, connection] { Ended(connection); });
    // A connection that sends anything but the request, or not all of it in time, or ends, is
    // closed unanswered. No more than the request's length is ever read.
    connect(&connection->notifier, &QSocketNotifier::activated, connection, [this, connection] {
        char bytes[64];
        const auto wanted = static_cast<std::size_t>(kRequest.size() - connection->received.size());
        const ssize_t got = ::read(connection->fd, bytes, std::min(sizeof bytes, wanted));
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (got <= 0) return Ended(connection);
        connection->received.append(bytes, got);
        if (!kRequest.startsWith(connection->received)) return Ended(connection);
        if (connection->received.size() < kRequest.size()) return;
        char more = 0;
        if (::recv(connection->fd, &more, 1, MSG_PEEK | MSG_DONTWAIT) > 0) return Ended(connection);
        ::send(connection->fd, kAnswer.constData(), static_cast<std::size_t>(kAnswer.size()),
               MSG_NOSIGNAL | MSG_DONTWAIT);
        Ended(connection);
        onRequest_();
    });
}

void FrontRequests::Ended(Connection* connection) {
    if (connection->fd < 0) return;
    connection->Close();
    connection->deleteLater();
    --served_;
    // Makes room for the next connection waiting.
    waiting_->setEnabled(true);
}

bool AskToFront(const QString& path, int timeoutMs) {
    const QByteArray name = QFile::encodeName(path);
    if (name.size() > kMaxSocketPathBytes || name.contains('\0')) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting waits while the running copy's queue is full, for timeoutMs at most.
    const int ms = std::max(timeoutMs, 1);
    const timeval limit{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_un address = AddressOf(name);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, kRequest.constData(), static_cast<std::size_t>(kRequest.size()), MSG_NOSIGNAL) == kRequest.size()) {
        QByteArray answer;
        pollfd ready{fd, POLLIN, 0};
        while (answer.size() < kAnswer.size() && ::poll(&ready, 1, ms) > 0) {
            char bytes[8];
            const ssize_t got = ::read(fd, bytes, static_cast<std::size_t>(kAnswer.size() - answer.size()));
            if (got <= 0) break;
            answer.append(bytes, got);
        }
        answered = answer == kAnswer;
    }
    ::close(fd);
    return answered;
}

void BringToFront(QWidget* window) {
    if (window) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace orvik::qt
