#pragma once
// Calls a handler once for each modal window that comes up while the watcher runs (polled every
// 10 ms): print dialogs, message boxes, the printer's properties. The last window is held by
// QPointer, so a new box that takes a freed box's address is still seen.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace orvik::test {

class EachNewModal {
public:
    explicit EachNewModal(std::function<void(QWidget*)> seen) : seen_(std::move(seen)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr || top == last_ || !top->isVisible()) return;
            last_ = top;
            seen_(top);
        });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

private:
    std::function<void(QWidget*)> seen_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

}  // namespace orvik::test
