// A bare Qt 6 window program: the yardstick for the program's start-up time and memory. With
// ORVIK_FIRST_FRAME set it reports its first frame exactly as the program does (see src/ui/main.cpp)
// and ends.
#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(457, 496);
    FirstFrameReport report(window, std::getenv("ORVIK_FIRST_FRAME"));
    if (std::getenv("ORVIK_FIRST_FRAME")) app.installEventFilter(&report);
    window.show();
    return app.exec();
}
