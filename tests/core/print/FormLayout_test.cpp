/*
 * Checks the text helpers of the printed form, then draws rows and a page header on a recording
 * printer and looks up what landed at which device point. The row tests share a fixture with one
 * transfer and a geometry without adjustments, which keeps the expected coordinates constant. Each
 * of them changes the state first and draws afterwards.
 */
#include "core/print/FormLayout.h"

#include <gtest/gtest.h>

#include "core/print/PrintFixture.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "support/RecordingPrinter.h"

namespace orvik {
namespace {

using namespace std::chrono;
using test::RecordingPrinter;

TEST(FormLayoutTest, EraDateText) {
    // The offset is added to the year and the last two digits are kept, followed by month and day:
    // 2005 + 12 = 2017 gives 17, and 2024 - 18 = 2006 gives 06 with its leading zero.
    const struct {
        year_month_day date;
        const char* offset;
        const char* expected;
    } cases[] = {
        {2005y / March / 15, "12", "170315"}, {2024y / April / 1, "-18", "060401"},
        {2024y / April / 1, "0", "240401"},   {1999y / December / 31, "12", "111231"},
        {2019y / May / 1, "-18", "010501"},   {2024y / April / 1, "+1", "250401"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, EraDateText(c.date, c.offset)) << c.offset;
}

TEST(FormLayoutTest, EraDateTextRejectsYearOffsetThatIsNoInteger) {
    // A leading plus sign is accepted above, but a leading blank is not.
    for (const char* text : {"", "1.5", " 12", "x"}) {
        try {
            EraDateText(2024y / April / 1, text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ("'" + std::string(text) + "' は整数ではありません", e.what());
        }
    }
}

TEST(FormLayoutTest, MarkerText) {
    const struct {
        int k;
        const char* expected;
    } cases[] = {{0, "●"}, {1, "　●"}, {2, "　　●"}, {4, "　　　　●"}};
    for (const auto& c : cases) EXPECT_EQ(Sjis(c.expected), MarkerText(c.k)) << c.k;
    // Spells out the bytes, one full-width space and the mark, so this check does not depend on
    // Sjis.
    EXPECT_EQ(std::string("\x81\x40\x81\x9C"), MarkerText(1));
}

TEST(FormLayoutTest, PadLeft) {
    // The width is a minimum, not a limit: a longer number keeps all its digits. The minus sign
    // counts as a character, so -5 in width 4 gets two blanks.
    const struct {
        std::int64_t n;
        int width;
        const char* expected;
    } cases[] = {
        {85000, 10, "     85000"},
        {420, 4, " 420"},
        {10000, 4, "10000"},  // wider than the field: drawn whole
        {0, 5, "    0"},
        {-5, 4, "  -5"},
        {4294967294LL, 10, "4294967294"},
        {12345678901LL, 10, "12345678901"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, PadLeft(c.n, c.width)) << c.n;
}

class RowTest : public testing::Test {
protected:
    void SetUp() override {
        test::BuildRequest(state, 1);
        geometry = MakePrintGeometry(printer, "0", "0");
        // Leaves only the calls made by the drawing itself.
        printer.calls.clear();
    }
    // The texts drawn at a device point.
    std::vector<std::string> At(int x, int y) const {
        // Collects every text at exactly this point, so a text drawn twice or an empty one shows
        // in the comparison.
        std::vector<std::string> found;
        for (const auto& t : printer.texts)
            if (t.x == x && t.y == y) found.push_back(t.text);
        return found;
    }
    AppState state;
    RecordingPrinter printer;
    PrintGeometry geometry;
};

TEST_F(RowTest, MarkersStandAtTheirCodeTableIndex) {
    // Slot 3: kind その他 (index 4) and type 普通 (index 0).
    test::SetPayeeField(state, 1, InstitutionKind, Sjis("その他"));
    DrawTransferRow(printer, geometry, state, 3, 1);
    // Index 4 puts four full-width spaces before the mark. Slot 3 lies two rows of 31.7 mm below
    // slot 1, about 1498 units at 600 dpi: 1600 + 1498 = 3098.
    EXPECT_EQ(std::vector<std::string>({Sjis("　　　　●")}), At(1707, 3098));
    EXPECT_EQ(std::vector<std::string>({Sjis("●")}), At(419, 3346));
}

TEST_F(RowTest, UnknownKindOrTypeGetsNoMarker) {
    for (const char* text : {"", " ", "銀行 ", "ゆうちょ"}) {
        // The printer is shared by all rounds; without this the count of seven would grow with
        // each text.
        printer.texts.clear();
        test::SetPayeeField(state, 1, InstitutionKind, Sjis(text));
        test::SetPayeeField(state, 1, AccountType, Sjis(text));
        DrawTransferRow(printer, geometry, state, 1, 1);
        EXPECT_EQ(std::vector<std::string>(), At(1707, 1600)) << text;
        EXPECT_EQ(std::vector<std::string>(), At(419, 1848)) << text;
        EXPECT_EQ(7u, printer.texts.size()) << text;
    }
}

TEST_F(RowTest, EmptyCellsPrintNothingButTheRestOfTheRowPrints) {
    for (MasterColumn column : {CompanyName, Furigana, InstitutionName, BranchName, AccountNumber})
        test::SetPayeeField(state, 1, column, "");
    DrawTransferRow(printer, geometry, state, 1, 1);
    // An empty cell is still drawn, as an empty string at its place, so exactly one entry is
    // found. The amount of transfer 1 is 85000 + 1000, padded to ten characters.
    EXPECT_EQ(std::vector<std::string>({""}), At(325, 1588));
    EXPECT_EQ(std::vector<std::string>({"     86000"}), At(2451, 1848));
    EXPECT_EQ(std::vector<std::string>({" 420"}), At(4151, 1848));
}

TEST_F(RowTest, HeaderStopsAtTheDatesWhenYearOffsetIsNoInteger) {
    state.Sender.StoreSetting(YearOffset, "H12");
    try {
        DrawPageHeader(printer, geometry, state);
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string("'H12' は整数ではありません"), e.what());
    }
    // The header draws as it goes and converts the offset only when it reaches the dates, so the
    // items before them are already out when the exception leaves.
    EXPECT_EQ(6u, printer.texts.size());  // H1 to H6
}

TEST_F(RowTest, FeeWiderThanItsFieldRunsPastIt) {
    test::SetFee(state, 1, 10000);
    DrawTransferRow(printer, geometry, state, 1, 1);
    // Five digits in a field of four start at the field's usual left edge and stick out on the
    // right, with no digit lost.
    EXPECT_EQ(std::vector<std::string>({"10000"}), At(4151, 1848));
}

}  // namespace
}  // namespace orvik
