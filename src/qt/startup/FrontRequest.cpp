#include "qt/startup/FrontRequest.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace orvik::qt {

namespace {

// The only request, and its answer.
const QByteArray kRequest = QByteArrayLiteral("orvik:front\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A connection that has not sent the request by then is closed.
constexpr int kServeMs = 2000;
// The longest socket path the system takes (sockaddr_un's sun_path, with its closing NUL).
constexpr int kMaxSocketPathBytes = 107;

}  // namespace

QString FrontSocketPath(const std::string& lockPath) {
    return QFile::decodeName(QByteArray::fromStdString(lockPath)) + QStringLiteral(".front");
}

FrontRequests::FrontRequests(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Qt stops accepting while more than this many accepted connections wait: the others wait in
    // the system's queue and take no file descriptor of this process. (An accept that fails for
    // want of descriptors would make Qt close the server and remove its socket file.)
    server_.setMaxPendingConnections(kMaxPending);
    connect(&server_, &QLocalServer::newConnection, this, &FrontRequests::TakeConnections);
}

FrontRequests::~FrontRequests() {
    // The connections still open end with the server, after this object stopped counting them.
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) disconnect(socket, nullptr, this, nullptr);
}

bool FrontRequests::Listen(const QString& path) {
    path_ = path;
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

std::string FrontRequests::ListenFailedMessage() const {
    const QByteArray name = QFile::encodeName(path_);
    const std::string why = name.size() > kMaxSocketPathBytes
                                ? "名前が " + std::to_string(name.size()) + " バイトあり、" +
                                      std::to_string(kMaxSocketPathBytes) + " バイトを超えています"
                                : server_.errorString().toStdString();
    return "二重起動のときにこの画面を前に出すためのソケット " + name.toStdString() + " を作れません（" + why +
           "）。このまま起動しますが、もう一度起動しても、この画面は前に出ません";
}

void FrontRequests::TakeConnections() {
    while (served_ < kMaxServed) {
        QLocalSocket* socket = server_.nextPendingConnection();
        if (!socket) return;
        Serve(socket);
    }
}

void FrontRequests::Serve(QLocalSocket* socket) {
    ++served_;
    // A connection ended makes room for the next one waiting.
    connect(socket, &QObject::destroyed, this, [this] {
        --served_;
        QTimer::singleShot(0, this, &FrontRequests::TakeConnections);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that sends anything but the request, or not all of it in time, is closed
    // unanswered. No more than the request's length is ever read.
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    QTimer::singleShot(kServeMs, socket, drop);
    auto received = std::make_shared<QByteArray>();
    const auto read = [this, socket, received, drop] {
        *received += socket->read(kRequest.size() - received->size());
        if (!kRequest.startsWith(*received) || socket->bytesAvailable() > 0) return drop();
        if (received->size() < kRequest.size()) return;
        socket->write(kAnswer);
        socket->flush();
        socket->disconnectFromServer();
        onRequest_();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    // A connection that waited may have sent its request, or ended, before it was served.
    if (socket->bytesAvailable() > 0)
        read();
    else if (socket->state() != QLocalSocket::ConnectedState)
        drop();
}

bool AskToFront(const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.read(kAnswer.size() - answer.size());
    return answer == kAnswer;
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
