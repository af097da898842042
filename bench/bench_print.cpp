// A 100-transfer print run to a PDF file through the program's printer, against drawing the same
// texts at the same device points with QPainter::drawText and no layout of our own. Prints the two
// median times in milliseconds: "<run> <plain>".
//   bench_print DATA_DIR OUT_DIR [RUNS]
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <cstdio>
#include <vector>

#include "BenchRequest.h"
#include "core/print/PrintRun.h"
#include "platform/Encoding.h"
#include "qt/adapters/Fonts.h"
#include "qt/print/QtPrinter.h"
#include "support/RecordingPrinter.h"

using orvik::bench::Median;
using orvik::bench::TimeMs;

int main(int argc, char** argv) {
    orvik::bench::RequestArgs args;
    if (!orvik::bench::ReadRequestArgs(argc, argv, "bench_print", args)) return 2;
    QApplication app(argc, argv);
    orvik::qt::MapDesignFaces();
    const std::string& data = args.data;
    const QString out = QString::fromLocal8Bit(args.out.c_str());
    const int runs = args.runs;

    orvik::AppState state;
    orvik::bench::BuildRequest(data, state);

    std::vector<double> runTimes, plainTimes;
    for (int r = 0; r < runs; ++r) {
        orvik::qt::QtPrinter printer;
        printer.SetPdfOutput(out + "/run.pdf");
        runTimes.push_back(TimeMs([&] { orvik::PrintTransferForms(state, printer); }));
    }

    // The same texts, fonts and device points, drawn as whole strings by QPainter.
    orvik::test::RecordingPrinter recorder;
    orvik::PrintTransferForms(state, recorder);
    std::vector<QString> texts;
    for (const auto& t : recorder.texts) texts.push_back(QString::fromStdString(orvik::Cp932ToUtf8(t.text)));
    for (int r = 0; r < runs; ++r) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out + "/plain.pdf");
        printer.setResolution(600);
        plainTimes.push_back(TimeMs([&] {
            QPainter painter(&printer);
            int page = 0;
            for (std::size_t i = 0; i < recorder.texts.size(); ++i) {
                const auto& t = recorder.texts[i];
                while (page < t.page) {
                    printer.newPage();
                    ++page;
                }
                QFont font(orvik::qt::kFixedGothic);
                font.setPointSize(t.size);
                painter.setFont(font);
                painter.drawText(t.x, t.y + painter.fontMetrics().ascent(), texts[i]);
            }
        }));
    }
    std::printf("%.1f %.1f\n", Median(runTimes), Median(plainTimes));
    return 0;
}
