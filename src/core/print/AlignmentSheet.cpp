#include "core/print/AlignmentSheet.h"

#include <cmath>
#include <cstdio>

#include "core/AppState.h"
#include "core/print/FormLayout.h"
#include "platform/Encoding.h"
#include "platform/Printer.h"

namespace orvik {

namespace {

constexpr int kSecondSlot = 6;

void AddItems(std::vector<AlignmentMark>& marks, const FormItem* items, std::size_t count, int slot) {
    const long double displacement = slot > 1 ? static_cast<long double>(slot - 1) * kRowPitch : 0.0L;
    for (std::size_t i = 0; i < count; ++i)
        marks.push_back({items[i].id, items[i].name, slot, items[i].xMm, items[i].yMm + displacement});
}

// Millimetres as the sheet shows them: "54", "114.2".
std::string MmText(long double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1Lf", mm);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

int DeviceWidth(long double mm, float mmPerDot) { return static_cast<int>(std::lround(mm / mmPerDot)); }

void Line(Printer& printer, const PrintGeometry& g, long double x1, long double y1, long double x2, long double y2) {
    printer.DrawLine(ToDeviceX(g, x1), ToDeviceY(g, y1, 0), ToDeviceX(g, x2), ToDeviceY(g, y2, 0));
}

void Text(Printer& printer, const PrintGeometry& g, long double x, long double y, const std::string& cp932) {
    printer.TextOut(ToDeviceX(g, x), ToDeviceY(g, y, 0), cp932);
}

void DrawRulers(Printer& printer, const PrintGeometry& g) {
    Line(printer, g, 0, kTopRulerMm, kSheetWidthMm, kTopRulerMm);
    for (int half = 0; half <= static_cast<int>(kSheetWidthMm * 2); ++half) {
        const long double m = half / 2.0L;
        Line(printer, g, m, kTopRulerMm - RulerTickMm(m), m, kTopRulerMm);
    }
    Line(printer, g, kLeftRulerMm, 0, kLeftRulerMm, kSheetHeightMm);
    for (int half = 0; half <= static_cast<int>(kSheetHeightMm * 2); ++half) {
        const long double m = half / 2.0L;
        Line(printer, g, kLeftRulerMm - RulerTickMm(m), m, kLeftRulerMm, m);
    }
    SetPrintFont(printer, kRulerNumberSize, 0, DeviceWidth(kRulerNumberWidthMm, g.MmPerDotX));
    // Numbers from 20: at 10 they would stand on the other ruler.
    for (int m = 20; m < static_cast<int>(kSheetWidthMm); m += 10)
        Text(printer, g, m + 0.3L, kTopRulerMm + 0.5L, std::to_string(m));
    for (int m = 20; m < static_cast<int>(kSheetHeightMm); m += 10)
        Text(printer, g, kLeftRulerMm + 0.5L, m - 1.0L, std::to_string(m));
}

void DrawMarks(Printer& printer, const PrintGeometry& g) {
    for (const AlignmentMark& mark : AlignmentMarks()) {
        Line(printer, g, mark.xMm - kCrossArmMm, mark.yMm, mark.xMm + kCrossArmMm, mark.yMm);
        Line(printer, g, mark.xMm, mark.yMm - kCrossArmMm, mark.xMm, mark.yMm + kCrossArmMm);
    }
    SetPrintFont(printer, kLabelSize, 0, DeviceWidth(kLabelWidthMm, g.MmPerDotX));
    for (const AlignmentMark& mark : AlignmentMarks()) {
        Text(printer, g, mark.xMm + kLabelOffsetMm, mark.yMm + kLabelOffsetMm, Sjis(mark.name));
        Text(printer, g, mark.xMm + kLabelOffsetMm, mark.yMm + kLabelOffsetMm + kLabelLineMm, AlignmentPlaceText(mark));
    }
}

}  // namespace

std::vector<AlignmentMark> AlignmentMarks() {
    std::vector<AlignmentMark> marks;
    AddItems(marks, kHeaderItems, std::size(kHeaderItems), 0);
    AddItems(marks, kRowItems, std::size(kRowItems), 1);
    AddItems(marks, kRowItems, std::size(kRowItems), kSecondSlot);
    AddItems(marks, kFooterItems, std::size(kFooterItems), 0);
    AddItems(marks, kTotalItems, std::size(kTotalItems), 0);
    return marks;
}

std::string AlignmentPlaceText(const AlignmentMark& mark) { return MmText(mark.xMm) + "," + MmText(mark.yMm); }

long double RulerTickMm(long double m) {
    const long long halves = std::llround(m * 2);
    if (halves % 20 == 0) return 5.0L;
    if (halves % 10 == 0) return 3.5L;
    if (halves % 2 == 0) return 2.5L;
    return 1.5L;
}

std::string AdjustmentNote(const AppState& state) {
    return Sjis("印字位置調整  横 ") + state.Sender.Field(PrintAdjustX) + Sjis(" mm  縦 ") +
           state.Sender.Field(PrintAdjustY) + " mm";
}

void PrintAlignmentSheet(const AppState& state, Printer& printer) {
    SetUpPrinter(printer);
    // The marks go through the adjustments; the rulers measure the sheet itself.
    const PrintGeometry marks =
        MakePrintGeometry(printer, state.Sender.Field(PrintAdjustX), state.Sender.Field(PrintAdjustY));
    const PrintGeometry sheet = MakePrintGeometry(printer, "0", "0");

    printer.SetTitle(AlignmentJobTitle);
    printer.BeginDoc();
    try {
        DrawRulers(printer, sheet);
        DrawMarks(printer, marks);
        SetPrintFont(printer, 10, 0, DeviceWidth(1.75L, sheet.MmPerDotX));
        Text(printer, sheet, kNoteXMm, kNoteYMm,
             Sjis("位置合わせシート  十字の中心が各項目の文字の左上、その下の数字は本来の位置 (横,縦 mm)"));
        Text(printer, sheet, kNoteXMm, kNoteYMm + 5, AdjustmentNote(state));
        printer.EndDoc();
    } catch (...) {
        try {
            printer.Abort();
        } catch (...) {
        }
        throw;
    }
}

}  // namespace orvik
