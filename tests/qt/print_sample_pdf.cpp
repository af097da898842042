// Prints a sample request (a sender and 7 transfers, or as many as asked) to a PDF file through
// the Qt printer, exactly as Print writes a PDF file (600 units per inch, like every destination),
// so the form can be looked at; with --alignment, the alignment sheet instead (adjustments X and Y
// in millimetres, default 0):
//   print_sample_pdf [out.pdf [transfers]]
//   print_sample_pdf --alignment [out.pdf [adjustX adjustY]]
//   pdftoppm -r 60 -png out.pdf page
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/AppState.h"
#include "core/print/AlignmentSheet.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintRun.h"
#include "platform/Errors.h"
#include "qt/print/QtPrinter.h"

namespace {
const char kUsage[] =
    "usage: print_sample_pdf [out.pdf [transfers]]               sample request forms (default 7 transfers)\n"
    "       print_sample_pdf --alignment [out.pdf [adjX adjY]]  the alignment sheet (adjustments in mm)\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int first = 1;
    const bool alignment = argc > 1 && std::strcmp(argv[1], "--alignment") == 0;
    if (alignment) ++first;
    if (argc > first && (std::strcmp(argv[first], "-h") == 0 || std::strcmp(argv[first], "--help") == 0 ||
                         argc > first + (alignment ? 3 : 2))) {
        std::fputs(kUsage, argc > first + (alignment ? 3 : 2) ? stderr : stdout);
        return argc > first + (alignment ? 3 : 2) ? 2 : 0;
    }
    QApplication app(argc, argv);
    const QString out = argc > first ? QString::fromLocal8Bit(argv[first])
                                     : QString::fromLatin1(alignment ? "alignment_sheet.pdf" : "print_sample.pdf");
    const int transfers = !alignment && argc > first + 1 ? std::atoi(argv[first + 1]) : 7;

    orvik::AppState state;
    orvik::test::BuildRequest(state, transfers);
    if (alignment && argc > first + 2) {
        state.Sender.StoreSetting(orvik::PrintAdjustX, argv[first + 1]);
        state.Sender.StoreSetting(orvik::PrintAdjustY, argv[first + 2]);
    }
    orvik::qt::QtPrinter printer;
    printer.SetPdfOutput(out);
    try {
        QElapsedTimer timer;
        timer.start();
        if (alignment) {
            orvik::PrintAlignmentSheet(state, printer);
            std::printf("%s: alignment sheet, adjustments %s / %s mm, %d dpi, %lld ms\n", qPrintable(out),
                        state.Sender.Field(orvik::PrintAdjustX).c_str(),
                        state.Sender.Field(orvik::PrintAdjustY).c_str(),
                        printer.GetDeviceCaps(orvik::DeviceCap::LogPixelsX), static_cast<long long>(timer.elapsed()));
        } else {
            orvik::PrintTransferForms(state, printer);
            std::printf("%s: %d transfers, %d dpi, %lld ms\n", qPrintable(out), transfers,
                        printer.GetDeviceCaps(orvik::DeviceCap::LogPixelsX), static_cast<long long>(timer.elapsed()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
