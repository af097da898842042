// The Qt printer writing real PDF pages: every text of a sample run must stand on the paper at
// its millimetre position (checked with pdftotext -bbox), with the character advances and heights
// the device numbers ask for; an abandoned job leaves no file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "app/AppState.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/qt/QtPrinter.h"
#include "print/PrintFixture.h"
#include "print/PrintGeometry.h"
#include "print/PrintRun.h"
#include "support/RecordingPrinter.h"

namespace orvik {
namespace {

using qt::QtPrinter;

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kToleranceMm = 0.1;

struct Word {
    double x0, y0, x1, y1;  // millimetres from the sheet's top-left corner
    std::string text;       // UTF-8
};

// The words pdftotext finds on each page.
std::vector<std::vector<Word>> ReadWords(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<std::vector<Word>> pages;
    static const QRegularExpression pattern(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back({m.captured(1).toDouble() * kMmPerPoint,
                                m.captured(2).toDouble() * kMmPerPoint,
                                m.captured(3).toDouble() * kMmPerPoint,
                                m.captured(4).toDouble() * kMmPerPoint,
                                m.captured(5).toStdString()});
    }
    return pages;
}

struct Place {
    const char* id;
    double x, y;  // mm on the sheet, slot 1 for the row texts
};
const Place kHeader[] = {{"H1", 20, 20},   {"H2", 20, 26},   {"H3", 38, 33.5},
                         {"H4", 56, 33.5}, {"H5", 77, 33.5}, {"H6", 18, 42},
                         {"H7", 108, 21},  {"H8", 108, 31.5}};
const Place kRow[] = {{"R1", 18, 71.5},  {"R2", 76.5, 72},   {"R3", 110, 71.5},
                      {"R4", 22, 82.5},  {"R5", 54, 82.5},   {"R6", 108, 82.5},
                      {"R7", 180, 82.5}, {"R8", 18, 92},     {"R9", 83.5, 92.5}};
const Place kFooter[] = {{"F1", 67, 264}, {"F2", 78, 264}, {"F3", 91, 262},
                         {"F4", 108, 262}, {"F5", 174, 262}};
const Place kTotals[] = {{"G1", 91, 276}, {"G2", 108, 276}, {"G3", 168, 276}};

struct Expected {
    int page;
    std::string id;
    double x, y;  // mm of the text's top-left corner
    test::DrawnText drawn;
};

// The texts of the run in drawing order (taken from the same run on the recording printer),
// each with its place on the form.
std::vector<Expected> ExpectedTexts(const AppState& state, int dpi, double adjustX, double adjustY) {
    test::RecordingPrinter recorder;
    recorder.logPixelsX = recorder.logPixelsY = dpi;
    PrintTransferForms(state, recorder);
    std::vector<Expected> expected;
    std::size_t next = 0;
    int remaining = state.TransferCount;
    for (int page = 0; remaining > 0; ++page) {
        auto add = [&](const Place& p, double dy) {
            expected.push_back({page, p.id, p.x + adjustX, p.y + dy + adjustY, recorder.texts.at(next++)});
        };
        for (const Place& p : kHeader) add(p, 0);
        for (int slot = 1; slot <= 6 && remaining > 0; ++slot, --remaining)
            for (const Place& p : kRow) add(p, (slot - 1) * 31.7);
        for (const Place& p : kFooter) add(p, 0);
        if (page == 0)
            for (const Place& p : kTotals) add(p, 0);
    }
    EXPECT_EQ(recorder.texts.size(), next);
    return expected;
}

struct PdfCase {
    const char* adjustX;
    const char* adjustY;
    double x, y;
    QMarginsF marginsMm;  // the printable area the printer reports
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
    const double mmPerDot = 25.4 / dpi;

    const auto pages = ReadWords(pdf);
    ASSERT_EQ(2u, pages.size());
    const auto expected = ExpectedTexts(state, dpi, c.x, c.y);
    ASSERT_EQ(8u + 6 * 9 + 5 + 3 + 8 + 9 + 5, expected.size());

    for (const Expected& e : expected) {
        // The first visible character: leading blanks advance like any other character.
        const std::string& bytes = e.drawn.text;
        double lead = 0, span = 0;
        std::size_t i = 0;
        while (i < bytes.size() && (bytes[i] == ' ' || bytes.compare(i, 2, "\x81\x40") == 0)) {
            const std::size_t n = CharLength(bytes, i);
            lead += (e.drawn.width * static_cast<double>(n) + e.drawn.extra) * mmPerDot;
            i += n;
        }
        const std::string shown = Cp932ToUtf8(bytes.substr(i));
        for (std::size_t k = i; k < bytes.size();) {
            const std::size_t n = CharLength(bytes, k);
            span += e.drawn.width * static_cast<double>(n) * mmPerDot;
            k += n;
            if (k < bytes.size()) span += e.drawn.extra * mmPerDot;
        }
        SCOPED_TRACE(testing::Message() << "page " << e.page + 1 << " " << e.id << " '" << shown << "'");
        if (shown.empty()) continue;
        // pdftotext joins characters into words or, where the extra leaves wide gaps (dates,
        // amounts), gives each character as a word of its own: match by the first and the last
        // character.
        const std::size_t firstLength = CharLength(bytes, i);
        const std::string firstChar = Cp932ToUtf8(bytes.substr(i, firstLength));
        std::size_t lastStart = i;
        for (std::size_t k = i; k < bytes.size(); k += CharLength(bytes, k)) lastStart = k;
        const std::string lastChar = Cp932ToUtf8(bytes.substr(lastStart));
        const auto& words = pages[static_cast<std::size_t>(e.page)];
        auto nearest = [&](auto matches, double x, double Word::*edge) {
            const Word* found = nullptr;
            double best = 1e9;
            for (const Word& w : words) {
                const double d = std::hypot(w.*edge - x, w.y0 - e.y);
                if (matches(w.text) && d < best) best = d, found = &w;
            }
            return found;
        };
        const Word* start = nearest(
            [&](const std::string& t) { return t.compare(0, firstChar.size(), firstChar) == 0; },
            e.x + lead, &Word::x0);
        ASSERT_NE(nullptr, start);
        EXPECT_NEAR(e.x + lead, start->x0, kToleranceMm);
        EXPECT_NEAR(e.y, start->y0, kToleranceMm);
        // Character height: the em of the point size.
        EXPECT_NEAR(e.drawn.size * 25.4 / 72, start->y1 - start->y0, kToleranceMm);
        // Character advances: width per byte plus the extra between characters put the last
        // character's right edge at the text's span.
        const Word* end = nearest(
            [&](const std::string& t) {
                return t.size() >= lastChar.size() &&
                       t.compare(t.size() - lastChar.size(), lastChar.size(), lastChar) == 0;
            },
            e.x + lead + span, &Word::x1);
        ASSERT_NE(nullptr, end);
        EXPECT_NEAR(e.x + lead + span, end->x1, kToleranceMm);
    }
}

INSTANTIATE_TEST_SUITE_P(Adjustments, PdfTest,
                         testing::Values(PdfCase{"0", "0", 0, 0, {3.5, 3.5, 3.5, 3.5}},
                                         PdfCase{"1.5", "-2", 1.5, -2, {10, 5, 7, 12}}));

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

}  // namespace
}  // namespace orvik
