// The main window's commands on the transfer list, without a window.
#include "core/list/TransferListCommands.h"

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/RecordedView.h"

namespace orvik {
namespace {

using test::FakeDialogs;

struct Entry {
    const char* name;
    Yen amount;
    Yen fee;
    int masterRow;
};

class TransferListCommands : public ::testing::Test {
protected:
    void Fill(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) test::AppendTransfer(state, Sjis(e.name), e.amount, e.fee, e.masterRow);
    }

    void ExpectRow(int row, const char* name, Yen amount, Yen fee, int masterRow) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(state.Transfers.Cell(EntryCompanyName, row), Sjis(name));
        EXPECT_EQ(state.Transfers.Cell(AmountText, row), CurrencyText(amount));
        EXPECT_EQ(state.Transfers.Cell(FeeText, row), CurrencyText(fee));
        EXPECT_EQ(state.Transfers.Amount(row), amount);
        EXPECT_EQ(state.Transfers.Fee(row), fee);
        EXPECT_EQ(state.Transfers.MasterRow(row), masterRow);
    }

    void ExpectEmptyRow(int row) {
        SCOPED_TRACE("row " + std::to_string(row));
        for (int column = 0; column < 3; ++column) EXPECT_EQ(state.Transfers.Cell(column, row), "");
        EXPECT_EQ(state.Transfers.Amount(row), 0);
        EXPECT_EQ(state.Transfers.Fee(row), 0);
        EXPECT_EQ(state.Transfers.MasterRow(row), 0);
    }

    AppState state;
    FakeDialogs dialogs;
    test::RecordedView view;
};

TEST_F(TransferListCommands, DeletingTheFirstOfThreeMovesTheOthersUp) {
    Fill({{"甲商事", 1000, 105, 4}, {"乙商事", 2000, 210, 2}, {"丙商事", 3000, 315, 7}});
    dialogs.AnswerNext(MsgAnswer::Yes);

    EXPECT_TRUE(DeleteEntry(state, dialogs, 1, view.View()));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "甲商事 を削除しますか？");
    EXPECT_EQ(dialogs.LastMessage().caption, "警告");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.beeps, 1);
    ExpectRow(1, "乙商事", 2000, 210, 2);
    ExpectRow(2, "丙商事", 3000, 315, 7);
    ExpectEmptyRow(3);
    EXPECT_EQ(state.TransferCount, 2);
    EXPECT_EQ(view.main[0], "甲商事");
    EXPECT_EQ(view.main[1], "甲商事 を削除しました");
    EXPECT_EQ(view.main[2], "振込数=2");
    EXPECT_EQ(view.total, "\\5,525");
    EXPECT_TRUE(view.master.empty());
}

TEST_F(TransferListCommands, DeletingTheOnlyOrTheLastEntryMovesNothing) {
    Fill({{"甲商事", 1000, 105, 1}});
    EXPECT_TRUE(DeleteEntry(state, dialogs, 1, view.View()));  // the default answer is Yes
    ExpectEmptyRow(1);
    EXPECT_EQ(state.TransferCount, 0);
    EXPECT_EQ(view.main[2], "振込数=0");
    EXPECT_EQ(view.total, "\\0");

    Fill({{"甲商事", 1000, 105, 1}, {"乙商事", 2000, 210, 2}});
    EXPECT_TRUE(DeleteEntry(state, dialogs, 2, view.View()));
    ExpectRow(1, "甲商事", 1000, 105, 1);
    ExpectEmptyRow(2);
    EXPECT_EQ(view.total, "\\1,105");
}

TEST_F(TransferListCommands, AnsweringNoChangesNothingButTheNames) {
    Fill({{"甲商事", 1000, 105, 1}, {"乙商事", 2000, 210, 2}});
    view.main[2] = "振込数=2";
    dialogs.AnswerNext(MsgAnswer::No);

    EXPECT_FALSE(DeleteEntry(state, dialogs, 2, view.View()));

    ExpectRow(1, "甲商事", 1000, 105, 1);
    ExpectRow(2, "乙商事", 2000, 210, 2);
    EXPECT_EQ(state.TransferCount, 2);
    EXPECT_EQ(view.main[0], "乙商事");
    EXPECT_EQ(view.main[1], "");
    EXPECT_EQ(view.main[2], "振込数=2");
    EXPECT_EQ(view.total, "(unset)");
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(TransferListCommands, NothingToDeleteBelowTheListOrWithNoCurrentRow) {
    Fill({{"甲商事", 1000, 105, 1}});
    for (int row : {2, 100, -1}) {
        SCOPED_TRACE(row);
        dialogs.messages.clear();
        EXPECT_FALSE(DeleteEntry(state, dialogs, row, view.View()));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.LastMessage().text, "削除するデータがありません。");
        EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
        EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(view.main.empty());
    EXPECT_EQ(state.TransferCount, 1);
}

TEST_F(TransferListCommands, TheCurrentRowIsNamed) {
    Fill({{"甲商事", 1000, 105, 1}});
    NameCurrentEntry(state, 1, view.View());
    EXPECT_EQ(view.main[0], "振込み先");
    EXPECT_EQ(view.main[1], "甲商事");
    NameCurrentEntry(state, 5, view.View());
    EXPECT_EQ(view.main[1], "");
}

TEST_F(TransferListCommands, AddNeedsAPayee) {
    EXPECT_FALSE(BeginAddTransfers(state, dialogs, view.View()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "追加するデータが有りません");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_TRUE(view.main.empty());

    state.RecipientMaster.SetRowCommaText(1, Sjis("甲商事,,,,,,"));
    EXPECT_TRUE(BeginAddTransfers(state, dialogs, view.View()));
    EXPECT_EQ(view.main[0], "振込先を追加");
    EXPECT_EQ(view.main[1], "会社名をダブルクリックして下さい");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace orvik
