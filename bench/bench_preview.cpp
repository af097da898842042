// The print preview of the 100-transfer request through the program's own command: the time from
// asking for the preview until its first page has been painted and the paint has ended. Prints the
// median time in milliseconds.
//   bench_preview DATA_DIR OUT_DIR [RUNS]
#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchRequest.h"
#include "core/print/PrintRun.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/print/QtPrinter.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchDialogs : public orvik::qt::QtDialogs {
public:
    BenchDialogs() : QtDialogs("orvik") {}
    using QtDialogs::Remember;
};

// Watches for the first paint of the preview's page view. The paint itself runs after the filter
// has seen the event, so the clock stops at the next turn of the event loop, when the page is
// painted and shown; then the preview is closed.
class FirstPagePainted : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Paint) return false;
        auto* view = qobject_cast<QGraphicsView*>(watched->parent());
        if (view == nullptr || view->viewport() != watched ||
            qobject_cast<QPrintPreviewWidget*>(view->parent()) == nullptr)
            return false;
        done_ = true;
        QTimer::singleShot(0, view, [this, view] {
            end_ = Clock::now();
            if (auto* dialog = qobject_cast<QDialog*>(view->window())) dialog->reject();
        });
        return false;
    }
    bool Done() const { return done_; }
    Clock::time_point End() const { return end_; }

private:
    bool done_ = false;
    Clock::time_point end_;
};

// The offscreen platform warns at every dialog that it cannot pass size hints on; nothing else is
// dropped.
QtMessageHandler standardHandler = nullptr;
void QuietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints"))) return;
    standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    orvik::bench::RequestArgs args;
    if (!orvik::bench::ReadRequestArgs(argc, argv, "bench_preview", args)) return 2;
    QApplication app(argc, argv);
    standardHandler = qInstallMessageHandler(QuietSizeHints);
    orvik::qt::MapDesignFaces();
    const std::string& data = args.data;
    const QString out = QString::fromLocal8Bit(args.out.c_str());
    const int runs = args.runs;

    orvik::AppState state;
    orvik::bench::BuildRequest(data, state);

    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        // The last destination a PDF file, as after a print to file: no printer is asked about.
        BenchDialogs dialogs;
        orvik::qt::QtPrinter chosen;
        chosen.SetPdfOutput(out + "/preview.pdf");
        dialogs.Remember(chosen);

        FirstPagePainted watch;
        app.installEventFilter(&watch);
        const auto start = Clock::now();
        orvik::RunPrintPreview(state, dialogs, nullptr);
        app.removeEventFilter(&watch);
        if (!watch.Done()) {
            std::fprintf(stderr, "bench_preview: the preview painted no page\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(watch.End() - start).count());
    }
    std::printf("%.1f\n", orvik::bench::Median(times));
    return 0;
}
