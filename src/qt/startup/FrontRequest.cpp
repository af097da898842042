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

}  // namespace

QString FrontSocketPath(const std::string& lockPath) {
    return QFile::decodeName(QByteArray::fromStdString(lockPath)) + QStringLiteral(".front");
}

FrontRequests::FrontRequests(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
}

bool FrontRequests::Listen(const QString& path) {
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void FrontRequests::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that sends anything but the request, or not all of it in time, is closed
    // unanswered. No more than the request's length is ever read.
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    QTimer::singleShot(kServeMs, socket, drop);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received, drop] {
        *received += socket->read(kRequest.size() - received->size());
        if (!kRequest.startsWith(*received) || socket->bytesAvailable() > 0) return drop();
        if (received->size() < kRequest.size()) return;
        socket->write(kAnswer);
        socket->flush();
        socket->disconnectFromServer();
        onRequest_();
    });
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
