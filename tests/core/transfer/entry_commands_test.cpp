/*
 * Drives the commands behind the transfer entry dialog in the order a user does: select a payee,
 * prepare its fees, read and confirm an amount, add the transfer to the list. The steps pass their
 * results through AppState, which holds the selected row, the current class and fee parameters,
 * the confirmed figures and the list itself. FakeDialogs records beeps and messages, so the tests
 * check what the user is told as well as the stored values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/model/Table.h"
#include "core/transfer/EntryCommands.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "support/FakeDialogs.h"
#include "support/Payees.h"

namespace orvik {
namespace {

using test::FakeDialogs;

// The sender banks at みなと銀行 本店; another institution costs 420 below 30,000 and 630 from
// there on. Payee 1 is at another institution, payee 2 at another branch of the sender's.
class EntryCommandsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty list and
    // these two payees, and changes to fees or payees do not carry over.
    EntryCommandsTest() {
        Settings& sender = state.Sender;
        sender.StoreSetting(OwnInstitutionName, Sjis("みなと銀行"));
        sender.StoreSetting(OwnInstitutionKind, Sjis("銀行"));
        sender.StoreSetting(OwnBranchName, Sjis("本店"));
        // Per class: the fee at or above the boundary, the boundary, the fee below it.
        const char* fees[9] = {"315", "30000", "105", "525", "30000", "315", "630", "30000", "420"};
        for (int i = 0; i < 9; ++i) sender.StoreSetting(SameBranchFeeAtOrAbove + i, fees[i]);
        // The order fixes the row numbers used throughout: this payee is row 1, the next one row
        // 2.
        AddPayee("山田商事", "さくら銀行", "本店");
        AddPayee("鈴木工業", "みなと銀行", "港南支店");
    }
    void AddPayee(const std::string& name, const std::string& institution, const std::string& branch) {
        test::AppendPayee(state, {.name = name, .institution = institution, .kind = "銀行", .branch = branch});
    }
    // Confirms an amount for the selected payee and adds it with the figures the dialog shows.
    AddOutcome Add(int payeeRow, Yen amount, FakeDialogs& boxes) {
        // The order matters: preparing loads the fee parameters of the selected payee, and
        // confirming computes with them. Skipping it would use those of the payee prepared before.
        state.SelectedRow = payeeRow;
        PrepareTransferEntry(state);
        const EntryResult result = ConfirmEntryAmount(state, boxes, amount, PayeeBears);
        // The fee comes before the net amount in this initializer; both are Yen, so swapping them
        // would still compile.
        return AddTransfer(state, boxes, {amount, PayeeBears, result.EntryFee, result.EntryAmount});
    }
    // Rows count from 1 as in the payee table, while At counts from 0.
    const Transfer& Entry(int row) const { return state.Transfers.At(row - 1); }

    AppState state;
    FakeDialogs dialogs;
};

TEST_F(EntryCommandsTest, PrepareLoadsTheFeesOfThePayeesClass) {
    state.SelectedRow = 1;
    EXPECT_EQ(DestinationClass::OtherInstitution, PrepareTransferEntry(state));
    EXPECT_EQ(420, state.Parameters.BaseFee);
    // The upper fee less the lower one, 630 - 420.
    EXPECT_EQ(210, state.Parameters.FeeStep);
    EXPECT_EQ(30000, state.Parameters.FeeBoundary);

    state.SelectedRow = 2;
    EXPECT_EQ(DestinationClass::OtherBranch, PrepareTransferEntry(state));
    // Both classes share the boundary and the step, so the base fee is what shows that the values
    // were replaced.
    EXPECT_EQ(315, state.Parameters.BaseFee);
    EXPECT_EQ(210, state.Parameters.FeeStep);
}

TEST_F(EntryCommandsTest, PrepareStopsOnAFeeTextThatIsNoWholeNumberAndKeepsTheOldValues) {
    state.SelectedRow = 2;
    // Succeeds first, so that there are old values to keep.
    PrepareTransferEntry(state);
    // Breaks only the class of payee 1; payee 2 was prepared from other texts.
    state.Sender.StoreSetting(OtherInstitutionBoundary, "30,000");
    state.SelectedRow = 1;
    try {
        PrepareTransferEntry(state);
        FAIL() << "no conversion error";
    } catch (const ConvertError& error) {
        EXPECT_EQ(std::string("'30,000' は整数ではありません"), error.what());
    }
    // The fee below is converted before the boundary, so 420 had already been read when the error
    // came. The base is still 315 because the state changes only after all three texts have
    // converted.
    EXPECT_EQ(DestinationClass::OtherBranch, state.Class);
    EXPECT_EQ(315, state.Parameters.BaseFee);
}

TEST_F(EntryCommandsTest, AmountTextsThatAreNoWholeNumberGiveTheConversionMessage) {
    struct Case {
        std::string text;  // CP932
        bool valid;
        Yen amount;
    };
    // Typed amounts are read more loosely than fee texts: full-width characters, one currency sign
    // on either side of the minus, and separators between correct groups all pass, while the fee
    // text 30,000 is refused. The limit counts digits, not value, so leading zeros use it up.
    const Case cases[] = {
        {"10000", true, 10000},
        {"-5", true, -5},
        {"+5", true, 5},
        {"16777217", true, 16777217},
        {"2147483648", true, 2147483648},
        {"9999999999", true, 9999999999},
        {"0009999999999", false, 0},  // more than ten digits, even with leading zeros
        {"10000000000", false, 0},
        {"\\10,000", true, 10000},  // the currency text the box shows after a confirmation
        {"\\9,999,999,999", true, 9999999999},
        {"1,234", true, 1234},
        {Sjis("￥1,234"), true, 1234},
        {Sjis("１２３４"), true, 1234},
        {Sjis("１２００００"), true, 120000},
        {Sjis("－１，０００"), true, -1000},
        {"-\\30,000", true, -30000},  // the money text of a negative value
        {"\\-5", true, -5},
        {"", false, 0},
        {"\\", false, 0},
        {"-", false, 0},
        {"5.0", false, 0},
        {"1.5", false, 0},
        {"1,2,3", false, 0},  // a separator stands between groups of three digits only
        {"12,34", false, 0},
        {"1,23,456", false, 0},  // every middle group has three digits too
        {"1,2,345", false, 0},
        {"1234,567", false, 0},
        {",123", false, 0},
        {"123,", false, 0},
        {" 100", false, 0},
        {"100 ", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"--5", false, 0},
        {"\\\\5", false, 0},
        {Sjis("百"), false, 0},
    };
    for (const Case& c : cases) {
        // New for each row, so that the message counts below belong to this text alone.
        FakeDialogs boxes;
        const std::optional<Yen> amount = ReadEntryAmount(boxes, c.text);
        if (c.valid) {
            // Stops here if there is no value, because the next line dereferences it.
            ASSERT_TRUE(amount.has_value()) << c.text;
            EXPECT_EQ(c.amount, *amount);
            EXPECT_EQ(0u, boxes.messages.size());
        } else {
            EXPECT_FALSE(amount.has_value()) << c.text;
            ASSERT_EQ(1u, boxes.messages.size());
            // The message quotes the text as typed, converted from CP932 to UTF-8 for display.
            EXPECT_EQ("EConvertError\n'" + Cp932ToUtf8(c.text) + "' は整数ではありません", boxes.LastMessage().text);
            EXPECT_EQ(MsgIcon::None, boxes.LastMessage().icon);
            EXPECT_EQ("orvik", boxes.LastMessage().caption);
        }
    }
}

TEST_F(EntryCommandsTest, NegativeOutcomeThenAValidAmountGivesTheUsualResult) {
    state.SelectedRow = 1;
    PrepareTransferEntry(state);
    // 419 - 420 is -1, so the figures are set to 0 and one message is shown.
    EXPECT_TRUE(ConfirmEntryAmount(state, dialogs, 419, PayeeBears).negative);
    EXPECT_EQ(0, state.EntryAmount);
    EXPECT_EQ(0, state.EntryFee);
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("振込み金額がマイナスになりました", dialogs.LastMessage().text);
    EXPECT_EQ(MsgIcon::None, dialogs.LastMessage().icon);

    EXPECT_FALSE(ConfirmEntryAmount(state, dialogs, 10000, PayeeBears).negative);
    EXPECT_EQ(9580, state.EntryAmount);
    EXPECT_EQ(420, state.EntryFee);
    // Still the one message from before: a valid amount adds none.
    EXPECT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ(420, state.Parameters.BaseFee);
}

TEST_F(EntryCommandsTest, AddAppendsTheEntryAndTheTotalCountsAmountsAndFees) {
    EXPECT_EQ(AddOutcome::Added, Add(1, 10000, dialogs));
    EXPECT_EQ(AddOutcome::Added, Add(2, 30630, dialogs));  // another branch: 30,105 net, 525 fee
    EXPECT_EQ(2, state.Transfers.Count());
    // The payee's master fields as they are when the transfer is added.
    for (int row : {1, 2}) {
        // The same row number fits both sides only because payees 1 and 2 were added in that
        // order.
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(Entry(row).payee[static_cast<std::size_t>(column)], state.RecipientMaster.Cell(column, row))
                << row << "/" << column;
    }
    EXPECT_EQ(Sjis("山田商事"), Entry(1).CompanyName());
    EXPECT_EQ(Sjis("さくら銀行"), Entry(1).payee[InstitutionName]);
    EXPECT_EQ(9580, Entry(1).net);
    EXPECT_EQ(420, Entry(1).fee);
    EXPECT_EQ(Sjis("鈴木工業"), Entry(2).CompanyName());
    EXPECT_EQ(30105, Entry(2).net);
    EXPECT_EQ(525, Entry(2).fee);
    // The grid's texts are made from the numbers.
    EXPECT_EQ("\\9,580", ShownText(Entry(1), AmountText));
    EXPECT_EQ("\\420", ShownText(Entry(1), FeeText));
    // The amount as typed and the bearer go with the entry, for the list file.
    EXPECT_EQ(10000, Entry(1).typedAmount);
    EXPECT_EQ(30630, Entry(2).typedAmount);
    EXPECT_EQ(PayeeBears, Entry(2).bearer);
    EXPECT_TRUE(state.ListUnsaved);
    // One beep for each addition and no message.
    EXPECT_EQ(std::vector<std::string>({"beep", "beep"}), dialogs.events);
}

TEST_F(EntryCommandsTest, TheFiguresConfirmedLastGoWithTheEntry) {
    state.SelectedRow = 1;
    PrepareTransferEntry(state);
    ConfirmEntryAmount(state, dialogs, 50000, PayeeBears);
    const EntryResult last = ConfirmEntryAmount(state, dialogs, 40000, NoFee);
    // The amount and bearer come from this argument and match the second confirmation, so nothing
    // of the 50,000 remains.
    ASSERT_EQ(AddOutcome::Added, AddTransfer(state, dialogs, {40000, NoFee, last.EntryFee, last.EntryAmount}));
    EXPECT_EQ(40000, Entry(1).typedAmount);
    EXPECT_EQ(NoFee, Entry(1).bearer);
    EXPECT_EQ(40000, Entry(1).net);
    EXPECT_EQ(0, Entry(1).fee);
}

TEST_F(EntryCommandsTest, TotalOfTheTwoWorkedEntries) {
    state.SelectedRow = 1;
    ASSERT_EQ(AddOutcome::Added, AddTransfer(state, dialogs, {.fee = 420, .net = 9580}));
    state.SelectedRow = 2;
    // The figures are stored as given, not computed again: payee 2's own class would cost 525, not
    // 630. The total is 9,580 + 420 + 30,000 + 630.
    ASSERT_EQ(AddOutcome::Added, AddTransfer(state, dialogs, {.fee = 630, .net = 30000}));
    EXPECT_EQ("\\40,630", CurrencyText(state.Transfers.Totals().Sum()));
}

TEST_F(EntryCommandsTest, DuplicateNameIsRefusedAndTheListStays) {
    ASSERT_EQ(AddOutcome::Added, Add(1, 10000, dialogs));
    // Separate from the fixture's dialogs, so the beep of the first addition is not in the list.
    FakeDialogs boxes;
    // The amount differs, so it is the name alone that makes this a duplicate.
    EXPECT_EQ(AddOutcome::Duplicate, Add(1, 50000, boxes));
    EXPECT_EQ(std::vector<std::string>({"beep", "message:名前が重複していますので追加出来ませんでした"}), boxes.events);
    EXPECT_EQ(MsgIcon::None, boxes.LastMessage().icon);
    EXPECT_EQ(1, state.Transfers.Count());
    EXPECT_EQ(9580, Entry(1).net);
}

TEST_F(EntryCommandsTest, TheHundredthIsAddedAndTheHundredAndFirstRefused) {
    // With the fixture's two this makes 101 payees, each with its own name, because a repeated
    // name would be refused before the limit is reached.
    for (int i = 3; i <= 101; ++i) AddPayee("payee" + std::to_string(i), "さくら銀行", "本店");
    for (int row = 3; row <= 101; ++row) ASSERT_EQ(AddOutcome::Added, Add(row, 1000, dialogs));
    EXPECT_EQ(99, state.Transfers.Count());
    EXPECT_EQ(AddOutcome::Added, Add(1, 10000, dialogs));
    EXPECT_EQ(100, state.Transfers.Count());
    EXPECT_EQ(Sjis("山田商事"), Entry(100).CompanyName());

    FakeDialogs boxes;
    // Payee 2 is not in the list yet, so only the limit can refuse it.
    EXPECT_EQ(AddOutcome::LimitReached, Add(2, 10000, boxes));
    EXPECT_EQ(std::vector<std::string>({"beep", "message:データが１００個を超えました。"}), boxes.events);
    // A warning icon, unlike the duplicate message, which has none.
    EXPECT_EQ(MsgIcon::Warning, boxes.LastMessage().icon);
    EXPECT_EQ(100, state.Transfers.Count());
}

}  // namespace
}  // namespace orvik
