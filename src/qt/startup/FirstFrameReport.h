#pragma once
// For the start-up benchmark (bench/first_frame.cpp), shared by the program and the bare window it is
// compared with: with ORVIK_FIRST_FRAME naming a file, the program writes "<CLOCK_MONOTONIC ns> <peak
// memory KiB>" there once the window's first frame is drawn, and ends. Without the variable nothing of
// this runs. Header-only and Qt-only, so the bare window needs nothing else of the program.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace orvik::qt {

class FirstFrameReport : public QObject {
public:
    FirstFrameReport(QWidget& window, const char* path) : window_(window), path_(path) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Expose && object == window_.windowHandle() &&
            window_.windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            // Queued: runs once the expose has been handled, that is once the frame is drawn.
            QTimer::singleShot(0, this, [this] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                if (FILE* file = std::fopen(path_, "w")) {
                    std::fprintf(file, "%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                 usage.ru_maxrss);
                    std::fclose(file);
                }
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget& window_;
    const char* path_;
};

}  // namespace orvik::qt
