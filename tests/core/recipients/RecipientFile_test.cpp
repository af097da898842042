/*
 * Covers reading and writing the recipient list, a comma text file in CP932 with seven fields to a
 * line. The first tests work on bytes in memory with ReadRecipientLines and WriteRecipientLines;
 * the sample files and the scratch folder then go through LoadRecipientFile and SaveRecipientFile.
 * Reading is lenient about damaged lines, while writing has one fixed form, so a written file must
 * read back unchanged. Table rows count from 1 and columns from 0, and the count of rows is kept
 * outside the table.
 */
#include "core/recipients/RecipientFile.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/model/Table.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Row = std::vector<std::string>;

Row RowOf(const Table& table, int row) {
    Row cells;
    for (int column = 0; column < 7; ++column) cells.push_back(table.Cell(column, row));
    return cells;
}

// Starts at row 1, the first data row of a Table. Asking for one row more than was loaded shows
// whether anything was left behind it.
std::vector<Row> Rows(const Table& table, int count) {
    std::vector<Row> rows;
    for (int row = 1; row <= count; ++row) rows.push_back(RowOf(table, row));
    return rows;
}

// The offset where two long texts first differ, -1 when they are equal (keeps failures readable).
long FirstDifference(const std::string& a, const std::string& b) {
    const auto size = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    // When one text is the start of the other, the shorter length is the answer: "ab" and "abc"
    // give 2.
    return a.size() == b.size() ? -1 : static_cast<long>(size);
}

// A row of UTF-8 literals, padded with empty cells, in CP932.
Row Sj(std::initializer_list<const char*> cells) {
    Row row;
    for (const char* cell : cells) row.push_back(Sjis(cell));
    // Fills up to seven cells, so an empty list stands for a row of seven empty ones.
    row.resize(7);
    return row;
}

// A line of blanks gives no row, but a line with a comma does, even if all its fields are empty.
// Fields after the seventh are dropped. A lead byte without its second byte must not swallow the
// line end, or the next line would be joined to it.
TEST(RecipientFile, ReadsLinesLeniently) {
    const struct {
        const char* name;
        // A std::string with an explicit length where needed, because a plain literal would end at
        // the first NUL. Literals are split after \x1A, since the hex escape would otherwise take
        // a following b as another digit.
        std::string bytes;
        // Cells holding broken characters or NUL bytes are spelled out as raw bytes, as Sj starts
        // from valid UTF-8 literals that end at a NUL.
        std::vector<Row> rows;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines only", " \r\n\t\r\n\n\r\n  ", {}},
        {"sample line",
         Sjis("山田商事,\"ﾔﾏﾀﾞ ｼｮｳｼﾞ\",中央,銀行,本店,普通,1234\r\n"),
         {Sj({"山田商事", "ﾔﾏﾀﾞ ｼｮｳｼﾞ", "中央", "銀行", "本店", "普通", "1234"})}},
        {"last line without line end", "a\r\nb", {Sj({"a"}), Sj({"b"})}},
        {"LF line ends and blank lines between", "a\n\n\n  b\n", {Sj({"a"}), Sj({"b"})}},
        {"first field empty", ",x\r\n", {Sj({"", "x"})}},
        {"seven empty fields", ",,,,,,\r\n", {Sj({})}},
        {"three fields", "a,b,c\r\n", {Sj({"a", "b", "c"})}},
        {"more than seven fields", "1,2,3,4,5,6,7,8,9\r\n", {Sj({"1", "2", "3", "4", "5", "6", "7"})}},
        {"stray CR dropped", "a\rb,c\r\r\n", {Sj({"ab", "c"})}},
        {"Ctrl-Z where a line begins ends the file",
         "a\r\n \x1A"
         "b\r\nc\r\n",
         {Sj({"a"})}},
        {"Ctrl-Z inside a line is a blank",
         "a\x1A"
         "b,c\r\nd\r\n",
         {Sj({"a", "b", "c"}), Sj({"d"})}},
        {"unterminated quote ends with its line", "\"abc,def\r\nnext\r\n", {Sj({"abc,def"}), Sj({"next"})}},
        {"NUL bytes before a line are skipped", std::string("\0\0a\r\n", 5), {Sj({"a"})}},
        {"NUL bytes inside a field are kept",
         std::string("a\0b\r\n", 5),
         {{std::string("a\0b", 3), "", "", "", "", "", ""}}},
        {"lone lead byte before the line end", "ab\x81\r\ncd\r\n", {{"ab\x81", "", "", "", "", "", ""}, Sj({"cd"})}},
        {"lone lead byte at the end of the file", "x\r\nab\x81", {Sj({"x"}), {"ab\x81", "", "", "", "", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(7);
        const auto count = ReadRecipientLines(c.bytes, table);
        EXPECT_EQ(count, static_cast<std::int32_t>(c.rows.size()));
        EXPECT_EQ(Rows(table, count), c.rows);
        // The row after the last one must stay empty, so that skipped or cut-off lines leave no
        // text there.
        EXPECT_EQ(table.Cell(CompanyName, count + 1), "");
    }
}

// The written form is fixed at seven fields, so an empty row becomes six commas. A field is quoted
// when it holds a blank or a quote, and quotes inside it are doubled.
TEST(RecipientFile, WritesEveryLineWithCrLf) {
    Table table(7);
    const std::vector<Row> rows = {
        Sj({"山田商事", "ﾔﾏﾀﾞ ｼｮｳｼﾞ", "中央", "銀行", "本店", "普通", "1234"}),
        {"A\"B", "", "", "", "", "", ""},
        Sj({}),
    };
    for (int row = 1; row <= 3; ++row) {
        for (int column = 0; column < 7; ++column)
            table.SetCell(column, row, rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)]);
    }
    // Lies beyond the count passed below, which alone decides how many rows are written.
    table.SetCell(CompanyName, 4, "not written");
    EXPECT_EQ(WriteRecipientLines(table, 3),
              Sjis("山田商事,\"ﾔﾏﾀﾞ ｼｮｳｼﾞ\",中央,銀行,本店,普通,1234\r\n") + "\"A\"\"B\",,,,,,\r\n,,,,,,\r\n");
    EXPECT_EQ(WriteRecipientLines(table, 0), "");
}

// The rows collect what could get lost on the way: blanks at either end, commas, lone quotes and
// empty cells. In CP932 the second byte of ソ, 表 and 能 is 0x5C, the same as a backslash, so these
// characters must pass through whole.
TEST(RecipientFile, TypedTextsSurviveSaveAndOpenByteForByte) {
    const std::vector<Row> rows = {
        Sj({"山田商事", "ﾔﾏﾀﾞ ｼｮｳｼﾞ", "中央", "銀行", "本店", "普通", "1234567"}),
        Sj({" 先頭空白", "末尾空白 ", "\"引用\"", "信金", "", "当座", ""}),
        Sj({"a,b", "\"", "\"\"", "その他", " ", "その他", "12 34"}),
        Sj({"佐藤　花子", "ｻﾄｳ ﾊﾅｺ", "ソ表", "農協", "能登\\支店", "貯蓄", "¥"}),
        Sj({"x", "", "", "", "", "", ""}),
    };
    Table table(7);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int column = 0; column < 7; ++column)
            table.SetCell(column, static_cast<int>(r + 1), rows[r][static_cast<std::size_t>(column)]);
    }
    const std::string bytes = WriteRecipientLines(table, static_cast<std::int32_t>(rows.size()));
    Table reread(7);
    const auto count = ReadRecipientLines(bytes, reread);
    ASSERT_EQ(count, static_cast<std::int32_t>(rows.size()));
    EXPECT_EQ(Rows(reread, count), rows);
    // Writing what was read must give the same bytes again, so opening and saving a file does not
    // alter it.
    EXPECT_EQ(WriteRecipientLines(reread, count), bytes);
}

TEST(RecipientFile, LongFilesAndLongLinesLoadWhole) {
    std::string bytes;
    // Built in the writer's own form, with quotes just around the field that has a blank, so that
    // the text written back can be compared with it directly.
    for (int i = 1; i <= 100000; ++i) bytes += Sjis("会社" + std::to_string(i) + ",\"ｶ ｲ\",b,銀行,c,普通,1\r\n");
    Table table(7);
    EXPECT_EQ(ReadRecipientLines(bytes, table), 100000);
    EXPECT_EQ(table.Cell(CompanyName, 100000), Sjis("会社") + "100000");
    EXPECT_EQ(table.Cell(Furigana, 100000), Sjis("ｶ ｲ"));
    EXPECT_EQ(FirstDifference(WriteRecipientLines(table, 100000), bytes), -1);

    const std::string longCell(4'000'000, 'x');
    std::string wide;
    // One two-byte character a million times, 2 MB in all. It follows the 4 MB field on the same
    // line, so the line as a whole passes 6 MB.
    for (int i = 0; i < 1'000'000; ++i) wide += "\x82\xA0";
    Table single(7);
    EXPECT_EQ(ReadRecipientLines(longCell + "," + wide, single), 1);
    EXPECT_EQ(FirstDifference(single.Cell(CompanyName, 1), longCell), -1);
    EXPECT_EQ(FirstDifference(single.Cell(Furigana, 1), wide), -1);
}

TEST(RecipientFile, LenientSampleFile) {
    Table table(7);
    // Starts at -1 so that a load which did not set the count would show.
    std::int32_t count = -1;
    LoadRecipientFile(ORVIK_TEST_DATA_DIR "/lenient.orv", table, count);
    const std::vector<Row> rows = {
        Sj({"山田商事株式会社", "ﾔﾏﾀﾞ ｼｮｳｼﾞ", "みなと銀行", "銀行", "本店", "当座", "1000001"}),
        Sj({"港北運送有限会社", "ｺｳﾎｸ \"ｳﾝｿｳ\"", "ｶﾌﾞ", "みなと銀行", "銀行", "港南支店", "普通"}),
        Sj({"a", "b", "c", "d", "e", "f", "g"}),
        Sj({"", "ﾅﾅｼ", "ひばり銀行", "銀行", "駅前支店", "普通", "2000003"}),
        Sj({"青空印刷", "ｱｵｿﾞﾗ", ""}),
        Sj({"最後の行", "未閉じ, の引用"}),
    };
    // The fourth row has an empty first field but still counts, so the count and FirstEmptyRow
    // differ here.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(Rows(table, count), rows);
    EXPECT_EQ(table.FirstEmptyRow(), 4);  // a row whose first field is empty stops every walk
}

TEST(RecipientFile, JunkBytesLoadKeepingTheValidText) {
    Table table(7);
    std::int32_t count = 0;
    LoadRecipientFile(ORVIK_TEST_DATA_DIR "/junk.orv", table, count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(RowOf(table, 1), (Row{"ok", "\x85\x40", "\x81\x20x", "", "", "", ""}));
    EXPECT_EQ(RowOf(table, 2), (Row{"name", "\xFF\xFE", "", "", "", "", ""}));
    // The length is given because the cell ends in a NUL, which a plain literal would lose.
    EXPECT_EQ(table.Cell(CompanyName, 3), std::string("j\0", 2));
    EXPECT_EQ(table.Cell(Furigana, 3).substr(0, 3), "!\"#");
    EXPECT_EQ(RowOf(table, 4), (Row{"\x81", "", "", "", "", "", ""}));
}

class RecipientFileOnDisk : public ::testing::Test {
protected:
    // The hook is set through a free function and would otherwise stay active for later tests.
    void TearDown() override { SetFileFaultHook(nullptr); }
    TempFolder folder;
};

TEST_F(RecipientFileOnDisk, LoadReplacesEveryRowAndSaveWritesTheCountedRows) {
    const std::string path = folder.File("a.orv");
    WriteBytes(path, "new1\r\nnew2\r\n");
    Table table(7);
    table.SetCell(CompanyName, 1, "");       // no data in row 1 ...
    table.SetCell(CompanyName, 3, "stale");  // ... but a stale row further down
    table.SetCell(Furigana, 2, "stale");
    std::int32_t count = 99;
    LoadRecipientFile(path, table, count);
    EXPECT_EQ(count, 2);
    // Row 3 is compared too: the file has two lines, so the stale text there must have been
    // cleared and not just left uncounted.
    EXPECT_EQ(Rows(table, 3), (std::vector<Row>{Sj({"new1"}), Sj({"new2"}), Sj({})}));

    // The table holds two rows, but the count of 1 limits the file to the first.
    SaveRecipientFile(folder.File("b.orv"), table, 1);
    EXPECT_EQ(ReadBytes(folder.File("b.orv")), "new1,,,,,,\r\n");
}

TEST_F(RecipientFileOnDisk, FailedLoadChangesNothing) {
    Table table(7);
    table.SetCell(CompanyName, 1, "kept");
    std::int32_t count = 1;
    try {
        LoadRecipientFile(folder.File("missing.orv"), table, count);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(std::string(error.what()), FileErrorMessage(ENOENT, folder.File("missing.orv"), FileDeed::Read));
    }
    // The count and the table must be changed together or not at all, so the file has to be read
    // before either is touched.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(table.Cell(CompanyName, 1), "kept");
}

TEST_F(RecipientFileOnDisk, FailedSaveKeepsTheOldFile) {
    const std::string path = folder.File("a.orv");
    const std::string old = "old1,,,,,,\r\nold2,,,,,,\r\n";
    WriteBytes(path, old);
    Table table(7);
    table.SetCell(CompanyName, 1, "new");
    // Fails at the sync step with EIO, whose number 5 appears in the message. The old file must
    // still be in place at that point.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "sync" ? EIO : 0; });
    try {
        SaveRecipientFile(path, table, 1);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(std::string(error.what()), "I/O エラー (5)。\rファイル " + path + " は保存されていません");
    }
    EXPECT_EQ(ReadBytes(path), old);
    // The old file is the single name in the folder, so a failed save also clears away whatever it
    // had begun to write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.orv"});
}

}  // namespace
}  // namespace orvik
