// The alignment sheet: every text item of the form marked by a cross and its name at its place
// moved by the adjustments, millimetre rulers of the sheet itself, the adjustments in a corner.
#include "core/print/AlignmentSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintRun.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "support/RecordingPrinter.h"

namespace orvik {
namespace {

using test::RecordingPrinter;

// Device units of a millimetre place at `dpi` with the printable area `offset` units in.
double Device(double mm, int dpi, int offset) { return mm * dpi / 25.4 - offset; }

TEST(AlignmentSheetTest, MarksEveryTextItemOfTheFormWithTwoRows) {
    const auto marks = AlignmentMarks();
    // Fatal, because marks[0] is read next. The sum is 34 marks.
    ASSERT_EQ(marks.size(), 8u + 9 + 9 + 5 + 3);
    EXPECT_EQ(marks[0].id, "H1");
    EXPECT_EQ(marks[0].name, "依頼人住所");
    EXPECT_EQ(marks[0].xMm, 20);
    EXPECT_EQ(marks[0].yMm, 20);
    // Row items occur once for each marked slot, so the id alone does not identify a mark. A
    // missing one is reported and replaced by a blank mark, which lets the remaining checks run.
    auto find = [&](const char* id, int slot) {
        for (const auto& m : marks)
            if (m.id == id && m.slot == slot) return m;
        ADD_FAILURE() << id << " slot " << slot;
        return AlignmentMark{};
    };
    EXPECT_EQ(find("R1", 1).name, "振込先銀行名");
    EXPECT_EQ(find("R5", 1).name, "口座番号");
    EXPECT_EQ(find("R6", 1).name, "金額");
    EXPECT_EQ(find("G2", 0).name, "合計金額");
    // Rows are 31.7 mm apart, so slot 6 lies five steps below slot 1: 82.5 + 158.5 = 241. The
    // tolerance absorbs the rounding of the fractions.
    EXPECT_NEAR(static_cast<double>(find("R5", 6).yMm), 82.5 + 5 * 31.7, 1e-9);
    EXPECT_EQ(find("R5", 6).xMm, 54);
    EXPECT_EQ(AlignmentPlaceText(find("R5", 1)), "54,82.5");
    // A whole number is written without a decimal part.
    EXPECT_EQ(AlignmentPlaceText(find("R5", 6)), "54,241");
    EXPECT_EQ(AlignmentPlaceText(find("H8", 0)), "108,31.5");
}

TEST(AlignmentSheetTest, RulerTicksMarkHalfMillimetres) {
    // The tick length tells the places apart: 5 mm at whole tens, 3.5 at the fives between, 2.5 at
    // other whole millimetres and 1.5 at the halves.
    EXPECT_EQ(RulerTickMm(0), 5);
    EXPECT_EQ(RulerTickMm(10), 5);
    EXPECT_EQ(RulerTickMm(15), 3.5);
    EXPECT_EQ(RulerTickMm(7), 2.5);
    EXPECT_EQ(RulerTickMm(7.5), 1.5);
}

// One printer and one pair of adjustments. The strings are what the settings store, and x and y
// repeat them as numbers for the expected places; the two must agree.
struct SheetCase {
    int dpi;
    int offset;
    const char* adjustX;
    const char* adjustY;
    double x, y;
};

class SheetTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, CrossesAndNamesStandAtTheirPlacesMovedByTheAdjustments) {
    const SheetCase& c = GetParam();
    AppState state;
    test::SetSender(state);
    // Has to follow SetSender, which stores "0" for both adjustments.
    state.Sender.StoreSetting(PrintAdjustX, c.adjustX);
    state.Sender.StoreSetting(PrintAdjustY, c.adjustY);
    RecordingPrinter printer;
    // Resolution and offset are the same across and down, which lets the single helper X below
    // convert vertical places as well.
    printer.logPixelsX = printer.logPixelsY = c.dpi;
    printer.physicalOffsetX = printer.physicalOffsetY = c.offset;
    PrintAlignmentSheet(state, printer);
    EXPECT_TRUE(printer.docEnded);
    EXPECT_EQ(printer.pages, 1);
    EXPECT_EQ(printer.title, "ヌベラ 位置合わせ");

    // Both ends may be one device unit off, to allow for rounding. The ends are compared in
    // drawing order, so a line drawn backwards does not match.
    auto hasLine = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(printer.lines.begin(), printer.lines.end(), [&](const test::DrawnLine& l) {
            return std::abs(l.x1 - x1) <= 1 && std::abs(l.y1 - y1) <= 1 && std::abs(l.x2 - x2) <= 1 &&
                   std::abs(l.y2 - y2) <= 1;
        });
    };
    // Drawn texts are kept in CP932 and are converted before the comparison. The first match is
    // returned, or nullptr when there is none.
    auto text = [&](const std::string& utf8) -> const test::DrawnText* {
        for (const auto& t : printer.texts)
            if (Cp932ToUtf8(t.text) == utf8) return &t;
        return nullptr;
    };
    for (const AlignmentMark& mark : AlignmentMarks()) {
        SCOPED_TRACE(mark.id + " slot " + std::to_string(mark.slot));
        // Adjustments are added in millimetres before the conversion. A mark at 20 mm moved by 1.5
        // on a 600 dpi printer with offset 100 lands at 21.5 * 600 / 25.4 - 100, about 408.
        const double x = static_cast<double>(mark.xMm) + c.x, y = static_cast<double>(mark.yMm) + c.y;
        auto X = [&](double mm) { return Device(mm, c.dpi, c.offset); };
        // Each arm reaches 2 mm from the centre, so a cross is 4 mm wide and high.
        EXPECT_TRUE(hasLine(X(x - 2), X(y), X(x + 2), X(y)));
        EXPECT_TRUE(hasLine(X(x), X(y - 2), X(x), X(y + 2)));
        // The sample from the cross's centre, the name and the place under it beside it.
        auto at = [&](const std::string& utf8, double xMm, double yMm) {
            for (const auto& t : printer.texts)
                if (Cp932ToUtf8(t.text) == utf8 && std::abs(t.x - X(xMm)) <= 1 && std::abs(t.y - X(yMm)) <= 1)
                    return &t;
            return static_cast<const test::DrawnText*>(nullptr);
        };
        const test::DrawnText* sample = at(SampleOf(mark).text, x, y);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->size, SampleOf(mark).size);
        // The same name is drawn for more than one slot, so the label nearest to this cross is
        // taken as its own.
        const test::DrawnText* label = nullptr;
        double nearest = 1e9;
        for (const auto& t : printer.texts) {
            const double d = std::hypot(t.x - X(x), t.y - X(y));
            if (Cp932ToUtf8(t.text) == mark.name && d < nearest) label = &t, nearest = d;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->size, 7);
        // 1.25 mm is about 29.5 units at 600 dpi; half a unit allows for the printer's whole
        // numbers.
        EXPECT_NEAR(label->width, 1.25 / 25.4 * c.dpi, 0.5);
        // Turns the label's device position back into millimetres, the reverse of Device, and
        // looks for the place text 2.8 mm below it.
        EXPECT_NE(at(AlignmentPlaceText(mark), (label->x + c.offset) * 25.4 / c.dpi,
                     (label->y + c.offset) * 25.4 / c.dpi + 2.8),
                  nullptr);
    }
    // No label or sample runs into another text, a cross or off the sheet: boxes in device units.
    // (The form's widths are made for 600 units per inch, the resolution every destination reports.)
    struct Box {
        double x0, y0, x1, y1;
        std::string what;
    };
    std::vector<Box> boxes;
    for (const auto& t : printer.texts) {
        // Texts up to size 7 and those of size 12 or 14 go into the overlap check; other sizes are
        // left out.
        if (t.size > 7 && t.size != 12 && t.size != 14) continue;  // the note at the bottom
        double width = 0;
        // Width is counted per byte and the extra spacing per character, so a double-byte
        // character adds twice the width but one extra. The spacing after the last character is
        // taken off again when the box is made.
        for (std::size_t i = 0; i < t.text.size();) {
            const std::size_t n = CharLength(t.text, i);
            width += t.width * static_cast<double>(n) + t.extra;
            i += n;
        }
        if (t.y < Device(20, c.dpi, c.offset) || t.x < Device(15, c.dpi, c.offset)) continue;  // ruler numbers
        boxes.push_back(
            {double(t.x), double(t.y), t.x + width - t.extra, t.y + t.size * c.dpi / 72.0, Cp932ToUtf8(t.text)});
    }
    // Only the left and upper arms get a box. The sample starts at the centre and would always
    // meet the other two.
    for (const AlignmentMark& mark : AlignmentMarks()) {
        const double x = static_cast<double>(mark.xMm) + c.x, y = static_cast<double>(mark.yMm) + c.y;
        auto X = [&](double mm) { return Device(mm, c.dpi, c.offset); };
        // The two arms, less the corner where the sample starts.
        boxes.push_back({X(x - 2), X(y) - 1, X(x) - 1, X(y) + 1, mark.id + " cross"});
        boxes.push_back({X(x) - 1, X(y - 2), X(x) + 1, X(y) - 1, mark.id + " cross"});
    }
    // The resolution is part of the loop condition, so the 300 dpi case skips these checks
    // altogether.
    for (std::size_t i = 0; i < boxes.size() && c.dpi == 600; ++i) {
        EXPECT_GE(boxes[i].x0, Device(0, c.dpi, c.offset)) << boxes[i].what;
        EXPECT_LE(boxes[i].x1, Device(205, c.dpi, c.offset)) << boxes[i].what;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            // Strict comparisons: boxes that only share an edge do not overlap.
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            EXPECT_FALSE(overlap) << a.what << " / " << b.what;
        }
    }
    // The rulers measure the sheet: no adjustment. The top ruler's ticks stand on its base line at
    // 12 mm; the left ruler's on its base line at 12 mm.
    auto X = [&](double mm) { return Device(mm, c.dpi, c.offset); };
    // These places leave out c.x and c.y. The four ticks cover each length once: 5 mm at 100, 1.5
    // at 100.5, 3.5 at 145 and 2.5 at 146.
    EXPECT_TRUE(hasLine(X(100), X(12 - 5), X(100), X(12)));
    EXPECT_TRUE(hasLine(X(100.5), X(12 - 1.5), X(100.5), X(12)));
    EXPECT_TRUE(hasLine(X(12 - 3.5), X(145), X(12), X(145)));
    EXPECT_TRUE(hasLine(X(12 - 2.5), X(146), X(12), X(146)));
    // Two rulers, each a base line and its ticks, and two lines for each cross. Half-millimetre
    // ticks with both ends counted make 421 over 210 mm and 595 over 297 mm. An extra or doubled
    // line anywhere on the sheet fails here.
    EXPECT_EQ(printer.lines.size(), 1 + 421u + 1 + 595u + 2 * AlignmentMarks().size());
    const test::DrawnText* hundred = nullptr;
    // The left ruler may carry the same number, so the height limit picks the one at the top.
    for (const auto& t : printer.texts)
        if (t.text == "100" && t.y < X(20)) hundred = &t;
    ASSERT_NE(hundred, nullptr);
    EXPECT_NEAR(hundred->x, X(100.3), 1);
    // The adjustments in force.
    const test::DrawnText* note = text(std::string("印字位置調整  横 ") + c.adjustX + " mm  縦 " + c.adjustY + " mm");
    ASSERT_NE(note, nullptr);
    EXPECT_NEAR(note->x, X(20), 1);
    EXPECT_NEAR(note->y, X(288), 1);
}

// The cases cover no shift, then a positive and a negative shift in each direction, with different
// unprintable margins and a second resolution.
INSTANTIATE_TEST_SUITE_P(Adjustments, SheetTest,
                         testing::Values(SheetCase{600, 0, "0", "0", 0, 0}, SheetCase{600, 100, "1.5", "-2", 1.5, -2},
                                         SheetCase{300, 47, "-0.5", "3", -0.5, 3}));

// A sample prints in the face, size, width and extra that the form's own text of the item gets.
TEST(AlignmentSheetTest, SamplesPrintInTheFaceOfTheirItems) {
    AppState state;
    // At least six transfers are needed, so that slot 6 of the first page has texts to compare
    // with its marks.
    test::BuildRequest(state, 7);
    RecordingPrinter form;
    PrintTransferForms(state, form);
    for (const AlignmentMark& mark : AlignmentMarks()) {
        SCOPED_TRACE(mark.id + " slot " + std::to_string(mark.slot));
        // 600 and 100 have to match the resolution and offset that RecordingPrinter starts with,
        // as this test sets neither. The cast cuts off the fraction, hence the tolerance of one
        // unit below.
        const int x = static_cast<int>(Device(static_cast<double>(mark.xMm), 600, 100));
        const int y = static_cast<int>(Device(static_cast<double>(mark.yMm), 600, 100));
        const test::DrawnText* item = nullptr;
        for (const auto& t : form.texts)
            if (t.page == 0 && std::abs(t.x - x) <= 1 && std::abs(t.y - y) <= 1) item = &t;
        ASSERT_NE(item, nullptr);
        const AlignmentSample sample = SampleOf(mark);
        EXPECT_EQ(sample.size, item->size);
        EXPECT_EQ(sample.width, item->width);
        EXPECT_EQ(sample.extra, item->extra);
        EXPECT_FALSE(sample.text.empty());
    }
}

TEST(AlignmentSheetTest, BadAdjustmentStopsBeforeTheJobBegins) {
    AppState state;
    test::SetSender(state);
    // A decimal comma does not convert. The adjustments must be read before the document begins,
    // or a failed conversion would leave an open print job.
    state.Sender.StoreSetting(PrintAdjustX, "1,5");
    RecordingPrinter printer;
    EXPECT_THROW(PrintAlignmentSheet(state, printer), ConvertError);
    EXPECT_FALSE(printer.docBegun);
}

TEST(AlignmentSheetTest, FailureAfterBeginAbandonsTheSheet) {
    AppState state;
    test::SetSender(state);
    RecordingPrinter printer;
    // Makes the first text output fail, when the document has already begun: the job must be
    // aborted rather than ended, and the error must still reach the caller.
    printer.failOnCall = "TextOut";
    EXPECT_THROW(PrintAlignmentSheet(state, printer), PrinterError);
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.docEnded);
}

}  // namespace
}  // namespace orvik
