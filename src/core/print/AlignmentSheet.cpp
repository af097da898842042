/*
 * Prints a one-page test sheet from the same item tables that place the form's texts.
 * AlignmentMarks flattens those tables into marks, and DrawMarks walks them three times, for
 * crosses, samples and labels. Two geometries are in use: one carries the sender's adjustments and
 * moves the marks, the other has zero adjustments and holds the rulers and notes still.
 * PrintAlignmentSheet builds both before it opens the job, then either ends the job or aborts it.
 */
#include "core/print/AlignmentSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AppState.h"
#include "core/print/FormLayout.h"
#include "platform/Encoding.h"
#include "platform/Printer.h"

namespace orvik {

namespace {

// Slot 6 lies five row pitches below slot 1, so an error in vertical scale shows as a different
// offset at the two rows.
constexpr int kSecondSlot = 6;

// Where a mark's name and place go: right of its sample, under it, or left of the cross.
enum class LabelSide { Right, Below, Left };

// The sample each item prints in its own font, and where the label has room.
struct SampleText {
    const char* id;
    const char* text;
    LabelSide side;
};

constexpr const char* kDigits = "0123";
constexpr const char* kCounts = "01";
constexpr const char* kName = "アイウ";
constexpr const char* kKana = "ｱｲｳ";
constexpr const char* kMarker = "●";

// Looked up by item id, so an id here must match the layout's spelling. The R entries serve both
// marked rows.
constexpr SampleText kSampleTexts[] = {
    {"H1", kName, LabelSide::Right},   {"H2", kName, LabelSide::Below},   {"H3", kDigits, LabelSide::Below},
    {"H4", kDigits, LabelSide::Below}, {"H5", kDigits, LabelSide::Below}, {"H6", kKana, LabelSide::Below},
    {"H7", kDigits, LabelSide::Right}, {"H8", kDigits, LabelSide::Right}, {"R1", kName, LabelSide::Right},
    {"R2", kMarker, LabelSide::Right}, {"R3", kName, LabelSide::Right},   {"R4", kMarker, LabelSide::Right},
    {"R5", kDigits, LabelSide::Right}, {"R6", kDigits, LabelSide::Right}, {"R7", kDigits, LabelSide::Left},
    {"R8", kName, LabelSide::Right},   {"R9", kKana, LabelSide::Right},   {"F1", kCounts, LabelSide::Below},
    {"F2", kCounts, LabelSide::Below}, {"F3", kCounts, LabelSide::Below}, {"F4", kDigits, LabelSide::Right},
    {"F5", kDigits, LabelSide::Left},  {"G1", kCounts, LabelSide::Left},  {"G2", kDigits, LabelSide::Right},
    {"G3", kDigits, LabelSide::Left},
};

const SampleText& SampleTextOf(const AlignmentMark& mark) {
    for (const SampleText& sample : kSampleTexts)
        if (mark.id == sample.id) return sample;
    // An id without an entry borrows the first sample, so an item new to the layout still prints,
    // with its label on the right.
    return kSampleTexts[0];
}

void AddItems(std::vector<AlignmentMark>& marks, const FormItem* items, std::size_t count, int slot) {
    // Slots 0 and 1 both give no displacement: header, footer and total items already hold their
    // final place, and slot 1 is where the row items are defined. Slot 6 gives 5 * kRowPitch.
    const long double displacement = slot > 1 ? static_cast<long double>(slot - 1) * kRowPitch : 0.0L;
    for (std::size_t i = 0; i < count; ++i)
        marks.push_back({items[i].id, items[i].name, slot, items[i].xMm, items[i].yMm + displacement, items[i].font});
}

// Millimetres as the sheet shows them: "54", "114.2".
std::string MmText(long double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1Lf", mm);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Rounds to the nearest dot, which also absorbs the inexact float: 1.05 mm at 0.05 mm per dot is
// 21 dots, where truncation could give 20.
int DeviceWidth(long double mm, float mmPerDot) { return static_cast<int>(std::lround(mm / mmPerDot)); }

void Line(Printer& printer, const PrintGeometry& g, long double x1, long double y1, long double x2, long double y2) {
    printer.DrawLine(ToDeviceX(g, x1), ToDeviceY(g, y1, 0), ToDeviceX(g, x2), ToDeviceY(g, y2, 0));
}

void Text(Printer& printer, const PrintGeometry& g, long double x, long double y, const std::string& cp932) {
    printer.TextOut(ToDeviceX(g, x), ToDeviceY(g, y, 0), cp932);
}

void DrawRulers(Printer& printer, const PrintGeometry& g) {
    Line(printer, g, 0, kTopRulerMm, kSheetWidthMm, kTopRulerMm);
    // Counts half millimetres as integers, so no error builds up along the ruler: 210 mm gives
    // steps 0 to 420, and step 31 is 15.5 mm.
    for (int half = 0; half <= static_cast<int>(kSheetWidthMm * 2); ++half) {
        const long double m = half / 2.0L;
        // Ticks run from the base line towards the sheet's edge, leaving the other side free for
        // the numbers. The longest, 5 mm, ends 7 mm from the edge.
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

// Millimetres across a CP932 text in a face: every byte is a half-width cell, each character
// followed by the extra.
long double TextWidthMm(const std::string& cp932, int width, int extra, float mmPerDot) {
    long double units = 0;
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t length = CharLength(cp932, i);
        // The extra is added per character, not per byte. Three two-byte characters at width 10
        // and extra 2 make 3 * 22 = 66 units, or 6.6 mm at 0.1 mm per dot.
        units += static_cast<long double>(width) * static_cast<long double>(length) + extra;
        i += length;
    }
    return units * static_cast<long double>(mmPerDot);
}

void DrawMarks(Printer& printer, const PrintGeometry& g) {
    for (const AlignmentMark& mark : AlignmentMarks()) {
        Line(printer, g, mark.xMm - kCrossArmMm, mark.yMm, mark.xMm + kCrossArmMm, mark.yMm);
        Line(printer, g, mark.xMm, mark.yMm - kCrossArmMm, mark.xMm, mark.yMm + kCrossArmMm);
    }
    // Each sample exactly where the item's text is put, as the form's texts go through Put.
    for (const AlignmentMark& mark : AlignmentMarks()) {
        const AlignmentSample sample = SampleOf(mark);
        // Set anew for each mark, because neighbouring marks may differ in size, width or extra.
        SetPrintFont(printer, sample.size, sample.extra, sample.width);
        Text(printer, g, mark.xMm, mark.yMm, Sjis(sample.text));
    }
    const int labelWidth = DeviceWidth(kLabelWidthMm, g.MmPerDotX);
    // Set once for the whole label pass. Drawing samples in the loop below would replace this
    // font, which is why they have a pass of their own.
    SetPrintFont(printer, kLabelSize, 0, labelWidth);
    for (const AlignmentMark& mark : AlignmentMarks()) {
        const SampleText& sample = SampleTextOf(mark);
        const ItemFont& font = mark.font;
        const std::string name = Sjis(mark.name);
        const std::string place = AlignmentPlaceText(mark);
        // Starts half a millimetre right of and below the point; each case then replaces only the
        // coordinate that has to clear the sample or the cross.
        long double x = mark.xMm + kLabelOffsetMm;
        long double y = mark.yMm + kLabelOffsetMm;
        switch (sample.side) {
            case LabelSide::Right:
                x = mark.xMm + TextWidthMm(Sjis(sample.text), font.width, font.extra, g.MmPerDotX) + kLabelGapMm;
                break;
            case LabelSide::Below:
                // A point is 1/72 inch, so a 12-point sample is about 4.2 mm high and its label
                // starts about 4.7 mm below the mark.
                y = mark.yMm + font.size * kMmPerInch / 72.0L + kLabelOffsetMm;
                break;
            case LabelSide::Left: {
                // Both lines start at the same x, so the wider one decides how far left they go;
                // otherwise the longer line would run into the cross.
                const long double widest = std::max(TextWidthMm(name, labelWidth, 0, g.MmPerDotX),
                                                    TextWidthMm(place, labelWidth, 0, g.MmPerDotX));
                x = mark.xMm - kLabelLeftGapMm - widest;
                break;
            }
        }
        Text(printer, g, x, y, name);
        Text(printer, g, x, y + kLabelLineMm, place);
    }
}

}  // namespace

// The row items are added twice, so an id alone does not identify a mark; id and slot together do.
std::vector<AlignmentMark> AlignmentMarks() {
    std::vector<AlignmentMark> marks;
    AddItems(marks, kHeaderItems, std::size(kHeaderItems), 0);
    AddItems(marks, kRowItems, std::size(kRowItems), 1);
    AddItems(marks, kRowItems, std::size(kRowItems), kSecondSlot);
    AddItems(marks, kFooterItems, std::size(kFooterItems), 0);
    AddItems(marks, kTotalItems, std::size(kTotalItems), 0);
    return marks;
}

AlignmentSample SampleOf(const AlignmentMark& mark) {
    return {SampleTextOf(mark).text, mark.font.size, mark.font.extra, mark.font.width};
}

std::string AlignmentPlaceText(const AlignmentMark& mark) { return MmText(mark.xMm) + "," + MmText(mark.yMm); }

long double RulerTickMm(long double m) {
    // Whole half millimetres make the remainders exact. The coarsest step is tested first, since a
    // multiple of 20 also divides by 10 and 2: 15 mm is 30 halves, fails the first test and gets
    // 3.5 mm.
    const long long halves = std::llround(m * 2);
    if (halves % 20 == 0) return 5.0L;
    if (halves % 10 == 0) return 3.5L;
    if (halves % 2 == 0) return 2.5L;
    return 1.5L;
}

std::string AdjustmentNote(const AppState& state) {
    // The fields are joined as stored, without conversion, while the Japanese literals need Sjis
    // to match their encoding. The last piece is plain ASCII, the same in both.
    return Sjis("印字位置調整  横 ") + state.Sender.Field(PrintAdjustX) + Sjis(" mm  縦 ") +
           state.Sender.Field(PrintAdjustY) + " mm";
}

void PrintAlignmentSheet(const AppState& state, Printer& printer) {
    SetUpPrinter(printer);
    // The marks go through the adjustments; the rulers measure the sheet itself.
    const PrintGeometry marks =
        MakePrintGeometry(printer, state.Sender.Field(PrintAdjustX), state.Sender.Field(PrintAdjustY));
    // Going through the same function with zero adjustments means the rulers and marks differ by
    // the adjustments alone.
    const PrintGeometry sheet = MakePrintGeometry(printer, "0", "0");

    printer.SetTitle(AlignmentJobTitle);
    printer.BeginDoc();
    try {
        DrawRulers(printer, sheet);
        DrawMarks(printer, marks);
        // The legend stays 5 mm inside the sheet's right edge, where every printer still prints:
        // its cells are narrowed to fit.
        const std::string legend = Sjis(
            "位置合わせシート  十字が各項目の文字を置く点、見本（0123・アイウ）がインクの位置、数字は本来の位置 "
            "(横,縦 mm)");
        const long double room = kSheetWidthMm - kSheetMarginMm - kNoteXMm;
        // The room is 210 - 5 - 20 = 185 mm, so a legend of up to 105 bytes keeps the 1.75 mm cell
        // and a longer one gets narrower cells.
        const long double cellMm = std::min(1.75L, room / static_cast<long double>(legend.size()));
        // Truncated, unlike DeviceWidth: a cell rounded up would add its excess at every byte and
        // could push the end of the line past the margin.
        SetPrintFont(printer, 10, 0, static_cast<int>(cellMm / static_cast<long double>(sheet.MmPerDotX)));
        Text(printer, sheet, kNoteXMm, kNoteYMm, legend);
        SetPrintFont(printer, 10, 0, DeviceWidth(1.75L, sheet.MmPerDotX));
        Text(printer, sheet, kNoteXMm, kNoteYMm + 5, AdjustmentNote(state));
        // Inside the try, so a failure while ending the job also leads to Abort.
        printer.EndDoc();
    } catch (...) {
        try {
            // An error from Abort is swallowed so that the throw below passes on the one that
            // stopped the printing.
            printer.Abort();
        } catch (...) {
        }
        throw;
    }
}

}  // namespace orvik
