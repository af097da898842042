// Open and Save of the recipient master file without a window: the question, discarding, the
// status texts, the dialogs' proposed names, and what a failing file leaves behind.
#include "core/list/TransferListCommands.h"
#include "core/recipients/RecipientFileCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "core/AppState.h"
#include "core/recipients/RecipientFile.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/RecordedView.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::ReadBytes;
using test::RecordedView;
using test::TempFolder;
using test::WriteBytes;

const char* const kDiscardQuestion = "振込先マスターと振込先を破棄されます宜しいですか？";

// One record as it stands in a file: seven fields separated by commas, CP932 bytes and a CRLF at
// the end. Two lines that differ in one kanji have the same length, which the test of a change in
// place relies on.
std::string Line(const char* name) { return Sjis(std::string(name) + ",ﾌﾘ,中央,銀行,本店,普通,1234\r\n"); }

// The commands work on the fixture's own state, dialogs and view, so a test queues answers and
// file names first, runs a command, and then reads what the three have recorded. The queued file
// names and answers are used up in order.
class FileCommands : public ::testing::Test {
protected:
    // The fault hook is set for the whole process, not for one fixture. Clearing it here also
    // covers a test that leaves early through a failed ASSERT; otherwise the next test would
    // inherit the fault.
    ~FileCommands() override { SetFileFaultHook(nullptr); }

    // A transfer entry and a payee, so that both tables hold data; from then on the total and the
    // count follow the list as the main window's do.
    void HoldData() {
        state.RecipientMaster.SetRowCommaText(1, Sjis("既存商事,ｷｿﾞﾝ,中央,銀行,本店,普通,1"));
        state.MasterCount = 1;
        test::AppendTransfer(state, Sjis("既存商事"), 1000, 105, 1);
        // Kept in a member so that the subscription lasts beyond this function and the figures
        // still follow when a later Open empties the list.
        figures = ShowListFigures(state.Transfers, view.View());
    }

    std::string WriteFile(const char* name, const std::string& bytes) {
        const std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    TempFolder folder;
    AppState state;
    FakeDialogs dialogs;
    RecordedView view;
    // Must stay below state, dialogs and view: members are initialized in the order of
    // declaration, and this one is built from those three.
    RecipientFileCommands commands{state, dialogs, view.View()};
    TransferList::Subscription figures;
};

TEST_F(FileCommands, OpenWithNoDataAsksNothingAndReadsTheFile) {
    const std::string path = WriteFile("three.orv", Line("一") + Line("二") + Line("三"));
    dialogs.ChooseFileNext(path);

    commands.Open();

    // The one event is the file dialog; with both tables empty there is nothing to discard and so
    // no question.
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"open"}));
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "総合振込みデータ(*.orv)|*.orv");
    EXPECT_EQ(dialogs.openRequests[0].defaultExt, "orv");
    EXPECT_EQ(dialogs.openRequests[0].proposedName, "");
    EXPECT_EQ(state.MasterCount, 3);
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 3), Sjis("三"));
    EXPECT_EQ(view.main[0], "ファイルを開く");
    EXPECT_EQ(view.main[1], "振込先マスターを選択して下さい。");
    EXPECT_EQ(view.master[0], path);
    EXPECT_EQ(view.master[4], "登録数=3");
    // Entry 2 is the number of transfers, which nothing has shown here because HoldData was not
    // called. It is tested with count, since subscripting a standard map would create the entry.
    EXPECT_EQ(view.main.count(2), 0u);

    // A name relative to the current folder is shown in full.
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back right after the command,
    // before the result is checked.
    std::filesystem::current_path(folder.Path());
    dialogs.ChooseFileNext("three.orv");
    commands.Open();
    std::filesystem::current_path(previous);
    EXPECT_EQ(view.master[0], path);
}

// A file of another kind is read only after a Yes to the warning; No (the default) reads nothing.
TEST_F(FileCommands, OpenAsksBeforeReadingAFileOfAnotherKind) {
    // Three signs of another kind of file: a UTF-8 byte order mark, NUL bytes between the lines,
    // and a first line left in UTF-8 instead of CP932. The length given with the two NULs is
    // needed, because a plain literal would end at the first. Each file has two lines, hence the
    // count of 2 after a Yes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bom.orv", "\xEF\xBB\xBF" + Line("一") + Line("二")},
        {"nul.orv", Line("一") + std::string("\0\0", 2) + Line("二")},
        {"utf8.orv", std::string("本店,\r\n") + Line("二")},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        // No comes first because it must leave the tables empty. The second Open then starts
        // without data as well, and the warning is again the only message.
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            dialogs.messages.clear();
            dialogs.ChooseFileNext(path);
            dialogs.AnswerNext(answer);
            commands.Open();
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
            EXPECT_EQ(dialogs.messages[0].defaultAnswer, MsgAnswer::No) << c.name;
            EXPECT_NE(dialogs.messages[0].text.find(path), std::string::npos) << c.name;
            if (answer == MsgAnswer::No) {
                EXPECT_EQ(state.MasterCount, 0) << c.name;
                EXPECT_FALSE(state.RecipientMaster.HoldsData()) << c.name;
            } else {
                EXPECT_EQ(state.MasterCount, 2) << c.name;  // the lenient reader as before
                // Row 2 is compared because its text is CP932 in all three files, while row 1 may
                // carry the foreign bytes. In nul.orv the two NULs stand right before 二 and must
                // not end up in the cell.
                EXPECT_EQ(state.RecipientMaster.Cell(0, 2), Sjis("二")) << c.name;
                // Emptied by hand for the next case; with data left, Open would first ask whether
                // to discard it, and that question would take the queued answer.
                state.RecipientMaster.EmptyAllRows();
                state.MasterCount = 0;
            }
        }
    }
}

TEST_F(FileCommands, OpenAnsweredCancelChangesNothing) {
    HoldData();
    dialogs.AnswerNext(MsgAnswer::Cancel);

    commands.Open();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, kDiscardQuestion);
    EXPECT_EQ(dialogs.LastMessage().caption, "警告");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(dialogs.openRequests.empty());
    // Nothing is shown either, not even the transfer count: the subscription made by HoldData
    // writes when the list changes, and a cancelled Open does not touch it.
    EXPECT_TRUE(view.main.empty());
    EXPECT_TRUE(view.master.empty());
    EXPECT_EQ(state.MasterCount, 1);
    EXPECT_EQ(state.Transfers.Count(), 1);
    EXPECT_EQ(state.Transfers.At(0).net, 1000);
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 1), Sjis("既存商事"));
}

TEST_F(FileCommands, OpenOverUnsavedWorkNamesItAndDefaultsToNo) {
    HoldData();
    state.MasterChanged = true;
    state.ListUnsaved = true;
    commands.Open();  // answered with the default

    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Each kind of unsaved work gets a line of its own, the list with its number of entries, then
    // an empty line and the usual question. The buttons change from OK and Cancel to yes and no,
    // so that the default can be the harmless answer.
    EXPECT_EQ(dialogs.LastMessage().text, std::string("振込先マスターの変更が保存されていません\r"
                                                      "振込一覧（1件）が保存されていません\r\r") +
                                              kDiscardQuestion);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.LastMessage().defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_EQ(state.Transfers.Count(), 1);
    EXPECT_EQ(state.MasterCount, 1);

    // はい discards both, and nothing is unsaved any more.
    dialogs.AnswerNext(MsgAnswer::Yes);
    commands.Open();
    EXPECT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(state.Transfers.Count(), 0);
    EXPECT_FALSE(state.MasterChanged);
    EXPECT_FALSE(state.ListUnsaved);
}

TEST_F(FileCommands, OpenAnsweredOkThenCancelledLeavesEverythingEmpty) {
    HoldData();
    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(std::nullopt);

    commands.Open();

    // The order matters: the question comes first and the tables are emptied on OK, before a file
    // is chosen. Cancelling the file dialog afterwards therefore does not bring the data back.
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{std::string("message:") + kDiscardQuestion, "open"}));
    EXPECT_FALSE(state.RecipientMaster.HoldsData());
    EXPECT_TRUE(state.Transfers.Empty());
    EXPECT_EQ(state.MasterCount, 0);
    EXPECT_EQ(state.Transfers.Count(), 0);
    // The text is a backslash and a zero; Japanese fonts show that byte of CP932 as a yen sign.
    EXPECT_EQ(view.total, "\\0");
    EXPECT_EQ(view.main[2], "振込数=0");
    EXPECT_EQ(view.master[4], "登録数=0");
    EXPECT_EQ(view.main[0], "ファイルを開く");
    // A save now has nothing to write.
    commands.Save();
    EXPECT_EQ(dialogs.LastMessage().text, "保存するデータが有りません");
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(FileCommands, OpenWithDataAnsweredOkReplacesBothTables) {
    HoldData();
    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(WriteFile("one.orv", Line("新規")));

    commands.Open();

    EXPECT_EQ(state.MasterCount, 1);
    // The name is what proves the replacement, since the count is 1 both before and after.
    EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, 1), Sjis("新規"));
    EXPECT_TRUE(state.Transfers.Empty());
    EXPECT_EQ(state.Transfers.Count(), 0);
    EXPECT_EQ(view.master[4], "登録数=1");
}

TEST_F(FileCommands, DialogsProposeTheLastFiles) {
    EXPECT_EQ(commands.SaveProposal(), "無題.orv");
    state.RecipientMaster.SetRowCommaText(1, Sjis("一,,,,,,"));
    state.MasterCount = 1;

    const std::string saved = folder.File("saved.orv");
    dialogs.ChooseFileNext(saved);
    commands.Save();
    dialogs.ChooseFileNext(std::nullopt);
    // The cancelled second save is run for its request alone, which records the name proposed
    // after the first one.
    commands.Save();
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, "無題.orv");
    EXPECT_EQ(dialogs.saveRequests[0].filter, "総合振込みデータ(*.orv)|*.orv");
    EXPECT_EQ(dialogs.saveRequests[0].defaultExt, "orv");
    EXPECT_EQ(dialogs.saveRequests[1].proposedName, saved);

    const std::string opened = WriteFile("opened.orv", Line("二"));
    // The master holds data by now, so Open asks before it discards; the OK is for that question.
    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(opened);
    commands.Open();
    dialogs.ChooseFileNext(std::nullopt);
    commands.Save();
    EXPECT_EQ(dialogs.saveRequests.back().proposedName, opened);
    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(std::nullopt);
    commands.Open();
    ASSERT_EQ(dialogs.openRequests.size(), 2u);
    // Still empty although saved.orv had been saved before: Open proposes the last opened file,
    // whereas Save goes by the last one either saved or opened.
    EXPECT_EQ(dialogs.openRequests[0].proposedName, "");
    EXPECT_EQ(dialogs.openRequests[1].proposedName, opened);
}

TEST_F(FileCommands, SaveWritesMasterCountLinesOfALongFileBack) {
    std::string bytes;
    // 120 lines are more than the 100 payees that can be registered by hand, and reading must not
    // cut them off. The quoted text with a blank and the empty fields test the writer, which has
    // to give back the same quotes and commas for the byte comparison to hold.
    for (int i = 1; i <= 120; ++i) bytes += "P" + std::to_string(i) + ",\"ｶﾅ ｶﾅ\",,銀行,,普通,7\r\n";
    bytes = Sjis(bytes);
    dialogs.ChooseFileNext(WriteFile("long.orv", bytes));
    commands.Open();
    ASSERT_EQ(state.MasterCount, 120);
    EXPECT_EQ(view.master[4], "登録数=120");

    const std::string copy = folder.File("copy.orv");
    dialogs.ChooseFileNext(copy);
    commands.Save();
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommands, SaveWithNoDataRefuses) {
    state.RecipientMaster.SetCell(Furigana, 1, "x");  // row 1 without a company name holds no data
    commands.Save();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.LastMessage().text, "保存するデータが有りません");
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::Ok);
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(FileCommands, OpenFailuresEndTheCommandWithTheFileMessage) {
    // A real pipe with no writer: opening it for reading in the usual way would block, so without
    // a look at the kind of file first this test would hang rather than fail.
    ASSERT_EQ(::mkfifo(folder.File("pipe.orv").c_str(), 0600), 0);
    ::mkdir(folder.File("folder.orv").c_str(), 0700);
    const std::string folderRefused =
        "ファイル " + folder.File("folder.orv") + " は フォルダーです。このファイルは読み込みません";
    const std::string pipeRefused =
        "ファイル " + folder.File("pipe.orv") +
        " は 通常のファイルではありません（デバイスやパイプなど）。このファイルは読み込みません";
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"missing file", folder.File("missing.orv"),
         "ファイルが見つかりません。\rファイル " + folder.File("missing.orv") + " は読み込まれていません"},
        {"missing folder", folder.File("nowhere/x.orv"),
         "ファイルが見つかりません。\rファイル " + folder.File("nowhere/x.orv") + " は読み込まれていません"},
        {"a folder", folder.File("folder.orv"), folderRefused},
        {"a pipe (would wait for a writer)", folder.File("pipe.orv"), pipeRefused},
        {"a device that never ends", "/dev/zero",
         "ファイル /dev/zero は 通常のファイルではありません（デバイスやパイプなど）。このファイルは読み込みません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members of the same names on purpose. Each case needs a fresh
        // set, or the file name proposed after one failure and the figures already shown would
        // carry over into the next.
        AppState state;
        FakeDialogs dialogs;
        RecordedView view;
        RecipientFileCommands commands(state, dialogs, view.View());
        state.RecipientMaster.SetRowCommaText(1, Sjis("既存,,,,,,"));
        state.MasterCount = 1;
        dialogs.AnswerNext(MsgAnswer::Ok);
        dialogs.ChooseFileNext(c.path);
        try {
            commands.Open();
            // Reached only when Open returns without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const OrvikError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // Discarded by the question, counted 0, and the window's file name untouched.
        EXPECT_FALSE(state.RecipientMaster.HoldsData());
        EXPECT_EQ(state.MasterCount, 0);
        // The window keeps its old file name, here none at all, while the number of payees is
        // shown as 0 because the old data is already gone.
        EXPECT_EQ(view.master.count(0), 0u);
        EXPECT_EQ(view.master[4], "登録数=0");
        // The failed name is still proposed next time.
        EXPECT_EQ(commands.SaveProposal(), c.path);
    }
}

// One user of a shared folder, with the program's state and dialogs of its own.
struct User {
    AppState state;
    FakeDialogs dialogs;
    RecordedView view;
    // As in the fixture, this has to follow the three members it is built from.
    RecipientFileCommands commands{state, dialogs, view.View()};
    TransferList::Subscription figures;
};

// Two users open the same file; A changes payee 1 and saves, then B changes payee 2 and saves.
// B is asked before A's change is overwritten, naming the file and the time of A's save; the
// default keeps A's file and offers B another name.
TEST_F(FileCommands, ASaveOverAnotherUsersChangeAsksFirst) {
    struct Case {
        const char* name;
        std::vector<MsgAnswer> answers;
        std::vector<std::optional<std::string>> names;  // after the first save dialog
        bool overwritten;
        bool savedElsewhere;
    };
    // A No leads back to the file dialog, which takes the next of the names; choosing the same
    // file there brings the question up a second time. With no queued answer the question gets its
    // default, which counts as No.
    const Case cases[] = {
        {"default answer, then cancelled", {}, {std::nullopt}, false, false},
        {"no, then another name", {MsgAnswer::No}, {"other.orv"}, false, true},
        {"no, then the same name and yes", {MsgAnswer::No, MsgAnswer::Yes}, {"shared.orv"}, true, false},
        {"yes", {MsgAnswer::Yes}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        const std::string path = own.File("shared.orv");
        WriteBytes(path, Line("一") + Line("二"));
        User a, b;
        // Both read the file before either saves, so what B remembers of it predates A's change.
        for (User* user : {&a, &b}) {
            user->dialogs.ChooseFileNext(path);
            user->commands.Open();
        }
        a.state.RecipientMaster.SetCell(Furigana, 1, Sjis("ｴｰ"));
        a.dialogs.ChooseFileNext(path);
        a.commands.Save();
        EXPECT_TRUE(a.dialogs.messages.empty());
        const std::string byA = ReadBytes(path);
        // Taken right after A's save, because B's question has to quote this very time.
        const auto savedByA = StampOf(path);
        ASSERT_TRUE(savedByA);

        b.state.RecipientMaster.SetCell(Furigana, 2, Sjis("ﾋﾞｰ"));
        b.dialogs.ChooseFileNext(path);
        // A name is placed in this case's folder; an empty optional is passed on as it is and
        // stands for a cancelled dialog.
        for (const auto& name : c.names) b.dialogs.ChooseFileNext(name ? std::optional(own.File(*name)) : name);
        for (MsgAnswer answer : c.answers) b.dialogs.AnswerNext(answer);
        b.commands.Save();

        ASSERT_FALSE(b.dialogs.messages.empty());
        const MessageRequest& question = b.dialogs.messages[0];
        EXPECT_EQ(question.text, "ファイル " + path + " は、読み込んだ後に他で変更されています（" +
                                     StampTimeText(*savedByA) +
                                     " 変更）。\r上書きすると、その変更は失われます。上書きしますか？"
                                     "\r（「いいえ」を選ぶと、別の名前を付けて保存できます）");
        EXPECT_EQ(question.caption, "警告");
        EXPECT_EQ(question.icon, MsgIcon::Warning);
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
        EXPECT_EQ(question.defaultAnswer, MsgAnswer::No);
        // One question for each answer given, but also one in the case without answers, where the
        // default is taken: 1, 1, 2 and 1 for the four cases.
        EXPECT_EQ(b.dialogs.messages.size(), c.answers.empty() ? 1u : c.answers.size());
        // B's whole table as a file, with B's change in row 2 but without A's ｴｰ in row 1.
        // Overwriting thus really loses A's change, as the question says.
        const std::string byB = WriteRecipientLines(b.state.RecipientMaster, 2);
        EXPECT_EQ(ReadBytes(path), c.overwritten ? byB : byA);
        EXPECT_EQ(std::filesystem::exists(own.File("other.orv")), c.savedElsewhere);
        if (c.savedElsewhere) {
            EXPECT_EQ(ReadBytes(own.File("other.orv")), byB);
        }
        if (b.dialogs.saveRequests.size() > 1) {
            EXPECT_EQ(b.dialogs.saveRequests[1].proposedName, path);
        }
    }
}

// Another program rewrites the file in place (the same inode), or so that nothing but its bytes
// tells: the same size and, set back by the writer or within one tick of a coarse clock, the same
// modification time. The save asks all the same; the default keeps the other program's bytes.
TEST_F(FileCommands, AChangeWrittenInPlaceAsksBeforeTheSave) {
    const struct {
        const char* what;
        std::string bytes;
        bool timeSetBack;
    } cases[] = {
        {"in place, another size", Line("一") + Line("二") + Line("三"), false},
        {"in place, the same size and time", Line("三") + Line("二"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder own;
        const std::string path = own.File("shared.orv");
        WriteBytes(path, Line("一") + Line("二"));
        AppState mine;
        FakeDialogs myDialogs;
        RecordedView myView;
        RecipientFileCommands mySide{mine, myDialogs, myView.View()};
        myDialogs.ChooseFileNext(path);
        mySide.Open();
        const auto read = StampOf(path);
        ASSERT_TRUE(read);
        {
            // Truncates and rewrites the existing file instead of replacing it, so the inode stays
            // the same. The braces close the stream, and so write its data out, before the time is
            // set back; a later write would change the time again.
            std::ofstream other(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
            other << c.bytes;
        }
        if (c.timeSetBack) {
            // The first entry is the access time, which is left alone; the second puts the
            // modification time back to what it was when the file was read.
            const timespec times[2] = {{0, UTIME_OMIT}, {read->modifiedSeconds, read->modifiedNanoseconds}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            // Makes sure that the stamp gives nothing away in this case, so the question below can
            // only come from comparing the contents.
            ASSERT_EQ(*StampOf(path), *read);
        }
        ASSERT_EQ(StampOf(path)->inode, read->inode);

        mine.RecipientMaster.SetCell(Furigana, 1, Sjis("ｴｰ"));
        myDialogs.ChooseFileNext(path);
        // For the dialog that comes back after the question is answered with its default, No; the
        // save ends there without writing.
        myDialogs.ChooseFileNext(std::nullopt);
        mySide.Save();

        ASSERT_EQ(myDialogs.messages.size(), 1u);
        EXPECT_TRUE(
            myDialogs.messages[0].text.starts_with("ファイル " + path + " は、読み込んだ後に他で変更されています"))
            << myDialogs.messages[0].text;
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

// A file that only this program wrote since it read it is saved again without a question.
TEST_F(FileCommands, SavingOnesOwnFileAgainAsksNothing) {
    const std::string path = WriteFile("mine.orv", Line("一"));
    dialogs.ChooseFileNext(path);
    commands.Open();
    // Two rounds, because the second is the real test: the first save changes the file itself, and
    // the program has to remember it as it now stands or it would take its own write for someone
    // else's. The cell changes from 0 to 1, so the contents differ each time.
    for (int round = 0; round < 2; ++round) {
        state.RecipientMaster.SetCell(Furigana, 1, std::to_string(round));
        dialogs.ChooseFileNext(path);
        commands.Save();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ReadBytes(path), WriteRecipientLines(state.RecipientMaster, 1));
}

// A name of 250 bytes (about 80 Japanese characters) opens and is saved back.
TEST_F(FileCommands, ALongNameOpensAndSaves) {
    std::string name;
    while (name.size() < 246) name += "振込先マスター";
    // Cuts at a whole character, since each of these takes 3 bytes in UTF-8. The loop stops at 12
    // x 21 = 252 bytes, this leaves 246, or 82 characters, no x is needed, and .orv makes 250.
    name.resize(246 - 246 % 3);
    name += std::string(246 - name.size(), 'x') + ".orv";
    ASSERT_EQ(name.size(), 250u);
    const std::string path = WriteFile(name.c_str(), Line("一"));
    dialogs.ChooseFileNext(path);
    commands.Open();
    state.RecipientMaster.SetCell(Furigana, 1, "x");
    dialogs.ChooseFileNext(path);
    commands.Save();
    EXPECT_EQ(ReadBytes(path), WriteRecipientLines(state.RecipientMaster, 1));
    // Linux file systems commonly allow 255 bytes for a name, so a helper file that adds a dot and
    // .orvik-bak to this one would need 261 and could not be created. The save has to manage all
    // the same and leave no other file behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

// A save in place that did not finish left a copy of the old contents beside the file: opening
// the file says so and offers the copy back (yes, the default) or opens the file as it is (no).
TEST_F(FileCommands, OpenOffersTheCopyAnUnfinishedSaveLeft) {
    const std::string old = Line("一") + Line("二") + Line("三");
    // A half-written file: the first name is new, and the second line has lost its first
    // character, two bytes in CP932, so it starts with a comma. It still has three lines, so the
    // count is 3 whichever version is opened.
    const std::string mixed = Line("新") + Line("二").substr(2) + Line("三");
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
        TempFolder own;
        const std::string path = own.File("a.orv");
        WriteBytes(path, mixed);
        // The copy is recognized by its name alone: a dot, the file's name, then .orvik-bak, in
        // the same folder.
        WriteBytes(own.File(".a.orv.orvik-bak"), old);
        User user;
        user.dialogs.AnswerNext(answer);
        user.dialogs.ChooseFileNext(path);
        user.commands.Open();
        ASSERT_EQ(user.dialogs.messages.size(), 1u);
        const MessageRequest& offer = user.dialogs.messages[0];
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the text.
        EXPECT_EQ(offer.text.rfind("ファイル " + path + " の前回の保存は途中で終わっています（", 0), 0u) << offer.text;
        EXPECT_NE(offer.text.find(own.File(".a.orv.orvik-bak")), std::string::npos) << offer.text;
        EXPECT_EQ(offer.defaultAnswer, MsgAnswer::Yes);
        EXPECT_EQ(offer.buttons, MsgButtons::YesNo);
        const bool restored = answer == MsgAnswer::Yes;
        EXPECT_EQ(ReadBytes(path), restored ? old : mixed);
        EXPECT_EQ(user.state.MasterCount, 3);
        EXPECT_EQ(user.state.RecipientMaster.Cell(CompanyName, 1), Sjis(restored ? "一" : "新"));
        // Accepting the offer uses the copy up and leaves the file alone in the folder. Refusing
        // keeps the copy, so the old contents are not lost by a No.
        const std::vector<std::string> names =
            restored ? std::vector<std::string>{"a.orv"} : std::vector<std::string>{".a.orv.orvik-bak", "a.orv"};
        EXPECT_EQ(own.Names(), names);
    }
}

TEST_F(FileCommands, FailedSaveKeepsTheOldFileAndTheState) {
    const std::string path = WriteFile("old.orv", Line("旧"));
    state.RecipientMaster.SetRowCommaText(1, Sjis("新,,,,,,"));
    state.MasterCount = 1;
    // The hook is asked at each step of the file work, and a value other than 0 makes that step
    // fail with this error number. Only the write step reports a full disk; the steps before it go
    // ahead.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    dialogs.ChooseFileNext(path);

    try {
        commands.Save();
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(std::string(error.what()), "ディスクがいっぱいです。\rファイル " + path + " は保存されていません");
    }
    // The old bytes must survive a failure in the middle of the save, and the chosen name is still
    // proposed for the next attempt.
    EXPECT_EQ(ReadBytes(path), Line("旧"));
    EXPECT_EQ(state.MasterCount, 1);
    EXPECT_EQ(commands.SaveProposal(), path);

    // Without the hook, the next failure can only come from the folder that does not exist.
    SetFileFaultHook(nullptr);
    dialogs.ChooseFileNext(folder.File("nowhere/x.orv"));
    EXPECT_THROW(commands.Save(), InOutError);
}

}  // namespace
}  // namespace orvik
