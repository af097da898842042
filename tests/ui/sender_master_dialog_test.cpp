// The sender master dialog through its real widgets: typing with key events, closing with the
// close box or Escape, the settings file in a fresh working folder for each test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/sender/SenderChecks.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/SenderMasterDialog.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::Named;
using test::ReadBytes;
using test::TypeText;
using test::WriteBytes;

// The lines of a complete settings file (UTF-8 here, CP932 on disk).
std::vector<std::string> SampleLines() {
    // The index of each entry is the zero-based number of its line in the file, so the order is
    // the format itself. For example, entry 6 ("630") goes to LabeledEdit5 and entry 16 ("銀行") to
    // the kind list. Tests change single lines of a copy and compare the result with the disk.
    return {"みなと商事株式会社",
            "ﾐﾅﾄｼｮｳｼﾞ",
            "東京都港区芝１－２－３",
            "03",
            "1234",
            "5678",
            "630",
            "30000",
            "420",
            "735",
            "30000",
            "525",
            "840",
            "30000",
            "630",
            "さくら銀行",
            "銀行",
            "本店",
            "普通",
            "1234567",
            "12",
            "0",
            "0"};
}

// Lines are joined with CR LF after conversion by Sjis. With finalBreak false the last line stays
// unterminated: {"a", "b"} gives "a\r\nb" instead of "a\r\nb\r\n". Tests use this to show that a
// save keeps the ending the file had.
std::string FileBytes(const std::vector<std::string>& lines, bool finalBreak = true) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += Sjis(lines[i]);
        if (i + 1 < lines.size() || finalBreak) bytes += "\r\n";
    }
    return bytes;
}

// Presses and releases a key without text (Delete, Backspace, Escape, arrows).
void KeyClick(QWidget* widget, Qt::Key key) {
    // sendEvent delivers the event at once and does not take ownership, so both events can live on
    // the stack, and the widget has handled the key when this function returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Replaces a box's text as a user does: select all, then type (or delete).
void Retype(QLineEdit* box, const QString& text) {
    // The selection makes the first typed character replace the old text. Typing an empty string
    // would send no key and leave the old text in place, so that case presses Delete on the
    // selection instead.
    box->selectAll();
    if (text.isEmpty())
        KeyClick(box, Qt::Key_Delete);
    else
        TypeText(box, text);
}

// Each test gets its own folder, application state, fake message boxes and dialog. Tests drive the
// widgets and then compare three things: the recorded messages, the bytes on disk and the values
// held in state_.Sender.
class SenderDialog : public ::testing::Test {
protected:
    // The tests name the settings file by the relative path "orvik.ini", so the working folder
    // must be changed before anything reads or writes it.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }
    void TearDown() override {
        // The dialog goes first, while the folder and the state it was built on still exist. The
        // fault hook captures this fixture, so it must be removed before the fixture is destroyed.
        // The working folder is restored before folder_ deletes its directory.
        form_.reset();
        SetFileFaultHook(nullptr);
        QDir::setCurrent(previous_);
    }

    // Writes orvik.ini (unless empty), creates the dialog (its creation loads the file) and shows it.
    void Open(const std::string& fileBytes) {
        // An empty string means that no file is written at all, which is how a test starts with a
        // missing settings file. The write happens before the hook is installed, so it is not
        // counted.
        if (!fileBytes.empty()) WriteBytes("orvik.ini", fileBytes);
        form_ = std::make_unique<SenderMasterDialog>(state_, dialogs_);
        form_->show();
        // Record every file write from here on.
        SetFileFaultHook([this](std::string_view step, const std::string&) {
            if (step == "create") ++writes_;
            return 0;
        });
    }

    // Texts of the messages and questions in the order they were shown, so one comparison checks
    // the wording, the order and that nothing else appeared.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& request : dialogs_.messages) texts.push_back(request.text);
        return texts;
    }

    // Raw CP932 bytes, not decoded text, so a changed line break or character code shows up in a
    // comparison.
    std::string Disk() const { return ReadBytes("orvik.ini"); }
    // An edit box of the dialog by its layout name ("LabeledEdit1").
    qt::LabeledEdit* Box(const char* name) const { return Named<qt::LabeledEdit>(*form_, name); }
    // The own institution's kind list.
    QComboBox* KindBox() const { return Named<QComboBox>(*form_, "ComboBox1"); }
    QString Shown(QLineEdit* box) const { return box->text(); }

    QTemporaryDir folder_;
    QString previous_;
    AppState state_;
    FakeDialogs dialogs_{"orvik"};
    // Declared after state_ and dialogs_, which the dialog is constructed with, so it is also
    // destroyed before them if it is still alive.
    std::unique_ptr<SenderMasterDialog> form_;
    // Number of "create" steps since the hook was installed. Tests that save more than once, or
    // write a file themselves, set it back to 0 in between.
    int writes_ = 0;
};

TEST_F(SenderDialog, LoadFillsEveryBoxAndTheKind) {
    Open(FileBytes(SampleLines()));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("みなと商事株式会社"));
    EXPECT_EQ(Box("LabeledEdit4")->text(), QStringLiteral("03"));
    EXPECT_EQ(Box("LabeledEdit15")->text(), QStringLiteral("1234"));
    EXPECT_EQ(Box("LabeledEdit19")->text(), QStringLiteral("5678"));
    EXPECT_EQ(Box("LabeledEdit13")->text(), QStringLiteral("630"));
    EXPECT_EQ(Box("LabeledEdit16")->text(), QStringLiteral("本店"));
    EXPECT_EQ(KindBox()->currentIndex(), 0);
    EXPECT_EQ(Box("LabeledEdit22")->text(), QStringLiteral("0"));
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
}

// The own bank is picked from the code data like a payee's: the name, the kind and the branch are
// stored as picked, and the note shows their codes, or that the name is not in the data.
TEST_F(SenderDialog, OwnBankAndBranchArePickedFromTheCodeData) {
    // The path is set before Open, so it is already in the state when the dialog is constructed.
    state_.ZenginCodesFile = std::string(ORVIK_DATA_DIR) + "/zengin-code.txt";
    Open(FileBytes(SampleLines()));
    auto* note = Named<QLabel>(*form_, "BankNote");
    // The sample's bank name already ends in "銀行" although the kind has its own field, so the note
    // carries the hint about the name as well as the message that the bank is not in the data.
    EXPECT_EQ(note->text(),
              QStringLiteral("この金融機関はデータにありません（コードなしで登録できます）。"
                             "名前の「銀行」は種類の欄にあるので要りません"));  // さくら銀行

    Box("LabeledEdit14")->clear();
    TypeText(Box("LabeledEdit14"), QStringLiteral("ｻﾜﾔｶ"));
    // The dialog can own several completers, so the right one is found by the widget it serves,
    // not by its position among the children.
    QCompleter* banks = nullptr;
    for (QCompleter* list : form_->findChildren<QCompleter*>())
        if (list->widget() == Box("LabeledEdit14")) banks = list;
    ASSERT_NE(banks, nullptr);
    ASSERT_TRUE(banks->popup()->isVisible());
    // An open popup receives the keys, so they are sent there and not to the edit box. Down moves
    // to the first suggestion and Return accepts it.
    QTest::keyClick(banks->popup(), Qt::Key_Down);
    QTest::keyClick(banks->popup(), Qt::Key_Return);
    EXPECT_EQ(state_.Sender.Field(OwnInstitutionName), Sjis("さわやか"));
    EXPECT_EQ(state_.Sender.Field(OwnInstitutionKind), Sjis("信金"));
    EXPECT_EQ(KindBox()->currentText(), QStringLiteral("信金"));

    Box("LabeledEdit16")->clear();
    // The branch is searched by its code here. Until a suggestion is accepted, "101" is just typed
    // text, so the note knows the bank but reports the branch as not in the data.
    TypeText(Box("LabeledEdit16"), QStringLiteral("101"));
    EXPECT_EQ(note->text(), QStringLiteral("1310 さわやか信金  この支店はデータにありません"));
    QCompleter* branches = nullptr;
    for (QCompleter* list : form_->findChildren<QCompleter*>())
        if (list->widget() == Box("LabeledEdit16")) branches = list;
    ASSERT_NE(branches, nullptr);
    QTest::keyClick(branches->popup(), Qt::Key_Down);
    QTest::keyClick(branches->popup(), Qt::Key_Return);
    EXPECT_EQ(state_.Sender.Field(OwnBranchName), Sjis("大森"));
    EXPECT_EQ(note->text(), QStringLiteral("1310 さわやか信金  101 大森"));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(SenderDialog, EachBoxStoresItsWholeTextIntoItsLine) {
    Open(FileBytes(SampleLines()));
    const struct {
        qt::LabeledEdit* box;
        int line;
    } boxes[] = {
        {Box("LabeledEdit1"), 0},   {Box("LabeledEdit2"), 1},   {Box("LabeledEdit3"), 2},   {Box("LabeledEdit4"), 3},
        {Box("LabeledEdit15"), 4},  {Box("LabeledEdit19"), 5},  {Box("LabeledEdit5"), 6},   {Box("LabeledEdit6"), 7},
        {Box("LabeledEdit7"), 8},   {Box("LabeledEdit8"), 9},   {Box("LabeledEdit9"), 10},  {Box("LabeledEdit10"), 11},
        {Box("LabeledEdit11"), 12}, {Box("LabeledEdit12"), 13}, {Box("LabeledEdit13"), 14}, {Box("LabeledEdit14"), 15},
        {Box("LabeledEdit16"), 17}, {Box("LabeledEdit17"), 18}, {Box("LabeledEdit18"), 19}, {Box("LabeledEdit20"), 20},
        {Box("LabeledEdit21"), 21}, {Box("LabeledEdit22"), 22},
    };
    // The expected buffer is kept across the loop and changed one line at a time. Each pass
    // therefore also proves that earlier edits are still there and that no other line was touched.
    std::vector<std::string> expected;
    for (const auto& line : SampleLines()) expected.push_back(Sjis(line));
    expected.push_back("");  // the empty line after the final line break
    for (const auto& entry : boxes) {
        // Delete the last character: allowed whatever the box's limit.
        entry.box->end(false);
        KeyClick(entry.box, Qt::Key_Backspace);
        expected[entry.line] = Sjis(QString::fromStdString(SampleLines()[entry.line]).chopped(1).toStdString());
        std::vector<std::string> lines;
        for (int i = 0; i < state_.Sender.Buffer().LineCount(); ++i) lines.push_back(state_.Sender.Buffer().Line(i));
        EXPECT_EQ(lines, expected) << "line " << entry.line;
    }
    EXPECT_EQ(state_.Sender.SettingsModified(), true);
}

TEST_F(SenderDialog, UntouchedCloseAsksNothingAndWritesNothing) {
    Open(FileBytes(SampleLines()));
    // The file now differs from what the dialog loaded. Closing without an edit must neither
    // complain about that nor write the old values back, but only load again.
    WriteBytes("orvik.ini", FileBytes({"changed on disk"}));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(writes_, 0);
    // The file was read again.
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("changed on disk"));
    EXPECT_EQ(Box("LabeledEdit2")->text(), QString());
}

TEST_F(SenderDialog, TypeAndDeleteAsksAndNoRestoresTheBoxes) {
    Open(FileBytes(SampleLines()));
    Box("LabeledEdit3")->end(false);
    // The character is typed and removed again, so this box ends with its old text. The change
    // that the No answer must visibly undo is the one in LabeledEdit5, from 630 to 999 and back to
    // 630.
    TypeText(Box("LabeledEdit3"), QStringLiteral("階"));
    KeyClick(Box("LabeledEdit3"), Qt::Key_Backspace);
    Retype(Box("LabeledEdit5"), QStringLiteral("999"));
    // Queues the answer for the next question. Without a queued answer, the question whether to
    // register leads on to the checks and the save, as the other tests rely on.
    dialogs_.AnswerNext(MsgAnswer::No);
    KeyClick(Box("LabeledEdit1"), Qt::Key_Escape);  // Escape runs the close procedure too
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(Texts(), std::vector<std::string>{"登録しますか？"});
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(Disk(), FileBytes(SampleLines()));
    EXPECT_EQ(Box("LabeledEdit5")->text(), QStringLiteral("630"));
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
}

TEST_F(SenderDialog, ConfirmedSaveWritesTheFileBytesExactly) {
    std::vector<std::string> lines = SampleLines();
    // Four characters do not fit in the year box, which stops typing at three, so this value can
    // only come from the file. The save must let it through unchanged.
    lines[YearOffset] = "-100";  // cannot be typed, passes when it comes from the file
    // Becomes entry 23, one past the last line that has a box. It has to survive the save although
    // no widget shows it.
    lines.push_back("line 23 is kept");
    Open(FileBytes(lines, false));
    Retype(Box("LabeledEdit1"), QStringLiteral("ひかり物産"));
    // The fee below the boundary may equal the fee at or above it: both are 630 here. The
    // other-branch pair then becomes -5 and -10, which keeps the same order with negative amounts.
    Retype(Box("LabeledEdit7"), QStringLiteral("630"));  // equal fees pass
    Retype(Box("LabeledEdit8"), QStringLiteral("-5"));   // negative fees pass
    Retype(Box("LabeledEdit10"), QStringLiteral("-10"));
    Retype(Box("LabeledEdit6"), QString());  // boundaries are not tested
    // Both adjustments sit exactly on their limits, 10 and -10, and pass. The limits test shows
    // 10.1 and -10.5 being refused.
    Retype(Box("LabeledEdit21"), QStringLiteral("10.00"));
    Retype(Box("LabeledEdit22"), QStringLiteral("-10"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(Texts(), std::vector<std::string>{"登録しますか？"});
    lines[SenderCompanyName] = "ひかり物産";
    lines[SameBranchFeeBelow] = "630";
    lines[OtherBranchFeeAtOrAbove] = "-5";
    lines[OtherBranchFeeBelow] = "-10";
    lines[SameBranchBoundary] = "";
    lines[PrintAdjustX] = "10.00";
    lines[PrintAdjustY] = "-10";
    EXPECT_EQ(Disk(), FileBytes(lines, false));
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("ひかり物産"));
}

TEST_F(SenderDialog, FailedTestShowsOnlyTheFirstMessageAndKeepsTheDialogWithTheTypedValues) {
    Open(FileBytes(SampleLines()));
    // Three boxes break a rule at once: 631 against 630, 841 against 840, and a year of 101 where
    // 100 is the highest accepted. Only the first is reported, and the focus goes to its box.
    Retype(Box("LabeledEdit7"), QStringLiteral("631"));  // one yen more below
    Retype(Box("LabeledEdit13"), QStringLiteral("841"));
    Retype(Box("LabeledEdit20"), QStringLiteral("101"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"登録しますか？", "自店宛手数料で右側が大きいので登録出来ませんでした。"}));
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(Box("LabeledEdit7")->text(), QStringLiteral("631"));
    EXPECT_EQ(Box("LabeledEdit13")->text(), QStringLiteral("841"));
    EXPECT_EQ(Box("LabeledEdit20")->text(), QStringLiteral("101"));
    EXPECT_EQ(form_->focusWidget(), Box("LabeledEdit7"));
}

TEST_F(SenderDialog, YearAndAdjustmentLimitsThroughTheBoxes) {
    // The rows run in order on one dialog and depend on each other. The first saves 100 as the
    // year, so the second row starts from 100, is refused at 101 and goes back to 100 before the
    // third row saves -99.
    const struct {
        const char* box;  // the edit box's layout name
        const char* text;
        const char* message;  // nullptr: saved
    } cases[] = {
        {"LabeledEdit20", "100", nullptr},
        {"LabeledEdit20", "101", "年の加算値が範囲外で登録出来ませんでした。"},
        {"LabeledEdit20", "-99", nullptr},
        {"LabeledEdit21", "10.1", "印字位置調整Ｘ軸値が範囲外で登録出来ませんでした。"},
        {"LabeledEdit21", "-10.5", "印字位置調整Ｘ軸値が範囲外で登録出来ませんでした。"},
        {"LabeledEdit22", "10.1", "印字位置調整Ｙ軸値が範囲外で登録出来ませんでした。"},
    };
    Open(FileBytes(SampleLines()));
    for (const auto& c : cases) {
        // Messages and the write count are cleared for each row, and the dialog is shown again
        // because the previous row ended with it closed.
        dialogs_.messages.clear();
        writes_ = 0;
        form_->show();
        const QString before = Box(c.box)->text();
        Retype(Box(c.box), QString::fromUtf8(c.text));
        form_->close();
        // A refused value keeps the dialog open with the value, ready to correct.
        EXPECT_EQ(form_->isVisible(), c.message != nullptr) << c.text;
        if (c.message) {
            EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", c.message})) << c.text;
            EXPECT_EQ(writes_, 0) << c.text;
            EXPECT_EQ(Box(c.box)->text(), QString::fromUtf8(c.text)) << c.text;
            EXPECT_EQ(form_->focusWidget(), Box(c.box)) << c.text;
            // Puts the last accepted value back so that the dialog can close. Otherwise the
            // refused value would still be in its box and fail the next row too.
            Retype(Box(c.box), before);
            form_->close();
            EXPECT_EQ(form_->isVisible(), false) << c.text;
        } else {
            EXPECT_EQ(Texts(), std::vector<std::string>{"登録しますか？"}) << c.text;
            EXPECT_EQ(writes_, 1) << c.text;
            EXPECT_EQ(Box(c.box)->text(), QString::fromUtf8(c.text)) << c.text;
        }
    }
}

TEST_F(SenderDialog, EmptyFeeBoxKeepsTheDialogOpenWithTheEdits) {
    Open(FileBytes(SampleLines()));
    Retype(Box("LabeledEdit2"), QStringLiteral("ｱｲｳ"));
    // An empty fee is not treated as 0. It fails the conversion to a whole number, and the message
    // quotes the empty text between the apostrophes.
    Retype(Box("LabeledEdit5"), QString());
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    // A fatal check, because the lines below index the second message and would read past the end
    // if it were absent.
    ASSERT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", "'' は整数ではありません."}));
    EXPECT_EQ(dialogs_.messages[1].icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs_.messages[1].caption, "orvik");
    EXPECT_EQ(Box("LabeledEdit2")->text(), QStringLiteral("ｱｲｳ"));
    EXPECT_EQ(Box("LabeledEdit5")->text(), QString());
    EXPECT_EQ(writes_, 0);
    // The next close asks again; after a correction it saves and closes.
    TypeText(Box("LabeledEdit5"), QStringLiteral("700"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    // Two messages from the first close and one question from the second. The successful save adds
    // no message of its own.
    EXPECT_EQ(dialogs_.messages.size(), 3u);
    std::vector<std::string> lines = SampleLines();
    lines[SenderFurigana] = "ｱｲｳ";
    lines[SameBranchFeeAtOrAbove] = "700";
    EXPECT_EQ(Disk(), FileBytes(lines));
}

// Another user saves orvik.ini while the dialog is open: the close saves nothing, says so, and
// the dialog stays open showing the edit over the other user's values; the next close saves both.
TEST_F(SenderDialog, AFileChangedOnDiskIsNotOverwrittenAndTheEditsStay) {
    Open(FileBytes(SampleLines()));
    Retype(Box("LabeledEdit7"), QStringLiteral("400"));
    std::vector<std::string> theirs = SampleLines();
    theirs[SenderCompanyName] = "青空商事";
    WriteFileReplacing("orvik.ini", FileBytes(theirs));
    // Leaves out whatever the test's own write above added to the count.
    writes_ = 0;
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    // rfind with position 0 matches only at the start of the text, so this compares the beginning
    // of the message and leaves the part after the bracket open.
    EXPECT_EQ(dialogs_.messages[1].text.rfind("ファイル orvik.ini は、読み込んだ後に他で変更されています（", 0), 0u);
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(Shown(Box("LabeledEdit1")), QStringLiteral("青空商事"));
    EXPECT_EQ(Shown(Box("LabeledEdit7")), QStringLiteral("400"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    theirs[SameBranchFeeBelow] = "400";
    EXPECT_EQ(Disk(), FileBytes(theirs));
}

// A file error names the file, then asks before the edits are lost; No (the default) keeps the
// dialog open with them.
TEST_F(SenderDialog, FileErrorsKeepTheDialogOpenWithTheEdits) {
    Open(FileBytes(SampleLines()));
    Retype(Box("LabeledEdit1"), QStringLiteral("新社名"));
    // Only the "create" step fails, with a permission error. The old file must stay complete,
    // which the check of Disk() below confirms.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "create" ? EACCES : 0; });
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini を作成できません.", kLoseEditsQuestion}));
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("新社名"));
    EXPECT_EQ(Disk(), FileBytes(SampleLines()));

    SetFileFaultHook(nullptr);
    // Now the reading fails instead of the writing. No to the first question means loading the
    // file again, and it is gone, so the dialog asks about losing the edits; with no answer queued
    // for that question it stays open.
    QFile::remove(QStringLiteral("orvik.ini"));
    dialogs_.messages.clear();
    dialogs_.AnswerNext(MsgAnswer::No);
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini は開けません.", kLoseEditsQuestion}));
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("新社名"));
    // Confirming with valid values writes a new file and closes.
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    std::vector<std::string> lines = SampleLines();
    lines[SenderCompanyName] = "新社名";
    EXPECT_EQ(Disk(), FileBytes(lines));
}

// orvik.ini turned into a FIFO while the program runs: the dialog is no dead end. After the
// messages and a Yes to the question it closes, the boxes show the values of the last load, and
// the FIFO is left alone; an untouched dialog closes after the message alone.
TEST_F(SenderDialog, AFifoSettingsFileLetsTheDialogClose) {
    const std::string refused =
        "ファイル orvik.ini は 通常のファイルではありません（デバイスやパイプなど）。このファイルは読み込みません.";
    Open(FileBytes(SampleLines()));
    // mkfifo fails if the name is already taken, so the regular file has to go first.
    ASSERT_TRUE(QFile::remove(QStringLiteral("orvik.ini")));
    ASSERT_EQ(::mkfifo("orvik.ini", 0600), 0);
    Retype(Box("LabeledEdit1"), QStringLiteral("新社名"));
    // One answer per message box, in the order they appear: Yes to register, Ok to the create
    // error, Yes to losing the edits, Ok to the refusal to read.
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Ok})
        dialogs_.AnswerNext(answer);
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini を作成できません.",
                                                 kLoseEditsQuestion, refused}));
    EXPECT_EQ(Box("LabeledEdit1")->text(), QStringLiteral("みなと商事株式会社"));
    EXPECT_EQ(state_.Sender.Field(SenderCompanyName), Sjis("みなと商事株式会社"));
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
    // The FIFO is refused before the "create" step is reached, so the counting hook sees nothing.
    EXPECT_EQ(writes_, 0);
    // stat reads only the file's properties. Opening a FIFO for reading could block until a writer
    // appears.
    struct stat info {};
    ASSERT_EQ(::stat("orvik.ini", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    dialogs_.messages.clear();
    // The edits were given up above, so this second close has nothing to ask. It only tries to
    // load again and reports the refusal.
    form_->show();
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(Texts(), std::vector<std::string>{refused});
}

TEST_F(SenderDialog, MissingFileAtCreationShowsTheErrorAndLeavesTheBoxesEmpty) {
    // An empty argument writes no file, so the load during construction fails. The failed load
    // must not count as a change, or closing would ask to save empty boxes.
    Open("");
    EXPECT_EQ(Texts(), std::vector<std::string>{"ファイル orvik.ini は開けません."});
    EXPECT_EQ(dialogs_.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(Box("LabeledEdit1")->text(), QString());
    EXPECT_EQ(KindBox()->currentText(), QString());
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
}

TEST_F(SenderDialog, KindIsStoredOnlyWhenAnItemIsSelected) {
    std::vector<std::string> lines = SampleLines();
    Open(FileBytes(lines));
    // Free text selects nothing: nothing stored, no question.
    KindBox()->lineEdit()->selectAll();
    TypeText(KindBox()->lineEdit(), QStringLiteral("ゆうちょ"));
    EXPECT_EQ(KindBox()->currentText(), QStringLiteral("ゆうちょ"));
    EXPECT_EQ(state_.Sender.Field(OwnInstitutionKind), Sjis("銀行"));
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
    // The free text was never stored, so the close only loads the file again, and the list returns
    // to "銀行".
    form_->close();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(KindBox()->currentText(), QStringLiteral("銀行"));

    // Choosing 農協 (three steps down from 銀行) writes it to line 16.
    form_->show();
    for (int i = 0; i < 3; ++i) KeyClick(KindBox(), Qt::Key_Down);
    EXPECT_EQ(KindBox()->currentText(), QStringLiteral("農協"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    // Three steps from index 0 pass 信金 and 信組 and end at index 3, 農協. This is the only line that
    // may differ on disk.
    lines[OwnInstitutionKind] = "農協";
    EXPECT_EQ(Disk(), FileBytes(lines));
    EXPECT_EQ(KindBox()->currentIndex(), 3);
}

TEST_F(SenderDialog, UnknownKindAndFoldedCodesSurviveASaveUnchanged) {
    // Line 16 names no kind; line 0 holds 0xFA 0x4A, a duplicate code of "Ⅰ" that a round trip
    // through Unicode would turn into 0x87 0x54.
    std::string bytes = FileBytes(SampleLines());
    const std::string kind = "\r\n" + Sjis("銀行") + "\r\n";
    bytes.replace(bytes.find(kind), kind.size(), "\r\n" + Sjis("ろうきん") + "\r\n");
    const std::string duplicate("\xFA\x4A", 2);
    bytes.insert(0, duplicate);
    Open(bytes);
    // A kind that is not in the list selects nothing and shows nothing, but the stored line must
    // keep its bytes.
    EXPECT_EQ(KindBox()->currentIndex(), -1);
    EXPECT_EQ(KindBox()->currentText(), QString());
    Retype(Box("LabeledEdit18"), QStringLiteral("7654321"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    // The expectation is made from the original bytes, not from decoded text, so the duplicate
    // code at the start is compared as it was read. Only the seven digits of the account number
    // change.
    std::string expected = bytes;
    expected.replace(expected.find("1234567"), 7, "7654321");
    EXPECT_EQ(Disk(), expected);
}

TEST_F(SenderDialog, ShortFileStoresOnlyItsLinesAndSavesThemAsRead) {
    std::vector<std::string> lines = SampleLines();
    lines.resize(10);
    Open(FileBytes(lines, false));
    EXPECT_EQ(Box("LabeledEdit9")->text(), QString());
    EXPECT_EQ(KindBox()->currentText(), QString());
    // Boxes of missing lines: no store, no flag.
    TypeText(Box("LabeledEdit22"), QStringLiteral("5"));
    EXPECT_EQ(state_.Sender.SettingsModified(), false);
    EXPECT_EQ(state_.Sender.Buffer().LineCount(), 10);
    // An edit of an existing line; the tests read the boxes, so the missing fee boxes fail.
    Retype(Box("LabeledEdit1"), QStringLiteral("X"));
    form_->close();
    EXPECT_EQ(form_->isVisible(), true);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", "'' は整数ではありません."}));
    for (auto* box : {Box("LabeledEdit7"), Box("LabeledEdit10"), Box("LabeledEdit11"), Box("LabeledEdit13"),
                      Box("LabeledEdit20"), Box("LabeledEdit21")}) {
        Retype(box, QStringLiteral("0"));
    }
    form_->close();
    EXPECT_EQ(form_->isVisible(), false);
    EXPECT_EQ(dialogs_.messages.size(), 3u);
    lines[SenderCompanyName] = "X";
    lines[SameBranchFeeBelow] = "0";
    EXPECT_EQ(Disk(), FileBytes(lines, false));
    // The "5" typed earlier had no line to go to, so loading after the save empties the box again.
    EXPECT_EQ(Box("LabeledEdit22")->text(), QString());
}

TEST_F(SenderDialog, TypingLimitsCountBytesButLoadsAreNotShortened) {
    std::vector<std::string> lines = SampleLines();
    lines[SenderCompanyName] = "一二三四五六七八九十一二三四五六七八九十";  // 40 bytes
    Open(FileBytes(lines));
    EXPECT_EQ(Box("LabeledEdit1")->text(), QString::fromStdString(lines[SenderCompanyName]));
    // Full-width characters count as two bytes and half-width ones as one. LabeledEdit1 keeps 14
    // full-width characters, 28 bytes. In LabeledEdit14 the text reaches 13 bytes with "a", and
    // the next two-byte character no longer fits. LabeledEdit2 takes all 30 half-width characters.
    const struct {
        qt::LabeledEdit* box;
        QString typed;
        QString kept;
    } cases[] = {
        {Box("LabeledEdit1"), QStringLiteral("あいうえおかきくけこさしすせそ"),
         QStringLiteral("あいうえおかきくけこさしすせ")},
        {Box("LabeledEdit3"), QStringLiteral("あいうえおかきくけこさしすせそた"),
         QStringLiteral("あいうえおかきくけこさしすせそ")},
        {Box("LabeledEdit4"), QStringLiteral("012345"), QStringLiteral("0123")},
        {Box("LabeledEdit14"), QStringLiteral("あいうえおかaき"), QStringLiteral("あいうえおかa")},
        {Box("LabeledEdit18"), QStringLiteral("123456789"), QStringLiteral("1234567")},
        {Box("LabeledEdit20"), QStringLiteral("-100"), QStringLiteral("-10")},
        {Box("LabeledEdit21"), QStringLiteral("-10.005"), QStringLiteral("-10.00")},
        {Box("LabeledEdit2"), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ"),
         QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ")},
    };
    for (const auto& c : cases) {
        // The box is emptied first so that the loaded text does not use up part of the limit. This
        // matters most for LabeledEdit1, whose loaded 40 bytes are already over it.
        Retype(c.box, QString());
        TypeText(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.kept) << c.typed.toStdString();
    }
}

TEST_F(SenderDialog, LayoutTextsAndFocusOrder) {
    Open(FileBytes(SampleLines()));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("振込元マスター"));
    EXPECT_EQ(form_->size(), QSize(331, 433));
    EXPECT_EQ(Box("LabeledEdit1")->EditLabel()->text(), QStringLiteral("会 社 名"));
    EXPECT_EQ(Box("LabeledEdit3")->EditLabel()->text(), QStringLiteral("住     所"));
    EXPECT_EQ(Box("LabeledEdit4")->EditLabel()->text(), QStringLiteral("電 話 番 号"));
    EXPECT_EQ(Box("LabeledEdit7")->toolTip(), QStringLiteral("自店宛\\30,000未満の振込手数料を半角数字で入力します"));
    EXPECT_EQ(Named<qt::StatusBar>(*form_, "StatusBar1")->PanelText(0),
              QStringLiteral("電話番号,手数料,口座番号は半角数字のみ入力して下さい。"));
    QStringList items;
    for (int i = 0; i < KindBox()->count(); ++i) items << KindBox()->itemText(i);
    // The order is fixed: other tests rely on 銀行 at index 0 and 農協 at index 3.
    EXPECT_EQ(items, (QStringList{"銀行", "信金", "信組", "農協", "その他"}));

    const std::vector<QWidget*> order = {Box("LabeledEdit1"),
                                         Box("LabeledEdit2"),
                                         Box("LabeledEdit3"),
                                         Box("LabeledEdit4"),
                                         Box("LabeledEdit15"),
                                         Box("LabeledEdit19"),
                                         Box("LabeledEdit5"),
                                         Box("LabeledEdit6"),
                                         Box("LabeledEdit7"),
                                         Box("LabeledEdit8"),
                                         Box("LabeledEdit9"),
                                         Box("LabeledEdit10"),
                                         Box("LabeledEdit11"),
                                         Box("LabeledEdit12"),
                                         Box("LabeledEdit13"),
                                         Box("LabeledEdit14"),
                                         KindBox(),
                                         Box("LabeledEdit16"),
                                         Box("LabeledEdit17"),
                                         Box("LabeledEdit18"),
                                         Box("LabeledEdit20"),
                                         Box("LabeledEdit21"),
                                         Box("LabeledEdit22")};
    // The focus chain is a ring that also holds labels and inner widgets. The walk starts at the
    // first box and stops once it has as many entries as expected, so a missing or misplaced
    // widget appears as a difference in the comparison.
    std::vector<QWidget*> walked = {order.front()};
    for (QWidget* w = order.front()->nextInFocusChain(); walked.size() < order.size(); w = w->nextInFocusChain()) {
        // As the Tab key does: widgets that take Tab focus themselves (not through a proxy).
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) walked.push_back(w);
    }
    EXPECT_EQ(walked, order);
}

}  // namespace
}  // namespace orvik
