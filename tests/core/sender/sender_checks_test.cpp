/*
 * Covers what happens when the sender dialog is closed: the box texts are checked, the user is
 * asked, the settings are saved and the file is read again. FirstFailedCheck returns the message
 * of the first refused rule or throws ConvertError for text that is not a number, and
 * FirstRefusedBox names the box concerned. RunSenderClose joins these with Settings and the
 * dialogs and returns whether the dialog may close. The modified flag decides whether it asks at
 * all. The tests share the process's current folder and file fault hook, which the fixture sets up
 * and restores around each one.
 */
#include "core/sender/SenderChecks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <optional>
#include <utility>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/ChildRun.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Box texts that pass every test: the 630 / 30000 / 420 style fee table.
SenderTexts ValidTexts() {
    // The cases change single boxes of this table, so a refusal comes from the change alone. Each
    // row has its fee at or above the boundary no smaller than the fee below it, as in 630 and
    // 420.
    SenderTexts texts;
    texts[SameBranchFeeAtOrAbove] = "630";
    texts[SameBranchBoundary] = "30000";
    texts[SameBranchFeeBelow] = "420";
    texts[OtherBranchFeeAtOrAbove] = "735";
    texts[OtherBranchBoundary] = "30000";
    texts[OtherBranchFeeBelow] = "525";
    texts[OtherInstitutionFeeAtOrAbove] = "840";
    texts[OtherInstitutionBoundary] = "30000";
    texts[OtherInstitutionFeeBelow] = "630";
    texts[YearOffset] = "12";
    texts[PrintAdjustX] = "0";
    texts[PrintAdjustY] = "0";
    return texts;
}

// The full refusal texts, compared whole, so a wrong row or axis in a message fails the test too.
const std::string kSameBranch = "自店宛手数料で右側が大きいので登録出来ませんでした。";
const std::string kOtherBranch = "他店宛手数料で右側が大きいので登録出来ませんでした。";
const std::string kOtherInstitution = "他行宛手数料で右側が大きいので登録出来ませんでした。";
const std::string kYear = "年の加算値が範囲外で登録出来ませんでした。";
const std::string kAdjustX = "印字位置調整Ｘ軸値が範囲外で登録出来ませんでした。";
const std::string kAdjustY = "印字位置調整Ｙ軸値が範囲外で登録出来ませんでした。";

// One box text to lay over the valid table.
struct Change {
    SenderField field;
    std::string text;
};

struct CheckCase {
    const char* name;
    std::vector<Change> changes;
    std::string expected;  // empty: all tests pass
};

TEST(FirstFailedCheck, BoundariesAndOrderOfTheSixTests) {
    // Limits are inclusive and are tried on both sides. A fee below may equal the fee at or above
    // it: 420 against 420 passes, 631 against 630 is refused. The year runs from -100 to 100 and
    // both print adjustments from -10 to 10, where 10.00 passes and 10.000001 does not. The "x" in
    // a later row would throw if it were read, which shows that checking ends at the first
    // refusal.
    const CheckCase cases[] = {
        {"valid", {}, ""},
        {"equal fees", {{SameBranchFeeAtOrAbove, "420"}, {OtherInstitutionFeeBelow, "840"}}, ""},
        {"own branch one yen more below", {{SameBranchFeeBelow, "631"}}, kSameBranch},
        {"other branch one yen more below", {{OtherBranchFeeBelow, "736"}}, kOtherBranch},
        {"other institution one yen more below", {{OtherInstitutionFeeBelow, "841"}}, kOtherInstitution},
        {"every row wrong: only the first",
         {{SameBranchFeeBelow, "631"},
          {OtherBranchFeeBelow, "736"},
          {OtherInstitutionFeeBelow, "841"},
          {YearOffset, "500"}},
         kSameBranch},
        {"a failed row stops before later boxes are read",
         {{SameBranchFeeBelow, "631"}, {OtherBranchFeeAtOrAbove, "x"}},
         kSameBranch},
        {"negative fees", {{SameBranchFeeAtOrAbove, "-5"}, {SameBranchFeeBelow, "-10"}}, ""},
        {"boundaries are not tested", {{SameBranchBoundary, ""}, {OtherBranchBoundary, "abc"}}, ""},
        {"company data and account are not tested", {{SenderCompanyName, "x"}, {OwnAccountNumber, "y"}}, ""},
        {"year 100", {{YearOffset, "100"}}, ""},
        {"year 101", {{YearOffset, "101"}}, kYear},
        {"year -99", {{YearOffset, "-99"}}, ""},
        {"year -100", {{YearOffset, "-100"}}, ""},
        {"year -101", {{YearOffset, "-101"}}, kYear},
        {"X 10", {{PrintAdjustX, "10"}}, ""},
        {"X -10", {{PrintAdjustX, "-10"}}, ""},
        {"X 10.00", {{PrintAdjustX, "10.00"}}, ""},
        {"X 10.1", {{PrintAdjustX, "10.1"}}, kAdjustX},
        {"X -10.5", {{PrintAdjustX, "-10.5"}}, kAdjustX},
        {"X 10.000001", {{PrintAdjustX, "10.000001"}}, kAdjustX},
        {"Y -10.00", {{PrintAdjustY, "-10.00"}}, ""},
        {"Y 10.1", {{PrintAdjustY, "10.1"}}, kAdjustY},
        {"X before Y", {{PrintAdjustX, "11"}, {PrintAdjustY, "11"}}, kAdjustX},
        {"fees before year", {{OtherBranchFeeBelow, "736"}, {YearOffset, "101"}}, kOtherBranch},
    };
    for (const CheckCase& c : cases) {
        // Starts again from the valid table so that no change carries over into the next case.
        SenderTexts texts = ValidTexts();
        for (const Change& change : c.changes) texts[change.field] = change.text;
        const auto result = FirstFailedCheck(texts);
        // No refusal comes back as an empty optional, which value_or turns into the empty text the
        // cases expect.
        EXPECT_EQ(result.value_or(""), c.expected) << c.name;
    }
}

// Like CheckCase, but for text that cannot be read as a number, where the outcome is an exception
// and not a returned message.
struct ConvertCase {
    const char* name;
    std::vector<Change> changes;
    std::string message;
};

TEST(FirstFailedCheck, NamesTheFirstBoxThatIsNotANumber) {
    // The whole text has to be a number: "6a", "1,000" and full-width digits are all turned down.
    // 2147483648 is one more than a signed 32-bit integer can hold, so it counts as no integer and
    // never reaches the range test of the year. The message quotes the box text, and the
    // full-width digits put in through Sjis() come out readable in it.
    const ConvertCase cases[] = {
        {"empty fee", {{SameBranchFeeAtOrAbove, ""}}, "'' は整数ではありません"},
        {"fee below parsed after the fee at or above",
         {{SameBranchFeeAtOrAbove, "6a"}, {SameBranchFeeBelow, "b"}},
         "'6a' は整数ではありません"},
        {"full-width digits", {{OtherBranchFeeBelow, Sjis("４２０")}}, "'４２０' は整数ではありません"},
        {"separator", {{OtherInstitutionFeeAtOrAbove, "1,000"}}, "'1,000' は整数ではありません"},
        {"fee box before the year", {{OtherInstitutionFeeBelow, "x"}, {YearOffset, "y"}}, "'x' は整数ではありません"},
        {"decimal year", {{YearOffset, "1.5"}}, "'1.5' は整数ではありません"},
        {"year beyond 32 bits", {{YearOffset, "2147483648"}}, "'2147483648' は整数ではありません"},
        {"empty X", {{PrintAdjustX, ""}}, "'' は浮動小数点数ではありません"},
        {"comma decimal Y", {{PrintAdjustY, "1,5"}}, "'1,5' は浮動小数点数ではありません"},
        {"X before Y", {{PrintAdjustX, "a"}, {PrintAdjustY, "b"}}, "'a' は浮動小数点数ではありません"},
    };
    for (const ConvertCase& c : cases) {
        SenderTexts texts = ValidTexts();
        for (const Change& change : c.changes) texts[change.field] = change.text;
        try {
            FirstFailedCheck(texts);
            // Reached when the text was taken as a number, and also when a refusal was returned
            // where an exception is due.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
}

// The close procedure on a real orvik.ini in a fresh working folder.
class SenderClose : public ::testing::Test {
protected:
    // The working folder is remembered before it is changed, and the file is written before the
    // load because settings_ finds orvik.ini by its bare name. Each test then starts with the
    // file's 23 fields in the buffer and the flag down.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        WriteBytes("orvik.ini", FileText());
        settings_.LoadSettings();
        settings_.ClearModified();
    }
    // Runs before folder_ is destroyed, so the process has left the temporary folder by then. The
    // hook is cleared here as well, since a test that stops at a failed ASSERT does not reach its
    // own clearing.
    void TearDown() override {
        SetFileFaultHook(nullptr);
        std::filesystem::current_path(previous_);
    }

    // A 23-line file whose tested lines hold the valid texts.
    static std::string FileText() {
        const SenderTexts valid = ValidTexts();
        std::string text;
        for (int line = 0; line < kSenderFieldCount; ++line) {
            // The line number is the field number, so the texts must be written in field order.
            // The break after each one, the last included, gives the loaded buffer an empty 24th
            // line.
            text += line == SenderCompanyName ? Sjis("みなと商事株式会社") : valid[line];
            text += "\r\n";
        }
        return text;
    }

    // The box texts as the dialog would give them after the edit of one line.
    SenderTexts Edit(SenderField field, const std::string& text) {
        // The store raises the modified flag, without which the close would not ask or save. The
        // boxes are then copied from the buffer, so both hold the same edit.
        settings_.StoreSetting(field, text);
        SenderTexts boxes;
        for (int line = 0; line < kSenderFieldCount; ++line) boxes[line] = settings_.Buffer().Line(line);
        return boxes;
    }

    // The texts of the boxes shown so far, in order, questions and errors alike.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& request : dialogs_.messages) texts.push_back(request.text);
        return texts;
    }

    // The close as the dialog runs it: an error that ends the procedure reaches the error box and
    // keeps the dialog open.
    bool Close(const SenderTexts& boxes) {
        try {
            return RunSenderClose(settings_, dialogs_, boxes);
        } catch (const std::exception& error) {
            // Conversion errors end up here. The error box adds the full stop that the exception
            // text lacks, so the expected box texts end in one and those of FirstFailedCheck do
            // not.
            dialogs_.ErrorBox(error.what());
            return false;
        }
    }

    TempFolder folder_;
    std::filesystem::path previous_;
    Settings settings_;
    // The name given here is the caption expected on refusals and error boxes; the save question
    // and the warning about a changed file have captions of their own.
    FakeDialogs dialogs_{"orvik"};
};

TEST_F(SenderClose, UntouchedClosesWithoutQuestionAndReadsTheFileAgain) {
    // Changes the file after the load. With the flag down the close must not write the old buffer
    // over it but take in the new text.
    WriteBytes("orvik.ini", "changed on disk\r\n");
    EXPECT_EQ(Close(ValidTexts()), true);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(settings_.Buffer().WholeText(), "changed on disk\r\n");
}

TEST_F(SenderClose, QuestionThenSaveWhenAllTestsPass) {
    const auto boxes = Edit(SenderCompanyName, Sjis("新社名"));
    // No answer is queued, so the fake gives the default answer of the question, which is Yes.
    EXPECT_EQ(Close(boxes), true);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    const MessageRequest& question = dialogs_.messages[0];
    EXPECT_EQ(question.text, "登録しますか？");
    EXPECT_EQ(question.caption, "登録確認");
    EXPECT_EQ(question.icon, MsgIcon::None);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MsgAnswer::Yes);
    std::string expected = FileText();
    expected.replace(0, Sjis("みなと商事株式会社").size(), Sjis("新社名"));
    EXPECT_EQ(ReadBytes("orvik.ini"), expected);
    EXPECT_EQ(settings_.SettingsModified(), false);
}

TEST_F(SenderClose, NoWritesNothingAndRestoresTheFile) {
    const auto boxes = Edit(SenderCompanyName, "x");
    dialogs_.AnswerNext(MsgAnswer::No);
    EXPECT_EQ(Close(boxes), true);
    EXPECT_EQ(Texts(), std::vector<std::string>{"登録しますか？"});
    EXPECT_EQ(ReadBytes("orvik.ini"), FileText());
    // The edit is gone because the file was read again after the No, which also brought the flag
    // down.
    EXPECT_EQ(settings_.Field(SenderCompanyName), Sjis("みなと商事株式会社"));
    EXPECT_EQ(settings_.SettingsModified(), false);
}

// A refused value keeps the dialog open: nothing is saved or read again, the edits and the flag stay.
TEST_F(SenderClose, FailedTestShowsItsMessageAndKeepsTheEdits) {
    // 999 is more than the 735 of the same row, so the second row refuses it.
    const auto boxes = Edit(OtherBranchFeeBelow, "999");
    EXPECT_EQ(Close(boxes), false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", kOtherBranch}));
    const MessageRequest& shown = dialogs_.messages[1];
    EXPECT_EQ(shown.caption, "orvik");
    // A refused value comes in a plain box with OK, unlike a conversion or file error, which has
    // the stop icon.
    EXPECT_EQ(shown.icon, MsgIcon::None);
    EXPECT_EQ(shown.buttons, MsgButtons::Ok);
    EXPECT_EQ(ReadBytes("orvik.ini"), FileText());
    EXPECT_EQ(settings_.Field(OtherBranchFeeBelow), "999");
    EXPECT_EQ(settings_.SettingsModified(), true);
}

// The box to correct is the one the first refusal is about, in the tests' order.
TEST_F(SenderClose, TheRefusedBoxIsTheFirstOneRefused) {
    // A fee row that is the wrong way round points to the fee below, as with 999 against 735. Text
    // that is no number points to its own box and does not throw here. With "1.2.3" in Y and 101
    // as the year, the year is named because it is tested earlier.
    const struct {
        std::vector<std::pair<SenderField, std::string>> edits;
        std::optional<SenderField> refused;
    } cases[] = {
        {{}, std::nullopt},
        {{{OtherBranchFeeBelow, "999"}}, OtherBranchFeeBelow},
        {{{PrintAdjustX, "10.5"}}, PrintAdjustX},
        {{{PrintAdjustY, "1.2.3"}, {YearOffset, "101"}}, YearOffset},
        {{{PrintAdjustY, "1.2.3"}}, PrintAdjustY},
        {{{OtherInstitutionFeeAtOrAbove, "x"}, {SameBranchFeeBelow, "999"}}, SameBranchFeeBelow},
        {{{OtherInstitutionFeeAtOrAbove, ""}}, OtherInstitutionFeeAtOrAbove},
    };
    for (const auto& c : cases) {
        SenderTexts boxes = ValidTexts();
        for (const auto& [field, text] : c.edits) boxes[field] = text;
        // The first edited text labels a failure; the case without edits has no front() to take it
        // from.
        EXPECT_EQ(FirstRefusedBox(boxes), c.refused) << (c.edits.empty() ? "" : c.edits.front().second);
    }
}

// Errors that keep the dialog open: the user's edits stay in the buffer with the flag set. A file
// error names the file, then asks before the edits are dropped; No (the default) keeps them.
TEST_F(SenderClose, ConversionAndFileErrorsKeepTheEdits) {
    // One way for a close to fail. arrange runs after the edit, just before the close, and asks
    // tells whether the question about losing the edits has to follow the error box.
    struct Case {
        const char* name;
        SenderField field;
        std::string text;
        std::function<void()> arrange;
        std::string message;
        bool asks;
    };
    const Case cases[] = {
        {"not an integer", SameBranchFeeAtOrAbove, "", [] {}, "'' は整数ではありません.", false},
        {"not a number", PrintAdjustY, "1.2.3", [] {}, "'1.2.3' は浮動小数点数ではありません.", false},
        {"cannot write", SenderCompanyName, "x",
         [] {
             // Fails the save at its first step with "permission denied", before the old file is
             // replaced.
             SetFileFaultHook([](std::string_view step, const std::string&) { return step == "create" ? EACCES : 0; });
         },
         "ファイル orvik.ini を作成できません.", true},
    };
    for (const Case& c : cases) {
        // The case before left edits in the buffer and the flag up, so the file, the buffer and
        // the message list are all set back. The hook goes first so that it cannot disturb the
        // write and the load.
        SetFileFaultHook(nullptr);
        WriteBytes("orvik.ini", FileText());
        settings_.LoadSettings();
        dialogs_.messages.clear();
        const auto boxes = Edit(c.field, c.text);
        c.arrange();
        EXPECT_EQ(Close(boxes), false) << c.name;
        // The save question and the error box make two; a file error adds the question about the
        // edits as a third.
        ASSERT_EQ(dialogs_.messages.size(), c.asks ? 3u : 2u) << c.name;
        EXPECT_EQ(dialogs_.messages[1].text, c.message) << c.name;
        EXPECT_EQ(dialogs_.messages[1].icon, MsgIcon::Stop) << c.name;
        EXPECT_EQ(dialogs_.messages[1].caption, "orvik") << c.name;
        if (c.asks) {
            const MessageRequest& question = dialogs_.messages[2];
            EXPECT_EQ(question.text, kLoseEditsQuestion) << c.name;
            EXPECT_EQ(question.buttons, MsgButtons::YesNo) << c.name;
            EXPECT_EQ(question.defaultAnswer, MsgAnswer::No) << c.name;
        }
        EXPECT_EQ(settings_.Field(c.field), c.text) << c.name;
        EXPECT_EQ(settings_.SettingsModified(), true) << c.name;
        SetFileFaultHook(nullptr);
        EXPECT_EQ(ReadBytes("orvik.ini"), FileText()) << c.name;
    }
}

// Two users of one shared orvik.ini: one saves a new company name while the other has the dialog
// open with a new fee. The second close saves nothing: it says that the file changed and when,
// keeps its edit, takes the other's name from the file, and saves both at its next close.
TEST_F(SenderClose, ASecondCloseNeverSavesOverTheFirstOnesChange) {
    // A second Settings on the same file plays the other user. Both have loaded the same text
    // before either one saves.
    Settings theirs("orvik.ini");
    theirs.LoadSettings();
    FakeDialogs theirDialogs;
    const auto mine = Edit(SameBranchFeeBelow, "400");
    theirs.StoreSetting(SenderCompanyName, Sjis("青空商事"));
    SenderTexts theirBoxes;
    for (int line = 0; line < kSenderFieldCount; ++line) theirBoxes[line] = theirs.Buffer().Line(line);
    ASSERT_TRUE(RunSenderClose(theirs, theirDialogs, theirBoxes));
    const std::string theirFile = ReadBytes("orvik.ini");
    // Taken after their save, because the warning quotes the time of that change.
    const auto changedAt = StampOf("orvik.ini");
    ASSERT_TRUE(changedAt);

    EXPECT_EQ(Close(mine), false);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    // A copy, not a reference: the next close adds to messages, which may move its elements.
    const MessageRequest warning = dialogs_.messages[1];
    EXPECT_EQ(warning.text,
              "ファイル orvik.ini は、読み込んだ後に他で変更されています（" + StampTimeText(*changedAt) +
                  " 変更）。\r登録していません。入力した内容はそのまま残し、入力していない欄にはファイルの"
                  "新しい内容を読み込みました。\r確かめてから、もう一度閉じて登録してください。");
    EXPECT_EQ(warning.icon, MsgIcon::Warning);
    EXPECT_EQ(warning.caption, "警告");
    EXPECT_EQ(ReadBytes("orvik.ini"), theirFile);
    // The two edits are merged line by line: the line this user left alone takes the file's new
    // text, the edited one keeps 400. The flag stays up because the 400 is not in the file yet.
    EXPECT_EQ(settings_.Field(SenderCompanyName), Sjis("青空商事"));
    EXPECT_EQ(settings_.Field(SameBranchFeeBelow), "400");
    EXPECT_EQ(settings_.SettingsModified(), true);

    // The boxes passed in still hold the old company name, yet the file ends up with the new one.
    // What is saved comes from the buffer; the boxes serve the checks.
    EXPECT_EQ(Close(mine), true);
    std::string both = FileText();
    both.replace(0, Sjis("みなと商事株式会社").size(), Sjis("青空商事"));
    // The breaks around 420 make sure a whole line is matched, and the 7 bytes are two breaks of
    // two and three digits.
    both.replace(both.find("\r\n420\r\n"), 7, "\r\n400\r\n");
    EXPECT_EQ(ReadBytes("orvik.ini"), both);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", warning.text, "登録しますか？"}));
}

// A file written again with the same text (a copy tool, a touch) holds nothing to lose: the close
// saves as usual.
TEST_F(SenderClose, AFileRewrittenWithTheSameTextIsSavedWithoutAWord) {
    const auto boxes = Edit(SameBranchFeeBelow, "400");
    WriteFileReplacing("orvik.ini", FileText());
    EXPECT_EQ(Close(boxes), true);
    EXPECT_EQ(Texts(), std::vector<std::string>{"登録しますか？"});
    std::string expected = FileText();
    expected.replace(expected.find("\r\n420\r\n"), 7, "\r\n400\r\n");
    EXPECT_EQ(ReadBytes("orvik.ini"), expected);
}

TEST_F(SenderClose, ASavedFileThatCannotBeReadAgainStillCloses) {
    const auto boxes = Edit(SenderFurigana, "y");
    // Only opening for reading fails, so the save goes through and the read after it does not.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "open" ? ENOENT : 0; });
    EXPECT_EQ(Close(boxes), true);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini は開けません."}));
    // The edit is on disk, so there is nothing left to lose and no question about the edits
    // appears.
    EXPECT_EQ(settings_.SettingsModified(), false);
    SetFileFaultHook(nullptr);
    std::string expected = FileText();
    const std::size_t start = expected.find("\r\n") + 2;
    expected.replace(start, expected.find("\r\n", start) - start, "y");
    EXPECT_EQ(ReadBytes("orvik.ini"), expected);
}

TEST_F(SenderClose, MissingFileAtCloseKeepsTheEditsUntilTheUserLetsThemGo) {
    std::filesystem::remove("orvik.ini");
    // No to saving would normally restore the values from the file. As there is none to read, the
    // close asks before it drops the edits, and the default No to that question keeps the dialog
    // open.
    dialogs_.AnswerNext(MsgAnswer::No);
    const auto boxes = Edit(SenderCompanyName, "x");
    EXPECT_EQ(Close(boxes), false);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini は開けません.", kLoseEditsQuestion}));
    EXPECT_EQ(settings_.Field(SenderCompanyName), "x");
    // The next close asks again; Yes with valid values writes the file and closes.
    EXPECT_EQ(Close(boxes), true);
    std::string expected = FileText();
    expected.replace(0, Sjis("みなと商事株式会社").size(), "x");
    EXPECT_EQ(ReadBytes("orvik.ini"), expected);
}

// A settings file of another kind is read only after a Yes; on No the settings of the last load
// stay, at a close too, and the dialog closes.
TEST_F(SenderClose, ASettingsFileOfAnotherKindIsReadOnlyAfterAYes) {
    // The three bytes in front are the UTF-8 byte order mark, which makes the file one of another
    // kind although the rest is unchanged.
    const std::string foreign = "\xEF\xBB\xBF" + FileText();
    WriteBytes("orvik.ini", foreign);
    EXPECT_FALSE(LoadSettingsChecked(settings_, dialogs_));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].defaultAnswer, MsgAnswer::No);
    EXPECT_NE(dialogs_.messages[0].text.find("ファイル orvik.ini は"), std::string::npos);
    EXPECT_EQ(settings_.Buffer().WholeText(), FileText());

    const auto boxes = Edit(SenderCompanyName, "x");
    dialogs_.messages.clear();
    dialogs_.AnswerNext(MsgAnswer::No);  // no save
    EXPECT_EQ(Close(boxes), true);
    // The save question and then the one about the kind of file, which gets its default No.
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    // The "x" is gone although the file was not taken in, so the values come from the last load
    // and not from the disk.
    EXPECT_EQ(settings_.Buffer().WholeText(), FileText());
    EXPECT_EQ(settings_.SettingsModified(), false);

    dialogs_.AnswerNext(MsgAnswer::Yes);
    EXPECT_TRUE(LoadSettingsChecked(settings_, dialogs_));
    EXPECT_EQ(settings_.Buffer().WholeText(), foreign);
}

// A settings file that can be neither written nor read: the message of the file error, then the
// question; Yes closes with the values of the last load and leaves the file as it was. Untouched
// settings close after the message alone.
TEST_F(SenderClose, AnUnusableSettingsFileNeverKeepsTheDialogOpenForGood) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // turns orvik.ini into what cannot be used
        bool asRegularUser;             // root may write any folder
        // Texts of all boxes of one close, in order: first for the edited close where both
        // questions get Yes, then for the untouched one.
        std::vector<std::string> edited;
        std::vector<std::string> untouched;
    };
    const std::string cannotCreate = "ファイル orvik.ini を作成できません.";
    const std::string cannotOpen = "ファイル orvik.ini は開けません.";
    // A FIFO or a folder is refused with its reason before it is opened for reading.
    const std::string notPlain =
        "ファイル orvik.ini は 通常のファイルではありません（デバイスやパイプなど）。このファイルは読み込みません.";
    const std::string isFolder = "ファイル orvik.ini は フォルダーです。このファイルは読み込みません.";
    const Case cases[] = {
        {"FIFO",
         [] {
             std::filesystem::remove("orvik.ini");
             // Opening a FIFO for reading waits until something writes to it, so a close that
             // tried to open this one would hang.
             ASSERT_EQ(::mkfifo("orvik.ini", 0600), 0);
         },
         false,
         {"登録しますか？", cannotCreate, kLoseEditsQuestion, notPlain},
         {notPlain}},
        {"folder",
         [] {
             std::filesystem::remove("orvik.ini");
             std::filesystem::create_directory("orvik.ini");
         },
         false,
         {"登録しますか？", cannotCreate, kLoseEditsQuestion, isFolder},
         {isFolder}},
        {"missing in a read-only folder",
         [] {
             // The file has to go first, because nothing can be deleted from the folder once its
             // write permission is gone. "." is the folder of the case, which run has entered by
             // then.
             std::filesystem::remove("orvik.ini");
             std::filesystem::permissions(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         true,
         {"登録しますか？", cannotCreate, kLoseEditsQuestion, cannotOpen},
         {cannotOpen}},
    };
    // The ordinary user of the read-only case reaches its folder through this one.
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    for (const Case& c : cases) {
        // Each case gets its own folder, so what one leaves behind cannot reach the next.
        const std::filesystem::path folder = folder_.Path() / c.name;
        std::filesystem::create_directory(folder);
        // Returns what went wrong as text, empty when all is well. The read-only case runs in a
        // child process, and a failure recorded by the test library there would not count in this
        // one.
        const auto run = [&]() -> std::string {
            std::string wrong;
            const auto expect = [&wrong](bool ok, const std::string& what) {
                if (!ok) wrong += what + "; ";
            };
            std::filesystem::current_path(folder);
            WriteBytes("orvik.ini", FileText());
            Settings settings;
            settings.LoadSettings();
            // Kept as the state to return to, so it must be taken before the edit below.
            const SettingsBuffer loaded = settings.Buffer();
            // Only now does the file become unusable: the load has to succeed first so that there
            // are values to fall back on.
            c.arrange();
            FakeDialogs dialogs("orvik");

            // Edited, Yes to the save: No to the question keeps the dialog open with the edits.
            settings.StoreSetting(SenderCompanyName, "x");
            SenderTexts boxes;
            for (int line = 0; line < kSenderFieldCount; ++line) boxes[line] = settings.Buffer().Line(line);
            // (The fake answers every box in turn, error boxes too.)
            for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No}) dialogs.AnswerNext(answer);
            expect(!RunSenderClose(settings, dialogs, boxes), "No closed the dialog");
            expect(settings.Field(SenderCompanyName) == "x" && settings.SettingsModified(), "No dropped the edits");

            // Yes to both: the dialog closes with the values of the last load.
            dialogs.messages.clear();
            // Answers the save question, the error box and the question about the edits. Yes to
            // the last leads to another read, whose refusal is the fourth expected box.
            for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes}) dialogs.AnswerNext(answer);
            expect(RunSenderClose(settings, dialogs, boxes), "Yes kept the dialog open");
            std::vector<std::string> texts;
            for (const auto& request : dialogs.messages) texts.push_back(request.text);
            expect(texts == c.edited, "boxes of the edited close differ");
            expect(settings.Buffer().WholeText() == loaded.WholeText() && !settings.SettingsModified(),
                   "the edits stayed after Yes");

            // Untouched: the message, then closed.
            dialogs.messages.clear();
            // The boxes still hold "x", but the flag is down after the close before, so nothing is
            // asked or saved.
            expect(RunSenderClose(settings, dialogs, boxes), "an untouched close stayed open");
            texts.clear();
            for (const auto& request : dialogs.messages) texts.push_back(request.text);
            expect(texts == c.untouched, "boxes of the untouched close differ");
            // The save must not have put a regular file in place of the FIFO or the folder, nor
            // created the missing one.
            expect(!std::filesystem::is_regular_file("orvik.ini"), "a file was written");
            return wrong;
        };
        EXPECT_EQ(c.asRegularUser ? test::RunInChild(folder, run) : run(), "") << c.name;
        // A case run in this process has left it in the case folder, so it moves back before the
        // next one. The owner's rights that the read-only case took away are then restored.
        std::filesystem::current_path(folder_.Path());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
}

}  // namespace
}  // namespace orvik
