// A 100-transfer print run to a PDF file through the program's printer, against drawing the same
// texts at the same device points with QPainter::drawText and no layout of our own. Prints the two
// median times in milliseconds: "<run> <plain>".
//   bench_print DATA_DIR OUT_DIR [RUNS]
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/print/PrintRun.h"
#include "core/recipients/RecipientFile.h"
#include "platform/Encoding.h"
#include "qt/Fonts.h"
#include "qt/QtPrinter.h"
#include "support/RecordingPrinter.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_print DATA_DIR OUT_DIR [RUNS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    orvik::qt::RegisterFontSubstitutions();
    const std::string data = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    // The shipped sender master and payees, 100 transfers over them.
    orvik::AppState state;
    orvik::Settings sender(data + "/orvik.ini");
    sender.LoadSettings();
    state.Sender = sender;
    orvik::LoadRecipientFile(data + "/sample.orv", state.RecipientMaster, state.MasterCount);
    for (int i = 1; i <= 100; ++i) {
        const int row = (i - 1) % state.MasterCount + 1;
        const float amount = static_cast<float>(10000 + 137 * i);
        const float fee = i % 2 ? 420.0f : 630.0f;
        state.Transfers.SetCell(0, i, state.RecipientMaster.Cell(0, row) + std::to_string(i));
        state.Transfers.SetCell(1, i, orvik::CurrencyText(amount));
        state.Transfers.SetCell(2, i, orvik::CurrencyText(fee));
        state.Transfers.SetAmount(i, amount);
        state.Transfers.SetFee(i, fee);
        state.Transfers.SetMasterRow(i, row);
    }
    state.TransferCount = 100;
    state.RequestDate = state.ExecutionDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{14}};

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
