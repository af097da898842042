/*
 * Checks how positions in millimetres become device points and how a printer is prepared before
 * drawing. RecordingPrinter takes the place of the device: a test sets its resolution, offsets or
 * settings block, calls the code and compares the points or the log of calls. Conversions need
 * MakePrintGeometry first, because ToDeviceX and ToDeviceY work from the geometry it returns.
 */
#include "core/print/PrintGeometry.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/RecordingPrinter.h"

namespace orvik {
namespace {

using test::RecordingPrinter;

struct GeometryCase {
    int dpi;
    int offset;
    const char* adjustX;
    const char* adjustY;
    long double xMm;
    long double yMm;
    int slot;
    int deviceX;
    int deviceY;
};

// Expected device points worked out separately with exact rational arithmetic, rounding to
// single and extended precision where the conversion stores or computes.
const GeometryCase kGeometryCases[] = {
    {600, 100, "0", "0", 20, 20, 1, 372, 372},
    {600, 100, "0", "0", 18, 71.5L, 6, 325, 5333},
    {600, 100, "1.5", "-2", 20, 20, 1, 407, 325},
    {300, 50, "0", "0", 20, 20, 1, 186, 186},
    // Slot displacements formed from 31.7 in extended precision, never a rounded sum.
    {600, 100, "0", "0", 18, 92, 3, 325, 3570},
    {600, 100, "0", "0", 83.5L, 92.5L, 2, 1872, 2833},
    {600, 100, "0", "0", 168, 276, 1, 3868, 6419},
};

TEST(PrintGeometryTest, MillimetresBecomeTruncatedDevicePoints) {
    for (const auto& c : kGeometryCases) {
        RecordingPrinter printer;
        printer.logPixelsX = printer.logPixelsY = c.dpi;
        printer.physicalOffsetX = printer.physicalOffsetY = c.offset;
        const PrintGeometry g = MakePrintGeometry(printer, c.adjustX, c.adjustY);
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi (" << static_cast<double>(c.xMm) << ", "
                                        << static_cast<double>(c.yMm) << ") slot " << c.slot);
        EXPECT_EQ(c.deviceX, ToDeviceX(g, c.xMm));
        // Slots count from 1, so slot 1 is not displaced. For slot 6, 71.5 + 5 x 31.7 = 230 mm, or
        // 5433.07 units, less 100 and cut to 5333.
        EXPECT_EQ(c.deviceY, ToDeviceY(g, c.yMm, (c.slot - 1) * kRowPitch));
    }
}

TEST(PrintGeometryTest, CapabilitiesAreQueriedResolutionFirst) {
    RecordingPrinter printer;
    MakePrintGeometry(printer, "0", "0");
    EXPECT_EQ(std::vector<std::string>({"GetDeviceCaps LOGPIXELSX", "GetDeviceCaps LOGPIXELSY",
                                        "GetDeviceCaps PHYSICALOFFSETX", "GetDeviceCaps PHYSICALOFFSETY"}),
              printer.calls);
}

TEST(PrintGeometryTest, AdjustmentThatIsNoNumberStopsWithConversionMessage) {
    const struct {
        const char* x;
        const char* y;
        const char* message;
    } cases[] = {
        {"", "0", "'' は浮動小数点数ではありません"},
        {"1,5", "0", "'1,5' は浮動小数点数ではありません"},
        {"0", "abc", "'abc' は浮動小数点数ではありません"},
    };
    // The abc row has a valid x, so it shows that the y text is parsed as well.
    for (const auto& c : cases) {
        RecordingPrinter printer;
        try {
            MakePrintGeometry(printer, c.x, c.y);
            ADD_FAILURE() << "no error for " << c.x << " / " << c.y;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
}

TEST(PrintGeometryTest, SetUpPrinterForcesA4PortraitWhereThereIsASettingsBlock) {
    RecordingPrinter printer;
    // Starts from values other than 9 and 1, so that the change shows in the log.
    printer.deviceMode = DeviceMode{8, 2};
    SetUpPrinter(printer);
    EXPECT_EQ(std::vector<std::string>({"GetDeviceMode", "SetDeviceMode 9 1"}), printer.calls);

    RecordingPrinter noBlock;
    noBlock.deviceMode = std::nullopt;
    SetUpPrinter(noBlock);
    EXPECT_EQ(std::vector<std::string>({"GetDeviceMode"}), noBlock.calls);
}

TEST(PrintGeometryTest, FontCallSetsFaceSizeWidthAndExtra) {
    RecordingPrinter printer;
    // The arguments are size, extra spacing and width; the log shows the width with the font and
    // the spacing in its own call.
    SetPrintFont(printer, 14, 42, 100);
    EXPECT_EQ(std::vector<std::string>({"SetFont ＭＳ ゴシック 14 100", "SetCharExtra 42"}), printer.calls);
}

}  // namespace
}  // namespace orvik
