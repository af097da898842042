#include "core/model/CommaText.h"

#include <gtest/gtest.h>

#include "platform/Encoding.h"

namespace orvik {
namespace {

using Fields = std::vector<std::string>;

TEST(CommaText, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        std::string cell;
        std::string field;
    } cases[] = {
        {Sjis("山田商事"), Sjis("山田商事")},
        {Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"), "\"" + Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ") + "\""},
        {"A\"B", "\"A\"\"B\""},
        {"a,b", "\"a,b\""},
        {"a\tb", "\"a\tb\""},
        {"\x1A", "\"\x1A\""},
        {" ", "\" \""},
        {"", ""},
        {Sjis("東京　支店"), Sjis("東京　支店")},  // a full-width space is an ordinary character
        {Sjis("ソ表"), Sjis("ソ表")},              // second bytes 0x5C are no special characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeField(c.cell), c.field) << c.cell;
        // The in-place writer makes the same bytes in the room it asked for.
        ASSERT_EQ(FieldSize(c.cell), c.field.size()) << c.cell;
        std::string out(c.field.size() + 1, '#');
        EXPECT_EQ(WriteField(out.data(), c.cell, c.field.size()) - out.data(), static_cast<long>(c.field.size()));
        EXPECT_EQ(out, c.field + "#") << c.cell;
    }
}

TEST(CommaText, SplitsIntoCellsKeepingTheirCount) {
    const struct {
        std::string line;
        Fields cells;  // three cells, all written "old" before the split
        std::size_t stored;
    } cases[] = {
        {"a,,\"b\"\"c\"", {"a", "", "b\"c"}, 3},
        {"x", {"x", "", ""}, 1},            // cells the line has no field for become empty
        {"1,2,3,4,5", {"1", "2", "3"}, 3},  // fields past the cells are dropped
        {"", {"", "", ""}, 0},
        {"a,", {"a", "", ""}, 2},
    };
    for (const auto& c : cases) {
        Fields cells(3, "old");
        EXPECT_EQ(SplitCommaTextInto(c.line, cells.data(), cells.size()), c.stored) << c.line;
        EXPECT_EQ(cells, c.cells) << c.line;
        // The same fields as the split into a list, as far as the cells go.
        Fields listed = SplitCommaText(c.line);
        listed.resize(3);
        EXPECT_EQ(cells, listed) << c.line;
    }
}

TEST(CommaText, JoinsSevenCells) {
    EXPECT_EQ(JoinCommaText({Sjis("山田商事"), Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"), Sjis("中央"), Sjis("銀行"), Sjis("本店"),
                             Sjis("普通"), "1234"}),
              Sjis("山田商事,\"ﾔﾏﾀﾞ ｼｮｳｼﾞ\",中央,銀行,本店,普通,1234"));
    EXPECT_EQ(JoinCommaText(Fields(7)), ",,,,,,");
    EXPECT_EQ(JoinCommaText({"a", "", "", "", "", "", ""}), "a,,,,,,");
}

TEST(CommaText, SplitsLinesLeniently) {
    const struct {
        std::string line;
        Fields fields;
    } cases[] = {
        {Sjis("山田商事,\"ﾔﾏﾀﾞ ｼｮｳｼﾞ\",中央,銀行,本店,普通,1234"),
         {Sjis("山田商事"), Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"), Sjis("中央"), Sjis("銀行"), Sjis("本店"), Sjis("普通"), "1234"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {",,,,,,", Fields(7)},
        {"  a  ,\t b \t", {"a", "b"}},
        {"\"A\"\"B\"", {"A\"B"}},
        {"\"a, b\",c", {"a, b", "c"}},
        {"\"\"", {""}},
        {"\"abc,def", {"abc,def"}},  // no closing quote: to the end of the line
        {"\"ab\"\"", {"ab\""}},
        {"a\x1A"
         "b",
         {"a", "b"}},  // Ctrl-Z is a blank between fields
        {std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
        {"", {}},
        {"   ", {}},
        {"\x83,\"x", {"\x83,\"x"}},  // a lead byte takes the next byte, whatever it is
        {"ab\x81", {"ab\x81"}},      // a lone lead byte at the end is kept
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.line), c.fields) << c.line;
}

TEST(CommaText, EveryTypedTextComesBackUnchanged) {
    // Texts the registration dialog can produce: anything typed, blanks, quotes and commas included.
    const Fields cells = {
        Sjis("山田商事"),
        Sjis("ﾔﾏﾀﾞ ｼｮｳｼﾞ"),
        " lead",
        "trail ",
        "a\"b",
        "\"",
        "\"\"",
        ",",
        " ",
        "",
        Sjis("　全角　"),
        Sjis("ソ表\\"),
        "x,y z",
        "\"quoted\" tail",
        Sjis("ｱｲｳ(ｶ"),
        "1234567",
    };
    for (const auto& a : cells) {
        for (const auto& b : cells) {
            const Fields row = {a, b, a, "", b, a, b};
            EXPECT_EQ(SplitCommaText(JoinCommaText(row)), row) << JoinCommaText(row);
        }
    }
}

}  // namespace
}  // namespace orvik
