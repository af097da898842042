#pragma once
// A second start brings the running copy's main window to the front. The running copy listens on
// a local socket beside its single-instance lock (the user's private runtime folder; the socket is
// open to this user only). A second copy that finds the lock held connects, sends the one request
// the socket knows, waits briefly for the answer and ends. Anything else sent on the socket is
// dropped unanswered: the most any message can do is raise the window. A flood of connections is
// served a few at a time, each for a short while; the rest wait in the system's queue, so the
// socket never runs the program out of file descriptors and is never closed while the program runs.
#include <sys/types.h>

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QSocketNotifier;
class QWidget;

namespace orvik::qt {

// The socket's path: the lock file's path with ".front" added.
QString FrontSocketPath(const std::string& lockPath);

// The running copy's side: calls onRequest once for each request to come to the front.
class FrontRequests : public QObject {
public:
    explicit FrontRequests(std::function<void()> onRequest, QObject* parent = nullptr);
    ~FrontRequests() override;

    // Listens at path. Only the holder of the lock listens, so a socket file left there by a copy
    // that ended is replaced. False when it cannot listen: a second start then ends without
    // bringing anything to the front, and this copy runs on; ListenFailedMessage says so.
    bool Listen(const QString& path);
    // Why the last Listen failed, for the user (UTF-8).
    std::string ListenFailedMessage() const;

    // Connections served at once; the others wait in the system's queue, which holds a few.
    static constexpr int kMaxServed = 16;
    static constexpr int kBacklog = 4;

private:
    class Connection;

    void TakeConnections();
    void Serve(int fd);
    void Ended(Connection* connection);

    int listening_ = -1;
    // The listening socket's file, removed when this copy ends if it is still that socket's.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    QSocketNotifier* waiting_ = nullptr;
    QString path_;
    std::string failed_;
    int served_ = 0;
    std::function<void()> onRequest_;
};

// The second copy's side: asks the copy listening at path to come to the front and waits at most
// timeoutMs for each step. True when the running copy answered. Blocking; needs no event loop.
bool AskToFront(const QString& path, int timeoutMs = 1000);

// Shows the window un-minimized (a maximized window stays maximized), raised and active; a modal
// box that is open is raised above it. Without a window (the program is still starting), only
// the modal box.
void BringToFront(QWidget* window);

}  // namespace orvik::qt
