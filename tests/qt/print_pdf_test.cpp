// The Qt printer writing real PDF pages: every text of a sample run must stand on the paper at
// its millimetre position (checked with pdftotext -bbox), with the character advances and heights
// the device numbers ask for; an abandoned job leaves no file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintGeometry.h"
#include "core/print/PrintRun.h"
#include "platform/Errors.h"
#include "qt/QtPrinter.h"
#include "support/qt/PdfText.h"

namespace orvik {
namespace {

using qt::QtPrinter;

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

    const auto pages = test::ReadPdfWords(pdf);
    ASSERT_EQ(2u, pages.size());
    const auto expected = test::FormTexts(state, dpi, c.x, c.y);
    ASSERT_EQ(8u + 6 * 9 + 5 + 3 + 8 + 9 + 5, expected.size());
    test::ExpectTextsInPdf(pages, expected, dpi);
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
