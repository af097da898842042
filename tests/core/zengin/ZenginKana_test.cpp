#include "core/zengin/ZenginKana.h"

#include <gtest/gtest.h>

#include "platform/Encoding.h"

namespace orvik {
namespace {

struct KanaCase {
    const char* input;     // UTF-8, stored as CP932 like a master's cell
    const char* expected;  // UTF-8 of the written text, or nullptr when refused
    const char* bad;       // the character named when refused
};

const KanaCase kKanaCases[] = {
    {"ﾔﾏﾀﾞ ｼｮｳｼﾞ", "ﾔﾏﾀﾞ ｼﾖｳｼﾞ", nullptr},  // half-width small letters to large ones
    {"ｧｨｩｪｫｬｭｮｯ", "ｱｲｳｴｵﾔﾕﾖﾂ", nullptr},
    {"カ）ミナトブッサン", "ｶ)ﾐﾅﾄﾌﾞﾂｻﾝ", nullptr},                        // full-width katakana and bracket
    {"やまだ　はなこ", "ﾔﾏﾀﾞ ﾊﾅｺ", nullptr},                              // hiragana, full-width blank
    {"ガギグゲゴパピプペポヴヲン", "ｶﾞｷﾞｸﾞｹﾞｺﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞｵﾝ", nullptr},  // ヲ as ｵ: the banks take no ｦ
    {"ｦをヲ", "ｵｵｵ", nullptr},
    {"ァィゥェォャュョッヮヵヶ", "ｱｲｳｴｵﾔﾕﾖﾂﾜｶｹ", nullptr},
    {"ゃゅょっぁ", "ﾔﾕﾖﾂｱ", nullptr},
    {"ＡＢＣａｂｃ０１９", "ABCABC019", nullptr},  // full-width letters and digits, lower case
    {"abc xyz", "ABC XYZ", nullptr},
    {"（．－／）", "(.-/)", nullptr},
    {"ｾﾝﾀｰ", "ｾﾝﾀ-", nullptr},  // long vowel marks
    {"センター", "ｾﾝﾀ-", nullptr},
    {"", "", nullptr},
    {"ヰ", nullptr, "ヰ"},
    {"ｱｲ･ｳ", nullptr, "･"},
    {"ｱｲ｢ｳ｣", nullptr, "｢"},
    {"カ、サ", nullptr, "、"},
    {"山田", nullptr, "山"},
    {"A,B", nullptr, ","},
    {"A&B", nullptr, "&"},
    {"ﾔﾏﾀﾞ\\", nullptr, "\\"},
};

TEST(ZenginKana, ConvertsWhatMapsPlainlyAndNamesTheFirstOtherCharacter) {
    for (const KanaCase& c : kKanaCases) {
        SCOPED_TRACE(c.input);
        const ZenginKana kana = ToZenginKana(Sjis(c.input));
        if (c.expected) {
            EXPECT_TRUE(kana.ok()) << kana.badChar;
            EXPECT_EQ(kana.text, Sjis(c.expected));
            for (char byte : kana.text)
                EXPECT_TRUE(static_cast<unsigned char>(byte) < 0x80 || static_cast<unsigned char>(byte) >= 0xA1);
        } else {
            EXPECT_FALSE(kana.ok());
            EXPECT_EQ(kana.badChar, c.bad);
        }
    }
}

// The cut at the field keeps a kana and its mark together: the pair goes whole.
TEST(ZenginKana, CutNeverSplitsAKanaFromItsMark) {
    const std::string a29(29, '\xB1'), a39(39, '\xB1');  // ｱ
    const struct {
        std::string text;
        std::size_t width;
        std::string expected;
    } cases[] = {
        {a29 + Sjis("ｶﾞ"), 30, a29},  // ﾞ at byte 31
        {a29 + Sjis("ﾊﾟ"), 30, a29},  // ﾟ at byte 31
        {a39 + Sjis("ｶﾞ"), 40, a39},
        {a39 + Sjis("ﾎﾟｲ"), 40, a39},
        {a29.substr(1) + Sjis("ｶﾞ"), 30, a29.substr(1) + Sjis("ｶﾞ")},  // exactly 30: whole
        {a29 + Sjis("ｶﾞ").substr(0, 1) + "AB", 30, a29 + Sjis("ｶ")},   // the 30th byte has no mark after it
        {a29.substr(1) + Sjis("ｶﾞｷ"), 30, a29.substr(1) + Sjis("ｶﾞ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.text));
        EXPECT_EQ(CutToField(c.text, c.width), c.expected);
    }
}

TEST(ZenginKana, FoldWidthTurnsOnlyFullWidthLettersAndDigits) {
    EXPECT_EQ(FoldWidth(Sjis("三菱ＵＦＪ")), Sjis("三菱UFJ"));
    EXPECT_EQ(FoldWidth(Sjis("ｐａｙ０９")), "pay09");
    EXPECT_EQ(FoldWidth(Sjis("一〇八（）")), Sjis("一〇八（）"));
    // 0x82 0x60 is Ａ; a trail byte 0x82 of another character must not start one.
    EXPECT_EQ(FoldWidth("\x88\x82\x60"), "\x88\x82\x60");
}

}  // namespace
}  // namespace orvik
