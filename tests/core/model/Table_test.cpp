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
    EXPECT_EQ(table.StoredRows(), 121);
    table.SetCell(CompanyName, 0, "title");
    table.EmptyAllRows();
    EXPECT_EQ(table.Cell(CompanyName, 120), "");
    EXPECT_EQ(table.Cell(CompanyName, 0), "title");
    EXPECT_EQ(table.StoredRows(), 101);
}

TEST(Table, MovingAPayeeUpTurnsItsEmptyCellsIntoOneSpace) {
    Table table(7);
    const std::vector<std::string> payee = {Sjis("山田商事"), "", Sjis("中央"), "", Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"),
                                            Sjis("普通"),     ""};
    for (int column = 0; column < 7; ++column) {
        table.SetCell(column, 1, "old");
        table.SetCell(column, 2, payee[static_cast<std::size_t>(column)]);
    }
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
    EXPECT_EQ(changes, 2);
}

TEST(TransferList, ArrayValuesMoveWithTheirRowAndAreZeroedWhenEmptied) {
    TransferList list;
    const char* names[] = {"", "A", "B", "C"};
    for (int row = 1; row <= 3; ++row) {
        list.SetCell(EntryCompanyName, row, names[row]);
        list.SetCell(AmountText, row, "\\1,000");
        list.SetCell(FeeText, row, "\\420");
        list.SetAmount(row, 1000.0f * static_cast<float>(row));
        list.SetFee(row, 100.0f * static_cast<float>(row));
        list.SetMasterRow(row, row + 10);
    }
    list.MoveRowUp(2);  // deletes B: C moves up, its old row is emptied
    EXPECT_EQ(list.Cell(EntryCompanyName, 2), "C");
    EXPECT_EQ(list.Cell(AmountText, 2), "\\1,000");
    EXPECT_EQ(list.Amount(2), 3000.0f);
    EXPECT_EQ(list.Fee(2), 300.0f);
    EXPECT_EQ(list.MasterRow(2), 13);
    EXPECT_EQ(list.Cell(EntryCompanyName, 3), "");
    EXPECT_EQ(list.Amount(3), 0.0f);
    EXPECT_EQ(list.Fee(3), 0.0f);
    EXPECT_EQ(list.MasterRow(3), 0);

    list.EmptyAllRows();
    EXPECT_EQ(list.HoldsData(), false);
    EXPECT_EQ(list.Amount(1), 0.0f);
    EXPECT_EQ(list.MasterRow(2), 0);
}

}  // namespace
}  // namespace orvik
