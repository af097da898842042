#pragma once
// The alignment sheet: one page that shows where the form's texts land with the adjustments in
// force. It is laid on a pre-printed form against the light; the offset between a cross and the
// form's box is read on the rulers and entered as PrintAdjustX/PrintAdjustY in the sender master.
//
// - At the top-left point of every text item of the form (header, a transfer row in slot 1 and one
//   in slot 6, footer, totals) a small cross, through the same geometry and adjustments as the
//   print run. From the cross's centre a short sample ("0123", "アイウ") in the item's own face,
//   size, character width and extra: the ink of a text begins a little right of and below the
//   point it is placed at, so the user lines up real ink with the form's box, not the cross.
//   Beside the sample (right of it, under it, or left of the cross where the next item leaves no
//   room) the item's Japanese name with its place under it.
// - Millimetre rulers along the top and left edges with a 0.5 mm scale, through the same geometry
//   without the adjustments: a ruler's tick m stands m millimetres from the sheet's edge, so a
//   form box read at r on a ruler needs the adjustment r minus the item's place (printed beside
//   its name).
// - The adjustments in force, in the bottom-left corner.
#include <string>
#include <vector>

#include "core/print/FormLayout.h"
#include "core/print/PrintGeometry.h"

namespace orvik {

class Printer;
struct AppState;

struct AlignmentMark {
    std::string id;    // the item's id in the layout (H1 .. G3)
    std::string name;  // UTF-8, the item's Japanese name
    int slot = 0;      // 1 or 6 for the items of a transfer row, 0 for the others
    long double xMm;   // the item's place on the sheet, before the adjustments
    long double yMm;
    ItemFont font{};  // the font the form prints the item in
};

// The sample at a mark: its text (UTF-8) in the face the form prints the item in.
struct AlignmentSample {
    std::string text;
    int size = 0;   // points
    int extra = 0;  // device units after every character
    int width = 0;  // device units of a half-width character
};
AlignmentSample SampleOf(const AlignmentMark& mark);

// The marks in printing order: header, row in slot 1, row in slot 6, footer, totals.
std::vector<AlignmentMark> AlignmentMarks();

// The second line beside a mark, under its name: its place on the sheet in millimetres across and
// down, e.g. "54,82.5".
std::string AlignmentPlaceText(const AlignmentMark& mark);

// The sheet's dimensions (mm).
inline constexpr long double kCrossArmMm = 2.0L;      // each arm of a cross, from its centre
inline constexpr long double kLabelOffsetMm = 0.5L;   // a label's top below the cross or the sample's top
inline constexpr long double kLabelGapMm = 1.5L;      // between the sample's end and a label right of it
inline constexpr long double kLabelLeftGapMm = 2.5L;  // between a label left of the cross and the cross
inline constexpr long double kLabelLineMm = 2.8L;     // the place's line, under the name
inline constexpr int kLabelSize = 7;                  // points
inline constexpr long double kLabelWidthMm = 1.25L;   // a half-width character of a label
inline constexpr int kRulerNumberSize = 6;            // points
inline constexpr long double kRulerNumberWidthMm = 1.05L;
inline constexpr long double kTopRulerMm = 12.0L;     // the top ruler's base line, from the sheet's top
inline constexpr long double kLeftRulerMm = 12.0L;    // the left ruler's base line, from the sheet's left
inline constexpr long double kSheetWidthMm = 210.0L;  // A4
inline constexpr long double kSheetHeightMm = 297.0L;
inline constexpr long double kNoteXMm = 20.0L;  // the title and the adjustments, bottom left
inline constexpr long double kNoteYMm = 283.0L;
inline constexpr long double kSheetMarginMm = 5.0L;  // texts stay this far inside every edge

// Length of the ruler tick at m millimetres (a multiple of 0.5): 5 mm every 10 mm, 3.5 mm every
// 5 mm, 2.5 mm every millimetre, 1.5 mm at the half millimetres.
long double RulerTickMm(long double m);

// The job title under which the printer lists the sheet.
inline constexpr const char* AlignmentJobTitle = "ヌベラ 位置合わせ";

// The line with the adjustments in force (CP932): "印字位置調整  横 <X> mm  縦 <Y> mm" with the
// sender master's texts.
std::string AdjustmentNote(const AppState& state);

// Sets up the printer and prints the sheet as one job. A PrintAdjustX/Y that is not a number
// throws ConvertError before the job begins; an error after it has begun abandons the job.
void PrintAlignmentSheet(const AppState& state, Printer& printer);

}  // namespace orvik
