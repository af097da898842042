// The Zengin export window on the running program: a request to real banks and the shipped
// sender exports without a code set by hand; a request to the samples' fictional banks is refused
// with the rows to mend and exports after their codes are set in the window; codes are cleared,
// codes outside the data set asked about; the 実行日 is asked about before export and printing;
// the menu item opens it.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include "core/recipients/RecipientFile.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StringGrid.h"
#include "support/Entries.h"
#include "support/RecordingPrinter.h"
#include "support/ShippedCodes.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/ZenginExportWindow.h"

namespace orvik {
namespace {

using test::Named;
using test::ReadBytes;
using test::TypeText;

// The tests pass this data set to each window they construct themselves; the menu test at the end
// goes through the main window instead, which has to find its own.
const ZenginCodes& Shipped() { return test::ShippedCodes(); }

// The base fixture brings the program state, the main window, a folder for output and a dialogs
// object that records what would have been shown. Its answers and file names are queued, so
// AnswerNext and ChooseFileNext have to come before the click that uses them.
class ZenginWindow : public test::AppFixture {
protected:
    // Turns pairs of master row and amount into transfers with a fee of 0. The grid numbers
    // transfers in the order given here, not by master row: {1, ..}, {3, ..}, {5, ..} become grid
    // rows 1, 2 and 3. The state is changed directly, so call this before a window is built on it.
    void LoadPayees(const std::string& path, std::initializer_list<std::pair<int, Yen>> transfers) {
        LoadRecipientFile(path, state.RecipientMaster, state.MasterCount);
        for (const auto& [masterRow, amount] : transfers)
            test::AppendTransfer(state, state.RecipientMaster.Cell(CompanyName, masterRow), amount, 0, masterRow);
        // A Friday, so tests that keep this date get no question about a bank holiday between them
        // and the save dialog.
        state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 18;
    }

    // Picks the first bank and branch the searches find.
    static void PickBySearch(ZenginExportWindow& window, const char* bank, const char* branch) {
        // The old search text is cleared first because typing adds to what is in the box. The bank
        // row is selected before the branch search, since the branches offered are those of the
        // chosen bank: ﾎﾝﾃﾝ alone would fit many banks. A failed ASSERT leaves only this helper;
        // the calling test carries on.
        Named<qt::LabeledEdit>(window, "BankSearch")->clear();
        TypeText(Named<qt::LabeledEdit>(window, "BankSearch"), QString::fromUtf8(bank));
        ASSERT_GT(Named<QListWidget>(window, "BankList")->count(), 0) << bank;
        Named<QListWidget>(window, "BankList")->setCurrentRow(0);
        Named<qt::LabeledEdit>(window, "BranchSearch")->clear();
        TypeText(Named<qt::LabeledEdit>(window, "BranchSearch"), QString::fromUtf8(branch));
        ASSERT_GT(Named<QListWidget>(window, "BranchList")->count(), 0) << branch;
        Named<QListWidget>(window, "BranchList")->setCurrentRow(0);
    }

    // Grid texts are held in CP932 while the literals here are UTF-8, so they are converted before
    // comparing. Column comes before row. Row 0 holds the headings, so the first transfer is row
    // 1.
    std::string Cell(const ZenginExportWindow& window, int column, int row) const {
        return Cp932ToUtf8(window.Rows().Cell(column, row));
    }
};

// Runs the whole path once: names resolved to codes, a refusal for the one missing entry, the
// save, then the bytes of the file field by field, and last what was left in the two settings
// files.
TEST_F(ZenginWindow, RealBanksAndTheShippedSenderExportWithoutACodeSetByHand) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv",
               {{1, 50000}, {2, 1234567}, {3, 800}, {4, 29580}});
    // A payee at a head office the data set names 本店営業部.
    test::SetPayeeField(state, 1, InstitutionName, Sjis("三井住友銀行"));
    // The master says 本店 but the grid must show 200 本店営業部, so the lookup has to accept the shorter
    // name for a head office.
    test::SetPayeeField(state, 1, BranchName, Sjis("本店"));
    // Read before the window exists, so that a write made by its constructor would be caught as
    // well as one made by the export.
    const std::string settingsBefore = ReadBytes("orvik.ini");
    ZenginExportWindow window(state, dialogs, Shipped());
    window.show();

    // Every payee resolves, and so does the shipped sender's "みなと銀行 本店".
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Cell(window, 9, row), "書き込めます") << row;
    // Columns 1 to 4 are bank code, bank name, branch code and branch name; 6 is the account
    // number, 7 the kana name, 8 the amount and 9 the state of the row.
    EXPECT_EQ(Cell(window, 1, 1) + " " + Cell(window, 2, 1) + " " + Cell(window, 3, 1) + " " + Cell(window, 4, 1),
              "0009 三井住友 200 本店営業部");
    EXPECT_EQ(Cell(window, 1, 3) + " " + Cell(window, 2, 3) + " " + Cell(window, 3, 3) + " " + Cell(window, 4, 3),
              "9900 ゆうちょ 108 一〇八");
    EXPECT_EQ(Cell(window, 6, 4), "0077777");
    EXPECT_EQ(Cell(window, 7, 2), "ｶ)ﾐﾅﾄﾌﾞﾂｻﾝ");
    EXPECT_TRUE(
        Named<QLabel>(window, "SenderLine")->text().startsWith(QStringLiteral("振込元: 0562 みなと  011 本店営業部")))
        << Named<QLabel>(window, "SenderLine")->text().toStdString();

    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    // Exactly one message also shows that opening the window said nothing. It is an ASSERT because
    // LastMessage is read next.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを作成できません。次の点を直してください。"
              "\r・依頼人コードが入力されていません（銀行から通知された10桁の数字です）");
    // The check runs before the save dialog, so the user is not asked for a file name that could
    // not be used yet.
    EXPECT_TRUE(dialogs.saveRequests.empty());

    TypeText(Named<qt::LabeledEdit>(window, "RequesterCode"), QStringLiteral("0123456789"));
    dialogs.ChooseFileNext(Folder().File("261218.txt"));
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    // Stops the test here if no save dialog came, because the next lines index the first request.
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    // The proposed name is the execution date as two digits each of year, month and day:
    // 2026/12/18 gives 261218.
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, "261218.txt");
    EXPECT_TRUE(dialogs.saveRequests[0].confirmOverwrite);  // an existing bank file is not replaced unasked
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.LastMessage().text, "全銀データを保存しました（4件  振込金額合計 \\1,314,947  手数料 \\0）。\r" +
                                              Folder().File("261218.txt"));

    const std::string file = ReadBytes(Folder().File("261218.txt"));
    // Seven records: one header, four transfers, one trailer and one end record. Each is 120 bytes
    // plus CR LF, so 7 x 122 = 854 bytes, and record n starts at n x 122.
    ASSERT_EQ(file.size(), 7u * 122u);
    for (std::size_t at = 0; at < file.size(); at += 122) EXPECT_EQ(file.substr(at + 120, 2), "\r\n") << at;
    // Byte 111 of a transfer record is the 振込指定区分, here the default 7. Record 0 is the header, so
    // the loop starts at 1; for the first transfer the byte looked at is 122 + 111 = 233.
    for (std::size_t record = 1; record <= 4; ++record) EXPECT_EQ(file[record * 122 + 111], '7') << record;
    EXPECT_EQ(file.find('\xA6'), std::string::npos);  // no ｦ
    EXPECT_EQ(file.substr(0, 14),
              "1210"
              "0123456789");
    // The header holds the date as month and day at byte 54, followed directly by the sender's
    // bank code at 58. The bank name fills bytes 62 to 76, which puts the branch code at 77.
    EXPECT_EQ(file.substr(54, 8),
              "1218"
              "0562");
    EXPECT_EQ(file.substr(77, 3), "011");
    EXPECT_EQ(file.substr(95, 8),
              "2"
              "1234567");  // 当座
    // In a transfer record the bank code follows the leading 2, and the branch code stands at byte
    // 20, after the bank name. For the first transfer that is 122 + 20 = 142, so the joined text
    // reads 2, 0009, 200.
    EXPECT_EQ(file.substr(122, 5) + file.substr(142, 3), "20009200");
    EXPECT_EQ(file.substr(122 * 3 + 1, 4) + file.substr(122 * 3 + 20, 3), "9900108");
    // Account type and number stand together at byte 42. The number keeps its leading zeros, just
    // as the grid showed it.
    EXPECT_EQ(file.substr(122 * 4 + 42, 8),
              "1"
              "0077777");
    // The trailer is record 5. It carries a six-digit count and a twelve-digit sum, both filled
    // with zeros on the left: 50000 + 1234567 + 800 + 29580 = 1314947.
    EXPECT_EQ(file.substr(122 * 5, 19),
              "8"
              "000004"
              "000001314947");
    EXPECT_EQ(file.substr(122 * 6, 1), "9");

    // Only the 依頼人コード is remembered in zengin.ini; orvik.ini keeps its bytes.
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=あり\r\n"));
    EXPECT_EQ(ReadBytes("orvik.ini"), settingsBefore);
}

// Covers the three ways of entering codes (kana search, code search, typing) and then reads each
// of them back from the exported bytes.
TEST_F(ZenginWindow, FictionalBanksAreRefusedAndExportAfterTheirCodesAreSet) {
    const std::string sample = CopyDataFile("sample.orv");
    LoadPayees(sample, {{1, 100000}, {3, 29685}, {5, 3000}});
    // The master file is compared again at the end: codes set in this window belong in zengin.ini
    // and must not change the payee file.
    const std::string sampleBefore = ReadBytes(sample);
    // The file has to be in place before the window is constructed, because the constructor reads
    // it.
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=9876543210\r\n改行=なし\r\n"));
    ZenginExportWindow window(state, dialogs, Shipped());
    window.show();
    EXPECT_FALSE(Named<QCheckBox>(window, "LineEnds")->isChecked());
    EXPECT_EQ(Named<qt::LabeledEdit>(window, "RequesterCode")->text(), QStringLiteral("9876543210"));

    // Only rows 2 and 3 are named in the refusal: row 1 and the sender are already found from
    // their names, and the 依頼人コード comes from the settings file.
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを作成できません。次の点を直してください。"
              "\r・2行目 青空印刷株式会社: 銀行コードが見つかりません「ひばり銀行」"
              "\r・3行目 さくら食品有限会社: 銀行コードが見つかりません「しらさぎ信組」");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(Cell(window, 9, 2), "銀行コードが見つかりません「ひばり銀行」");
    EXPECT_EQ(Cell(window, 8, 2), "\\29,685");  // the amount is shown while the codes are missing

    // A code set without a selected row asks for one.
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().text, "コードを設定する振込先を一覧で選んでください。");

    PickBySearch(window, "ﾐﾅﾄ", "ﾎﾝﾃﾝ");  // by kana
    QTest::mouseClick(Named<QPushButton>(window, "SetSenderButton"), Qt::LeftButton);
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 1);
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    // The row is chosen before the codes are searched for. Choosing a row replaces what is in the
    // code boxes with that row's own codes, so in the other order the codes just picked would be
    // gone before the button is clicked.
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 2);
    PickBySearch(window, "0005", "103");  // by code
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    // Typed codes; a short one is refused first.
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 3);
    // Choosing the row may have filled the boxes, and typed digits are added to what is there, so
    // both are emptied first.
    Named<qt::LabeledEdit>(window, "BankCode")->clear();
    Named<qt::LabeledEdit>(window, "BranchCode")->clear();
    TypeText(Named<qt::LabeledEdit>(window, "BankCode"), QStringLiteral("131"));
    TypeText(Named<qt::LabeledEdit>(window, "BranchCode"), QStringLiteral("101"));
    // Earlier steps have already left messages, so the test counts from here to show that this
    // click adds exactly one.
    const std::size_t before = dialogs.messages.size();
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.LastMessage().text,
              "銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
    // The refusal left the boxes as they were, so this digit lands behind 131 and makes 1310. The
    // branch code 101 typed before is still there and need not be entered again.
    TypeText(Named<qt::LabeledEdit>(window, "BankCode"), QStringLiteral("0"));
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    // The names shown are those the data set holds for 1310 and 101, not the bank name in the
    // master that could not be found.
    EXPECT_EQ(Cell(window, 2, 3) + Cell(window, 4, 3), "さわやか信金大森");
    EXPECT_EQ(Cell(window, 9, 3), "書き込めます、コードは設定済み");

    dialogs.ChooseFileNext(Folder().File("out.txt"));
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    const std::string file = ReadBytes(Folder().File("out.txt"));
    // Without line ends a record is 120 bytes: header, three transfers, trailer and end record
    // make 6 x 120 = 720. The transfers start at 120, 240 and 360, with their branch codes 20
    // bytes further on, and the end record starts at 600.
    ASSERT_EQ(file.size(), 6u * 120u);  // no line ends
    EXPECT_EQ(file.substr(0, 14),
              "1210"
              "9876543210");
    EXPECT_EQ(file.substr(58, 4) + file.substr(77, 3), "0562011");
    EXPECT_EQ(file.substr(120, 5) + file.substr(140, 3), "20562011");
    EXPECT_EQ(file.substr(240, 5) + file.substr(260, 3), "20005103");
    EXPECT_EQ(file.substr(360, 5) + file.substr(380, 3), "21310101");
    EXPECT_EQ(file.substr(600, 1), "9");
    EXPECT_EQ(ReadBytes(sample), sampleBefore);

    // A second window finds the codes again.
    ZenginExportWindow again(state, dialogs, Shipped());
    // The first window is still open, so the codes must have been stored when they were set and
    // not on closing. An empty check message means nothing is left to mend.
    EXPECT_EQ(ZenginCheckMessage(again.Request()), "");
}

// Choosing a row shows that row's codes (set by hand, found from its names, or none), never the
// codes left in the boxes by the row before; the window grows and the grid with it.
TEST_F(ZenginWindow, ChoosingARowShowsItsOwnCodes) {
    LoadPayees(CopyDataFile("sample.orv"), {{1, 100000}, {3, 29685}, {5, 3000}});
    ZenginExportWindow window(state, dialogs, Shipped());
    window.show();
    auto* grid = Named<qt::StringGrid>(window, "Grid");
    auto* bankCode = Named<qt::LabeledEdit>(window, "BankCode");
    auto* branchCode = Named<qt::LabeledEdit>(window, "BranchCode");
    // Joins the four boxes with single spaces so that one comparison covers them all. Empty boxes
    // still leave their separators: four empty ones give three spaces, and two codes without kana
    // end in two spaces.
    auto boxes = [&] {
        return (bankCode->text() + " " + branchCode->text() + " " + Named<qt::LabeledEdit>(window, "BankKana")->text() +
                " " + Named<qt::LabeledEdit>(window, "BranchKana")->text())
            .toStdString();
    };
    // Codes outside the data set, with the kana to be written, set for row 2.
    grid->SetCurrentCell(0, 2);
    // The codes are typed before the kana because the kana boxes are meant for codes the data set
    // does not hold, and the window can tell that only once the codes are there.
    bankCode->clear();
    branchCode->clear();
    TypeText(bankCode, QStringLiteral("9999"));
    TypeText(branchCode, QStringLiteral("001"));
    TypeText(Named<qt::LabeledEdit>(window, "BankKana"), QString::fromUtf8("ﾋﾊﾞﾘ"));
    TypeText(Named<qt::LabeledEdit>(window, "BranchKana"), QString::fromUtf8("ｴｷﾏｴ"));
    // Codes outside the data set are confirmed in a question whose default is No, so the Yes has
    // to be queued before the click.
    dialogs.AnswerNext(MsgAnswer::Yes);
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    // The rest of the test depends on row 2 holding codes that could be carried over by mistake,
    // so it stops here if they were not set.
    ASSERT_EQ(Cell(window, 1, 2) + Cell(window, 3, 2), "9999001");

    grid->SetCurrentCell(0, 3);  // its bank is in no data set and no code is set for it
    EXPECT_EQ(boxes(), "   ");
    EXPECT_EQ(Named<QLabel>(window, "CodeNames")->text(), QString());
    // So a click sets nothing on it: the codes of row 2 are not there to be given away.
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().text,
              "銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
    EXPECT_EQ(Cell(window, 9, 3), "銀行コードが見つかりません「しらさぎ信組」");

    grid->SetCurrentCell(0, 1);  // found from its names
    // Guards the next line: if row 1 had no codes, both sides of that comparison would be built
    // from empty cells and it would pass without showing anything.
    ASSERT_EQ(Cell(window, 1, 1).size(), 4u);
    EXPECT_EQ(boxes(), Cell(window, 1, 1) + " " + Cell(window, 3, 1) + "  ");
    // Column 3 instead of 0: the boxes follow the row, whichever cell in it is chosen.
    grid->SetCurrentCell(3, 2);  // set by hand
    EXPECT_EQ(boxes(), "9999 001 ﾋﾊﾞﾘ ｴｷﾏｴ");

    // Enlarged: the grid takes the room; the code boxes and the buttons stay below it.
    const QRect gridBefore = grid->geometry();
    const int reasonWidth = grid->columnWidth(ZenginRowState);
    window.resize(1300, 900);
    // The window opens at 1000 x 640, so this size adds 300 to the width and 260 to the height.
    // The grid takes all of both, and the reason column takes all of the grid's extra width.
    EXPECT_EQ(grid->geometry(), gridBefore.adjusted(0, 0, 300, 260));
    EXPECT_EQ(grid->columnWidth(ZenginRowState), reasonWidth + 300);
    EXPECT_GT(Named<QGroupBox>(window, "CodeGroup")->y(), grid->geometry().bottom());
    // The button opens at (900, 606) with size 92 x 26. Qt counts the last pixel as inside, so its
    // corner is (991, 631), and moving it by 300 and 260 gives (1291, 891).
    EXPECT_EQ(Named<QPushButton>(window, "CloseButton")->geometry().bottomRight(), QPoint(1291, 891));
}

// Takes one window through a full disk for both files, then for zengin.ini alone, then through a
// refused close and at last a close that works. Each stage relies on the codes set in the stage
// before.
TEST_F(ZenginWindow, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    const std::string remembered =
        Sjis("依頼人コード=0123456789\r\n改行=あり\r\nコード=みなと銀行,銀行,本店,0562,011\r\n");
    test::WriteBytes("zengin.ini", remembered);
    test::WriteBytes(Folder().File("old.txt"), "old");
    ZenginExportWindow window(state, dialogs, Shipped());
    // Nothing may be left to mend, or the save below would stop at the check and never reach the
    // failing write.
    ASSERT_EQ(ZenginCheckMessage(window.Request()), "");

    // The fault hook is global to the program. An ASSERT that returns early would leave it set and
    // make file writes in later tests fail, so a destructor clears it. Being declared after the
    // window, it also runs before the window is destroyed.
    struct NoHook {
        ~NoHook() { SetFileFaultHook(nullptr); }
    } noHook;
    // The hook returns an errno value for the step it should fail and 0 to let a step go on. With
    // ENOSPC for each write, the export and the settings file both meet a full disk.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    dialogs.ChooseFileNext(Folder().File("old.txt"));
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs.LastMessage().text,
              "ディスクがいっぱいです。\rファイル " + Folder().File("old.txt") + " は保存されていません.");
    // The old content is still whole, so a failed save must not have emptied or partly replaced
    // the file the user chose.
    EXPECT_EQ(ReadBytes(Folder().File("old.txt")), "old");

    // Remembering codes fails the same way: the box names zengin.ini, the file stays as it was.
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 1);
    Named<qt::LabeledEdit>(window, "BankCode")->clear();
    Named<qt::LabeledEdit>(window, "BranchCode")->clear();
    TypeText(Named<qt::LabeledEdit>(window, "BankCode"), QStringLiteral("0001"));
    TypeText(Named<qt::LabeledEdit>(window, "BranchCode"), QStringLiteral("001"));
    QTest::mouseClick(Named<QPushButton>(window, "SetPayeeButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastMessage().text,
              "ファイル zengin.ini を作成できません。\rディスクがいっぱいです。\r設定の変更は保存されていません.");
    // The line for the sender's codes is in this file too, so a half-written save would lose more
    // than the new entry.
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);
    // The export itself does not wait for zengin.ini: with only that file failing, the data file
    // is written with the codes just set.
    SetFileFaultHook([](std::string_view step, const std::string& path) {
        return step == "write" && path.ends_with("zengin.ini") ? ENOSPC : 0;
    });
    dialogs.ChooseFileNext(Folder().File("old.txt"));
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    const std::string file = ReadBytes(Folder().File("old.txt"));
    // One payee makes four records: header, transfer, trailer and end record, 4 x 122 = 488 bytes.
    ASSERT_EQ(file.size(), 4u * 122u);
    // The codes 0001 and 001 reach the export although saving them failed: the window keeps them
    // in memory and uses them from there.
    EXPECT_EQ(file.substr(122, 5) + file.substr(142, 3), "20001001");
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);

    // Closing while zengin.ini still cannot be written keeps the window and the codes, unless the
    // user chooses to drop them; once the disk takes the file, closing saves them.
    window.show();
    // The window was shown just before, because the visibility check after this click would mean
    // nothing for a window never on screen. The answer No means do not drop the changes.
    dialogs.AnswerNext(MsgAnswer::No);
    QTest::mouseClick(Named<QPushButton>(window, "CloseButton"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.LastMessage().text, "設定の変更を保存せずに閉じますか？");
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    SetFileFaultHook(nullptr);
    QTest::mouseClick(Named<QPushButton>(window, "CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The digits 0001 do not occur in the settings text written at the start, so finding them
    // shows that the pending codes were saved.
    EXPECT_NE(ReadBytes("zengin.ini").find("0001"), std::string::npos);
}

// A window that could not read its settings does not know what they hold. Saving what it has would
// erase the remembered sender codes, so it must leave the file alone even when something was
// changed.
TEST_F(ZenginWindow, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    const std::string remembered = Sjis("依頼人コード=0123456789\r\nコード=みなと銀行,銀行,本店,0562,011\r\n");
    test::WriteBytes("zengin.ini", remembered);
    // The fault is on only while the window is constructed. Later file steps would work, so the
    // unchanged file below is the window's own choice and not another failure.
    SetFileFaultHook([](std::string_view step, const std::string& path) {
        return step == "read" && path.ends_with("zengin.ini") ? EIO : 0;
    });
    ZenginExportWindow window(state, dialogs, Shipped());
    SetFileFaultHook(nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "ファイル zengin.ini は開けません.");

    // Gives the window a change worth saving; without it, closing would have no reason to write
    // and the test would show nothing.
    TypeText(Named<qt::LabeledEdit>(window, "RequesterCode"), QStringLiteral("1111111111"));
    Named<QPushButton>(window, "CloseButton")
        ->click();  // closing saves what changed, unless the file could not be read
    EXPECT_EQ(ReadBytes("zengin.ini"), remembered);
}

// Checks each control twice over: its text and place against a table, then the main ones against
// each other for overlap.
TEST_F(ZenginWindow, LayoutShowsEveryControlWithItsJapaneseText) {
    ZenginExportWindow window(state, dialogs, Shipped());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("全銀データ作成"));
    EXPECT_EQ(window.size(), QSize(1000, 640));
    // An empty rectangle means the position is not checked, as for the labels attached to edit
    // boxes. Buttons in the code group are given relative to that group, not to the window.
    const struct {
        QWidget* widget;
        QString text;
        QRect geometry;
    } controls[] = {
        {Named<qt::LabeledEdit>(window, "RequesterCode")->EditLabel(), "依頼人コード", {}},
        {Named<qt::LabeledEdit>(window, "RequesterCode"), "", {92, 8, 110, 22}},
        {Named<QCheckBox>(window, "LineEnds"), "レコードごとに改行（CR LF）を入れる", {224, 8, 300, 22}},
        {Named<qt::StringGrid>(window, "Grid"), "", {8, 62, 984, 330}},
        {Named<QGroupBox>(window, "CodeGroup"), "銀行コード・支店コードの設定", {8, 400, 984, 196}},
        {Named<qt::LabeledEdit>(window, "BankSearch")->EditLabel(), "銀行を検索（名前・カナ・コード）", {}},
        {Named<qt::LabeledEdit>(window, "BranchSearch")->EditLabel(), "支店を検索（名前・カナ・コード）", {}},
        {Named<qt::LabeledEdit>(window, "BankCode")->EditLabel(), "銀行コード", {}},
        {Named<qt::LabeledEdit>(window, "BranchCode")->EditLabel(), "支店コード", {}},
        {Named<QPushButton>(window, "SetPayeeButton"), "選択した振込先に設定", {556, 100, 190, 26}},
        {Named<QPushButton>(window, "SetSenderButton"), "振込元に設定", {556, 134, 190, 26}},
        {Named<QPushButton>(window, "ClearPayeeButton"), "選択した振込先の設定を消す", {756, 100, 218, 26}},
        {Named<QPushButton>(window, "ClearSenderButton"), "振込元の設定を消す", {756, 134, 218, 26}},
        {Named<qt::LabeledEdit>(window, "BankKana")->EditLabel(), "銀行名カナ", {}},
        {Named<qt::LabeledEdit>(window, "BranchKana")->EditLabel(), "支店名カナ", {}},
        {Named<QComboBox>(window, "TransferKind"), "", {634, 8, 110, 22}},
        {Named<QLabel>(window, "Totals"), "0件  振込金額合計 \\0  手数料 \\0", {8, 606, 780, 26}},
        {Named<QPushButton>(window, "SaveButton"), "保存", {800, 606, 92, 26}},
        {Named<QPushButton>(window, "CloseButton"), "閉じる", {900, 606, 92, 26}},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.text.toStdString());
        EXPECT_TRUE(control.widget->isVisible());
        // The text is read by property name so that one loop serves all widget types. A group box
        // keeps its caption in title. The grid and the combo box have neither property, so both
        // reads give an empty string, which is what the table expects for them.
        QString text = control.widget->property("text").toString();
        if (text.isEmpty()) text = control.widget->property("title").toString();
        EXPECT_EQ(text, control.text);
        if (!control.geometry.isNull()) {
            EXPECT_EQ(control.widget->geometry(), control.geometry);
        }
    }
    // The amount column shows the largest amount whole, right-aligned.
    {
        // The cell's text area is narrower than its column: Qt's item painting leaves the focus
        // frame margin plus one pixel on each side. The ten-digit amount must fit in what remains,
        // so twice that margin is taken off the column width.
        const int amountColumn = 8;
        const int margin =
            Named<qt::StringGrid>(window, "Grid")
                ->style()
                ->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Named<qt::StringGrid>(window, "Grid")) +
            1;
        EXPECT_LE(QFontMetrics(Named<qt::StringGrid>(window, "Grid")->font())
                      .horizontalAdvance(QStringLiteral("\\9,999,999,999")),
                  Named<qt::StringGrid>(window, "Grid")->columnWidth(amountColumn) - 2 * margin);
        const QVariant alignment =
            Named<qt::StringGrid>(window, "Grid")
                ->model()
                ->data(Named<qt::StringGrid>(window, "Grid")->model()->index(0, amountColumn), Qt::TextAlignmentRole);
        // The alignment value may carry a vertical flag as well, so only the horizontal bits are
        // compared.
        EXPECT_EQ(alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    // Every label sits inside the window and no two controls overlap.
    std::vector<QRect> placed;
    EXPECT_EQ(Named<QComboBox>(window, "TransferKind")->currentText(), QStringLiteral("7 電信"));
    // Only direct children of the window are listed, because geometry is relative to the parent
    // and the controls inside the code group would not compare. The casts give the list one
    // element type.
    for (QWidget* widget : {static_cast<QWidget*>(Named<qt::LabeledEdit>(window, "RequesterCode")),
                            static_cast<QWidget*>(Named<QCheckBox>(window, "LineEnds")),
                            static_cast<QWidget*>(Named<QComboBox>(window, "TransferKind")),
                            static_cast<QWidget*>(Named<QLabel>(window, "Totals")),
                            static_cast<QWidget*>(Named<QLabel>(window, "SenderLine")),
                            static_cast<QWidget*>(Named<qt::StringGrid>(window, "Grid")),
                            static_cast<QWidget*>(Named<QGroupBox>(window, "CodeGroup")),
                            static_cast<QWidget*>(Named<QPushButton>(window, "SaveButton")),
                            static_cast<QWidget*>(Named<QPushButton>(window, "CloseButton"))}) {
        const QRect rect = widget->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(rect));
        // Each rectangle is compared with those placed before it, so the nine controls are tested
        // as 36 pairs, each pair once.
        for (const QRect& other : placed) EXPECT_FALSE(rect.intersects(other));
        placed.push_back(rect);
    }
    // Row 0 holds the headings. Their order fixes the column numbers used throughout these tests,
    // from 0 for 会社名 to 9 for the reason.
    EXPECT_EQ(Cp932ToUtf8(window.Rows().RowCommaText(0)),
              "会社名,銀行,銀行名,支店,支店名,種目,口座番号,受取人名（カナ）,振込金額,書き込めない理由・注意");
}

// A 実行日 no bank works is asked about before the export and before printing, naming the next
// business day; a date in the past is refused by the export. Today is Monday 2026/12/14.
TEST_F(ZenginWindow, ExecutionDateIsAskedAboutBeforeExportAndPrint) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=0123456789\r\n"));
    state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 20;  // a Sunday
    ZenginExportWindow window(state, dialogs, Shipped());
    // A Sunday passes this check. The date is judged separately when the button is clicked, so a
    // holiday can be confirmed while a missing code cannot.
    ASSERT_EQ(ZenginCheckMessage(window.Request()), "");
    const std::string question =
        "実行日 2026/12/20（日） は銀行の休業日（日曜日）です。次の銀行営業日は 2026/12/21（月） です。"
        "このまま続けますか？";

    dialogs.AnswerNext(MsgAnswer::No);
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, question);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(dialogs.saveRequests.empty());

    dialogs.AnswerNext(MsgAnswer::Yes);
    dialogs.ChooseFileNext(Folder().File("261220.txt"));
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    // After Yes the file carries the Sunday as entered; the next business day is only suggested in
    // the question and is not put in its place.
    EXPECT_EQ(ReadBytes(Folder().File("261220.txt")).substr(54, 4), "1220");

    // Changed in the state while the window is open, so the window must read the date at each
    // click. The 11th is a Friday, which shows that it is refused for being past and not for being
    // a holiday.
    state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 11;
    const std::size_t before = dialogs.messages.size();
    QTest::mouseClick(Named<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.LastMessage().text,
              "実行日 2026/12/11（金） は過ぎています。今日以降の銀行営業日を指定してください。");
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::Ok);
    // Still the one request from the save before: a past date offers no Yes and ends before the
    // save dialog.
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);

    // Printing from the main window asks the same before the print dialog.
    test::RecordingPrinter printer;
    dialogs.SetPrinter(&printer);
    Named<qt::DatePicker>(Main(), "DateTimePicker2")->setDate(QDate(2026, 12, 20));
    // Earlier messages are dropped so that the count below covers printing alone.
    dialogs.messages.clear();
    dialogs.AnswerNext(MsgAnswer::No);
    Named<QAction>(Main(), "Print1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, question);
    EXPECT_EQ(dialogs.printDialogs, 0);
    // Two answers are queued in the order they will be asked: Yes to the date, then No to keeping
    // the printed data.
    dialogs.AnswerNext(MsgAnswer::Yes);
    dialogs.AnswerNext(MsgAnswer::No);  // the record question after printing
    Named<QAction>(Main(), "Print1")->trigger();
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_TRUE(printer.docEnded);
    // A business day asks nothing.
    Named<qt::DatePicker>(Main(), "DateTimePicker2")->setDate(QDate(2026, 12, 21));
    dialogs.messages.clear();
    // This single answer is meant for the question after printing. Were the date asked about here,
    // it would use up the No and stop before the print dialog, and the count of 2 below would
    // fail.
    dialogs.AnswerNext(MsgAnswer::No);
    Named<QAction>(Main(), "Print1")->trigger();
    EXPECT_EQ(dialogs.printDialogs, 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "今回印刷したデータを保存しますか？");
}

// A code set by hand is cleared from the window and from zengin.ini; the name rule then finds
// the codes again. A row past the list is no row.
TEST_F(ZenginWindow, ACodeSetByHandIsCleared) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}, {2, 1000}});
    // Both remembered entries differ on purpose from what the names give: 0001/100 against
    // 0562/011 for the sender, and branch 001 against 103 for the payee. The codes in use
    // therefore show which source they came from. An entry holds bank name, kind, branch name,
    // then the two codes.
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=0123456789\r\n改行=あり\r\n"
                                        "コード=みなと銀行,銀行,本店,0001,100\r\n"
                                        "コード=三菱ＵＦＪ,銀行,千代田支店,0005,001\r\n"));
    ZenginExportWindow window(state, dialogs, Shipped());
    EXPECT_EQ(window.Request().sender.account.bankCode, "0001");
    EXPECT_EQ(Cell(window, 3, 2), "001");

    Named<QPushButton>(window, "ClearSenderButton")->click();
    EXPECT_EQ(window.Request().sender.account.bankCode + window.Request().sender.account.branchCode, "0562011");
    EXPECT_FALSE(window.Request().sender.codesSetByUser);
    // Clearing writes the file at once and takes out only the entry for the sender's bank and
    // branch; the payee's entry stays.
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=あり\r\n"
                                            "コード=三菱ＵＦＪ,銀行,千代田支店,0005,001\r\n"));
    // The sender's codes now come from its names. There is nothing set by hand to clear, and the
    // window says so instead of doing nothing.
    Named<QPushButton>(window, "ClearSenderButton")->click();
    EXPECT_EQ(dialogs.LastMessage().text, "この銀行・支店にはコードを設定していません。");

    // No row, and a row past the list, are refused by setting and by clearing alike.
    for (const int row : {-1, 3, 50}) {
        // The list has two transfers, so 3 is the first row past the end and 50 is far past it; -1
        // stands for no current cell at all.
        if (row < 0) {
            Named<qt::StringGrid>(window, "Grid")->ClearCurrentCell();
        } else {
            Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, row);
        }
        // Starts the count afresh for each row, so that the two messages belong to the two clicks
        // below, clearing first and setting second.
        dialogs.messages.clear();
        Named<QPushButton>(window, "ClearPayeeButton")->click();
        Named<QPushButton>(window, "SetPayeeButton")->click();
        ASSERT_EQ(dialogs.messages.size(), 2u) << row;
        EXPECT_EQ(dialogs.messages[0].text, "コードの設定を消す振込先を一覧で選んでください。");
        EXPECT_EQ(dialogs.messages[1].text, "コードを設定する振込先を一覧で選んでください。");
    }
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 2);
    Named<QPushButton>(window, "ClearPayeeButton")->click();
    EXPECT_EQ(Cell(window, 3, 2), "103");
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=あり\r\n"));
    // Reads the file back through the settings class as well, to show that no entry is left after
    // parsing and not only that the bytes look right.
    ZenginSettings saved("zengin.ini");
    saved.Load();
    EXPECT_TRUE(saved.codes.empty());
}

// Codes the data set does not hold are asked about, and the kana typed for them is written.
TEST_F(ZenginWindow, CodesOutsideTheDataSetAreAskedAboutAndTakeTypedKana) {
    const std::string sample = CopyDataFile("sample.orv");
    LoadPayees(sample, {{3, 29685}});  // ひばり銀行 駅前支店
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=0123456789\r\n"));
    ZenginExportWindow window(state, dialogs, Shipped());
    Named<qt::StringGrid>(window, "Grid")->SetCurrentCell(0, 1);
    // The row's bank is not found, so choosing it leaves the boxes empty and nothing has to be
    // cleared before typing.
    TypeText(Named<qt::LabeledEdit>(window, "BankCode"), QStringLiteral("9999"));
    TypeText(Named<qt::LabeledEdit>(window, "BranchCode"), QStringLiteral("999"));
    EXPECT_EQ(Named<QLabel>(window, "CodeNames")->text(), QStringLiteral("データにない銀行コード"));
    EXPECT_TRUE(Named<qt::LabeledEdit>(window, "BankKana")->isEnabled());
    EXPECT_TRUE(Named<qt::LabeledEdit>(window, "BranchKana")->isEnabled());
    // Typed in hiragana here and in half-width kana for the branch. Both must end up half-width,
    // so the question and the file show ﾋﾊﾞﾘ.
    TypeText(Named<qt::LabeledEdit>(window, "BankKana"), QStringLiteral("ひばり"));
    TypeText(Named<qt::LabeledEdit>(window, "BranchKana"), QStringLiteral("ｴｷﾏｴ"));

    dialogs.AnswerNext(MsgAnswer::No);
    Named<QPushButton>(window, "SetPayeeButton")->click();
    EXPECT_EQ(dialogs.LastMessage().text,
              "銀行コード 9999・支店コード 999 は金融機関コードのデータにありません。\r"
              "銀行名カナは「ﾋﾊﾞﾘ」、支店名カナは「ｴｷﾏｴ」で書きます（空なら空白）。このコードを設定しますか？");
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(Cell(window, 1, 1), "");
    // The file even lacks the 改行 line that a save adds, so after No it was not written at all, not
    // just written without the code.
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n"));

    dialogs.AnswerNext(MsgAnswer::Yes);
    Named<QPushButton>(window, "SetPayeeButton")->click();
    EXPECT_EQ(Cell(window, 1, 1) + Cell(window, 3, 1), "9999999");
    EXPECT_EQ(Cell(window, 9, 1),
              "書き込めます、コードは設定済み、コードがデータにないため銀行名・支店名カナは入力したもの");
    // The typed kana follow the two codes as sixth and seventh fields, since the data set cannot
    // supply these names later.
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=あり\r\n"
                                            "コード=ひばり銀行,銀行,駅前支店,9999,999,ﾋﾊﾞﾘ,ｴｷﾏｴ\r\n"));
    const std::string file = ZenginFileBytes(window.Request(), false);
    // The 38 bytes are 1 + 4 + 15 + 3 + 15. ﾋﾊﾞﾘ takes four bytes because the voicing mark is a
    // byte of its own, so eleven spaces fill the name to 15; the branch name is filled in the same
    // way.
    EXPECT_EQ(file.substr(120, 38),
              "29999" + Sjis("ﾋﾊﾞﾘ") + std::string(11, ' ') + "999" + Sjis("ｴｷﾏｴ") + std::string(11, ' '));

    // A kana outside the set is refused before any question.
    Named<qt::LabeledEdit>(window, "BankKana")->clear();
    TypeText(Named<qt::LabeledEdit>(window, "BankKana"), QStringLiteral("雲雀"));
    // No answer is queued for this click. One new message, naming the first character that cannot
    // be written, shows that the kana is checked before the question about unknown codes.
    const std::size_t before = dialogs.messages.size();
    Named<QPushButton>(window, "SetPayeeButton")->click();
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.LastMessage().text, "銀行名カナの「雲」は全銀データに使えない文字です。");
}

// The line-end choice and the 振込指定区分 are remembered in zengin.ini and read again.
TEST_F(ZenginWindow, OptionsAreRememberedInTheSettingsFile) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=0123456789\r\n"));
    {
        ZenginExportWindow window(state, dialogs, Shipped());
        // The file has no 改行 line, so this is the default: line ends on.
        EXPECT_TRUE(Named<QCheckBox>(window, "LineEnds")->isChecked());
        Named<QCheckBox>(window, "LineEnds")->click();  // the line ends alone
        Named<QPushButton>(window, "CloseButton")->click();
    }
    // Only the line end was changed, and the 振込指定区分 still at its default 7 is not written. It gets
    // a line of its own further down, once it is 8.
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=なし\r\n"));
    {
        ZenginExportWindow window(state, dialogs, Shipped());
        EXPECT_FALSE(Named<QCheckBox>(window, "LineEnds")->isChecked());
        EXPECT_EQ(Named<QComboBox>(window, "TransferKind")->currentText(), QStringLiteral("7 電信"));
        Named<QComboBox>(window, "TransferKind")->setCurrentIndex(1);
        // Without line ends the first transfer starts at 120, so its byte 111 is at 231. It is
        // read before closing, which shows that the choice takes effect at once and does not wait
        // for the file.
        EXPECT_EQ(ZenginFileBytes(window.Request(), false)[120 + 111], '8');
        Named<QPushButton>(window, "CloseButton")->click();
    }
    EXPECT_EQ(ReadBytes("zengin.ini"), Sjis("依頼人コード=0123456789\r\n改行=なし\r\n振込指定区分=8\r\n"));
    ZenginExportWindow again(state, dialogs, Shipped());
    EXPECT_FALSE(Named<QCheckBox>(again, "LineEnds")->isChecked());
    EXPECT_EQ(Named<QComboBox>(again, "TransferKind")->currentText(), QStringLiteral("8 文書"));
    // None of the three openings and two closings had anything to say; saving the options is
    // silent when it works.
    EXPECT_TRUE(dialogs.messages.empty());
}

// A zengin.ini an editor saved in UTF-8 keeps its codes, and the window says once what it did.
TEST_F(ZenginWindow, Utf8SettingsFileIsReadAndNamedOnce) {
    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    // Written without the Sjis conversion, so the bytes are UTF-8, and with bare LF as line ends,
    // as an editor may leave them.
    test::WriteBytes("zengin.ini", "依頼人コード=0123456789\n改行=なし\nコード=みなと銀行,銀行,本店,0001,100\n");
    ZenginExportWindow window(state, dialogs, Shipped());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "ファイル zengin.ini は UTF-8 で書かれていたので、UTF-8 として読みました。次に保存するときは Shift_JIS "
              "で書きます。");
    EXPECT_EQ(Named<qt::LabeledEdit>(window, "RequesterCode")->text(), QStringLiteral("0123456789"));
    EXPECT_FALSE(Named<QCheckBox>(window, "LineEnds")->isChecked());
    // 0001 comes from the remembered entry, while the name rule would give 0562. The entry can
    // match only if its Japanese names were decoded properly, so this tests more than the digits
    // do.
    EXPECT_EQ(window.Request().sender.account.bankCode, "0001");
}

// Each figure by its name: the transfer amounts alone, and the fees; the window's and the save
// message's figures are the sums of every row.
TEST_F(ZenginWindow, TotalsNameTheAmountsAndTheFees) {
    // LoadPayees is not used here because it gives each transfer a fee of 0, which would leave the
    // fee total untested.
    LoadRecipientFile(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", state.RecipientMaster,
                      state.MasterCount);
    const struct {
        int payee;
        Yen amount;
        Yen fee;
    } rows[] = {{1, 50000, 630}, {2, 1234567, 0}, {3, 800, 105}};
    for (const auto& row : rows)
        test::AppendTransfer(state, state.RecipientMaster.Cell(CompanyName, row.payee), row.amount, row.fee, row.payee);
    state.ExecutionDate = std::chrono::year{2026} / std::chrono::December / 18;
    test::WriteBytes("zengin.ini", Sjis("依頼人コード=0123456789\r\n"));
    ZenginExportWindow window(state, dialogs, Shipped());
    // 50000 + 1234567 + 800 = 1285367 for the amounts and 630 + 0 + 105 = 735 for the fees; a fee
    // added to the wrong sum would change both figures.
    EXPECT_EQ(Named<QLabel>(window, "Totals")->text(), QStringLiteral("3件  振込金額合計 \\1,285,367  手数料 \\735"));
    dialogs.ChooseFileNext(Folder().File("out.txt"));
    Named<QPushButton>(window, "SaveButton")->click();
    EXPECT_EQ(dialogs.LastMessage().text,
              "全銀データを保存しました（3件  振込金額合計 \\1,285,367  手数料 \\735）。\r" + Folder().File("out.txt"));
}

// Every cell is seen whole or gives its whole text as a tooltip; 種目 shows その他 whole.
TEST_F(ZenginWindow, CellsAreSeenWholeOrByTooltip) {
    const std::string sample = CopyDataFile("sample.orv");
    LoadPayees(sample, {{1, 100000}, {3, 29685}, {6, 3000}});
    test::SetPayeeField(state, 1, AccountType, Sjis("その他"));
    ZenginExportWindow window(state, dialogs, Shipped());
    window.show();
    const QFontMetrics metrics(Named<qt::StringGrid>(window, "Grid")->font());
    for (const char* type : {"その他", "貯蓄", "普通", "当座"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(type)) + 8,
                  Named<qt::StringGrid>(window, "Grid")->columnWidth(5))
            << type;
    // The model counts rows from 0 and has no heading row, unlike Cell above: the first transfer
    // is model row 0 here and row 1 there.
    const QAbstractItemModel* model = Named<qt::StringGrid>(window, "Grid")->model();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // The tooltip is expected on each cell, cut off or not, so it stays right at any
            // column width.
            EXPECT_EQ(model->data(index, Qt::ToolTipRole), model->data(index, Qt::DisplayRole)) << row << column;
        }
    }
    EXPECT_EQ(model->data(model->index(0, 5), Qt::DisplayRole).toString(), QStringLiteral("その他"));
    EXPECT_TRUE(model->data(model->index(1, 9), Qt::ToolTipRole).toString().startsWith(QStringLiteral("銀行コードが")));
}

// The kana table against an independent mapping: the Unicode compatibility form (NFKC) of what
// is written for each kana is that kana, after the rules of the banks' set (small letters to
// large ones, ヲ to オ, the long vowel to "-"); ヰ and ヱ have no form.
TEST(ZenginKanaTable, AgreesWithTheUnicodeCompatibilityForms) {
    // The two strings are matched by position, ァ with ア up to ヶ with ケ. A letter added to one
    // needs its partner at the same place in the other.
    const QString small = QStringLiteral("ァィゥェォッャュョヮヵヶ"),
                  large = QStringLiteral("アイウエオツヤユヨワカケ");
    auto expected = [&](char32_t katakana) -> QString {
        QString text = QString::fromUcs4(&katakana, 1);
        const qsizetype i = small.indexOf(text);
        if (i >= 0) return large.mid(i, 1);
        if (text == QStringLiteral("ヲ")) return QStringLiteral("オ");
        if (text == QStringLiteral("ー")) return QStringLiteral("-");
        return text;
    };
    // Counts the inputs really compared. Some are left out below, and without this count a
    // conversion that skipped everything would pass.
    int checked = 0;
    auto check = [&](char32_t input, char32_t katakana) {
        const QString in = QString::fromUcs4(&input, 1);
        const auto cp932 = Utf8ToCp932(in.toStdString());
        // Leaves only this lambda, so the loop goes on with the next character and this one is not
        // counted.
        if (!cp932) return;  // not typable in a master
        const ZenginKana kana = ToZenginKana(*cp932);
        SCOPED_TRACE(in.toStdString());
        if (katakana == U'ヰ' || katakana == U'ヱ') {
            EXPECT_FALSE(kana.ok());
            return;
        }
        ASSERT_TRUE(kana.ok()) << kana.badChar;
        for (const char byte : kana.text) {
            // A plain char may be signed, which would make 0xB1 negative and fail the range test.
            // The range starts at ｱ and ends at the semi-voiced mark; ｦ, the small letters and the
            // half-width long vowel mark all lie below it.
            const auto b = static_cast<unsigned char>(byte);
            EXPECT_TRUE(b == '-' || (b >= 0xB1 && b <= 0xDF)) << int(b);  // no ｦ, no small letters
        }
        // A voiced kana is written as two bytes: ガ becomes ｶ and ﾞ. The compatibility form joins
        // them into one character again, so a single expected letter covers that case too.
        EXPECT_EQ(QString::fromStdString(Cp932ToUtf8(kana.text)).normalized(QString::NormalizationForm_KC),
                  expected(katakana));
        ++checked;
    };
    for (char32_t c = U'ァ'; c <= U'ヶ'; ++c) check(c, c);
    // Hiragana lie 0x60 below their katakana, as あ U+3042 and ア U+30A2, so both are held to the
    // same expected result.
    for (char32_t c = U'ぁ'; c <= U'ゔ'; ++c) check(c, c + 0x60);
    check(U'ー', U'ー');
    // Half-width input: its own compatibility form is the full-width kana.
    for (char32_t c = 0xFF66; c <= 0xFF9D; ++c) {
        // The range ends before the two half-width voicing marks, which are not kana by
        // themselves.
        const QString full = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC);
        check(c, full.toUcs4().front());
    }
    // The loops offer 86 katakana, 84 hiragana, one long vowel mark and 56 half-width characters,
    // 227 in all. ヰ, ヱ and their hiragana are not counted, nor is anything CP932 cannot hold, so
    // 200 leaves a little room.
    EXPECT_GT(checked, 200);
}

TEST_F(ZenginWindow, FileMenuItemOpensTheWindowBesideTheOtherItems) {
    QStringList captions;
    // A separator has neither text nor shortcut and comes out as a bare bar, so the list below
    // fixes where the separators stand as well as the order of the items.
    for (QAction* action : Named<QMenu>(Main(), "F1")->actions())
        captions << action->text() + "|" + action->shortcut().toString();
    EXPECT_EQ(captions, (QStringList{"開く(&O)|Ctrl+O", "保存(&S)|Ctrl+S", "振込一覧を開く...|", "振込一覧を保存...|",
                                     "前回終了時の振込一覧を開く...|", "全銀データ作成(&Z)|", "|", "印刷(&P)|Ctrl+P",
                                     "印刷プレビュー(&V)|", "位置合わせ印刷(&A)|", "|", "終了(&X)|Ctrl+X"}));

    LoadPayees(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-payees.orv", {{1, 50000}});
    QString title;
    int banks = -1;
    // The menu action does not return while its modal window is open, so the work on that window
    // is queued beforehand and runs inside the window's own event loop. The captured locals are
    // still alive then, because trigger has not returned.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ZenginExportWindow*>(QApplication::activeModalWidget());
        // With some other window in front, title stays empty and banks stays -1, and the checks
        // after the trigger fail on those values.
        if (!window) return;
        title = window->windowTitle();
        TypeText(Named<qt::LabeledEdit>(*window, "BankSearch"), QStringLiteral("みずほ"));
        banks = Named<QListWidget>(*window, "BankList")->count();
        // Closing ends the modal loop; without it trigger would not return and the test would
        // hang.
        Named<QPushButton>(*window, "CloseButton")->click();
    });
    Named<QAction>(Main(), "Zengin1")->trigger();
    EXPECT_EQ(title, QStringLiteral("全銀データ作成"));
    EXPECT_EQ(banks, 3);  // the data set was found next to the program
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace orvik
