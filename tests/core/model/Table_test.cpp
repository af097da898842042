/*
 * Exercises the payee table through its public calls: cells addressed by column and then row,
 * storage that grows for a far row and shrinks again, comma text into and out of rows, and the
 * change observer. Row 0 is a title row that the search for an empty row passes over and that
 * emptying all rows leaves alone. Reading a row that was never stored gives an empty string, so
 * callers need no range check first.
 */
#include "core/model/Table.h"

#include <gtest/gtest.h>

#include "platform/Encoding.h"

namespace orvik {
namespace {

TEST(Table, EmptinessIsDecidedByColumnZero) {
    Table table(7);
    EXPECT_EQ(table.Cell(3, 50), "");
    EXPECT_EQ(table.Cell(0, 5000), "");
    EXPECT_EQ(table.HoldsData(), false);
    table.SetCell(Furigana, 1, "x");
    table.SetCell(CompanyName, 2, "y");
    // Row 2 has a company name by now but row 1 has only a furigana, and the answer is still
    // false: it turns true once row 1 gets its name.
    EXPECT_EQ(table.HoldsData(), false);
    EXPECT_EQ(table.FirstEmptyRow(), 1);
    table.SetCell(CompanyName, 1, "a");
    EXPECT_EQ(table.HoldsData(), true);
    EXPECT_EQ(table.FirstEmptyRow(), 3);
}

TEST(Table, RowsGrowPastTheVisibleOnesAndShrinkWhenEmptied) {
    Table table(7);
    EXPECT_EQ(table.StoredRows(), 101);
    table.SetCell(CompanyName, 120, "far");
    EXPECT_EQ(table.Cell(CompanyName, 120), "far");
    // Row numbers start at 0, so storing row 120 takes 121 rows; the 101 before it were rows 0 to
    // 100.
    EXPECT_EQ(table.StoredRows(), 121);
    table.SetCell(CompanyName, 0, "title");
    table.EmptyAllRows();
    EXPECT_EQ(table.Cell(CompanyName, 120), "");
    EXPECT_EQ(table.Cell(CompanyName, 0), "title");
    EXPECT_EQ(table.StoredRows(), 101);
}

TEST(Table, ManyRowsKeepTheirCellsAndComeBackEmptyAfterShrinking) {
    Table table(3, 5);
    // One cell is filled in each row, in a column that cycles, so the neighbouring column read
    // below shows whether growing shifted or smeared cells.
    for (int row = 0; row < 300; ++row) table.SetCell(row % 3, row, std::to_string(row));
    EXPECT_EQ(table.StoredRows(), 300);
    for (int row = 0; row < 300; ++row) {
        EXPECT_EQ(table.Cell(row % 3, row), std::to_string(row)) << row;
        EXPECT_EQ(table.Cell((row + 1) % 3, row), "") << row;
    }
    table.EmptyAllRows();
    // Back to the row count given to the constructor, with the title cell "0" kept.
    EXPECT_EQ(table.StoredRows(), 5);
    EXPECT_EQ(table.Cell(0, 0), "0");
    // Rows stored again after shrinking hold nothing of what was there before.
    table.SetCell(1, 200, "new");
    EXPECT_EQ(table.StoredRows(), 201);
    for (int row = 1; row <= 200; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != 200 || column != 1) {
                EXPECT_EQ(table.Cell(column, row), "") << column << "," << row;
            }
}

TEST(Table, SplitsALineIntoTheFirstCellsOfARow) {
    Table table(4, 2);
    int changes = 0;
    table.SetObserver([&] { ++changes; });
    for (int column = 0; column < 4; ++column) table.SetCell(column, 70, "old");
    // Only two columns are asked for, so x, y and z are dropped. Blanks around a bare field go,
    // and so do the quotes around "b c".
    table.SetRowFields(70, " a , \"b c\",x,y,z", 2);
    EXPECT_EQ(table.Cell(0, 70), "a");
    EXPECT_EQ(table.Cell(1, 70), "b c");
    EXPECT_EQ(table.Cell(2, 70), "old");  // past the columns asked for
    // One field for three columns: the two without a field are emptied, and column 3 is not
    // touched.
    table.SetRowFields(70, "only", 3);
    EXPECT_EQ(table.Cell(0, 70), "only");
    EXPECT_EQ(table.Cell(1, 70), "");
    EXPECT_EQ(table.Cell(2, 70), "");
    EXPECT_EQ(table.Cell(3, 70), "old");
    // Four SetCell calls and two SetRowFields calls; a split line counts once, however many cells
    // it fills.
    EXPECT_EQ(changes, 6);
}

TEST(Table, WritesManyRowsAsTheCommaTextsOfEachRow) {
    Table table(3, 2);
    table.SetCell(0, 1, Sjis("山田 商事"));
    table.SetCell(2, 1, "A\"B");
    // A double-byte reader could take the separator after this byte for its trail byte; the bulk
    // writer must still give the same bytes as RowCommaText.
    table.SetCell(1, 2, std::string("\x81", 1));  // a lone lead byte at the end of a cell
    table.SetCell(0, 3, "x");
    std::string expected = "head";
    for (int row = 1; row <= 5; ++row) expected += table.RowCommaText(row) + "\r\n";  // rows 4, 5 never stored
    std::string out = "head";
    table.AppendRowsCommaText(out, 1, 5, "\r\n");
    EXPECT_EQ(out, expected);
    const std::string firstRow = "\"" + Sjis("山田 商事") + "\",,\"A\"\"B\"\r\n";
    // Skips the four bytes of "head", which also shows that the rows are appended to what the
    // string held.
    EXPECT_EQ(out.substr(4, firstRow.size()), firstRow);
    out.clear();
    // A last row before the first is an empty range and writes nothing.
    table.AppendRowsCommaText(out, 3, 2, "\n");
    EXPECT_EQ(out, "");
}

TEST(Table, MovingAPayeeUpTurnsItsEmptyCellsIntoOneSpace) {
    Table table(7);
    const std::vector<std::string> payee = {Sjis("山田商事"), "", Sjis("中央"), "", Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"),
                                            Sjis("普通"),     ""};
    for (int column = 0; column < 7; ++column) {
        table.SetCell(column, 1, "old");
        table.SetCell(column, 2, payee[static_cast<std::size_t>(column)]);
    }
    // The argument is the row that receives: row 2 replaces row 1 and is left empty.
    table.MoveRowUp(1);
    const std::vector<std::string> moved = {Sjis("山田商事"),   " ",          Sjis("中央"), " ",
                                            Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"), Sjis("普通"), " "};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(table.Cell(column, 1), moved[static_cast<std::size_t>(column)]) << column;
        EXPECT_EQ(table.Cell(column, 2), "") << column;
    }
}

TEST(Table, ObserverHearsEveryChange) {
    Table table(3);
    int changes = 0;
    table.SetObserver([&] { ++changes; });
    table.SetCell(0, 1, "a");
    table.EmptyRow(1);
    // Emptying a row of three cells is heard once, not three times.
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace orvik
