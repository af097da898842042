// The Zengin export window on the running program: a request to real banks exports once the
// sender's branch is set by search; a request to the samples' fictional banks is refused with the
// rows to mend and exports after their codes are set in the window; the menu item opens it.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include "core/recipients/RecipientFile.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/Widgets.h"
#include "support/Entries.h"
#include "support/qt/AppFixture.h"
#include "ui/Unit1.h"
#include "ui/ZenginExport.h"

namespace orvik {
namespace {

using test::ReadBytes;
using test::TypeText;

// Loads the code table on the first call and keeps it for the rest of the run, so the windows in
// these tests share one read-only copy and the reference stays valid.
const ZenginCodes& Shipped() {
    static const ZenginCodes codes = ZenginCodes::Load(std::string(ORVIK_DATA_DIR) + "/zengin-code.txt");
    return codes;
}

class ZenginWindow : public test::AppFixture {
protected:
    // Each pair is a row of the payee file and an amount. The order of the pairs becomes the order
    // in the window, so {1, ..}, {3, ..}, {5, ..} appear there as rows 1, 2 and 3. Amounts pass
    // through float, which holds whole numbers such as 1,234,567 exactly.
    void LoadPayees(const std::string& path, std::initializer_list<std::pair<int, float>> transfers) {
        // Loaded first because each transfer below takes its name from this table.
        LoadRecipientFile(path, state.RecipientMaster, state.MasterCount);
        for (const auto& [masterRow, amount] : transfers)
            test::AppendTransfer(state, state.RecipientMaster.Cell(CompanyName, masterRow), amount, 0, masterRow);
        // A fixed date makes the results repeatable: it gives the proposed file name 261218 and
        // the 1218 in the first record.
        state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 18;
    }

    // Picks the first bank and branch the searches find.
    static void PickBySearch(ZenginExport& window, const char* bank, const char* branch) {
        // TypeText adds to what the box already holds, so an earlier search has to be cleared.
        window.BankSearch->clear();
        TypeText(window.BankSearch, QString::fromUtf8(bank));
        // A failing ASSERT leaves only this helper and the calling test goes on, so its later
        // checks may fail as well.
        ASSERT_GT(window.BankList->count(), 0) << bank;
        // The bank is chosen before the branch is searched, so that the branch search has a bank
        // to look in.
        window.BankList->setCurrentRow(0);
        window.BranchSearch->clear();
        TypeText(window.BranchSearch, QString::fromUtf8(branch));
        ASSERT_GT(window.BranchList->count(), 0) << branch;
        window.BranchList->setCurrentRow(0);
    }

    // The table holds CP932 text and is converted for comparison with the UTF-8 literals here. Row
    // 0 is the heading, and columns count from 0.
    std::string Cell(const ZenginExport& window, int column, int row) const {
        return Cp932ToUtf8(window.Rows().Cell(column, row));
    }
};

TEST_F(ZenginWindow, RealBanksExportOnceTheSendersBranchIsSetBySearch) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv",
               {{1, 50000}, {2, 1234567}, {3, 800}, {4, 29580}});
    // Taken before the window exists, so that the comparison at the end covers all it does.
    const std::string settingsBefore = ReadBytes("orvik.ini");
    ZenginExport window(state, dialogs, Shipped());
    window.show();

    // Every payee resolves; the sender's "みなと銀行 本店" finds the bank but not the branch.
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Cell(window, 9, row), "書き込めます") << row;
    EXPECT_EQ(Cell(window, 1, 3) + " " + Cell(window, 2, 3) + " " + Cell(window, 3, 3) + " " + Cell(window, 4, 3),
              "9900 ゆうちょ 108 一〇八");
    EXPECT_EQ(Cell(window, 6, 4), "0077777");
    EXPECT_EQ(Cell(window, 7, 2), "ｶ)ﾐﾅﾄﾌﾞﾂｻﾝ");
    EXPECT_TRUE(window.SenderLine->text().contains(QStringLiteral("支店コードが見つかりません「本店」")));

    // Two things are missing, and both must appear in one message.
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを作成できません。次の点を直してください。"
              "\r・依頼人コードが入力されていません（銀行から通知された10桁の数字です）"
              "\r・振込元の口座: 支店コードが見つかりません「本店」");
    // The check comes before the file question, so a refused export never asks where to save.
    EXPECT_TRUE(dialogs.saveRequests.empty());

    // The code stays text throughout, which keeps its leading zero.
    TypeText(window.RequesterCode, QStringLiteral("0123456789"));
    PickBySearch(window, "みなと", "本店営業部");
    // Choosing from the lists fills in the code boxes, and the set buttons take the codes from
    // there.
    EXPECT_EQ(window.BankCode->text(), QStringLiteral("0562"));
    EXPECT_EQ(window.BranchCode->text(), QStringLiteral("011"));
    QTest::mouseClick(window.SetSenderButton, Qt::LeftButton);

    // Prepared before the click, because the answer is needed while the save is running.
    dialogs.ChooseFileNext(Folder().File("261218.txt"));
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, "261218.txt");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Information);

    const std::string file = ReadBytes(Folder().File("261218.txt"));
    // One first record, four transfers, one total record and one end record make 7, each of 120
    // bytes plus CR LF.
    ASSERT_EQ(file.size(), 7u * 122u);
    for (std::size_t at = 0; at < file.size(); at += 122) EXPECT_EQ(file.substr(at + 120, 2), "\r\n") << at;
    // The requester code follows the four leading characters and fills bytes 4 to 13.
    EXPECT_EQ(file.substr(0, 14),
              "1210"
              "0123456789");
    // Month and day of the execution date at byte 54, then the sender's bank code at byte 58; the
    // branch code follows further on, at 77.
    EXPECT_EQ(file.substr(54, 8),
              "1218"
              "0562");
    EXPECT_EQ(file.substr(77, 3), "011");
    EXPECT_EQ(file.substr(95, 8),
              "2"
              "1234567");  // 当座
    // A transfer record opens with 2 and the payee's bank code, here 0001.
    EXPECT_EQ(file.substr(122, 5), "20001");
    // The first record is number 0, so record 3 is the payee in row 3. The bank code is at offset
    // 1 and the branch code at offset 20 of the record.
    EXPECT_EQ(file.substr(122 * 3 + 1, 4) + file.substr(122 * 3 + 20, 3), "9900108");
    // The account type is one digit at offset 42, followed by the account number padded to seven.
    EXPECT_EQ(file.substr(122 * 4 + 42, 8),
              "1"
              "0077777");
    // Six digits of count, then twelve of total: 50,000 + 1,234,567 + 800 + 29,580 = 1,314,947.
    EXPECT_EQ(file.substr(122 * 5, 19),
              "8"
              "000004"
              "000001314947");
    EXPECT_EQ(file.substr(122 * 6, 1), "9");

    // Remembered in zengin.ini; orvik.ini keeps its bytes.
    EXPECT_EQ(ReadBytes("zengin.ini"),
              Sjis("依頼人コード=0123456789\r\n改行=あり\r\nコード=みなと銀行,銀行,本店,0562,011\r\n"));
    EXPECT_EQ(ReadBytes("orvik.ini"), settingsBefore);
}

TEST_F(ZenginWindow, FictionalBanksAreRefusedAndExportAfterTheirCodesAreSet) {
    // A copy, which is compared byte for byte at the end to show that setting codes does not touch
    // the payee file.
    const std::string sample = CopyDataFile("sample.orv");
    LoadPayees(sample, {{1, 100000}, {3, 29685}, {5, 3000}});
    const std::string sampleBefore = ReadBytes(sample);
    // Written before the window is made, since the window reads its settings when it is
    // constructed.
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=9876543210\r\n改行=なし\r\n"));
    ZenginExport window(state, dialogs, Shipped());
    window.show();
    EXPECT_FALSE(window.LineEnds->isChecked());
    EXPECT_EQ(window.RequesterCode->text(), QStringLiteral("9876543210"));

    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    // The sender comes first, then the transfers numbered as in the window, not as in the payee
    // file: 青空印刷株式会社 is row 3 there and row 2 here. The requester code is not listed because
    // zengin.ini supplied it.
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを作成できません。次の点を直してください。"
              "\r・振込元の口座: 支店コードが見つかりません「本店」"
              "\r・1行目 山田商事株式会社: 支店コードが見つかりません「本店」"
              "\r・2行目 青空印刷株式会社: 銀行コードが見つかりません「ひばり銀行」"
              "\r・3行目 さくら食品有限会社: 銀行コードが見つかりません「しらさぎ信組」");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(Cell(window, 9, 2), "銀行コードが見つかりません「ひばり銀行」");
    EXPECT_EQ(Cell(window, 8, 2), "\\29,685");  // the amount is shown while the codes are missing

    // A code set without a selected row asks for one.
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().text, "コードを設定する振込先を一覧で選んでください。");

    PickBySearch(window, "ﾐﾅﾄ", "ﾎﾝﾃﾝ");  // by kana
    // The codes stay in their boxes after use, so the same choice serves the sender here and row 1
    // below.
    QTest::mouseClick(window.SetSenderButton, Qt::LeftButton);
    window.Grid->SetCurrentCell(0, 1);
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    window.Grid->SetCurrentCell(0, 2);
    PickBySearch(window, "0005", "103");  // by code
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    // Typed codes; a short one is refused first.
    window.Grid->SetCurrentCell(0, 3);
    // The last search left 0005 and 103 in these boxes, and typing would add to them.
    window.BankCode->clear();
    window.BranchCode->clear();
    TypeText(window.BankCode, QStringLiteral("131"));
    TypeText(window.BranchCode, QStringLiteral("101"));
    // Counted first to show that the short code raises exactly one more message.
    const std::size_t before = dialogs.messages.size();
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.LastMessage().text,
              "銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
    // Typed after the 131 still in the box, this completes the code 1310.
    TypeText(window.BankCode, QStringLiteral("0"));
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    // The bank and branch names are looked up from the typed codes and replace the payee's own
    // wording.
    EXPECT_EQ(Cell(window, 2, 3) + Cell(window, 4, 3), "さわやか信金大森");
    // The status also notes that the codes were set here and not found from the payee's names.
    EXPECT_EQ(Cell(window, 9, 3), "書き込めます、コードは設定済み");

    dialogs.ChooseFileNext(Folder().File("out.txt"));
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    const std::string file = ReadBytes(Folder().File("out.txt"));
    // First record, three transfers, total and end: 6 records of 120 bytes, since the settings
    // turned the line ends off.
    ASSERT_EQ(file.size(), 6u * 120u);  // no line ends
    EXPECT_EQ(file.substr(0, 14),
              "1210"
              "9876543210");
    // The offsets inside a record are the same with or without line ends; only the distance
    // between records changes, from 122 to 120.
    EXPECT_EQ(file.substr(58, 4) + file.substr(77, 3), "0562011");
    EXPECT_EQ(file.substr(120, 5) + file.substr(140, 3), "20562011");
    EXPECT_EQ(file.substr(240, 5) + file.substr(260, 3), "20005103");
    EXPECT_EQ(file.substr(360, 5) + file.substr(380, 3), "21310101");
    // Byte 600 is where the sixth and last record starts.
    EXPECT_EQ(file.substr(600, 1), "9");
    EXPECT_EQ(ReadBytes(sample), sampleBefore);

    // A second window finds the codes again.
    ZenginExport again(state, dialogs, Shipped());
    // The codes come back from zengin.ini, which the first window wrote. An empty message means
    // that the request has no problem left.
    EXPECT_EQ(ZenginCheckMessage(again.Request()), "");
}

TEST_F(ZenginWindow, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    const std::string remembered =
        Sjis("依頼人コード=0123456789\r\n改行=あり\r\nコード=みなと銀行,銀行,本店,0562,011\r\n");
    // Supplies the requester code and the sender's branch in advance, so that no check stops the
    // export before it reaches the disk.
    test::WriteBytes("zengin.ini", remembered);
    test::WriteBytes(Folder().File("old.txt"), "old");
    ZenginExport window(state, dialogs, Shipped());
    // Confirms that the export is ready; otherwise the save below would be refused for another
    // reason and never try to write.
    ASSERT_EQ(ZenginCheckMessage(window.Request()), "");

    // Removes the hook however the test ends, including an early return from a failed ASSERT; a
    // hook left behind would make writes fail in later tests.
    struct NoHook {
        ~NoHook() { SetFileFaultHook(nullptr); }
    } noHook;
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    dialogs.ChooseFileNext(Folder().File("old.txt"));
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs.LastMessage().text, "ディスクがいっぱいです.");
    // The chosen file already existed, and the failed save leaves its content whole.
    EXPECT_EQ(ReadBytes(Folder().File("old.txt")), "old");

    // Remembering codes fails the same way: the box names zengin.ini, the file stays as it was.
    window.Grid->SetCurrentCell(0, 1);
    // The codes differ from those the payee's name gives, so the later export shows whether they
    // were used.
    TypeText(window.BankCode, QStringLiteral("0001"));
    TypeText(window.BranchCode, QStringLiteral("001"));
    QTest::mouseClick(window.SetPayeeButton, Qt::LeftButton);
    // This message names the file, unlike the one for the export, because the user did not choose
    // it.
    EXPECT_EQ(dialogs.LastMessage().text, "ファイル zengin.ini を作成できません.");
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);
    // The export itself does not wait for zengin.ini: with only that file failing, the data file
    // is written with the codes just set.
    SetFileFaultHook([](std::string_view step, const std::string& path) {
        // This replaces the earlier hook and compares only the end of the path, so the folder does
        // not matter and other files can be written again.
        return step == "write" && path.ends_with("zengin.ini") ? ENOSPC : 0;
    });
    dialogs.ChooseFileNext(Folder().File("old.txt"));
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    const std::string file = ReadBytes(Folder().File("old.txt"));
    // First record, one transfer, total and end.
    ASSERT_EQ(file.size(), 4u * 122u);
    // Bank 0001 and branch 001 come from the window's memory, as zengin.ini never received them.
    EXPECT_EQ(file.substr(122, 5) + file.substr(142, 3), "20001001");
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);
}

TEST_F(ZenginWindow, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    const std::string remembered = Sjis("依頼人コード=0123456789\r\nコード=みなと銀行,銀行,本店,0562,011\r\n");
    test::WriteBytes("zengin.ini", remembered);
    SetFileFaultHook([](std::string_view step, const std::string& path) {
        return step == "read" && path.ends_with("zengin.ini") ? EIO : 0;
    });
    ZenginExport window(state, dialogs, Shipped());
    // Removed before the window closes. With writing possible again, an attempt to save would
    // succeed and show up as changed bytes below.
    SetFileFaultHook(nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "ファイル zengin.ini は開けません.");

    // Gives the window a change to save, without which closing might leave the file alone anyway.
    TypeText(window.RequesterCode, QStringLiteral("1111111111"));
    window.CloseButton->click();  // closing saves what changed, unless the file could not be read
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);
}

TEST_F(ZenginWindow, LayoutShowsEveryControlWithItsJapaneseText) {
    ZenginExport window(state, dialogs, Shipped());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("全銀データ作成"));
    EXPECT_EQ(window.size(), QSize(1000, 640));
    // An empty rectangle means that the position is not checked, as for the labels. Buttons within
    // the code group are measured from the group's corner, not the window's.
    const struct {
        QWidget* widget;
        QString text;
        QRect geometry;
    } controls[] = {
        {window.RequesterCode->EditLabel(), "依頼人コード", {}},
        {window.RequesterCode, "", {92, 8, 110, 22}},
        {window.LineEnds, "レコードごとに改行（CR LF）を入れる", {224, 8, 300, 22}},
        {window.Grid, "", {8, 62, 984, 330}},
        {window.CodeGroup, "銀行コード・支店コードの設定", {8, 400, 984, 196}},
        {window.BankSearch->EditLabel(), "銀行を検索（名前・カナ・コード）", {}},
        {window.BranchSearch->EditLabel(), "支店を検索（名前・カナ・コード）", {}},
        {window.BankCode->EditLabel(), "銀行コード", {}},
        {window.BranchCode->EditLabel(), "支店コード", {}},
        {window.SetPayeeButton, "選択した振込先に設定", {556, 100, 190, 26}},
        {window.SetSenderButton, "振込元に設定", {556, 134, 190, 26}},
        {window.SaveButton, "保存", {800, 606, 92, 26}},
        {window.CloseButton, "閉じる", {900, 606, 92, 26}},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.text.toStdString());
        EXPECT_TRUE(control.widget->isVisible());
        // Most controls carry their caption in "text". A group box has it in "title", and a
        // property that a widget lacks reads as empty, so the second is tried next.
        QString text = control.widget->property("text").toString();
        if (text.isEmpty()) text = control.widget->property("title").toString();
        EXPECT_EQ(text, control.text);
        if (!control.geometry.isNull()) {
            EXPECT_EQ(control.widget->geometry(), control.geometry);
        }
    }
    // Every label sits inside the window and no two controls overlap.
    std::vector<QRect> placed;
    for (QWidget* widget : {static_cast<QWidget*>(window.RequesterCode), static_cast<QWidget*>(window.LineEnds),
                            static_cast<QWidget*>(window.SenderLine), static_cast<QWidget*>(window.Grid),
                            static_cast<QWidget*>(window.CodeGroup), static_cast<QWidget*>(window.SaveButton),
                            static_cast<QWidget*>(window.CloseButton)}) {
        // Only direct children of the window are listed, because geometry() is relative to the
        // parent and rectangles from inside the group could not be compared with these.
        const QRect rect = widget->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(rect));
        // Each rectangle is compared with those placed before it, which covers every pair once.
        for (const QRect& other : placed) EXPECT_FALSE(rect.intersects(other));
        placed.push_back(rect);
    }
    EXPECT_EQ(Cp932ToUtf8(window.Rows().RowCommaText(0)),
              "会社名,銀行,銀行名,支店,支店名,種目,口座番号,受取人名（カナ）,振込金額,書き込めない理由・注意");
}

TEST_F(ZenginWindow, FileMenuItemOpensTheWindowBesideTheOtherItems) {
    QStringList captions;
    // A separator has neither text nor shortcut and so appears as a bare "|".
    for (QAction* action : Form1().F1->actions()) captions << action->text() + "|" + action->shortcut().toString();
    EXPECT_EQ(captions,
              (QStringList{"開く(&O)|Ctrl+O", "保存(&S)|Ctrl+S", "全銀データ作成(&Z)|", "|", "印刷(&P)|Ctrl+P",
                           "印刷プレビュー(&V)|", "位置合わせ印刷(&A)|", "|", "終了(&X)|Ctrl+X"}));

    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    QString title;
    int banks = -1;
    // Queued before the menu item is triggered, since trigger() does not return while the window
    // is open; the timer fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ZenginExport*>(QApplication::activeModalWidget());
        // With another window or none in front, the title stays empty and the count -1, which the
        // checks below report.
        if (!window) return;
        title = window->windowTitle();
        TypeText(window->BankSearch, QStringLiteral("みずほ"));
        banks = window->BankList->count();
        // Closing the window lets trigger() return and the test continue.
        window->CloseButton->click();
    });
    Form1().Zengin1->trigger();
    EXPECT_EQ(title, QStringLiteral("全銀データ作成"));
    EXPECT_EQ(banks, 3);  // the data set was found next to the program
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace orvik
