// The Qt printer writing real PDF pages: every text of a sample run must stand on the paper at
// its millimetre position (checked with pdftotext -bbox), with the character advances and heights
// the device numbers ask for; an abandoned job leaves no file. The alignment sheet's marks stand
// at their places moved by the adjustments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>
#include <tuple>

#include "core/AppState.h"
#include "core/print/AlignmentSheet.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintGeometry.h"
#include "core/print/PrintRun.h"
#include "platform/Errors.h"
#include "qt/print/QtPrinter.h"
#include "support/qt/PdfText.h"

namespace orvik {
namespace {

using qt::QtPrinter;

struct PdfCase {
    const char* adjustX;
    const char* adjustY;
    double x, y;
    QMarginsF marginsMm;  // margins left on the printer before the run: a PDF file has none
};

class PdfTest : public testing::TestWithParam<PdfCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(PdfTest, EveryTextStandsAtItsMillimetrePosition) {
    const PdfCase& c = GetParam();
    AppState state;
    test::BuildRequest(state, 7);
    state.Sender.StoreSetting(PrintAdjustX, c.adjustX);
    state.Sender.StoreSetting(PrintAdjustY, c.adjustY);
    const QString pdf = dir.filePath("run.pdf");

    QtPrinter printer;
    printer.SetPdfOutput(pdf);
    printer.Device().setPageSize(QPageSize(QPageSize::Letter));  // the run sets A4 itself
    printer.Device().setPageOrientation(QPageLayout::Landscape);
    printer.Device().setPageMargins(c.marginsMm, QPageLayout::Millimeter);
    PrintTransferForms(state, printer);
    const int dpi = printer.GetDeviceCaps(DeviceCap::LogPixelsY);
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsX), 600);
    // The run's page set-up is made afresh: a PDF file's printable area is the whole sheet.
    EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetX), 0);
    EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetY), 0);

    const auto pages = test::ReadPdfWords(pdf);
    ASSERT_EQ(2u, pages.size());
    const auto expected = test::FormTexts(state, dpi, c.x, c.y);
    ASSERT_EQ(8u + 6 * 9 + 5 + 3 + 8 + 9 + 5, expected.size());
    test::ExpectTextsInPdf(pages, expected, dpi);
}

INSTANTIATE_TEST_SUITE_P(Adjustments, PdfTest,
                         testing::Values(PdfCase{"0", "0", 0, 0, {3.5, 3.5, 3.5, 3.5}},
                                         PdfCase{"1.5", "-2", 1.5, -2, {10, 5, 7, 12}}));

// The printer layer reports 600 units per inch across and down for a PDF file, before and after
// the run's set-up, whatever resolution the QPrinter had (issue 15; the queues are in
// print_cups_test).
TEST(QtPrinterTest, PdfFileReportsSixHundredUnitsPerInch) {
    QtPrinter printer;
    printer.SetPdfOutput(QDir::temp().filePath("unused.pdf"));
    EXPECT_EQ(600, printer.GetDeviceCaps(DeviceCap::LogPixelsX));
    EXPECT_EQ(600, printer.GetDeviceCaps(DeviceCap::LogPixelsY));
    printer.Device().setResolution(1200);
    SetUpPrinter(printer);
    EXPECT_EQ(600, printer.GetDeviceCaps(DeviceCap::LogPixelsX));
    EXPECT_EQ(600, printer.GetDeviceCaps(DeviceCap::LogPixelsY));
}

struct SheetCase {
    const char* adjustX;
    const char* adjustY;
    double x, y;
};

class AlignmentPdfTest : public testing::TestWithParam<SheetCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(AlignmentPdfTest, MarksStandAtTheirPlacesMovedByTheAdjustments) {
    const SheetCase& c = GetParam();
    AppState state;
    test::SetSender(state);
    state.Sender.StoreSetting(PrintAdjustX, c.adjustX);
    state.Sender.StoreSetting(PrintAdjustY, c.adjustY);
    const QString pdf = dir.filePath("sheet.pdf");
    QtPrinter printer;
    printer.SetPdfOutput(pdf);
    PrintAlignmentSheet(state, printer);

    const auto pages = test::ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const auto& words = pages[0];
    auto nearest = [&](const std::string& text, double x, double y) -> const test::PdfWord* {
        const test::PdfWord* found = nullptr;
        double best = 1e9;
        for (const auto& w : words) {
            const double d = std::hypot(w.x0 - x, w.y0 - y);
            if (w.text == text && d < best) best = d, found = &w;
        }
        return found;
    };
    for (const AlignmentMark& mark : AlignmentMarks()) {
        SCOPED_TRACE(mark.id + " " + mark.name);
        // The label's name beside its sample, at 7 points.
        const double x = static_cast<double>(mark.xMm) + c.x, y = static_cast<double>(mark.yMm) + c.y;
        const test::PdfWord* word = nearest(mark.name, x, y);
        ASSERT_NE(word, nullptr);
        EXPECT_LT(std::hypot(word->x0 - x, word->y0 - y), 40);
        EXPECT_NEAR(word->y1 - word->y0, 7 * 25.4 / 72, 0.1);
    }
    // Each sample, in its item's size, starts where the item's text starts: at the cross's centre
    // (a text's box in the PDF starts at its first cell's left edge and the em's top; the ink
    // itself begins a little right of and below it, which is what the sample shows on paper).
    for (const AlignmentMark& mark : AlignmentMarks()) {
        const std::string sample = SampleOf(mark).text;
        SCOPED_TRACE(mark.id + " " + sample);
        const double x = static_cast<double>(mark.xMm) + c.x, y = static_cast<double>(mark.yMm) + c.y;
        // Spaced characters come out as words of their own: the word that starts with the first.
        const std::string first = QString::fromStdString(sample).left(1).toStdString();
        const test::PdfWord* word = nullptr;
        for (const auto& w : words)
            if (w.text.rfind(first, 0) == 0 &&
                (word == nullptr || std::hypot(w.x0 - x, w.y0 - y) < std::hypot(word->x0 - x, word->y0 - y)))
                word = &w;
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->x0, x, 0.1);
        EXPECT_NEAR(word->y0, y, 0.1);
        EXPECT_NEAR(word->y1 - word->y0, SampleOf(mark).size * 25.4 / 72, 0.1);
    }
    // The rulers measure the sheet itself: "100" at 100.3 mm on the top ruler, 99 mm down on the left.
    const test::PdfWord* top = nearest("100", 100.3, 12.5);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->x0, 100.3, 0.1);
    EXPECT_NEAR(top->y0, 12.5, 0.1);
    const test::PdfWord* left = nearest("100", 12.5, 99);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->x0, 12.5, 0.1);
    EXPECT_NEAR(left->y0, 99, 0.1);
    // The adjustments in force, bottom left.
    std::string note;
    for (const auto& w : words)
        if (std::abs(w.y0 - 288) < 0.5) note += (note.empty() ? "" : " ") + w.text;
    EXPECT_EQ(note, std::string("印字位置調整 横 ") + c.adjustX + " mm 縦 " + c.adjustY + " mm");
    // Every text stays 5 mm inside every edge of the sheet, where printers print.
    for (const auto& w : words) {
        SCOPED_TRACE(w.text);
        EXPECT_GE(w.x0, 5);
        EXPECT_GE(w.y0, 5);
        EXPECT_LE(w.x1, 205);
        EXPECT_LE(w.y1, 292);
    }
}

INSTANTIATE_TEST_SUITE_P(Adjustments, AlignmentPdfTest,
                         testing::Values(SheetCase{"0", "0", 0, 0}, SheetCase{"1.5", "-2", 1.5, -2}));

// A printer keeps each character it has shaped for its next jobs (the preview asks for the pages
// again on one printer): a second job, with other amounts and more pages, draws exactly what a
// fresh printer draws, glyph for glyph and word for word in the PDF file.
TEST(QtPrinterTest, PrintingAgainDrawsWhatAFreshPrinterDraws) {
    QTemporaryDir dir;
    AppState first, second;
    test::BuildRequest(first, 7);
    test::BuildRequest(second, 13);
    for (int row = 1; row <= second.Transfers.Count(); ++row) test::SetNet(second, row, 98765 + 1111 * row);

    QtPrinter reused;
    reused.SetPdfOutput(dir.filePath("first.pdf"));
    PrintTransferForms(first, reused);
    reused.SetPdfOutput(dir.filePath("again.pdf"));
    PrintTransferForms(second, reused);
    QtPrinter fresh;
    fresh.SetPdfOutput(dir.filePath("fresh.pdf"));
    PrintTransferForms(second, fresh);

    const auto& a = reused.Painted();
    const auto& b = fresh.Painted();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        ASSERT_EQ(a[p].glyphs.size(), b[p].glyphs.size()) << "page " << p + 1;
        for (std::size_t i = 0; i < a[p].glyphs.size(); ++i) {
            const auto& x = a[p].glyphs[i];
            const auto& y = b[p].glyphs[i];
            EXPECT_EQ(x.glyph, y.glyph) << "page " << p + 1 << " glyph " << i;
            EXPECT_EQ(x.family, y.family);
            EXPECT_EQ(x.pixelSize, y.pixelSize);
            EXPECT_EQ(x.transform, y.transform) << x.glyph.toStdString();
        }
        EXPECT_EQ(a[p].lines, b[p].lines);
    }

    const auto again = test::ReadPdfWords(dir.filePath("again.pdf"));
    const auto expected = test::ReadPdfWords(dir.filePath("fresh.pdf"));
    ASSERT_EQ(again.size(), expected.size());
    for (std::size_t p = 0; p < again.size(); ++p) {
        ASSERT_EQ(again[p].size(), expected[p].size()) << "page " << p + 1;
        for (std::size_t i = 0; i < again[p].size(); ++i) {
            const test::PdfWord& x = again[p][i];
            const test::PdfWord& y = expected[p][i];
            EXPECT_EQ(x.text, y.text) << "page " << p + 1;
            EXPECT_EQ(std::tie(x.x0, x.y0, x.x1, x.y1), std::tie(y.x0, y.y0, y.x1, y.y1)) << x.text;
        }
    }
}

TEST(QtPrinterTest, SetUpMakesA4Portrait) {
    QtPrinter printer;
    printer.SetPdfOutput(QDir::temp().filePath("unused.pdf"));
    printer.Device().setPageSize(QPageSize(QPageSize::Letter));
    printer.Device().setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(2, printer.GetDeviceMode()->orientation);
    SetUpPrinter(printer);
    EXPECT_EQ(9, printer.GetDeviceMode()->paperSize);
    EXPECT_EQ(1, printer.GetDeviceMode()->orientation);
    EXPECT_EQ(QPageSize::A4, printer.Device().pageLayout().pageSize().id());
    EXPECT_EQ(QPageLayout::Portrait, printer.Device().pageLayout().orientation());
}

// A PDF file has no printer to make copies: every copy asked for is in the file, whole, and the
// file is read back (every page there) before the run counts as printed.
TEST(QtPrinterTest, CopiesOfAPdfFileAreAllInIt) {
    QTemporaryDir dir;
    AppState state;
    test::BuildRequest(state, 7);
    const auto expected = test::FormTexts(state, 600, 0, 0);
    for (const bool collate : {true, false}) {
        SCOPED_TRACE(collate ? "collated" : "not collated");
        QtPrinter printer;
        const QString pdf = dir.filePath("copies.pdf");
        printer.SetPdfOutput(pdf);
        printer.Device().setCopyCount(2);
        printer.Device().setCollateCopies(collate);
        PrintTransferForms(state, printer);
        const test::PdfPages pages = test::ReadPdfWords(pdf);
        ASSERT_EQ(pages.size(), 4u);
        // Collated: 1 2 1 2; not collated: 1 1 2 2.
        for (int copy = 0; copy < 2; ++copy) {
            test::PdfPages one;
            for (int i = 0; i < 4; ++i)
                if (i / 2 == copy) one.push_back(pages[static_cast<std::size_t>(collate ? i : (i % 2) * 2 + copy)]);
            test::ExpectTextsInPdf(one, expected, 600);
        }
        EXPECT_EQ(printer.Painted().size(), 2u);
    }
}

TEST(QtPrinterTest, AbandonedOrFailedJobLeavesNoFile) {
    QTemporaryDir dir;
    {
        QtPrinter printer;
        const QString pdf = dir.filePath("aborted.pdf");
        printer.SetPdfOutput(pdf);
        printer.BeginDoc();
        printer.SetFont(FormFace, 14, 58);
        printer.TextOut(100, 100, "123");
        printer.NewPage();
        printer.Abort();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    {
        QtPrinter printer;
        const QString pdf = dir.filePath("no/such/folder/run.pdf");
        printer.SetPdfOutput(pdf);
        printer.BeginDoc();
        printer.TextOut(100, 100, "123");
        EXPECT_THROW(printer.EndDoc(), PrinterError);
        printer.Abort();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    {
        // A run that fails after the job has begun abandons it.
        AppState state;
        test::BuildRequest(state, 7);
        state.Sender.StoreSetting(YearOffset, "");
        QtPrinter printer;
        const QString pdf = dir.filePath("failed.pdf");
        printer.SetPdfOutput(pdf);
        EXPECT_THROW(PrintTransferForms(state, printer), ConvertError);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A request of seven transfers (two pages) printed whole to whole.pdf in dir.
QString PrintWholeRequest(const QTemporaryDir& dir, AppState& state) {
    test::BuildRequest(state, 7);
    const QString whole = dir.filePath("whole.pdf");
    QtPrinter printer;
    printer.SetPdfOutput(whole);
    PrintTransferForms(state, printer);
    return whole;
}

// A PDF file cut short (a full disk, a file size limit) is not a printed file, wherever it is cut:
// in the pages, in the cross-reference table, in the trailer's last bytes. The run fails with a
// message that names the file and says it was removed, and the file is gone.
TEST(QtPrinterTest, ACutPdfFileIsRemovedAndTheRunFails) {
    QTemporaryDir dir;
    AppState state;
    const QString whole = PrintWholeRequest(dir, state);
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 4000);

    // The soft size limit on this process's files, put back afterwards; writes past it fail.
    struct SizeLimit {
        rlimit before{};
        void (*signalBefore)(int) = nullptr;
        explicit SizeLimit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &before);
            signalBefore = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = before;
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~SizeLimit() {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, signalBefore);
        }
    };
    for (const qint64 cut : {qint64{2048}, size / 2, size - 300, size - 4}) {
        SCOPED_TRACE(cut);
        const QString pdf = dir.filePath("cut.pdf");
        std::string message;
        {
            const SizeLimit limit(static_cast<rlim_t>(cut));
            QtPrinter printer;
            printer.SetPdfOutput(pdf);
            try {
                PrintTransferForms(state, printer);
            } catch (const PrinterError& error) {
                message = error.what();
            }
        }
        EXPECT_EQ(message.rfind("PDF ファイル " + pdf.toStdString() + " に印刷できませんでした。\n", 0), 0u) << message;
        EXPECT_NE(message.find("ファイルは削除しました"), std::string::npos) << message;
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The read-back of a PDF file, on files damaged by hand: a cut file given its end-of-file marker
// again, or a file whose table gives an object a wrong place, still needs repair to
// open; a whole file is right only with its own page count.
TEST(QtPrinterTest, APdfFileCountsOnlyWhenItOpensWhole) {
    QTemporaryDir dir;
    AppState state;
    const QString whole = PrintWholeRequest(dir, state);
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype xref = bytes.lastIndexOf("\nxref\n");
    ASSERT_GT(xref, 0);
    // The table's entries are 20 bytes each, after the line of its first number and count.
    const qsizetype catalogEntry = bytes.indexOf('\n', xref + 6) + 1 + 2 * 20;
    struct Case {
        const char* what;
        QByteArray content;
        int pages;
        bool whole;
    };
    const Case cases[] = {
        {"whole", bytes, 2, true},
        {"other page count", bytes, 4, false},
        {"empty", QByteArray(), 2, false},
        {"cut in the pages, marker added", bytes.left(bytes.size() / 2) + "\n%%EOF\n", 2, false},
        {"cross-reference table cut, marker added", bytes.left(xref + 40) + "\n%%EOF\n", 2, false},
        {"trailer cut", bytes.left(bytes.size() - 4), 2, false},
        // Every object still there, but the catalog found only by a rebuilt table.
        {"an object's place wrong", QByteArray(bytes).replace(catalogEntry, 10, "0000000009"), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("damaged.pdf");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        const std::string problem = qt::PdfFileProblem(path, c.pages);
        EXPECT_EQ(problem.empty(), c.whole) << problem;
    }
}

// A FIFO (or a folder) chosen as the PDF file is refused when the job begins, with the message of a
// file that cannot be created, and is left as it is. Should the printer open the FIFO all the
// same, a reader unblocks it after a few seconds and the test fails instead of hanging.
TEST(QtPrinterTest, ASpecialFileIsRefusedAsThePdfFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("out.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.pdf");
    ASSERT_TRUE(QDir().mkdir(folder));
    std::atomic<bool> done = false;
    std::thread reader([&] {
        for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buffer[4096];
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) ::close(fd);
    });
    for (const QString& path : {fifo, folder}) {
        QtPrinter printer;
        printer.SetPdfOutput(path);
        try {
            printer.BeginDoc();
            printer.TextOut(100, 100, "123");
            printer.EndDoc();
            ADD_FAILURE() << path.toStdString() << ": printed";
        } catch (const PrinterError& error) {
            EXPECT_EQ(std::string(error.what()), "ファイル " + path.toStdString() + " を作成できません");
        }
    }
    done = true;
    reader.join();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace orvik
