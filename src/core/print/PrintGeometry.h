#pragma once
// The millimetre frame of the request form and the one font operation every printed text goes
// through. Positions are millimetres from the A4 sheet's top-left corner; the printer draws in
// device units from the top-left corner of its printable area.
#include <string>

namespace orvik {

class Printer;
struct AppState;

// Made once per print run from the printer's capabilities and the user's two adjustments.
// The fields are single precision on purpose: the rounding when each is stored is part of where
// the texts land.
struct PrintGeometry {
    float MmPerDotX = 0;
    float MmPerDotY = 0;
    float SheetOffsetX = 0;  // sheet edge to canvas origin, less PrintAdjustX (mm)
    float SheetOffsetY = 0;  // sheet edge to canvas origin, less PrintAdjustY (mm)
};

// Millimetres per inch and the distance between two transfer slots, held in extended precision.
inline constexpr long double kMmPerInch = 25.4L;
inline constexpr long double kRowPitch = 31.7L;

// Character widths and extras in device units (never scaled with the resolution).
inline constexpr int kNameFontWidth = 58;
inline constexpr int kFieldFontWidth = 58;
inline constexpr int kKanaFontWidth = 100;
inline constexpr int kKanaCharExtra = 42;

// The face every text of the form is drawn in (UTF-8).
inline constexpr const char* FormFace = "ＭＳ ゴシック";

// Sets the printer's settings block to A4 portrait, leaving everything else of it; a printer
// without a settings block is left as it is.
void SetUpPrinter(Printer& printer);

// Reads LOGPIXELSX/Y and PHYSICALOFFSETX/Y (in that order) and builds the geometry. The
// adjustments are the sender master's texts (CP932), each checked as CheckPrintAdjustment does.
PrintGeometry MakePrintGeometry(Printer& printer, const std::string& printAdjustX, const std::string& printAdjustY);

// Reads one adjustment (PrintAdjustX or PrintAdjustY) as a number of millimetres. A text that is
// not a decimal number throws ConvertError ("'%s' は浮動小数点数ではありません"); a value beyond
// -10 .. 10 throws RangeError with the sender master's range message and where to change it.
long double CheckPrintAdjustment(int senderField, const std::string& text);
// Both adjustments of the sender master, X first: what every print checks before anything is drawn.
void CheckPrintAdjustments(const AppState& state);

// Millimetres to device units, truncated toward zero.
int ToDeviceX(const PrintGeometry& geometry, long double xMm);
int ToDeviceY(const PrintGeometry& geometry, long double yMm, long double displacementMm);

// Makes the canvas font the form face at `size` points with average character width `width`, and
// the character extra `extra` (both device units), for every text drawn until the next call.
void SetPrintFont(Printer& printer, int size, int extra, int width);

}  // namespace orvik
