// The main window's commands through its menus, button and grid: open and save of the recipient
// master file, the add command around the recipient master window, deleting with a double-click,
// the error box of a failing file, and the 実行日 question of printing from the preview.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/list/TransferListFile.h"
#include "core/model/Money.h"
#include "platform/Encoding.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/Entries.h"
#include "support/RecordingPrinter.h"
#include "support/TempFolder.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/RecipientMasterWindow.h"

namespace orvik {
namespace {

using test::AppFixture;
using test::Named;

// Drives the main window with key, mouse and menu events and compares what follows in the shared
// program state, the status panels, the grid, the message boxes and the files on disk. Answers and
// file choices are queued in `dialogs` before the event, because a command asks its questions
// while the event is still being handled. Googletest builds a new fixture for each test, so a test
// starts from an empty master and list and fills `state` itself. Names enter `state` as CP932
// through Sjis, while the widgets and the recorded messages are compared as Unicode text.
class MainWindowCommands : public AppFixture {
protected:
    // Qt runs shortcuts only in the active window, so the tests wait for activation before sending
    // keys. The check is an EXPECT because googletest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    MainWindowCommands() {
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

    // In the main window panel 0 names the command or subject, panel 1 holds a hint, a result or a
    // company name, and panel 2 holds the number of transfers.
    QString Panel(int panel) { return Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(panel); }
    // The controls the commands show on, by their layout names.
    qt::StringGrid* TransferGrid() { return Named<qt::StringGrid>(Main(), "StringGrid1"); }
    // Reads the recipient master window's own bar, where panel 0 is the path of the opened file
    // and panel 4 the number of registered recipients.
    QString MasterPanel(int panel) { return Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->PanelText(panel); }

    // Appends transfers straight to the state, without the add command. The fee is 10.5% of the
    // amount: 1000 gives 1000 * 105 / 1000 = 105, so that entry adds 1,105 to the total box. Tests
    // that check a total depend on this rate.
    void AddEntries(std::initializer_list<std::pair<const char*, int>> entries) {
        int row = 0;
        for (const auto& [name, amount] : entries) {
            ++row;
            test::AppendTransfer(state, Sjis(name), amount, Yen{amount} * 105 / 1000, row);
        }
        // Delivers pending events before the test goes on, so that what the new entries have
        // posted is done before a click or a read.
        QApplication::processEvents();
    }

    // Rows count from 1 here, as in the grid's Row(), while the model behind the grid counts from
    // 0: row 1 is the first transfer, At(0) in the list and index(0, 0) in the model. The event
    // goes to the viewport, since that is the widget of a Qt item view that receives the mouse.
    void DoubleClickRow(int row) {
        qt::StringGrid* grid = TransferGrid();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellCentre(0, row));
    }
};

TEST_F(MainWindowCommands, OpenReadsTheFileIntoTheRecipientMaster) {
    const std::string sample = CopyDataFile("sample.orv");
    dialogs.ChooseFileNext(sample);
    QTest::keyClick(TransferGrid(), Qt::Key_O, Qt::ControlModifier);

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(state.MasterCount, 12);
    EXPECT_EQ(MasterPanel(4), QStringLiteral("登録数=12"));
    // The panel shows the absolute, normalised path, so the expected value is built the same way
    // from the name handed to the dialog.
    EXPECT_EQ(MasterPanel(0), QString::fromStdString(std::filesystem::absolute(sample).lexically_normal().string()));
    EXPECT_EQ(Panel(0), QStringLiteral("ファイルを開く"));
    EXPECT_EQ(Panel(1), QStringLiteral("振込先マスターを選択して下さい。"));

    // Held data now: the next open asks, and OK with a cancelled dialog empties everything.
    AddEntries({{"甲商事", 1000}});
    // Both replies are queued before the trigger: OK for the discard question, then no file for
    // the dialog that follows it. The emptying therefore hangs on the OK alone and not on a file
    // being chosen.
    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(std::nullopt);
    Named<QAction>(Main(), "Open1")->trigger();
    EXPECT_EQ(dialogs.LastMessage().text, "振込先マスターと振込先を破棄されます宜しいですか？");
    EXPECT_EQ(state.MasterCount, 0);
    EXPECT_EQ(state.Transfers.Count(), 0);
    // The total starts with a backslash, the code that CP932 fonts draw as a yen sign.
    EXPECT_EQ(Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text(), QStringLiteral("\\0"));
    EXPECT_EQ(Panel(2), QStringLiteral("振込数=0"));
    EXPECT_EQ(MasterPanel(4), QStringLiteral("登録数=0"));
}

TEST_F(MainWindowCommands, AFileErrorShowsTheErrorBoxAndTheProgramGoesOn) {
    dialogs.ChooseFileNext(Folder().File("missing.orv"));
    Named<QAction>(Main(), "Open1")->trigger();

    // An ASSERT, so that the test stops here instead of asking for the last message of an empty
    // list.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "ファイルが見つかりません。\rファイル " + Folder().File("missing.orv") + " は読み込まれていません.");
    EXPECT_EQ(dialogs.LastMessage().caption, dialogs.ProgramTitle());
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::Ok);
    // A failed open leaves the path panel empty, so the window does not name a file that was not
    // read.
    EXPECT_EQ(MasterPanel(0), QString());

    // Saving into a folder that does not exist.
    state.RecipientMaster.SetRowCommaText(1, Sjis("甲商事,,,,,,"));
    state.MasterCount = 1;
    dialogs.ChooseFileNext(Folder().File("nowhere/a.orv"));
    QTest::keyClick(TransferGrid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.LastMessage().text,
              "ファイルが見つかりません。\rファイル " + Folder().File("nowhere/a.orv") + " は保存されていません.");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_TRUE(Main().isVisible());
}

TEST_F(MainWindowCommands, SaveWithNoDataRefuses) {
    Named<QAction>(Main(), "Save1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "保存するデータが有りません");
    // The refusal comes before the file dialog, so no save request is recorded.
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(MainWindowCommands, AddWithAnEmptyMasterWarnsAndOpensNothing) {
    bool opened = false;
    // Set up before the click, since a modal window would keep click() from returning. Should the
    // window open after all, the callback notes it and closes it, so the test fails instead of
    // hanging.
    test::WhenModal(
        &RecipientWindow(),
        [&] {
            opened = true;
            RecipientWindow().reject();
        },
        200);
    Named<QPushButton>(Main(), "Button1")->click();
    // Waits longer than the 200 given to WhenModal before looking at `opened`, which the callback
    // holds by reference and which must still exist if the callback runs.
    QTest::qWait(250);
    EXPECT_FALSE(opened);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "追加するデータが有りません");
    EXPECT_EQ(dialogs.LastMessage().caption, "警告");
    EXPECT_EQ(Panel(0), QStringLiteral("ようこそヌベラへ!!"));
    EXPECT_EQ(Panel(1), QString());
}

TEST_F(MainWindowCommands, AddShowsTheRecipientMasterInAddModeAndLeavesItInEditMode) {
    state.RecipientMaster.SetRowCommaText(1, Sjis("甲商事,ｺｳ,中央,銀行,本店,普通,1"));
    state.MasterCount = 1;
    // Old text is put in the panels first, so that finding them empty later proves the add command
    // cleared them.
    for (int panel = 1; panel <= 3; ++panel)
        Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->SetPanelText(panel, QStringLiteral("old"));
    bool checkedWhileShown = false;
    QStringList panelsWhileShown;
    // Tick and panels are read while the window is up, because the command unticks the box again
    // before it returns. reject() then ends the modal window and lets the key click below come
    // back.
    test::WhenModal(&RecipientWindow(), [&] {
        checkedWhileShown = Named<QCheckBox>(RecipientWindow(), "CheckBox1")->isChecked();
        for (int panel = 1; panel <= 3; ++panel) panelsWhileShown << MasterPanel(panel);
        RecipientWindow().reject();
    });
    // Enter on the grid presses the default button, Button1, which starts the add command.
    QTest::keyClick(TransferGrid(), Qt::Key_Return);

    EXPECT_TRUE(checkedWhileShown);
    EXPECT_EQ(panelsWhileShown, (QStringList{QString(), QString(), QString()}));
    EXPECT_FALSE(Named<QCheckBox>(RecipientWindow(), "CheckBox1")->isChecked());
    EXPECT_FALSE(RecipientWindow().isVisible());
    EXPECT_EQ(Panel(0), QStringLiteral("振込先を追加"));
    EXPECT_EQ(Panel(1), QStringLiteral("会社名をダブルクリックして下さい"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowCommands, DoubleClickDeletesTheFirstOfThree) {
    AddEntries({{"甲商事", 1000}, {"乙商事", 2000}, {"丙商事", 3000}});
    dialogs.AnswerNext(MsgAnswer::Yes);
    DoubleClickRow(1);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "甲商事 を削除しますか？");
    EXPECT_EQ(state.Transfers.Count(), 2);
    EXPECT_EQ(state.Transfers.At(0).CompanyName(), Sjis("乙商事"));
    EXPECT_EQ(state.Transfers.At(1).CompanyName(), Sjis("丙商事"));
    // The two left are 2000 + 210 and 3000 + 315, together 5,525.
    EXPECT_EQ(Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text(), QStringLiteral("\\5,525"));
    EXPECT_EQ(Panel(1), QStringLiteral("甲商事 を削除しました"));
    EXPECT_EQ(Panel(2), QStringLiteral("振込数=2"));
    // The current row keeps its number and now shows the entry that moved up.
    EXPECT_EQ(TransferGrid()->Row(), 1);
    QApplication::processEvents();
    EXPECT_EQ(TransferGrid()->Model()->index(0, 0).data().toString(), QStringLiteral("乙商事"));
    // The list kept in the working folder is written again without the deleted transfer.
    ASSERT_TRUE(std::filesystem::exists(KeptListFileName));
    const TransferListData kept = ParseTransferList(test::ReadBytes(KeptListFileName));
    ASSERT_EQ(kept.transfers.size(), 2u);
    EXPECT_EQ(kept.transfers[0].net, 2000);
    EXPECT_EQ(kept.transfers[1].net, 3000);
}

// However the list changes (a correction, a move, a removal, emptying it), the grid, the total box,
// the count and the kept copy show it, with no command telling them.
TEST_F(MainWindowCommands, TheGridTheTotalTheCountAndTheKeptCopyFollowEveryChangeOfTheList) {
    AddEntries({{"甲商事", 1000}, {"乙商事", 2000}, {"丙商事", 3000}});  // fees 105, 210, 315
    // A copy of the first entry, changed to 4000 with the fee that the same rate gives: 4000 * 105
    // / 1000 = 420.
    Transfer corrected = state.Transfers.At(0);
    corrected.net = 4000;
    corrected.fee = 420;
    // The steps run in order, each on the list the one before it left, so reordering them changes
    // the expected rows. Indexes are 0-based: MoveUp(2) swaps the last two and leaves 甲商事 at 0 for
    // the correction. The total goes from 6,630 to 4,420 + 3,315 + 2,210 = 9,945, and removing the
    // corrected entry takes off 4,420, leaving 5,525.
    const struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<const char*, Yen>> shown;  // name and net, in order
        const char* total;
    } steps[] = {
        {"move the last up",
         [&] { state.Transfers.MoveUp(2); },
         {{"甲商事", 1000}, {"丙商事", 3000}, {"乙商事", 2000}},
         "\\6,630"},
        {"correct the first",
         [&] { state.Transfers.Replace(0, corrected); },
         {{"甲商事", 4000}, {"丙商事", 3000}, {"乙商事", 2000}},
         "\\9,945"},
        {"move the first down",
         [&] { state.Transfers.MoveDown(0); },
         {{"丙商事", 3000}, {"甲商事", 4000}, {"乙商事", 2000}},
         "\\9,945"},
        {"remove the middle", [&] { state.Transfers.Remove(1); }, {{"丙商事", 3000}, {"乙商事", 2000}}, "\\5,525"},
        {"empty the list", [&] { state.Transfers.Clear(); }, {}, "\\0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        QApplication::processEvents();
        const QAbstractItemModel* grid = TransferGrid()->Model();
        const TransferListData kept = ParseTransferList(test::ReadBytes(KeptListFileName));
        // Must stop the test on a mismatch, because the loop below indexes kept.transfers by the
        // expected length.
        ASSERT_EQ(kept.transfers.size(), step.shown.size());
        for (std::size_t i = 0; i < step.shown.size(); ++i) {
            const auto& [name, net] = step.shown[i];
            const int row = static_cast<int>(i);
            EXPECT_EQ(grid->index(row, 0).data().toString(), QString::fromUtf8(name)) << i;
            // CurrencyText gives CP932 text, which is converted before it is compared with the
            // cell.
            EXPECT_EQ(grid->index(row, 1).data().toString(), QString::fromUtf8(Cp932ToUtf8(CurrencyText(net)))) << i;
            EXPECT_EQ(kept.transfers[i].payee[CompanyName], Sjis(name)) << i;
            EXPECT_EQ(kept.transfers[i].net, net) << i;
        }
        // The first row after the last entry has to be blank, which catches a row left over when
        // the list shrinks: row 2 after the removal, row 0 after the emptying.
        const int below = static_cast<int>(step.shown.size());
        EXPECT_EQ(grid->index(below, 0).data().toString(), QString());
        EXPECT_EQ(grid->index(below, 2).data().toString(), QString());
        EXPECT_EQ(Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text(), QString::fromUtf8(step.total));
        EXPECT_EQ(Panel(2), QStringLiteral("振込数=") + QString::number(below));
    }
}

TEST_F(MainWindowCommands, DoubleClickAnsweredNoAndBelowTheList) {
    AddEntries({{"甲商事", 1000}});
    const std::string kept = test::ReadBytes(KeptListFileName);  // written as the entry was added
    dialogs.AnswerNext(MsgAnswer::No);
    DoubleClickRow(1);
    EXPECT_EQ(state.Transfers.Count(), 1);
    // Nothing deleted, the kept copy as it was.
    EXPECT_EQ(test::ReadBytes(KeptListFileName), kept);
    // After No the name stands in panel 0 and panel 1 is empty, whereas a deletion reports its
    // result in panel 1.
    EXPECT_EQ(Panel(0), QStringLiteral("甲商事"));
    EXPECT_EQ(Panel(1), QString());
    EXPECT_EQ(Panel(2), QStringLiteral("振込数=1"));
    EXPECT_EQ(Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text(), QStringLiteral("\\1,105"));

    // Row 4 lies below the single entry, so there is a notice and no question, and no answer needs
    // to be queued.
    DoubleClickRow(4);
    EXPECT_EQ(dialogs.LastMessage().text, "削除するデータがありません。");
    EXPECT_EQ(Panel(0), QStringLiteral("振込み先"));
    EXPECT_EQ(Panel(1), QString());
    EXPECT_EQ(state.Transfers.Count(), 1);
}

TEST_F(MainWindowCommands, ClickNamesTheCurrentEntry) {
    AddEntries({{"甲商事", 1000}});
    qt::StringGrid* grid = TransferGrid();
    // Clicks the amount column, so the name must come from the row and not from the clicked cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellCentre(1, 1));
    EXPECT_EQ(Panel(0), QStringLiteral("振込み先"));
    EXPECT_EQ(Panel(1), QStringLiteral("甲商事"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    // Row 2 holds no transfer, so moving there by key clears the name.
    EXPECT_EQ(Panel(1), QString());
}

TEST_F(MainWindowCommands, ADoubleClickWithNoCurrentRowFindsNothingToDelete) {
    AddEntries({{"甲商事", 1000}});
    // The handler is called directly, because a real double-click would first make the clicked
    // cell current. The grid has no current row after the start, although the list does hold an
    // entry.
    Main().StringGrid1DblClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "削除するデータがありません。");
    EXPECT_EQ(state.Transfers.Count(), 1);
}

// The preview's own print button asks about a 実行日 no bank works, as Print does (today is Monday
// 2026/12/14): No leaves the forms unprinted, Yes prints them.
TEST_F(MainWindowCommands, PrintingFromThePreviewAsksAboutASundayExecutionDate) {
    AddEntries({{"安田商事", 50000}});
    Named<qt::DatePicker>(Main(), "DateTimePicker2")->setDate(QDate(2026, 12, 20));
    // Two recorders keep the drawn preview apart from the real print, so the test can tell that No
    // ends the preview document but never begins one on the printer.
    test::RecordingPrinter preview, printer;
    dialogs.SetPreviewPrinter(&preview);
    dialogs.SetPrinter(&printer);
    dialogs.printFromPreview = true;  // the preview's print button is pressed
    const std::string question =
        "実行日 2026/12/20（日） は銀行の休業日（日曜日）です。次の銀行営業日は 2026/12/21（月） です。"
        "このまま続けますか？";

    dialogs.AnswerNext(MsgAnswer::No);
    Named<QAction>(Main(), "Preview1")->trigger();
    EXPECT_EQ(dialogs.previews, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, question);
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(preview.docEnded);
    EXPECT_FALSE(printer.docBegun);

    // Emptied so that the second run's messages count from 0: the execution date question, then
    // the record question. The two answers below are queued in that order.
    dialogs.messages.clear();
    dialogs.AnswerNext(MsgAnswer::Yes);
    dialogs.AnswerNext(MsgAnswer::No);  // the record question after printing
    Named<QAction>(Main(), "Preview1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, question);
    EXPECT_TRUE(printer.docEnded);
}

}  // namespace
}  // namespace orvik
