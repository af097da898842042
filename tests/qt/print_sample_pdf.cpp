// Prints a sample request (a sender and 7 transfers, or as many as asked) to a PDF file through
// the Qt printer, so the form can be looked at:
//   print_sample_pdf [out.pdf [transfers [dpi]]]
//   pdftoppm -r 60 -png out.pdf page
// The dpi argument sets the PDF's device resolution (default: the printer's high resolution,
// 1200 for PDF); character widths are device units, so 600 shows the pitch of a 600 dpi printer.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintRun.h"
#include "platform/Errors.h"
#include "qt/QtPrinter.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("print_sample.pdf");
    const int transfers = argc > 2 ? std::atoi(argv[2]) : 7;
    const int dpi = argc > 3 ? std::atoi(argv[3]) : 0;

    orvik::AppState state;
    orvik::test::BuildRequest(state, transfers);
    orvik::qt::QtPrinter printer;
    printer.SetPdfOutput(out);
    if (dpi > 0) printer.Device().setResolution(dpi);
    try {
        QElapsedTimer timer;
        timer.start();
        orvik::PrintTransferForms(state, printer);
        std::printf("%s: %d transfers, %d dpi, %lld ms\n", qPrintable(out), transfers,
                    printer.GetDeviceCaps(orvik::DeviceCap::LogPixelsX), static_cast<long long>(timer.elapsed()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
