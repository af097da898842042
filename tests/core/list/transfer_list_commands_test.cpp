// The main window's commands on the transfer list, without a window.
#include "core/list/TransferListCommands.h"

#include <gtest/gtest.h>

#include <map>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/model/TransferList.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/RecordedView.h"

namespace orvik {
namespace {

using test::FakeDialogs;

// Filled by position in braces, so the field order is part of every list below. The name is a
// UTF-8 literal and goes through Sjis before it is stored or compared.
struct Entry {
    const char* name;
    Yen amount;
    Yen fee;
    int masterRow;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own list, dialogs
// and view.
class TransferListCommands : public ::testing::Test {
protected:
    // Puts the entries into the list, each with a typed amount of its own, then lets the figures
    // follow the list as the main window does.
    void Fill(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            // The typed amount is amount plus fee, 1000 + 105 = 1105, and the last argument is the
            // remainder of masterRow, 4 % 3 = 1. Varied values let ExpectRow notice fields that
            // did not move with their row.
            test::AppendTransfer(state, Sjis(e.name), e.amount, e.fee, e.masterRow, e.amount + e.fee, e.masterRow % 3);
            // At counts from 0, so Count() - 1 is the entry just appended. The copy is keyed by
            // name, so two entries of one name in a test would overwrite each other here.
            added[Sjis(e.name)] = state.Transfers.At(state.Transfers.Count() - 1);
        }
        // Subscribing after the appends keeps a first Fill from writing figures: the total stays
        // "(unset)" until the list next changes.
        figures = ShowListFigures(state.Transfers, view.View());
    }

    // Row `row` holds the entry of that name, every field as it was added.
    void ExpectRow(int row, const char* name, Yen amount, Yen fee) {
        // Rows count from 1 here and in DeleteEntry, while At counts from 0.
        SCOPED_TRACE("row " + std::to_string(row));
        // Stops the helper before At could read past the end. A failed ASSERT leaves only this
        // function, and the calling test runs on.
        ASSERT_LE(row, state.Transfers.Count());
        const Transfer& transfer = state.Transfers.At(row - 1);
        EXPECT_EQ(transfer.CompanyName(), Sjis(name));
        EXPECT_EQ(transfer.net, amount);
        EXPECT_EQ(transfer.fee, fee);
        EXPECT_EQ(transfer, added[Sjis(name)]);
    }

    AppState state;
    FakeDialogs dialogs;
    test::RecordedView view;
    std::map<std::string, Transfer> added;
    // Declared last, so it is destroyed first, while the list and the view still exist.
    TransferList::Subscription figures;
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
    ExpectRow(1, "乙商事", 2000, 210);
    ExpectRow(2, "丙商事", 3000, 315);
    EXPECT_EQ(state.Transfers.Count(), 2);
    // The deleted entry's name stays on show, although row 1 now holds another entry.
    EXPECT_EQ(view.main[0], "甲商事");
    EXPECT_EQ(view.main[1], "甲商事 を削除しました");
    EXPECT_EQ(view.main[2], "振込数=2");
    // The fees count too: 2000 + 210 + 3000 + 315 = 5525.
    EXPECT_EQ(view.total, "\\5,525");
    EXPECT_TRUE(view.master.empty());
}

TEST_F(TransferListCommands, DeletingTheOnlyOrTheLastEntryMovesNothing) {
    Fill({{"甲商事", 1000, 105, 1}});
    EXPECT_TRUE(DeleteEntry(state, dialogs, 1, view.View()));  // the default answer is Yes
    EXPECT_EQ(state.Transfers.Count(), 0);
    EXPECT_EQ(view.main[2], "振込数=0");
    EXPECT_EQ(view.total, "\\0");

    Fill({{"甲商事", 1000, 105, 1}, {"乙商事", 2000, 210, 2}});
    EXPECT_TRUE(DeleteEntry(state, dialogs, 2, view.View()));
    ExpectRow(1, "甲商事", 1000, 105);
    EXPECT_EQ(state.Transfers.Count(), 1);
    EXPECT_EQ(view.total, "\\1,105");
}

TEST_F(TransferListCommands, AnsweringNoChangesNothingButTheNames) {
    Fill({{"甲商事", 1000, 105, 1}, {"乙商事", 2000, 210, 2}});
    // Set by hand because Fill has not written it; the check below then shows that answering No
    // leaves the count text alone.
    view.main[2] = "振込数=2";
    dialogs.AnswerNext(MsgAnswer::No);

    EXPECT_FALSE(DeleteEntry(state, dialogs, 2, view.View()));

    ExpectRow(1, "甲商事", 1000, 105);
    ExpectRow(2, "乙商事", 2000, 210);
    EXPECT_EQ(state.Transfers.Count(), 2);
    EXPECT_EQ(view.main[0], "乙商事");
    EXPECT_EQ(view.main[1], "");
    EXPECT_EQ(view.main[2], "振込数=2");
    EXPECT_EQ(view.total, "(unset)");
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(TransferListCommands, NothingToDeleteBelowTheListOrWithNoCurrentRow) {
    Fill({{"甲商事", 1000, 105, 1}});
    // Just past the single entry, far past it, and no current row.
    for (int row : {2, 100, -1}) {
        SCOPED_TRACE(row);
        // Without this the messages would add up and the size check would fail on the second pass.
        dialogs.messages.clear();
        EXPECT_FALSE(DeleteEntry(state, dialogs, row, view.View()));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.LastMessage().text, "削除するデータがありません。");
        EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
        EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(view.main.empty());
    EXPECT_EQ(state.Transfers.Count(), 1);
}

TEST_F(TransferListCommands, TheCurrentRowIsNamed) {
    Fill({{"甲商事", 1000, 105, 1}});
    NameCurrentEntry(state, 1, view.View());
    EXPECT_EQ(view.main[0], "振込み先");
    EXPECT_EQ(view.main[1], "甲商事");
    // A row past the list blanks the name instead of leaving the previous one.
    NameCurrentEntry(state, 5, view.View());
    EXPECT_EQ(view.main[1], "");
}

TEST_F(TransferListCommands, AddNeedsAPayee) {
    EXPECT_FALSE(BeginAddTransfers(state, dialogs, view.View()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "追加するデータが有りません");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_TRUE(view.main.empty());

    // Seven fields with only the first filled: a name alone is enough to begin.
    state.RecipientMaster.SetRowCommaText(1, Sjis("甲商事,,,,,,"));
    EXPECT_TRUE(BeginAddTransfers(state, dialogs, view.View()));
    EXPECT_EQ(view.main[0], "振込先を追加");
    EXPECT_EQ(view.main[1], "会社名をダブルクリックして下さい");
    // Still the one message from the refused call above.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace orvik
