// The Zengin export's commands without a window: the rows with the reasons a row cannot be
// written, remembering and forgetting codes in zengin.ini, codes outside the data set, and the
// save with its checks and the 実行日 question.
#include "core/zengin/ZenginCommands.h"

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/recipients/RecipientFile.h"
#include "core/transfer/BankCalendar.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/ShippedCodes.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::ReadBytes;
using test::TempFolder;

const ZenginCodes& Shipped() { return test::ShippedCodes(); }

// The sample payees: row 1 at みなと銀行 本店 (the sender's own bank, a fictional one), row 3 at
// ひばり銀行, row 5 at しらさぎ信組, none of them in the data set. Today is Monday 2026/12/14.
class ZenginCommandsTest : public testing::Test {
protected:
    ZenginCommandsTest() {
        PinToday(std::chrono::year{2026} / std::chrono::December / 14);
        state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
        state.Sender = Settings(std::string(ORVIK_DATA_DIR) + "/orvik.ini");
        state.Sender.LoadSettings();
        LoadRecipientFile(std::string(ORVIK_DATA_DIR) + "/sample.orv", state.RecipientMaster, state.MasterCount);
        for (const auto& [masterRow, amount] : {std::pair{1, 100000}, {3, 29685}, {5, 3000}})
            test::AppendTransfer(state, state.RecipientMaster.Cell(CompanyName, masterRow), amount, 0, masterRow);
        state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 18;  // a Friday
        test::WriteBytes(settingsPath, Sjis("依頼人コード=9876543210\r\n改行=なし\r\n"
                                            "コード=みなと銀行,銀行,本店,0562,011\r\n"));
    }
    ~ZenginCommandsTest() override { PinToday(std::nullopt); }

    ZenginCommands Commands() {
        return ZenginCommands(state, dialogs, Shipped(), settingsPath,
                              {.ShowRequest = [this](const std::string& sender, const std::string& totals) {
                                  shownSender = sender;
                                  shownTotals = totals;
                              }});
    }
    std::string State(const ZenginCommands& commands, int row) const {
        return Cp932ToUtf8(commands.Rows().Cell(ZenginRowState, row));
    }

    TempFolder folder;
    const std::string settingsPath = folder.File("zengin.ini");
    AppState state;
    FakeDialogs dialogs;
    std::string shownSender, shownTotals;
};

TEST_F(ZenginCommandsTest, RowsSayWhyTheyCannotBeWrittenUntilTheirCodesAreSet) {
    ZenginCommands commands = Commands();
    commands.Refresh();
    EXPECT_EQ(State(commands, 1), "書き込めます、コードは設定済み");
    EXPECT_EQ(State(commands, 2), "銀行コードが見つかりません「ひばり銀行」");
    EXPECT_EQ(Cp932ToUtf8(commands.Rows().Cell(ZenginRowAmount, 2)), "\\29,685");
    EXPECT_EQ(shownTotals, "3件  振込金額合計 \\132,685  手数料 \\0");
    EXPECT_TRUE(shownSender.starts_with("振込元: 0562 ")) << shownSender;

    // Held back: the save names every row to mend and offers no file.
    commands.Save();
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを作成できません。次の点を直してください。"
              "\r・2行目 青空印刷株式会社: 銀行コードが見つかりません「ひばり銀行」"
              "\r・3行目 さくら食品有限会社: 銀行コードが見つかりません「しらさぎ信組」");
    EXPECT_TRUE(dialogs.saveRequests.empty());

    // Codes of the data set: set for the row's bank and branch, kept in zengin.ini at once.
    const struct {
        int row;
        TypedZenginCodes typed;
        const char* warning;  // empty: remembered
    } cases[] = {
        {0, {"0005", "103"}, "コードを設定する振込先を一覧で選んでください。"},
        {4, {"0005", "103"}, "コードを設定する振込先を一覧で選んでください。"},
        {2, {"005", "103"}, "銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。"},
        {2, {"0005", "1a3"}, "銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。"},
        {2, {"0005", "103"}, ""},
        {3, {"1310", "101"}, ""},
    };
    for (const auto& c : cases) {
        dialogs.messages.clear();
        const std::string before = ReadBytes(settingsPath);
        commands.SetPayeeCodes(c.row, c.typed);
        if (*c.warning) {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.row;
            EXPECT_EQ(dialogs.LastMessage().text, c.warning);
            EXPECT_EQ(ReadBytes(settingsPath), before);
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.LastMessage().text;
            EXPECT_EQ(State(commands, c.row), "書き込めます、コードは設定済み");
            EXPECT_NE(ReadBytes(settingsPath), before);
        }
    }
    EXPECT_EQ(ZenginCheckMessage(commands.Request()), "");

    // A second export finds the codes in zengin.ini; forgetting one brings its reason back.
    ZenginCommands again = Commands();
    again.Refresh();
    EXPECT_EQ(ZenginCheckMessage(again.Request()), "");
    again.ClearPayeeCodes(2);
    EXPECT_EQ(State(again, 2), "銀行コードが見つかりません「ひばり銀行」");
    dialogs.messages.clear();
    again.ClearPayeeCodes(2);
    EXPECT_EQ(dialogs.LastMessage().text, "この銀行・支店にはコードを設定していません。");
}

TEST_F(ZenginCommandsTest, CodesOutsideTheDataSetAreAskedAboutWithTheKanaToBeWritten) {
    ZenginCommands commands = Commands();
    commands.Refresh();
    const TypedZenginCodes typed{"9990", "123", Sjis("ﾋﾊﾞﾘ"), Sjis("ｴｷﾏｴ")};
    const std::string question =
        "銀行コード 9990・支店コード 123 は金融機関コードのデータにありません。\r"
        "銀行名カナは「ﾋﾊﾞﾘ」、支店名カナは「ｴｷﾏｴ」で書きます（空なら空白）。このコードを設定しますか？";
    dialogs.AnswerNext(MsgAnswer::No);
    commands.SetPayeeCodes(2, typed);
    EXPECT_EQ(dialogs.LastMessage().text, question);
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(State(commands, 2), "銀行コードが見つかりません「ひばり銀行」");

    dialogs.AnswerNext(MsgAnswer::Yes);
    commands.SetPayeeCodes(2, typed);
    EXPECT_EQ(State(commands, 2),
              "書き込めます、コードは設定済み、コードがデータにないため銀行名・支店名カナは入力したもの");
}

// The save asks about a 実行日 no bank works and refuses one in the past; on a business day it
// writes the file and names it with the totals.
TEST_F(ZenginCommandsTest, SaveAsksAboutTheExecutionDateThenWritesTheFile) {
    ZenginCommands commands = Commands();
    commands.Refresh();
    commands.SetPayeeCodes(2, {"0005", "103"});
    commands.SetPayeeCodes(3, {"1310", "101"});
    ASSERT_EQ(ZenginCheckMessage(commands.Request()), "");

    const struct {
        std::chrono::year_month_day date;
        MsgAnswer answer;
        const char* message;  // the box before the save dialog, empty: none
        bool saved;
    } cases[] = {
        {std::chrono::year{2026} / std::chrono::December / 20, MsgAnswer::No,
         "実行日 2026/12/20（日） は銀行の休業日（日曜日）です。次の銀行営業日は 2026/12/21（月） です。"
         "このまま続けますか？",
         false},
        {std::chrono::year{2026} / std::chrono::December / 11, MsgAnswer::Ok,
         "実行日 2026/12/11（金） は過ぎています。今日以降の銀行営業日を指定してください。", false},
        {std::chrono::year{2026} / std::chrono::December / 18, MsgAnswer::Ok, "", true},
    };
    for (const auto& c : cases) {
        state.ExecutionDate = c.date;
        dialogs.messages.clear();
        dialogs.saveRequests.clear();
        dialogs.AnswerNext(c.answer);
        dialogs.ChooseFileNext(folder.File("out.txt"));
        commands.Save();
        dialogs.answers.clear();
        dialogs.fileNames.clear();
        if (*c.message) {
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_EQ(dialogs.messages[0].text, c.message);
        }
        EXPECT_EQ(dialogs.saveRequests.size(), c.saved ? 1u : 0u);
    }
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, "261218.txt");
    EXPECT_EQ(ReadBytes(folder.File("out.txt")).size(), 6u * 120u);  // no line ends
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを保存しました（3件  振込金額合計 \\132,685  手数料 \\0）。\r" + folder.File("out.txt"));
}

}  // namespace
}  // namespace orvik
