// The main window through real key events: the state right after start, the close confirmation,
// the menu shortcuts (and the keys that do nothing), Enter on the default button.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>

#include <filesystem>

#include "core/list/TransferListFile.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/Entries.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"

namespace orvik {
namespace {

using test::AppFixture;
using test::Named;

// Checks the main window from its first appearance to its closing: start values, date entry,
// calendar marks, focus order, shortcuts, the questions asked on quitting and the commands that
// open other windows or print. Ymd turns a Qt date into the chrono date held in `state`, so that a
// picker and the state can be compared with the same expected day. The fixture replaces the
// dialogs with a recorder: `messages` holds the boxes shown, and `events` the order of beeps,
// messages, help and print calls. Replies have to be queued before the key or trigger that asks
// for them, and a box without one gets its default answer.
std::chrono::year_month_day Ymd(const QDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

class MainWindowTest : public AppFixture {
protected:
    // Shortcuts and keyboard focus work only in an active window, so without this wait the key
    // tests could fail for reasons that have nothing to do with the commands.
    MainWindowTest() {
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

    // The line edit inside the picker, needed to click into the box, to give it the focus and to
    // read its text. findChild returns null if there is no such child.
    QLineEdit* PickerEdit(qt::DatePicker* picker) { return picker->findChild<QLineEdit*>(); }
    QString Panel(int panel) { return Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(panel); }
    // The main window's controls by their layout names.
    qt::StringGrid* TransferGrid() { return Named<qt::StringGrid>(Main(), "StringGrid1"); }
    // This picker feeds state.RequestDate and the next one state.ExecutionDate.
    qt::DatePicker* RequestDatePicker() { return Named<qt::DatePicker>(Main(), "DateTimePicker1"); }
    qt::DatePicker* ExecutionDatePicker() { return Named<qt::DatePicker>(Main(), "DateTimePicker2"); }
    qt::LabeledEdit* TotalEdit() { return Named<qt::LabeledEdit>(Main(), "LabeledEdit1"); }
};

TEST_F(MainWindowTest, StateRightAfterStart) {
    MainWindow& form = Main();
    // Googletest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(startupEvents.empty()) << startupEvents.front();
    // -1 means no current cell. Until a cell is clicked or reached by key, the double-click
    // handler finds nothing to delete.
    EXPECT_EQ(TransferGrid()->Row(), -1);
    EXPECT_EQ(TransferGrid()->Col(), -1);
    EXPECT_TRUE(TransferGrid()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(TransferGrid()->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("振込金額"));
    // The grid shows 100 rows even with no transfers, so its row count says nothing about the
    // length of the list.
    EXPECT_EQ(TransferGrid()->Model()->rowCount(), 100);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(RequestDatePicker()->date(), today);
    EXPECT_EQ(ExecutionDatePicker()->date(), today);
    EXPECT_EQ(state.RequestDate, Ymd(today));
    EXPECT_EQ(state.ExecutionDate, Ymd(today));
    EXPECT_EQ(TotalEdit()->text(), QStringLiteral("\\0"));
    EXPECT_TRUE(TotalEdit()->isReadOnly());
    EXPECT_EQ(Panel(0), QStringLiteral("ようこそヌベラへ!!"));
    EXPECT_EQ(Panel(1), QString());
    EXPECT_EQ(Panel(2), QStringLiteral("振込数=0"));
    EXPECT_EQ(state.Transfers.Count(), 0);
    EXPECT_EQ(form.centralWidget()->size(), QSize(457, 496));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("ヌベラ Ver1.01 ")));
    // This is what lets Enter start the add command from other controls.
    EXPECT_TRUE(Named<QPushButton>(form, "Button1")->isDefault());
}

TEST_F(MainWindowTest, DatePickersWriteTheDates) {
    // The two dates differ, so pickers wired to each other's field would fail the checks below.
    RequestDatePicker()->setDate(QDate(2027, 1, 31));
    ExecutionDatePicker()->setDate(QDate(2027, 2, 3));
    EXPECT_EQ(state.RequestDate, Ymd(QDate(2027, 1, 31)));
    EXPECT_EQ(state.ExecutionDate, Ymd(QDate(2027, 2, 3)));
}

// Digits typed after one click set the date, in both forms; a text that is no date leaves the date
// as it was. The calendar marks the days banks are closed, with the holiday's name.
TEST_F(MainWindowTest, TypedDigitsSetTheDateAndTheCalendarMarksClosedDays) {
    const QDate before(2026, 12, 14);
    // The full forms with two-digit month and day are checked straight after typing, the others
    // after Tab. Missing parts come from 2026/12: 0305 and 3/5 become 2026/03/05, and 25 becomes
    // 2026/12/25. The last three rows are no dates: 20271340 has month 13, 2027 is not a month and
    // day as 0305 is, and January has no day 32.
    const struct {
        const char* typed;
        bool thenTab;  // leave the box afterwards
        QDate expected;
    } cases[] = {
        {"20270111", false, QDate(2027, 1, 11)},
        {"2027/01/11", false, QDate(2027, 1, 11)},
        {"2027/2/5", true, QDate(2027, 2, 5)},
        {"0305", true, QDate(2026, 3, 5)},
        {"3/5", true, QDate(2026, 3, 5)},
        {"25", true, QDate(2026, 12, 25)},
        {"20271340", false, before},
        {"2027", true, before},
        {"1/32", true, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, so that a rejected text is measured against 2026/12/14 and not
        // against the previous result.
        ExecutionDatePicker()->setDate(before);
        // One click and no select-all: the box still shows the old date, and the typed digits have
        // to replace it.
        QTest::mouseClick(PickerEdit(ExecutionDatePicker()), Qt::LeftButton);
        QTest::keyClicks(ExecutionDatePicker(), c.typed);
        if (c.thenTab) QTest::keyClick(ExecutionDatePicker(), Qt::Key_Tab);
        EXPECT_EQ(ExecutionDatePicker()->date(), c.expected);
        EXPECT_EQ(state.ExecutionDate, Ymd(c.expected));
        // The text is checked as well as the date, so after a rejected entry the box must show
        // 2026/12/14 again and not what was typed.
        EXPECT_EQ(PickerEdit(ExecutionDatePicker())->text(), c.expected.toString(QStringLiteral("yyyy/MM/dd")));
    }

    QCalendarWidget* calendar = ExecutionDatePicker()->Calendar();
    // Turns to January 2027 before the formats are read. 1 January is a Friday, so 31 December
    // still stands in the first week of that page.
    calendar->setCurrentPage(2027, 1);
    // 3 January 2027 is a Sunday and is named as one, and 1 January carries its holiday name. A
    // Saturday has a name but must not be red.
    const struct {
        QDate day;
        const char* tip;  // empty: a business day, no mark
        bool red;
    } marks[] = {
        {QDate(2027, 1, 1), "元日", true},      {QDate(2027, 1, 3), "日曜日", true},
        {QDate(2027, 1, 4), "", false},         {QDate(2027, 1, 9), "土曜日", false},
        {QDate(2027, 1, 11), "成人の日", true}, {QDate(2026, 12, 31), "年末年始の休業日", true},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.day.toString(Qt::ISODate).toStdString());
        const QTextCharFormat format = calendar->dateTextFormat(m.day);
        EXPECT_EQ(format.toolTip(), QString::fromUtf8(m.tip));
        // The colour is checked only on marked days. For a Saturday the red component has to be
        // exactly 0.
        if (*m.tip) EXPECT_EQ(format.foreground().color().red() > 0, m.red);
    }
}

TEST_F(MainWindowTest, TabSkipsTheTotalBox) {
    RequestDatePicker()->setFocus();
    for (int i = 0; i < 10; ++i) {
        // The key goes to whichever widget has the focus at that moment, so the loop walks the
        // window's real tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), TotalEdit());
    }
}

TEST_F(MainWindowTest, CloseAsksAndNoChangesNothing) {
    // Sample text, so that a declined close that cleared or rewrote the panel would be noticed.
    Named<qt::StatusBar>(Main(), "StatusBar1")->SetPanelText(1, QStringLiteral("途中"));
    dialogs.AnswerNext(MsgAnswer::No);
    QTest::keyClick(TransferGrid(), Qt::Key_X, Qt::ControlModifier);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "お疲れ様でした。終了しますか？");
    EXPECT_EQ(dialogs.LastMessage().caption, "警告");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Panel(1), QStringLiteral("途中"));
    EXPECT_EQ(RequestDatePicker()->date(), QDate::currentDate());

    // The menu item and the close box ask the same; Yes closes.
    dialogs.AnswerNext(MsgAnswer::No);
    Named<QAction>(Main(), "Exit1")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(Main().isVisible());
    dialogs.AnswerNext(MsgAnswer::Yes);
    // QWidget::close() returns true only when the window accepts the close, here because of the
    // Yes queued above.
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(MainWindowTest, QuitWithUnsavedWorkNamesItAndDefaultsToNo) {
    // The two flags bring up the two lines of the question, and the seven transfers give its
    // count, 7件. The names are plain ASCII, which is the same in CP932 and needs no conversion.
    state.MasterChanged = true;
    for (int i = 1; i <= 7; ++i) test::AppendTransfer(state, "P" + std::to_string(i), 1000, 0, 1);
    state.ListUnsaved = true;
    const std::string question =
        "振込先マスターの変更が保存されていません\r振込一覧（7件）が保存されていません\r\r保存せずに終了しますか？";
    // Ctrl+X, the menu item and the close box, each answered with the default.
    QTest::keyClick(TransferGrid(), Qt::Key_X, Qt::ControlModifier);
    Named<QAction>(Main(), "Exit1")->trigger();
    // No answer is queued for these three, so each box gets its default, No, and close() reports a
    // refusal.
    EXPECT_FALSE(Main().close());
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const MessageRequest& box : dialogs.messages) {
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.defaultAnswer, MsgAnswer::No);
    }
    EXPECT_TRUE(Main().isVisible());
    // Declined, the kept copy stays for a run that is cut off later; a confirmed quit replaces it
    // with the list of that finish, so the next start asks nothing.
    const std::string kept = Folder().File(KeptListFileName);
    // Read now, because the confirmed quit below removes this file. The finished list must then
    // match these bytes exactly.
    const std::string keptBytes = test::ReadBytes(kept);
    EXPECT_EQ(ParseTransferList(keptBytes).transfers.size(), 7u);
    dialogs.AnswerNext(MsgAnswer::Yes);
    EXPECT_TRUE(Main().close());
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(test::ReadBytes(Folder().File(FinishedListFileName)), keptBytes);
}

TEST_F(MainWindowTest, MenuKeysThatOnlyOpenMenusDoNothing) {
    for (QKeyCombination key :
         {QKeyCombination(Qt::Key_F1), QKeyCombination(Qt::CTRL | Qt::Key_F), QKeyCombination(Qt::CTRL | Qt::Key_M)}) {
        QTest::keyClick(TransferGrid(), key.key(), key.keyboardModifiers());
        // Lets a menu that was opened through a posted event appear before its visibility is
        // checked.
        QApplication::processEvents();
        // "F1" here is the object name of the file menu, not the key of the same name.
        EXPECT_FALSE(Named<QMenu>(Main(), "F1")->isVisible());
        EXPECT_FALSE(Named<QMenu>(Main(), "ool1")->isVisible());
        EXPECT_FALSE(Named<QMenu>(Main(), "Help1")->isVisible());
    }
    // The recorder also notes beeps, help and printing, so an empty list rules those out along
    // with message boxes.
    EXPECT_TRUE(dialogs.events.empty());
    EXPECT_EQ(Panel(0), QStringLiteral("ようこそヌベラへ!!"));
}

TEST_F(MainWindowTest, CtrlHOpensTheHelpAfterABeep) {
    Named<qt::StatusBar>(Main(), "StatusBar1")->SetPanelText(1, QStringLiteral("x"));
    QTest::keyClick(TransferGrid(), Qt::Key_H, Qt::ControlModifier);
    // The order counts: the beep comes before the help file is opened.
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"beep", "help:orvik.hlp"}));
    EXPECT_EQ(Panel(0), QStringLiteral("ヘルプ"));
    EXPECT_EQ(Panel(1), QString());
}

TEST_F(MainWindowTest, CtrlVShowsTheVersionEvenInADatePicker) {
    const QString before = PickerEdit(RequestDatePicker())->text();
    PickerEdit(RequestDatePicker())->setFocus();
    // In a line edit Ctrl+V normally pastes. The menu command has to win, which the unchanged text
    // at the end confirms.
    QTest::keyClick(PickerEdit(RequestDatePicker()), Qt::Key_V, Qt::ControlModifier);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.events.front(), "beep");
    const MessageRequest& box = dialogs.LastMessage();
    EXPECT_EQ(box.caption, "情報");
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(box.text.rfind("ヌベラプログラム Ver1.01\r\r(C) 2026 Orvik Project\r", 0), 0u) << box.text;
    // The lines are separated by \r alone.
    EXPECT_EQ(box.text.find('\n'), std::string::npos);
    EXPECT_EQ(Panel(0), QStringLiteral("バージョン表示"));
    EXPECT_EQ(PickerEdit(RequestDatePicker())->text(), before);

    // Ctrl+X in a date picker closes, not cuts.
    dialogs.AnswerNext(MsgAnswer::No);
    QTest::keyClick(PickerEdit(RequestDatePicker()), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(dialogs.LastMessage().text, "お疲れ様でした。終了しますか？");
    EXPECT_EQ(PickerEdit(RequestDatePicker())->text(), before);
}

TEST_F(MainWindowTest, MenuShortcutsWorkWhereverTheFocusIs) {
    // The line edit and the total box are text fields with editing keys of their own, so they are
    // the places where a shortcut could be swallowed.
    QWidget* targets[] = {TransferGrid(), PickerEdit(ExecutionDatePicker()), Named<QPushButton>(Main(), "Button1"),
                          TotalEdit()};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->metaObject()->className());
        dialogs.events.clear();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
        // Two events for each key: beep and message for Ctrl+V, then beep and help for Ctrl+H, at
        // indexes 0 to 3.
        ASSERT_EQ(dialogs.events.size(), 4u);
        EXPECT_EQ(dialogs.events[1].rfind("message:ヌベラプログラム Ver1.01", 0), 0u);
        EXPECT_EQ(dialogs.events[3], "help:orvik.hlp");
    }
}

TEST_F(MainWindowTest, EnterRunsTheAddCommandWhereverTheFocusIs) {
    QWidget* targets[] = {TransferGrid(), PickerEdit(ExecutionDatePicker()), Named<QPushButton>(Main(), "Button1"),
                          TotalEdit()};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->metaObject()->className());
        // Emptied for each target, so that exactly one message proves one run of the command.
        dialogs.messages.clear();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // With an empty master the add command only warns. That makes the warning a sign that it
        // ran, and no modal window holds up the loop.
        EXPECT_EQ(dialogs.LastMessage().text, "追加するデータが有りません");
    }
    dialogs.messages.clear();
    // The keypad's Enter is a key of its own in Qt, separate from Key_Return, and must work too.
    QTest::keyClick(TransferGrid(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Panel(0), QStringLiteral("ようこそヌベラへ!!"));
}

TEST_F(MainWindowTest, F3ShowsTheRecipientMasterInEditMode) {
    // A path in panel 0 and old text in 1 to 3 show which panels the command clears: the path
    // stays and the other three are emptied.
    Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->SetPanelText(0, QStringLiteral("/data/a.orv"));
    for (int panel = 1; panel <= 3; ++panel)
        Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->SetPanelText(panel, QStringLiteral("old"));
    // Starts as true, the opposite of what is expected, so the test also fails if the window never
    // opens.
    bool shownChecked = true;
    QStringList shownPanels;
    // Registered before the key, because F3 does not return while the window is open. The callback
    // reads the window and then closes it.
    test::WhenModal(&RecipientWindow(), [&] {
        shownChecked = Named<QCheckBox>(RecipientWindow(), "CheckBox1")->isChecked();
        for (int panel = 0; panel <= 4; ++panel)
            shownPanels << Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->PanelText(panel);
        RecipientWindow().reject();
    });
    QTest::keyClick(TransferGrid(), Qt::Key_F3);

    EXPECT_FALSE(shownChecked);
    EXPECT_EQ(shownPanels, (QStringList{QStringLiteral("/data/a.orv"), QString(), QString(), QString(),
                                        QStringLiteral("登録数=0")}));
    EXPECT_EQ(Panel(0), QStringLiteral("振込先フォーム"));
    EXPECT_EQ(Panel(1), QStringLiteral("編集ができます。"));
}

TEST_F(MainWindowTest, F2ShowsTheSenderMaster) {
    bool shown = false;
    test::WhenModal(&SenderDialog(), [&] {
        shown = true;
        // Closes the dialog so that the F2 key click below can return.
        SenderDialog().done(QDialog::Rejected);
    });
    QTest::keyClick(TransferGrid(), Qt::Key_F2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Panel(0), QStringLiteral("振込元フォーム"));
    EXPECT_EQ(Panel(1), QStringLiteral("編集ができます。"));
}

TEST_F(MainWindowTest, PrintWithAnEmptyListWarns) {
    QTest::keyClick(TransferGrid(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "振込先が有りません");
    // The warning comes before the printer dialog, which must not open for an empty list.
    EXPECT_EQ(dialogs.printDialogs, 0);
}

TEST_F(MainWindowTest, FileMenuHasPreviewAndAlignmentBesidePrint) {
    QStringList captions;
    for (QAction* action : Named<QMenu>(Main(), "F1")->actions()) captions << action->text();
    // Pins the order and wording of the items. The empty strings are separators, whose actions
    // have no text.
    EXPECT_EQ(captions, (QStringList{"開く(&O)", "保存(&S)", "振込一覧を開く...", "振込一覧を保存...",
                                     "前回終了時の振込一覧を開く...", "全銀データ作成(&Z)", "", "印刷(&P)",
                                     "印刷プレビュー(&V)", "位置合わせ印刷(&A)", "", "終了(&X)"}));
    EXPECT_EQ(Named<QAction>(Main(), "Print1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Only Print of these three has a key. Preview and the alignment sheet are reached through the
    // menu.
    EXPECT_TRUE(Named<QAction>(Main(), "Preview1")->shortcut().isEmpty());
    EXPECT_TRUE(Named<QAction>(Main(), "Align1")->shortcut().isEmpty());
}

TEST_F(MainWindowTest, PreviewWithAnEmptyListWarns) {
    Named<QAction>(Main(), "Preview1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "振込先が有りません");
    EXPECT_EQ(dialogs.previews, 0);
}

TEST_F(MainWindowTest, AlignmentSheetAsksForThePrinter) {
    Named<QAction>(Main(), "Align1")->trigger();
    // The list is empty here, yet the only event is the printer dialog: the sheet needs no
    // transfers and gives no warning, unlike Print and the preview.
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"print"}));
    EXPECT_EQ(Panel(0), QStringLiteral("位置合わせ印刷"));
}

}  // namespace
}  // namespace orvik
