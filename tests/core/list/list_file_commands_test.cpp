// The transfer list file's commands: opening a saved list against today's master and fee table,
// saving, the copy kept after every change and offered back at start.
#include "core/list/ListFileCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/AppState.h"
#include "core/recipients/RecipientFileCommands.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/Payees.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::ReadBytes;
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

    MainView View() {
        return {[this](int panel, const std::string& text) { mainPanels[panel] = text; },
                [](int, const std::string&) {}, [this](const std::string& text) { total = text; }};
    }

    // Last month's list: A 30,000 yen with the payee bearing 630, B 50,000 with the requester
    // bearing 840, C 10,000 with no fee, all against the master of the three lines above.
    std::string LastMonthsList() {
        return "ORVIK-TRANSFER-LIST,1\r\n2026/11/25,2026/11/30,master.orv\r\n" +
               Sjis("安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,630,29370\r\n") +
               Sjis("坂井工業,ｻｶｲ,なにわ,銀行,本店,当座,2222222,50000,依頼人負担,840,50000\r\n") +
               Sjis("千田物産,ｾﾝﾀﾞ,なにわ,信金,西,普通,3333333,10000,負担無し,0,10000\r\n");
    }

    TempFolder folder;
    AppState state;
    FakeDialogs dialogs;
    std::map<int, std::string> mainPanels;
    std::string total;
    RecipientFileCommands masterCommands{state, dialogs, View()};
    ListFileCommands commands{state, dialogs, View(), masterCommands};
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
    ASSERT_EQ(state.TransferCount, 3);
    const struct {
        const char* name;
        Yen net, fee, typed;
        int bearer, masterRow;
    } rows[] = {{"安田商事", 29340, 660, 30000, PayeeBears, 1},
                {"坂井工業", 50000, 880, 50000, RequesterBears, 2},
                {"千田物産", 10000, 0, 10000, NoFee, 3}};
    for (int row = 1; row <= 3; ++row) {
        const auto& want = rows[row - 1];
        EXPECT_EQ(state.Transfers.Cell(EntryCompanyName, row), Sjis(want.name)) << row;
        EXPECT_EQ(state.Transfers.Amount(row), want.net) << row;
        EXPECT_EQ(state.Transfers.Fee(row), want.fee) << row;
        EXPECT_EQ(state.Transfers.Cell(AmountText, row), CurrencyText(want.net)) << row;
        EXPECT_EQ(state.Transfers.Cell(FeeText, row), CurrencyText(want.fee)) << row;
        EXPECT_EQ(state.Transfers.TypedAmount(row), want.typed) << row;
        EXPECT_EQ(state.Transfers.Bearer(row), want.bearer) << row;
        EXPECT_EQ(state.Transfers.MasterRow(row), want.masterRow) << row;
    }
    EXPECT_EQ(total, CurrencyText(29340 + 660 + 50000 + 880 + 10000));
    EXPECT_EQ(mainPanels[2], "振込数=3");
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
    EXPECT_EQ(state.TransferCount, 3);
    EXPECT_FALSE(state.ListUnsaved);

    state.MasterFileName = "master.orv";
    dialogs.ChooseFileNext(folder.File("again.orl"));
    commands.Save();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "振込一覧(*.orl)|*.orl");
    EXPECT_TRUE(dialogs.saveRequests[0].confirmOverwrite);
    EXPECT_EQ(ReadBytes(folder.File("again.orl")), LastMonthsList());
}

TEST_F(ListFileCommandsTest, AFileThatIsNotAListChangesNothing) {
    test::AppendPayee(state, {"既存", "ｷ", "み", "銀行", "本店", "普通", "1"});
    test::AppendTransfer(state, Sjis("既存"), 1000, 0, 1);
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA));
    dialogs.ChooseFileNext(folder.File("master.orv"));

    commands.Open();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().text,
              "「" + folder.File("master.orv") +
                  "」は振込一覧として読めません。何も変えていません。\r1 行目: 振込一覧のファイルではありません"
                  "（1 行目が \"ORVIK-TRANSFER-LIST,版\" ではありません）");
    EXPECT_EQ(state.TransferCount, 1);
    EXPECT_EQ(state.Transfers.Cell(EntryCompanyName, 1), Sjis("既存"));
    EXPECT_EQ(state.MasterCount, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File(KeptListFileName)));
}

TEST_F(ListFileCommandsTest, RestoreAtStartAfterAWriteCutBetweenTheTemporaryFileAndTheRename) {
    WriteBytes(folder.File("master.orv"), Sjis(kMasterLineA) + Sjis(kMasterLineB) + Sjis(kMasterLineC));
    SetFees(state.Sender, "630", "840");
    masterCommands.OpenPath(folder.File("master.orv"));
    test::AppendTransfer(state, Sjis("安田商事"), 29370, 630, 1);
    test::AppendTransfer(state, Sjis("坂井工業"), 50000, 840, 2);
    for (int row : {1, 2}) state.Transfers.SetTypedAmount(row, 30000 + 20000 * (row - 1));
    state.Transfers.SetBearer(2, RequesterBears);
    KeepTransferList(state);
    const std::string kept = ReadBytes(folder.File(KeptListFileName));

    // The third transfer's copy is written to its temporary file, then the run ends before the rename.
    test::AppendTransfer(state, Sjis("千田物産"), 10000, 0, 3);
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "rename" ? EIO : 0; });
    EXPECT_THROW(KeepTransferList(state), InOutError);
    SetFileFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(folder.File(KeptListFileName)), kept);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"master.orv", KeptListFileName}));

    // The next start: nothing loaded; the question, answered with its default, puts two back.
    AppState next;
    next.WorkingFolder = folder.Path().string();
    SetFees(next.Sender, "630", "840");
    FakeDialogs nextDialogs;
    RecipientFileCommands nextMaster{next, nextDialogs, View()};
    ListFileCommands nextCommands{next, nextDialogs, View(), nextMaster};
    nextCommands.OfferRestore();
    ASSERT_EQ(nextDialogs.messages.size(), 1u);  // the question only: nothing differs
    EXPECT_EQ(nextDialogs.messages[0].text, "前回終了時の振込一覧（2件）を復元しますか？");
    EXPECT_EQ(nextDialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(nextDialogs.messages[0].defaultAnswer, MsgAnswer::Yes);
    EXPECT_EQ(next.MasterCount, 3);
    ASSERT_EQ(next.TransferCount, 2);
    EXPECT_EQ(next.Transfers.Cell(EntryCompanyName, 2), Sjis("坂井工業"));
    EXPECT_TRUE(next.ListUnsaved);

    // Answered いいえ: nothing changes.
    AppState declined;
    declined.WorkingFolder = folder.Path().string();
    FakeDialogs declinedDialogs;
    declinedDialogs.AnswerNext(MsgAnswer::No);
    RecipientFileCommands declinedMaster{declined, declinedDialogs, View()};
    ListFileCommands declinedCommands{declined, declinedDialogs, View(), declinedMaster};
    declinedCommands.OfferRestore();
    EXPECT_EQ(declinedDialogs.messages.size(), 1u);
    EXPECT_EQ(declined.TransferCount, 0);
    EXPECT_EQ(declined.MasterCount, 0);
}

TEST_F(ListFileCommandsTest, AnEmptyKeptListOrNoneAsksNothing) {
    commands.OfferRestore();
    KeepTransferList(state);
    commands.OfferRestore();
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace orvik
