// The transfer list file's commands: opening a saved list against today's master and fee table,
// saving, the copy kept after every change and offered back at start.
#include "core/list/ListFileCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/AppState.h"
#include "core/list/TransferListCommands.h"
#include "core/recipients/RecipientFileCommands.h"
#include "core/transfer/EntryCommands.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/Payees.h"
#include "support/RecordedView.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::ReadBytes;
using test::RecordedView;
using test::TempFolder;
using test::WriteBytes;

const char* const kMasterLineA = "安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111\r\n";
const char* const kMasterLineB = "坂井工業,ｻｶｲ,なにわ,銀行,本店,当座,2222222\r\n";
const char* const kMasterLineC = "千田物産,ｾﾝﾀﾞ,なにわ,信金,西,普通,3333333\r\n";

// The sender banks at みなと銀行 本店; every payee above is at another institution, whose fee
// below the boundary is `below`, at or above it `atOrAbove`, with the boundary at 30,000 yen.
void SetFees(Settings& sender, const char* below, const char* atOrAbove) {
    sender.StoreSetting(OwnInstitutionName, Sjis("みなと"));
    sender.StoreSetting(OwnInstitutionKind, Sjis("銀行"));
    sender.StoreSetting(OwnBranchName, Sjis("本店"));
    for (int field : {SameBranchFeeBelow, OtherBranchFeeBelow, OtherInstitutionFeeBelow})
        sender.StoreSetting(field, below);
    for (int field : {SameBranchFeeAtOrAbove, OtherBranchFeeAtOrAbove, OtherInstitutionFeeAtOrAbove})
        sender.StoreSetting(field, atOrAbove);
    for (int field : {SameBranchBoundary, OtherBranchBoundary, OtherInstitutionBoundary})
        sender.StoreSetting(field, "30000");
}

class ListFileCommandsTest : public ::testing::Test {
protected:
    ListFileCommandsTest() { state.WorkingFolder = folder.Path().string(); }
    ~ListFileCommandsTest() override { SetFileFaultHook(nullptr); }

    // Last month's list: A 30,000 yen with the payee bearing 630, B 50,000 with the requester
    // bearing 840, C 10,000 with no fee, all against the master of the three lines above.
    std::string LastMonthsList() {
        return "ORVIK-TRANSFER-LIST,2,3\r\n2026/11/25,2026/11/30,master.orv\r\n" +
               Sjis("安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,630,29370\r\n") +
               Sjis("坂井工業,ｻｶｲ,なにわ,銀行,本店,当座,2222222,50000,依頼人負担,840,50000\r\n") +
               Sjis("千田物産,ｾﾝﾀﾞ,なにわ,信金,西,普通,3333333,10000,負担無し,0,10000\r\n");
    }

    TempFolder folder;
    AppState state;
    FakeDialogs dialogs;
    RecordedView view;
    RecipientFileCommands masterCommands{state, dialogs, view.View()};
    ListFileCommands commands{state, dialogs, view.View(), masterCommands};
    // The total and the count follow the list, as the main window's do.
    TransferList::Subscription figures = ShowListFigures(state.Transfers, view.View());
};

TEST_F(ListFileCommandsTest, OpeningLastMonthsListAgainstAnEditedMasterAndANewFeeTable) {
    // This month: B moved to another branch and account, C was removed, the fees went up.
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA) + Sjis("坂井工業,ｻｶｲ,なにわ,銀行,北,当座,2222333\r\n"));
    WriteBytes(folder.File("last.orl"), LastMonthsList());
    SetFees(state.Sender, "660", "880");
    state.RequestDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{14}};
    dialogs.ChooseFileNext(folder.File("last.orl"));

    commands.Open();

    // The master the list names was opened (no master was loaded), C registered again from the list.
    EXPECT_EQ(state.MasterCount, 3);
    EXPECT_EQ(state.RecipientMaster.Cell(BranchName, 2), Sjis("北"));
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 3), Sjis("千田物産"));
    EXPECT_EQ(state.RecipientMaster.Cell(InstitutionKind, 3), Sjis("信金"));
    EXPECT_TRUE(state.MasterChanged);
    EXPECT_TRUE(state.ListUnsaved);  // the fees changed: not the list the file holds
    // The transfers in their order, each fee worked out again from the amount as typed.
    ASSERT_EQ(state.Transfers.Count(), 3);
    const struct {
        const char* name;
        Yen net, fee, typed;
        int bearer, masterRow;
    } rows[] = {{"安田商事", 29340, 660, 30000, PayeeBears, 1},
                {"坂井工業", 50000, 880, 50000, RequesterBears, 2},
                {"千田物産", 10000, 0, 10000, NoFee, 3}};
    for (int row = 1; row <= 3; ++row) {
        const auto& want = rows[row - 1];
        const Transfer& transfer = state.Transfers.At(row - 1);
        EXPECT_EQ(transfer.CompanyName(), Sjis(want.name)) << row;
        EXPECT_EQ(transfer.net, want.net) << row;
        EXPECT_EQ(transfer.fee, want.fee) << row;
        EXPECT_EQ(transfer.typedAmount, want.typed) << row;
        EXPECT_EQ(transfer.bearer, want.bearer) << row;
        // The payee as the master holds it now.
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(transfer.payee[static_cast<std::size_t>(column)],
                      state.RecipientMaster.Cell(column, want.masterRow))
                << row << "/" << column;
    }
    EXPECT_EQ(view.total, CurrencyText(29340 + 660 + 50000 + 880 + 10000));
    EXPECT_EQ(view.main[2], "振込数=3");
    // The window's dates stay.
    EXPECT_EQ(state.RequestDate,
              (std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{14}}));
    // One message lists every difference.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.LastMessage().text,
              "振込一覧を開きました。\r\r次の振込は一覧のファイルと違います。\r"
              "「安田商事」: 手数料 \\630 → \\660、振込金額 \\29,370 → \\29,340\r"
              "「坂井工業」: 振込先マスターと支店名・口座番号が違います（振込先マスターの内容で振り込みます）、"
              "手数料 \\840 → \\880\r"
              "「千田物産」: 振込先マスターにないため、一覧の内容で振込先マスターに登録し直しました");
    // The copy in the working folder follows.
    EXPECT_EQ(ParseTransferList(ReadBytes(folder.File(KeptListFileName))).transfers.size(), 3u);
}

// A correction stays in its row and moving changes only the order; the kept copy and the unsaved
// mark follow each change, and a move past either end changes nothing.
TEST_F(ListFileCommandsTest, CorrectingAndMovingKeepTheOrderAndTheKeptCopy) {
    test::SetPayee(state, 1,
                   {.name = "安田商事",
                    .furigana = "ﾔｽﾀﾞ",
                    .institution = "なにわ",
                    .kind = "銀行",
                    .branch = "本店",
                    .type = "普通",
                    .account = "1111111"});
    for (const char* name : {"安田商事", "坂井工業", "千田物産"})
        test::AppendTransfer(state, Sjis(name), 1000, 0, 1, 1000, NoFee);
    auto keptNames = [&] {
        std::vector<std::string> names;
        for (const Transfer& t : ParseTransferList(ReadBytes(folder.File(KeptListFileName))).transfers)
            names.push_back(t.CompanyName());
        return names;
    };
    const std::vector<std::string> abc{Sjis("安田商事"), Sjis("坂井工業"), Sjis("千田物産")};
    const Transfer before = state.Transfers.At(1);

    state.ListUnsaved = false;
    CorrectTransfer(state, dialogs, 1, {.typedAmount = 70000, .bearer = RequesterBears, .fee = 630, .net = 70000});
    EXPECT_TRUE(state.ListUnsaved);
    EXPECT_EQ(keptNames(), abc);
    const Transfer corrected = state.Transfers.At(1);
    EXPECT_EQ(corrected.payee, before.payee);
    EXPECT_EQ(corrected.typedAmount, 70000);
    EXPECT_EQ(corrected.bearer, RequesterBears);
    EXPECT_EQ(corrected.fee, 630);
    EXPECT_EQ(corrected.net, 70000);
    EXPECT_EQ(ParseTransferList(ReadBytes(folder.File(KeptListFileName))).transfers.at(1), corrected);
    EXPECT_EQ(view.total, "\\72,630");

    const struct {
        int row, delta, rowAfter;
        bool changes;
        std::vector<const char*> order;
    } moves[] = {
        {3, -1, 2, true, {"安田商事", "千田物産", "坂井工業"}},
        {1, -1, 1, false, {"安田商事", "千田物産", "坂井工業"}},
        {1, 1, 2, true, {"千田物産", "安田商事", "坂井工業"}},
        {3, 1, 3, false, {"千田物産", "安田商事", "坂井工業"}},
        {4, -1, 4, false, {"千田物産", "安田商事", "坂井工業"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE("row " + std::to_string(m.row) + " by " + std::to_string(m.delta));
        state.ListUnsaved = false;
        EXPECT_EQ(MoveEntry(state, m.row, m.delta), m.rowAfter);
        EXPECT_EQ(state.ListUnsaved, m.changes);
        std::vector<std::string> order;
        for (const char* name : m.order) order.push_back(Sjis(name));
        std::vector<std::string> listed;
        for (const Transfer& t : state.Transfers.Records()) listed.push_back(t.CompanyName());
        EXPECT_EQ(listed, order);
        EXPECT_EQ(keptNames(), order);
    }
    // The corrected transfer moved whole.
    EXPECT_EQ(state.Transfers.At(2), corrected);
}

// A reopened list decides each class as the entry dialog does: by the bank and branch codes where
// both are in the shipped code data, by the names otherwise.
TEST_F(ListFileCommandsTest, AReopenedListDecidesTheClassByTheCodes) {
    WriteBytes(folder.File("master.orv"), Sjis("安田商事,ﾔｽﾀﾞ,三菱UFJ銀行,銀行,本店営業部,普通,1111111\r\n"));
    WriteBytes(folder.File("last.orl"),
               "ORVIK-TRANSFER-LIST,1\r\n2026/11/25,2026/11/30,master.orv\r\n" +
                   Sjis("安田商事,ﾔｽﾀﾞ,三菱UFJ銀行,銀行,本店営業部,普通,1111111,30000,受取人負担,660,29340\r\n"));
    SetFees(state.Sender, "660", "880");
    state.Sender.StoreSetting(OwnInstitutionName, Sjis("三菱ＵＦＪ"));
    state.Sender.StoreSetting(SameBranchFeeBelow, "105");
    state.Sender.StoreSetting(SameBranchFeeAtOrAbove, "210");
    for (const bool withCodes : {false, true}) {
        SCOPED_TRACE(withCodes ? "with codes" : "names only");
        state.ZenginCodesFile = withCodes ? std::string(ORVIK_DATA_DIR) + "/zengin-code.txt" : "";
        state.Transfers.Clear();
        dialogs.ChooseFileNext(folder.File("last.orl"));
        commands.Open();
        ASSERT_EQ(state.Transfers.Count(), 1);
        // The same head office by code (001 本店); by name 本店 and 本店営業部 are two branches.
        EXPECT_EQ(state.Transfers.At(0).fee, withCodes ? 105 : 660);
    }
}

TEST_F(ListFileCommandsTest, AnUnchangedListOpensWithoutAWordAndSavesBackTheSameBytes) {
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA) + Sjis(kMasterLineB) + Sjis(kMasterLineC));
    WriteBytes(folder.File("last.orl"), LastMonthsList());
    SetFees(state.Sender, "630", "840");
    state.RequestDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{11}, std::chrono::day{25}};
    state.ExecutionDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{11}, std::chrono::day{30}};
    dialogs.ChooseFileNext(folder.File("last.orl"));
    commands.Open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(state.Transfers.Count(), 3);
    EXPECT_FALSE(state.ListUnsaved);

    state.MasterFileName = "master.orv";
    dialogs.ChooseFileNext(folder.File("again.orl"));
    commands.Save();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "振込一覧(*.orl)|*.orl");
    EXPECT_TRUE(dialogs.saveRequests[0].confirmOverwrite);
    EXPECT_EQ(ReadBytes(folder.File("again.orl")), LastMonthsList());
}

// Payees the master no longer holds each get a row of their own and each is paid once; a payee
// whose fields the registration dialog would not take is left out and never reaches the master;
// a transfer the new fee makes negative is left out with its reason.
TEST_F(ListFileCommandsTest, MissingPayeesAreRegisteredOnceEachAndOddOnesAreLeftOut) {
    test::AppendPayee(state, {"安田商事", "ﾔｽﾀﾞ", "なにわ", "銀行", "本店", "普通", "1111111"});
    SetFees(state.Sender, "660", "880");
    const std::string list = "ORVIK-TRANSFER-LIST,2,6\r\n2026/11/25,2026/11/30,\r\n" +
                             Sjis("坂井工業,ｻｶｲ,なにわ,銀行,本店,当座,2222222,50000,依頼人負担,840,50000\r\n") +
                             Sjis("安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,600,受取人負担,0,600\r\n") +
                             Sjis("千田物産,ｾﾝﾀﾞ,なにわ,信金,西,普通,3333333,10000,負担無し,0,10000\r\n") +
                             Sjis("森商店,ﾓﾘ,なにわ,ゆうちょ,西,普通,4444444,10000,負担無し,0,10000\r\n") +
                             Sjis("谷口,\"ﾀﾆ\tｸﾞﾁ\",なにわ,銀行,西,普通,5555555,10000,負担無し,0,10000\r\n") +
                             Sjis("川上,ｶﾜ,なにわ,銀行,西,定期,6666666,10000,負担無し,0,10000\r\n");
    WriteBytes(folder.File("last.orl"), list);
    dialogs.ChooseFileNext(folder.File("last.orl"));

    commands.Open();

    ASSERT_EQ(state.MasterCount, 3);
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 2), Sjis("坂井工業"));
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 3), Sjis("千田物産"));
    EXPECT_TRUE(state.RecipientMaster.RowEmpty(4));
    ASSERT_EQ(state.Transfers.Count(), 2);
    EXPECT_EQ(state.Transfers.At(0).CompanyName(), Sjis("坂井工業"));
    EXPECT_EQ(state.Transfers.At(0).payee[AccountNumber], "2222222");
    EXPECT_EQ(state.Transfers.At(1).CompanyName(), Sjis("千田物産"));
    EXPECT_EQ(state.Transfers.At(1).payee[AccountNumber], "3333333");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "振込一覧を開きました。\r\r次の振込は一覧のファイルと違います。\r"
              "「坂井工業」: 振込先マスターにないため、一覧の内容で振込先マスターに登録し直しました、"
              "手数料 \\840 → \\880\r"
              "「安田商事」: 今の手数料では振込金額がマイナスになるため、外しました\r"
              "「千田物産」: 振込先マスターにないため、一覧の内容で振込先マスターに登録し直しました\r"
              "「森商店」: 振込先マスターになく、振込先マスターに登録できる内容でないため、外しました"
              "（行種類「ゆうちょ」は選べる行種類ではありません）\r"
              "「谷口」: 振込先マスターになく、振込先マスターに登録できる内容でないため、外しました"
              "（フリガナに使えない文字があります）\r"
              "「川上」: 振込先マスターになく、振込先マスターに登録できる内容でないため、外しました"
              "（口座種類「定期」は選べる口座種類ではありません）");
}

// Bytes that make no CP932 character before a payee's name: the list is refused naming the line,
// and neither the master nor the list changes.
TEST_F(ListFileCommandsTest, AListWithBytesThatAreNotCp932ChangesNothing) {
    test::AppendPayee(state, {"安田商事", "ﾔｽﾀﾞ", "なにわ", "銀行", "本店", "普通", "1111111"});
    std::string list = LastMonthsList();
    list.insert(list.find(Sjis("坂井工業")), "\xFD\xFE\xFF");
    WriteBytes(folder.File("odd.orl"), list);
    dialogs.ChooseFileNext(folder.File("odd.orl"));

    commands.Open();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "「" + folder.File("odd.orl") +
                                              "」は振込一覧として読めません。何も変えていません。\r"
                                              "4 行目: CP932 の文字にならないバイト（FD）があります");
    EXPECT_EQ(state.MasterCount, 1);
    EXPECT_FALSE(state.MasterChanged);
    EXPECT_EQ(state.Transfers.Count(), 0);
}

// A list whose every transfer differs from the master: the message names the first ten, each
// name cut short, and counts the rest; every transfer is still in.
TEST_F(ListFileCommandsTest, TheNotesOfAHundredTransfersShowTheFirstTen) {
    SetFees(state.Sender, "660", "880");
    std::string list = "ORVIK-TRANSFER-LIST,1\r\n2026/11/25,2026/11/30,\r\n";
    for (int n = 1; n <= 100; ++n)
        list += std::string(100, 'N') + std::to_string(n) +
                Sjis(",ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,880,29120\r\n");
    WriteBytes(folder.File("long.orl"), list);
    dialogs.ChooseFileNext(folder.File("long.orl"));

    commands.Open();

    EXPECT_EQ(state.Transfers.Count(), 100);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string& text = dialogs.LastMessage().text;
    EXPECT_LT(text.size(), 3000u);
    EXPECT_NE(text.find("「" + std::string(40, 'N') + "…」"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(41, 'N')), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("ほか 90 件")) << text;
}

TEST_F(ListFileCommandsTest, AFileThatIsNotAListChangesNothing) {
    test::AppendPayee(state, {"既存", "ｷ", "み", "銀行", "本店", "普通", "1"});
    test::AppendTransfer(state, Sjis("既存"), 1000, 0, 1);  // kept in the working folder as added
    const std::string kept = ReadBytes(folder.File(KeptListFileName));
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA));
    dialogs.ChooseFileNext(folder.File("master.orv"));

    commands.Open();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().text,
              "「" + folder.File("master.orv") +
                  "」は振込一覧として読めません。何も変えていません。\r1 行目: 振込一覧のファイルではありません"
                  "（1 行目が \"ORVIK-TRANSFER-LIST,版\" ではありません）");
    EXPECT_EQ(state.Transfers.Count(), 1);
    EXPECT_EQ(state.Transfers.At(0).CompanyName(), Sjis("既存"));
    EXPECT_EQ(state.MasterCount, 1);
    EXPECT_EQ(ReadBytes(folder.File(KeptListFileName)), kept);
}

// A kept list that cannot be written (here a link someone put under its name) is reported at the
// first change, not again at every change after; once it can be written again, a new failure is
// reported again.
TEST_F(ListFileCommandsTest, AKeptListThatCannotBeWrittenIsReportedOnce) {
    test::AppendTransfer(state, Sjis("安田商事"), 1000, 0, 1);  // kept as added
    std::filesystem::remove(folder.File(KeptListFileName));
    std::filesystem::create_symlink("elsewhere.orl", folder.File(KeptListFileName));
    try {
        commands.Keep();
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(std::string(error.what()), FileErrorMessage(ELOOP, folder.File(KeptListFileName), FileDeed::Save));
    }
    EXPECT_NO_THROW(commands.Keep());
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere.orl")));
    std::filesystem::remove(folder.File(KeptListFileName));
    commands.Keep();
    EXPECT_EQ(ParseTransferList(ReadBytes(folder.File(KeptListFileName))).transfers.size(), 1u);
    std::filesystem::remove(folder.File(KeptListFileName));
    std::filesystem::create_symlink("elsewhere.orl", folder.File(KeptListFileName));
    EXPECT_THROW(commands.Keep(), InOutError);
}

TEST_F(ListFileCommandsTest, RestoreAtStartAfterAWriteCutBetweenTheTemporaryFileAndTheRename) {
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA) + Sjis(kMasterLineB) + Sjis(kMasterLineC));
    SetFees(state.Sender, "630", "840");
    masterCommands.OpenPath(folder.File("master.orv"));
    test::AppendTransfer(state, Sjis("安田商事"), 29370, 630, 1, 30000, PayeeBears);
    test::AppendTransfer(state, Sjis("坂井工業"), 50000, 840, 2, 50000, RequesterBears);
    KeepTransferList(state);
    const std::string kept = ReadBytes(folder.File(KeptListFileName));

    // The third transfer's copy is written to its temporary file, then the run ends before the rename:
    // the list was changed, and the copy's failure reaches the one who changed it.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "rename" ? EIO : 0; });
    EXPECT_THROW(test::AppendTransfer(state, Sjis("千田物産"), 10000, 0, 3), InOutError);
    SetFileFaultHook(nullptr);
    EXPECT_EQ(state.Transfers.Count(), 3);
    EXPECT_EQ(ReadBytes(folder.File(KeptListFileName)), kept);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"master.orv", KeptListFileName}));

    // The next start: nothing loaded; the question, answered with its default, puts two back.
    AppState next;
    next.WorkingFolder = folder.Path().string();
    SetFees(next.Sender, "630", "840");
    FakeDialogs nextDialogs;
    RecipientFileCommands nextMaster{next, nextDialogs, view.View()};
    ListFileCommands nextCommands{next, nextDialogs, view.View(), nextMaster};
    nextCommands.OfferRestore();
    ASSERT_EQ(nextDialogs.messages.size(), 1u);  // the question only: nothing differs
    EXPECT_EQ(nextDialogs.messages[0].text, "前回終了時の振込一覧（2件）を復元しますか？");
    EXPECT_EQ(nextDialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(nextDialogs.messages[0].defaultAnswer, MsgAnswer::Yes);
    EXPECT_EQ(next.MasterCount, 3);
    ASSERT_EQ(next.Transfers.Count(), 2);
    EXPECT_EQ(next.Transfers.At(1).CompanyName(), Sjis("坂井工業"));
    EXPECT_TRUE(next.ListUnsaved);

    // Answered いいえ: nothing changes.
    AppState declined;
    declined.WorkingFolder = folder.Path().string();
    FakeDialogs declinedDialogs;
    declinedDialogs.AnswerNext(MsgAnswer::No);
    RecipientFileCommands declinedMaster{declined, declinedDialogs, view.View()};
    ListFileCommands declinedCommands{declined, declinedDialogs, view.View(), declinedMaster};
    declinedCommands.OfferRestore();
    EXPECT_EQ(declinedDialogs.messages.size(), 1u);
    EXPECT_EQ(declined.Transfers.Count(), 0);
    EXPECT_EQ(declined.MasterCount, 0);
}

// A run cut off leaves its kept copy, and the next start offers it; after a quit the clerk
// confirmed the next start asks nothing, and the list of that finish opens from its menu item.
TEST_F(ListFileCommandsTest, AConfirmedQuitLeavesNothingToRestoreButItsListOpens) {
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA) + Sjis(kMasterLineB));
    SetFees(state.Sender, "630", "840");
    masterCommands.OpenPath(folder.File("master.orv"));
    test::AppendTransfer(state, Sjis("安田商事"), 29370, 630, 1, 30000, PayeeBears);
    test::AppendTransfer(state, Sjis("坂井工業"), 50000, 840, 2, 50000, RequesterBears);
    const std::string kept = ReadBytes(folder.File(KeptListFileName));

    struct Next {
        AppState state;
        FakeDialogs dialogs;
        RecordedView view;
        RecipientFileCommands master{state, dialogs, view.View()};
        ListFileCommands commands{state, dialogs, view.View(), master};
        explicit Next(const std::string& folder) {
            state.WorkingFolder = folder;
            SetFees(state.Sender, "630", "840");
        }
    };
    {
        Next cutOff(folder.Path().string());  // the run was killed: the kept copy is there
        cutOff.dialogs.AnswerNext(MsgAnswer::No);
        cutOff.commands.OfferRestore();
        ASSERT_EQ(cutOff.dialogs.messages.size(), 1u);
        EXPECT_EQ(cutOff.dialogs.messages[0].text, "前回終了時の振込一覧（2件）を復元しますか？");
    }

    commands.Finish();
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"master.orv", FinishedListFileName}));
    EXPECT_EQ(ReadBytes(folder.File(FinishedListFileName)), kept);

    Next after(folder.Path().string());
    after.commands.OfferRestore();
    EXPECT_TRUE(after.dialogs.messages.empty());
    after.commands.OpenFinished();
    EXPECT_EQ(after.state.MasterCount, 2);  // the master the list names, opened with it
    ASSERT_EQ(after.state.Transfers.Count(), 2);
    EXPECT_EQ(after.state.Transfers.At(1).CompanyName(), Sjis("坂井工業"));
    EXPECT_TRUE(after.state.ListUnsaved);
    EXPECT_TRUE(after.dialogs.messages.empty());  // it came back as it was
    // Its first change keeps a copy again, which a cut-off run would leave for the next start.
    EXPECT_EQ(ReadBytes(folder.File(KeptListFileName)), kept);

    // A finish whose list cannot be written keeps the kept copy, and the next start still asks.
    std::filesystem::remove(folder.File(FinishedListFileName));
    std::filesystem::create_symlink("elsewhere.orl", folder.File(FinishedListFileName));
    after.commands.Finish();
    EXPECT_TRUE(std::filesystem::exists(folder.File(KeptListFileName)));
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere.orl")));
}

TEST_F(ListFileCommandsTest, WithNoFinishedListItsMenuItemSaysSo) {
    commands.OpenFinished();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "前回終了時の振込一覧はありません。");
    EXPECT_EQ(state.Transfers.Count(), 0);
}

TEST_F(ListFileCommandsTest, AnEmptyKeptListOrNoneAsksNothing) {
    commands.OfferRestore();
    KeepTransferList(state);
    commands.OfferRestore();
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace orvik
