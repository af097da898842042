/*
 * Turns form positions in millimetres into printer device units, and checks the two adjustments
 * that shift them. The geometry is built once from the printer's resolution and unprintable
 * margin; after that ToDeviceX and ToDeviceY need only the geometry. Paper and orientation should
 * be set before the geometry is made, as the printer's capabilities are read at that moment.
 */
#include "core/print/PrintGeometry.h"

#include <cmath>

#include "core/AppState.h"
#include "core/sender/SenderChecks.h"
#include "platform/Errors.h"
#include "platform/Printer.h"

namespace orvik {

void SetUpPrinter(Printer& printer) {
    std::optional<DeviceMode> mode = printer.GetDeviceMode();
    if (!mode) return;
    mode->paperSize = 9;    // A4
    mode->orientation = 1;  // portrait
    printer.SetDeviceMode(*mode);
}

PrintGeometry MakePrintGeometry(Printer& printer, const std::string& printAdjustX, const std::string& printAdjustY) {
    PrintGeometry geometry;
    const long double dpiX = printer.GetDeviceCaps(DeviceCap::LogPixelsX);
    const long double dpiY = printer.GetDeviceCaps(DeviceCap::LogPixelsY);
    // Both values become divisors, so a zero must stop here.
    if (dpiX <= 0 || dpiY <= 0) throw PrinterError("プリンタの解像度を取得できません");
    geometry.MmPerDotX = static_cast<float>(kMmPerInch / dpiX);
    geometry.MmPerDotY = static_cast<float>(kMmPerInch / dpiY);

    const long double offsetX = printer.GetDeviceCaps(DeviceCap::PhysicalOffsetX);
    const long double offsetY = printer.GetDeviceCaps(DeviceCap::PhysicalOffsetY);

    const long double adjustX = CheckPrintAdjustment(PrintAdjustX, printAdjustX);
    // The adjustment is subtracted because ToDeviceX subtracts the whole offset again, so a
    // positive value moves text right. At 600 dpi with a 100-dot margin, x = 20 mm lands on dot
    // 372; an adjustment of 1 mm makes it 396.
    geometry.SheetOffsetX = static_cast<float>(offsetX * static_cast<long double>(geometry.MmPerDotX) - adjustX);
    const long double adjustY = CheckPrintAdjustment(PrintAdjustY, printAdjustY);
    geometry.SheetOffsetY = static_cast<float>(offsetY * static_cast<long double>(geometry.MmPerDotY) - adjustY);
    return geometry;
}

long double CheckPrintAdjustment(int senderField, const std::string& text) {
    const long double value = StrToFloat(text);
    // Written as "not within" so that a value that compares with nothing fails too.
    if (!(value >= -kPrintAdjustLimitMm && value <= kPrintAdjustLimitMm)) {
        throw RangeError(std::string(AdjustOutOfRangeMessage(static_cast<SenderField>(senderField))) +
                         "\n振込元マスターの印字位置調整で -10 から 10 の値にしてください");
    }
    return value;
}

void CheckPrintAdjustments(const AppState& state) {
    CheckPrintAdjustment(PrintAdjustX, state.Sender.Field(PrintAdjustX));
    CheckPrintAdjustment(PrintAdjustY, state.Sender.Field(PrintAdjustY));
}

namespace {

int TruncateToInt(long double value) {
    // Drops the fraction on either side of zero, so -0.9 becomes 0, not -1.
    const long double whole = std::trunc(value);
    // Far outside any sheet; keep the conversion defined.
    if (whole >= 2147483647.0L) return 2147483647;
    if (whole <= -2147483648.0L) return -2147483647 - 1;
    return static_cast<int>(whole);
}

}  // namespace

int ToDeviceX(const PrintGeometry& geometry, long double xMm) {
    const long double shifted = xMm - static_cast<long double>(geometry.SheetOffsetX);
    return TruncateToInt(shifted / static_cast<long double>(geometry.MmPerDotX));
}

int ToDeviceY(const PrintGeometry& geometry, long double yMm, long double displacementMm) {
    long double shifted = yMm - static_cast<long double>(geometry.SheetOffsetY);
    shifted = shifted + displacementMm;
    return TruncateToInt(shifted / static_cast<long double>(geometry.MmPerDotY));
}

void SetPrintFont(Printer& printer, int size, int extra, int width) {
    printer.SetFont(FormFace, size, width);
    // Set together with the font, so the spacing of one item never carries over into the next.
    printer.SetCharExtra(extra);
}

}  // namespace orvik
