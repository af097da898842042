/*
 * Exercises hinting, picking, registering, modifying and deleting payees, with a fake in place of
 * the message boxes. A test fills the master table of an AppState, sets SelectedRow where the
 * command works on a row, runs the command, and then compares the returned action, the recorded
 * events and the table. Payees lie without gaps from row 1, so with three payees row 4 is the next
 * to fill and row 5 is out of reach. Literals are UTF-8 while cells hold CP932 bytes, hence the
 * conversions around comparisons. Some tests run their cases on one shared state, where the order
 * of cases matters.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/model/Table.h"
#include "core/recipients/PayeeCommands.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/Payees.h"

namespace orvik {
namespace {

using test::FakeDialogs;

class PayeeCommandsTest : public ::testing::Test {
protected:
    // Adds a payee at the next row, as a loaded file would.
    static void AddPayeeTo(AppState& target, const std::string& name, const std::string& furigana = "ﾌﾘｶﾞﾅ",
                           const std::string& type = "普通") {
        test::AppendPayee(target, {name, furigana, "みずほ", "銀行", "本店", type, "1234567"});
    }
    // Names count from 1, so on an empty master payeeN lands in row N. The tests rely on this when
    // they expect a name at a row.
    static void AddPayeesTo(AppState& target, int count) {
        for (int i = 1; i <= count; ++i) AddPayeeTo(target, "payee" + std::to_string(i));
    }
    void AddPayee(const std::string& name, const std::string& furigana = "ﾌﾘｶﾞﾅ", const std::string& type = "普通") {
        AddPayeeTo(state, name, furigana, type);
    }
    void AddPayees(int count) { AddPayeesTo(state, count); }
    // A transfer to the payee of a master row, as the entry dialog adds it.
    void AddEntry(const std::string& name, int masterRow) {
        test::AppendTransfer(state, Sjis(name), 1000, 420, masterRow);
    }
    // Converts the cell back to UTF-8 so that it can be compared with a plain literal.
    std::string Name(int row) const { return Cp932ToUtf8(state.RecipientMaster.Cell(CompanyName, row)); }
    // Differs from what AddPayee stores in each column besides the name, so a rewritten row can be
    // told from an untouched one. Index 1 stands for 信金 as the kind and 当座 as the account type,
    // where AddPayee stores 銀行 and 普通.
    static PayeeFields Fields(const std::string& name) {
        PayeeFields fields;
        fields.companyName = Sjis(name);
        fields.furigana = Sjis("ｼﾝｷ");
        fields.institutionName = Sjis("りそな");
        fields.branchName = Sjis("梅田");
        fields.accountNumber = "7654321";
        fields.kindIndex = 1;
        fields.typeIndex = 1;
        return fields;
    }

    AppState state;
    FakeDialogs dialogs;
};

// With three payees, row 3 is the last filled, row 4 the first empty and row 5 lies beyond it. The
// edit mode tells rows 4 and 5 apart, because only row 4 can take a new payee without leaving a
// gap; the add mode needs an existing payee, so both get the same text.
TEST_F(PayeeCommandsTest, HintOfEachRowInBothModes) {
    AddPayees(3);
    struct Case {
        MasterMode mode;
        int row;
        const char* hint;
    };
    const Case cases[] = {
        {MasterMode::Edit, 1, "ダブルクリックで編集できます。"},
        {MasterMode::Edit, 3, "ダブルクリックで編集できます。"},
        {MasterMode::Edit, 4, "ダブルクリックで追加できます。"},
        {MasterMode::Edit, 5, "修正及び追加は出来ません。"},
        {MasterMode::Add, 1, "ダブルクリックで振込先に追加できます。"},
        {MasterMode::Add, 3, "ダブルクリックで振込先に追加できます。"},
        {MasterMode::Add, 4, "データが有りません。"},
        {MasterMode::Add, 5, "データが有りません。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hint, MasterHint(state.RecipientMaster, c.row, c.mode)) << "row " << c.row;
    }
    // Row 1 of an empty master: the title row above it never counts as empty.
    AppState empty;
    EXPECT_EQ("ダブルクリックで追加できます。", MasterHint(empty.RecipientMaster, 1, MasterMode::Edit));
}

TEST_F(PayeeCommandsTest, DoubleClickOnEachRowInBothModes) {
    AddPayees(3);
    struct Case {
        MasterMode mode;
        int row;
        RowAction action;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {MasterMode::Edit, 2, RowAction::OpenRegistration, nullptr},
        {MasterMode::Edit, 4, RowAction::OpenRegistration, nullptr},
        {MasterMode::Edit, 5, RowAction::None, "編集,追加するデータがありません。"},
        {MasterMode::Add, 3, RowAction::OpenTransferEntry, nullptr},
        {MasterMode::Add, 4, RowAction::None, "振込先に追加するデータがありません。"},
        {MasterMode::Add, 6, RowAction::None, "編集,追加するデータがありません。"},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so that the event count below covers this pick alone.
        FakeDialogs boxes;
        EXPECT_EQ(c.action, PickRow(state, boxes, c.row, c.mode)) << "row " << c.row;
        // The row is remembered even when the pick is refused, as with row 5 in the edit mode.
        EXPECT_EQ(c.row, state.SelectedRow);
        if (c.warning) {
            // A refusal gives exactly two events, the beep and then the message. ASSERT leaves the
            // test here on a wrong count, before events[0] and LastMessage are read.
            ASSERT_EQ(2u, boxes.events.size()) << "row " << c.row;
            EXPECT_EQ("beep", boxes.events[0]);
            EXPECT_EQ(c.warning, boxes.LastMessage().text);
            EXPECT_EQ("警告", boxes.LastMessage().caption);
            EXPECT_EQ(MsgIcon::Warning, boxes.LastMessage().icon);
        } else {
            EXPECT_EQ(0u, boxes.events.size()) << "row " << c.row;
        }
    }
}

// A payee whose transfer is in the list already is refused at the pick, before an amount is typed,
// in words that say 追加; the edit mode still opens it for registration.
TEST_F(PayeeCommandsTest, APayeeInTheListIsRefusedAtThePickInTheAddMode) {
    AddPayees(3);
    // Nothing but the name is copied from master row 2, so the refusal has to come about without
    // the other columns of the transfer.
    Transfer listed;
    listed.payee[CompanyName] = state.RecipientMaster.Cell(CompanyName, 2);
    state.Transfers.Add(listed);
    for (const auto& [row, mode, action] :
         {std::tuple{2, MasterMode::Add, RowAction::None}, std::tuple{3, MasterMode::Add, RowAction::OpenTransferEntry},
          std::tuple{2, MasterMode::Edit, RowAction::OpenRegistration}}) {
        FakeDialogs boxes;
        EXPECT_EQ(action, PickRow(state, boxes, row, mode)) << "row " << row;
        if (action == RowAction::None) {
            ASSERT_EQ(1u, boxes.messages.size());
            EXPECT_EQ("名前が重複していますので追加出来ませんでした", boxes.LastMessage().text);
        } else {
            EXPECT_TRUE(boxes.messages.empty()) << "row " << row;
        }
    }
    // Picking only reports what to do next: even for row 3, where the entry dialog may open, no
    // transfer has been added yet.
    EXPECT_EQ(1, state.Transfers.Count());
}

TEST_F(PayeeCommandsTest, RowFieldsGiveNoIndexForTextsOutsideTheTables) {
    AddPayee("a");
    // The trailing blank is the point: kind texts are matched exactly, so "銀行 " is not 銀行 and
    // gives -1. 当座 on the same row is found and gives 1, which shows that one unknown text does
    // not spoil the other index.
    state.RecipientMaster.SetCell(InstitutionKind, 1, Sjis("銀行 "));
    state.RecipientMaster.SetCell(AccountType, 1, Sjis("当座"));
    const PayeeFields fields = RowFields(state.RecipientMaster, 1);
    EXPECT_EQ(-1, fields.kindIndex);
    EXPECT_EQ(1, fields.typeIndex);
    // Row 2 is past the last payee; reading it gives empty texts and no choice, not an error.
    const PayeeFields empty = RowFields(state.RecipientMaster, 2);
    EXPECT_EQ(-1, empty.kindIndex);
    EXPECT_EQ(-1, empty.typeIndex);
    EXPECT_EQ("", empty.companyName);
}

TEST_F(PayeeCommandsTest, RegisterWritesTheNextRowUpToTheHundredth) {
    AddPayees(99);
    EXPECT_EQ(DialogAfter::Close, RegisterPayee(state, dialogs, Fields("新規")));
    EXPECT_EQ(100, state.MasterCount);
    // A reference, not a copy, so the check of row 101 at the end sees the table after the two
    // refused attempts.
    const Table& master = state.RecipientMaster;
    EXPECT_EQ(Sjis("新規"), master.Cell(CompanyName, 100));
    EXPECT_EQ(Sjis("ｼﾝｷ"), master.Cell(Furigana, 100));
    EXPECT_EQ(Sjis("りそな"), master.Cell(InstitutionName, 100));
    EXPECT_EQ(Sjis("信金"), master.Cell(InstitutionKind, 100));
    EXPECT_EQ(Sjis("梅田"), master.Cell(BranchName, 100));
    EXPECT_EQ(Sjis("当座"), master.Cell(AccountType, 100));
    EXPECT_EQ("7654321", master.Cell(AccountNumber, 100));
    EXPECT_EQ(0u, dialogs.messages.size());

    // The 101st: refused by the limit before the empty name is looked at.
    EXPECT_EQ(DialogAfter::Close, RegisterPayee(state, dialogs, Fields("")));
    EXPECT_EQ(DialogAfter::Close, RegisterPayee(state, dialogs, Fields("もう一つ")));
    // Both attempts returned Close, whereas an empty name below the limit returns StayOpen.
    // Together with the two equal messages this shows that the limit decided in both cases.
    ASSERT_EQ(2u, dialogs.messages.size());
    for (const MessageRequest& message : dialogs.messages) {
        EXPECT_EQ("データが１００個を超えました。", message.text);
        EXPECT_EQ(MsgIcon::Warning, message.icon);
    }
    EXPECT_EQ(100, state.MasterCount);
    EXPECT_TRUE(master.RowEmpty(101));
}

TEST_F(PayeeCommandsTest, RegisterRefusesAnEmptyNameBeforeADuplicate) {
    AddPayees(3);
    struct Case {
        std::string name;
        DialogAfter after;
        const char* message;
        MsgIcon icon;
        int count;
    };
    // The cases build on one another in one state: two refusals leave the count at 3, then "payee2
    // " makes it 4 and "Payee2" makes it 5. Names are compared byte for byte, so a blank or a
    // capital is enough to make them differ.
    const Case cases[] = {
        {"", DialogAfter::StayOpen, "会社名が有りません。", MsgIcon::Warning, 3},
        {"payee2", DialogAfter::StayOpen, "名前が重複していますので登録出来ませんでした", MsgIcon::None, 3},
        {"payee2 ", DialogAfter::Close, nullptr, MsgIcon::None, 4},  // a trailing blank makes another name
        {"Payee2", DialogAfter::Close, nullptr, MsgIcon::None, 5},
    };
    for (const Case& c : cases) {
        FakeDialogs boxes;
        EXPECT_EQ(c.after, RegisterPayee(state, boxes, Fields(c.name))) << c.name;
        EXPECT_EQ(c.count, state.MasterCount) << c.name;
        if (c.message) {
            ASSERT_EQ(1u, boxes.messages.size()) << c.name;
            EXPECT_EQ(c.message, boxes.LastMessage().text);
            EXPECT_EQ(c.icon, boxes.LastMessage().icon);
            // The refusal of a duplicate has no icon and the program's name as caption; the one
            // with the warning icon is captioned 警告.
            EXPECT_EQ(c.icon == MsgIcon::None ? "orvik" : "警告", boxes.LastMessage().caption);
        } else {
            EXPECT_EQ(0u, boxes.messages.size()) << c.name;
            // After a success the new count is also the row of the new payee, so c.count serves
            // for both.
            EXPECT_EQ(Sjis(c.name), state.RecipientMaster.Cell(CompanyName, c.count));
        }
    }
}

TEST_F(PayeeCommandsTest, RegisterWithNothingChosenStoresEmptyKindAndType) {
    // An index of -1 means that nothing is chosen. It is stored as an empty cell, the counterpart
    // of RowFields, which gives -1 for an empty cell.
    PayeeFields fields = Fields("a");
    fields.kindIndex = -1;
    fields.typeIndex = -1;
    state.SelectedRow = 1;
    EXPECT_EQ(DialogAfter::Close, RegisterPayee(state, dialogs, fields));
    EXPECT_EQ("", state.RecipientMaster.Cell(InstitutionKind, 1));
    EXPECT_EQ("", state.RecipientMaster.Cell(AccountType, 1));
}

TEST_F(PayeeCommandsTest, ModifyRewritesThePayeeWithoutCountingOrDuplicateTest) {
    AddPayees(3);
    state.SelectedRow = 2;
    // Row 3 already holds payee3, yet row 2 may take the same name: the duplicate test belongs to
    // registering, not to modifying. The empty name tried further down is refused in both.
    EXPECT_EQ(DialogAfter::Close, ModifyPayee(state, dialogs, Fields("payee3")));
    EXPECT_EQ("payee3", Name(2));
    EXPECT_EQ(Sjis("当座"), state.RecipientMaster.Cell(AccountType, 2));
    EXPECT_EQ(3, state.MasterCount);
    EXPECT_EQ(0u, dialogs.messages.size());

    EXPECT_EQ(DialogAfter::StayOpen, ModifyPayee(state, dialogs, Fields("")));
    EXPECT_EQ("会社名が有りません。", dialogs.LastMessage().text);
    EXPECT_EQ("payee3", Name(2));
}

TEST_F(PayeeCommandsTest, ModifyOnARowWithoutPayeeRegistersIt) {
    AddPayees(3);
    // With no payee on the selected row, ModifyPayee follows the rules of registering: payee1 is
    // refused as a duplicate, and a new name raises the count from 3 to 4.
    state.SelectedRow = 4;  // the first empty row
    EXPECT_EQ(DialogAfter::StayOpen, ModifyPayee(state, dialogs, Fields("payee1")));
    EXPECT_EQ("名前が重複していますので登録出来ませんでした", dialogs.LastMessage().text);
    EXPECT_EQ(3, state.MasterCount);
    EXPECT_TRUE(state.RecipientMaster.RowEmpty(4));

    EXPECT_EQ(DialogAfter::Close, ModifyPayee(state, dialogs, Fields("新しい")));
    EXPECT_EQ(4, state.MasterCount);
    EXPECT_EQ("新しい", Name(4));

    AppState full;
    // The full master is set up cell by cell, so MasterCount has to be set by hand to agree with
    // the 100 names. Row 101 is then the first empty row, and the limit applies there as well.
    for (int i = 1; i <= 100; ++i) full.RecipientMaster.SetCell(CompanyName, i, "p" + std::to_string(i));
    full.MasterCount = 100;
    full.SelectedRow = 101;
    EXPECT_EQ(DialogAfter::Close, ModifyPayee(full, dialogs, Fields("x")));
    EXPECT_EQ("データが１００個を超えました。", dialogs.LastMessage().text);
    EXPECT_EQ(100, full.MasterCount);
    EXPECT_TRUE(full.RecipientMaster.RowEmpty(101));
}

TEST_F(PayeeCommandsTest, DeleteClosesTheGap) {
    struct Case {
        int payees;
        int deleted;
        std::vector<std::string> after;
    };
    // A payee in the middle, the last one and the only one. Deleting 2 of 5 moves three rows up;
    // the other two cases move none and only clear a row.
    const Case cases[] = {
        {5, 2, {"payee1", "payee3", "payee4", "payee5"}},
        {5, 5, {"payee1", "payee2", "payee3", "payee4"}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        AppState fresh;
        AddPayeesTo(fresh, c.payees);
        FakeDialogs boxes;
        fresh.SelectedRow = c.deleted;
        // No answer is queued, so the question gets the fake's default answer, which lets the
        // deletion go ahead.
        EXPECT_EQ(DialogAfter::Close, DeletePayee(fresh, boxes));
        const std::vector<std::string> expectedEvents = {
            "message:payee" + std::to_string(c.deleted) + " を削除しますか？", "beep"};
        EXPECT_EQ(expectedEvents, boxes.events);
        EXPECT_EQ(MsgButtons::OkCancel, boxes.messages[0].buttons);
        EXPECT_EQ(MsgIcon::Warning, boxes.messages[0].icon);
        EXPECT_EQ(c.payees - 1, fresh.MasterCount);
        std::vector<std::string> names;
        // Stops at the first empty row, so a gap would show up as missing names: were row 2 of 5
        // left empty, the list would end after payee1.
        for (int row = 1; !fresh.RecipientMaster.RowEmpty(row); ++row)
            names.push_back(Cp932ToUtf8(fresh.RecipientMaster.Cell(CompanyName, row)));
        EXPECT_EQ(c.after, names);
        // The row that held the last payee before the deletion, row 5 of 5, must be empty in all
        // seven columns and not just in the name.
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ("", fresh.RecipientMaster.Cell(column, c.payees)) << "column " << column;
    }
}

TEST_F(PayeeCommandsTest, MovedPayeeGetsASpaceForEachEmptyCell) {
    AddPayee("first");
    // Furigana and account type are empty here; deleting row 1 moves this payee up, and each empty
    // cell arrives as one blank. That blank is not a known account type, so the type index read
    // back is -1.
    AddPayee("second", "", "");
    state.SelectedRow = 1;
    EXPECT_EQ(DialogAfter::Close, DeletePayee(state, dialogs));
    const Table& master = state.RecipientMaster;
    EXPECT_EQ("second", Name(1));
    EXPECT_EQ(" ", master.Cell(Furigana, 1));
    EXPECT_EQ(" ", master.Cell(AccountType, 1));
    EXPECT_EQ(Sjis("本店"), master.Cell(BranchName, 1));
    EXPECT_EQ(-1, RowFields(master, 1).typeIndex);
    EXPECT_TRUE(master.RowEmpty(2));
}

TEST_F(PayeeCommandsTest, DeleteRefusedOrCancelledChangesNothing) {
    AddPayees(3);
    AddEntry("payee2", 2);
    struct Case {
        const char* what;
        int row;
        std::vector<MsgAnswer> answers;
        DialogAfter after;
        std::vector<std::string> events;
    };
    // All three cases share one state, which works because none of them may change it. A missing
    // payee is reported without a question, while a payee in the list is refused only after the
    // question is answered, and that refusal closes the dialog.
    const Case cases[] = {
        {"cancelled", 1, {MsgAnswer::Cancel}, DialogAfter::StayOpen, {"message:payee1 を削除しますか？"}},
        {"no payee", 4, {}, DialogAfter::StayOpen, {"message:削除するデータがありません。"}},
        {"in the list",
         2,
         {},
         DialogAfter::Close,
         {"message:payee2 を削除しますか？", "beep", "message:payee2 は振込先に登録されています、削除できません。"}},
    };
    for (const Case& c : cases) {
        FakeDialogs boxes;
        for (MsgAnswer answer : c.answers) boxes.AnswerNext(answer);
        state.SelectedRow = c.row;
        EXPECT_EQ(c.after, DeletePayee(state, boxes)) << c.what;
        EXPECT_EQ(c.events, boxes.events) << c.what;
        EXPECT_EQ(3, state.MasterCount) << c.what;
        EXPECT_EQ("payee1", Name(1));
        EXPECT_EQ("payee2", Name(2));
        EXPECT_EQ("payee3", Name(3));
    }
}

TEST_F(PayeeCommandsTest, DeleteRefusesAPayeeThatAnEntryNamesByRowAfterARename) {
    AddPayees(3);
    AddEntry("payee2", 2);
    state.SelectedRow = 2;
    // The rename comes first, so a search for the old name payee2 would no longer find the row.
    // The refusal must still come, and it must name the payee as it is called now.
    ASSERT_EQ(DialogAfter::Close, ModifyPayee(state, dialogs, Fields("renamed")));
    EXPECT_EQ(DialogAfter::Close, DeletePayee(state, dialogs));
    EXPECT_EQ("renamed は振込先に登録されています、削除できません。", dialogs.LastMessage().text);
    EXPECT_EQ("renamed", Name(2));
    EXPECT_EQ(3, state.MasterCount);
    // The transfer is paid to the payee as corrected.
    const Transfer& entry = state.Transfers.At(0);
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(entry.payee[static_cast<std::size_t>(column)], state.RecipientMaster.Cell(column, 2)) << column;
    EXPECT_TRUE(state.ListUnsaved);
}

TEST_F(PayeeCommandsTest, EntriesFollowTheirPayeesUpAfterADeletion) {
    AddPayees(5);
    AddEntry("payee5", 5);
    AddEntry("payee1", 1);
    AddEntry("payee3", 3);
    state.SelectedRow = 2;
    ASSERT_EQ(DialogAfter::Close, DeletePayee(state, dialogs));
    // Each entry still holds its own payee, whose master row moved up or stayed.
    const int expected[] = {4, 1, 2};
    for (int entry = 1; entry <= 3; ++entry) {
        const int masterRow = expected[entry - 1];
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(state.Transfers.At(entry - 1).payee[static_cast<std::size_t>(column)],
                      state.RecipientMaster.Cell(column, masterRow))
                << "entry " << entry << " column " << column;
    }
}

}  // namespace
}  // namespace orvik
