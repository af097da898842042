/*
 * Pins the exact Japanese error texts and the strict number parsing that callers of the platform
 * error functions see. The tests share no state, and nearly all walk a table of inputs and
 * expected results. The message builders are checked against literal texts first; the parsing
 * tests then compare the exceptions with what those builders return, so a change of wording shows
 * in the first test alone.
 */
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Encoding.h"

namespace orvik {
namespace {

TEST(Errors, MessagesNameTheirText) {
    // The quoted text goes in as CP932 and is expected inside a UTF-8 message, so the builder has
    // to convert what it quotes.
    EXPECT_EQ(NotIntegerMessage(Sjis("３万")), "'３万' は整数ではありません");
    EXPECT_EQ(NotFloatMessage("1,5"), "'1,5' は浮動小数点数ではありません");
    EXPECT_EQ(CannotOpenMessage("orvik.ini"), "ファイル orvik.ini は開けません");
    EXPECT_EQ(CannotCreateMessage("orvik.ini"), "ファイル orvik.ini を作成できません");
}

// Several errno values share one text, while EIO shows the form that carries the number itself.
TEST(Errors, FileErrorTable) {
    const struct {
        int osErrno;
        const char* message;
    } cases[] = {
        {ENOENT, "ファイルが見つかりません"},
        {ENAMETOOLONG, "不正なファイル名です"},
        {EISDIR, "不正なファイル名です"},
        {ENOTDIR, "不正なファイル名です"},
        {EMFILE, "オープンしたファイルが多すぎます"},
        {ENFILE, "オープンしたファイルが多すぎます"},
        {EACCES, "ファイルへのアクセスが拒否されました"},
        {EROFS, "ファイルへのアクセスが拒否されました"},
        {ENOSPC, "ディスクがいっぱいです"},
        {EDQUOT, "ディスクがいっぱいです"},
        {EIO, "I/O エラー (5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InOutMessage(c.osErrno), c.message) << c.osErrno;
        // Without a file name the exception's text is the bare table text. The errno is kept
        // beside it, since EISDIR and ENOTDIR read the same.
        const InOutError error(c.osErrno);
        EXPECT_EQ(std::string(error.what()), c.message);
        EXPECT_EQ(error.ErrorCode(), c.osErrno);
    }
}

// A failure with a named file starts with the table's text, made precise where the table is vague,
// names the file and says what became of the data.
TEST(Errors, FileMessagesNameTheFileAndWhatBecameOfTheData) {
    // The deed picks the closing words, saved or read. EISDIR gains a bracket here because its
    // table text also covers names that are too long.
    const struct {
        int osErrno;
        FileDeed deed;
        const char* message;
    } cases[] = {
        {ENOSPC, FileDeed::Save, "ディスクがいっぱいです。\rファイル /w/a.orv は保存されていません"},
        {ENOENT, FileDeed::Read, "ファイルが見つかりません。\rファイル /w/a.orv は読み込まれていません"},
        {EISDIR, FileDeed::Read, "不正なファイル名です（フォルダです）。\rファイル /w/a.orv は読み込まれていません"},
        {EINVAL, FileDeed::Read,
         "不正なファイル名です（通常のファイルではありません。デバイスや FIFO は使えません）。\r"
         "ファイル /w/a.orv は読み込まれていません"},
        {ELOOP, FileDeed::Save,
         "ファイルがシンボリックリンクです（このプログラムが名前を決めるファイルはリンクをたどりません）。\r"
         "ファイル /w/a.orv は保存されていません"},
        {EIO, FileDeed::Save, "I/O エラー (5)。\rファイル /w/a.orv は保存されていません"},
    };
    for (const auto& c : cases) {
        const InOutError error(c.osErrno, "/w/a.orv", c.deed);
        EXPECT_EQ(std::string(error.what()), c.message) << c.osErrno;
        EXPECT_EQ(error.ErrorCode(), c.osErrno);
        EXPECT_EQ(error.FileName(), "/w/a.orv");
    }
}

TEST(Errors, ErrorBoxAddsFullStopAfterCharactersSortingAfterIt) {
    // The last character decides: ")" (0x29) and "-" (0x2D) sort before "." (0x2E) and stay bare,
    // while "c" gains the stop. Japanese text ends in a UTF-8 byte of 0x80 or more, which a signed
    // comparison would wrongly sort before it.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"ファイル orvik.ini は開けません", "ファイル orvik.ini は開けません."},
        {"'x' は整数ではありません", "'x' は整数ではありません."},
        {"I/O エラー (5)", "I/O エラー (5)"},  // ")" sorts before "."
        {"done.", "done."},
        {"a-", "a-"},
        {"abc", "abc."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown);
}

// Folders go first, so the dot in "a.b" does not count; then the name is cut at its first dot. The
// first letter keeps its case and the rest become small.
TEST(Errors, ProgramTitleFromFileName) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"orvik", "orvik"},
        {"orvik.exe", "orvik"},
        {"/usr/local/bin/ORVIK", "Orvik"},
        {"./build/src/oRViK.x.y", "orvik"},
        {"/opt/a.b/Prog", "Prog"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramTitle(c.path), c.title);
}

TEST(Errors, StrToIntReadsSignedDecimal32Bit) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"630", 630},
        {"+420", 420},
        {"-18", -18},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// The last three lie one past each 32-bit limit and beyond 64 bits. The backslash literal is split
// because a hex escape would swallow the digits after it.
TEST(Errors, StrToIntRefusesEverythingElseNamingTheText) {
    const char* bad[] = {"",
                         " 1",
                         "1 ",
                         "30,000",
                         "1.0",
                         "+",
                         "-",
                         "+-1",
                         "0x10",
                         "$10",
                         "\x5C"
                         "630",
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999"};
    for (const char* text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), NotIntegerMessage(text));
        }
    }
}

TEST(Errors, StrToFloatReadsDecimalNumbers) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"0", 0},  {"1.5", 1.5L}, {"-0.25", -0.25L}, {"+3", 3},
        {"5.", 5}, {".5", 0.5L},  {"1e3", 1000},     {"-2.5E-1", -0.25L},
    };
    // Exact comparison works because each value, such as 0.25, has an exact binary form.
    for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

// strtold alone would accept "inf", "nan" and "0x10", skip a leading blank and stop quietly after
// the 1 of "1e", so the whole text must be checked.
TEST(Errors, StrToFloatRefusesEverythingElseNamingTheText) {
    const char* bad[] = {"", ".", "-", "1,5", " 1", "1 ", "abc", "inf", "nan", "0x10", "1e", "1e+", "1.2.3", "--1"};
    for (const char* text : bad) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), NotFloatMessage(text));
        }
    }
}

}  // namespace
}  // namespace orvik
